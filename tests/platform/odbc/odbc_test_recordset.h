#pragma once

#include "platform/odbc/odbc_recordset.h"

namespace odbc_test {

// A record set that binds one integer, the first result column, under the name "VALUE".
class FirstColumnSet : public CRecordset {
public:
    explicit FirstColumnSet(CDatabase* database, int declaredFields = 1) : CRecordset(database) {
        m_nFields = declaredFields;
    }

    void DoFieldExchange(CFieldExchange* fieldExchange) override {
        fieldExchange->SetFieldType(CFieldExchange::outputColumn);
        RFX_Int(fieldExchange, "VALUE", m_nValue);
    }

    int m_nValue = -1;
};

}  // namespace odbc_test
