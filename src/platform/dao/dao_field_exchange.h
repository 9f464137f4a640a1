/*
 * Collects the bindings a record set asks for. A DoFieldExchange override sets the field type and
 * then calls the DFX functions, which add a binding only for output columns. The collected list
 * later names the query's columns and is handed to the cursor.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao_recordset.h"

namespace vexlor::dao {

// Binds record-set members to columns, by name, type and order.
class CDaoFieldExchange {
public:
    enum FieldType { none = 0, outputColumn = 1, param = 2 };
    enum class ColumnType { Text, Long, Short };
    struct Binding {
        std::string column;  // as written: "[DATA]" or "CS"
        ColumnType type;
        // Not owned, and its real type is known only from the type field, so both must agree.
        void* target;
    };

    void SetFieldType(FieldType type) { m_fieldType = type; }
    FieldType GetFieldType() const { return m_fieldType; }
    void Add(Binding binding) { m_bindings.push_back(std::move(binding)); }
    const std::vector<Binding>& Bindings() const { return m_bindings; }

private:
    FieldType m_fieldType = none;
    std::vector<Binding> m_bindings;
};

void DFX_Text(CDaoFieldExchange* fieldExchange, const char* column, std::string& value);
void DFX_Long(CDaoFieldExchange* fieldExchange, const char* column, std::int32_t& value);
void DFX_Short(CDaoFieldExchange* fieldExchange, const char* column, std::int16_t& value);

}  // namespace vexlor::dao
