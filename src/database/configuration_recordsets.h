#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao_recordset.h"

namespace vexlor::database {

// The configuration table ODBCINFO: one key/value setting per row.
class CDaoODBCInfo : public dao::CDaoRecordset {
public:
    explicit CDaoODBCInfo(dao::CDaoDatabase* database);
    ~CDaoODBCInfo() override = default;

    std::string GetDefaultSQL() override;
    void DoFieldExchange(dao::CDaoFieldExchange* fieldExchange) override;

    std::string m_ODBCINFO;
    std::string m_DATA;
};

// The system table ZV_DTLSYSTEM; being able to open it marks a supported Trelvo database.
class CDaoUserSet : public dao::CDaoRecordset {
public:
    explicit CDaoUserSet(dao::CDaoDatabase* database);
    ~CDaoUserSet() override = default;

    std::string GetDefaultSQL() override;
    void DoFieldExchange(dao::CDaoFieldExchange* fieldExchange) override;

    std::int32_t m_CS = 0;
    std::int16_t m_SCHEMA_VERSION = 0;
    std::int32_t m_DPU = 0;
    std::int32_t m_RTU = 0;
};

}  // namespace vexlor::database
