/*
 * Binds the columns of two configuration tables to members, with the constructor, GetDefaultSQL
 * and DoFieldExchange each supplying one part of what the recordset base needs.
 */
#include "database/configuration_recordsets.h"

#include "platform/dao/dao_field_exchange.h"

namespace vexlor::database {

using dao::CDaoDatabase;
using dao::CDaoFieldExchange;
using dao::dbOpenDynaset;
using dao::dbOpenSnapshot;
using dao::DFX_Long;
using dao::DFX_Short;
using dao::DFX_Text;

CDaoODBCInfo::CDaoODBCInfo(CDaoDatabase* database) : CDaoRecordset(database) {
    // Must equal the number of DFX calls in DoFieldExchange, so a new column changes both.
    m_nFields = 2;
    m_nDefaultType = dbOpenSnapshot;
}

std::string CDaoODBCInfo::GetDefaultSQL() {
    return "[ODBCINFO]";
}

void CDaoODBCInfo::DoFieldExchange(CDaoFieldExchange* fieldExchange) {
    // Has to precede the DFX calls, which act on the field type set here.
    fieldExchange->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(fieldExchange, "[ODBCINFO]", m_ODBCINFO);
    DFX_Text(fieldExchange, "[DATA]", m_DATA);
}

CDaoUserSet::CDaoUserSet(CDaoDatabase* database) : CDaoRecordset(database) {
    m_nFields = 4;
    // Applies when Open is given no type; unlike a snapshot, a dynaset can be updated.
    m_nDefaultType = dbOpenDynaset;
}

std::string CDaoUserSet::GetDefaultSQL() {
    return "ZV_DTLSYSTEM";
}

void CDaoUserSet::DoFieldExchange(CDaoFieldExchange* fieldExchange) {
    fieldExchange->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(fieldExchange, "CS", m_CS);
    DFX_Short(fieldExchange, "SCHEMA_VERSION", m_SCHEMA_VERSION);
    DFX_Long(fieldExchange, "DPU", m_DPU);
    DFX_Long(fieldExchange, "RTU", m_RTU);
}

}  // namespace vexlor::database
