#include "platform/dao/dao_field_exchange.h"

namespace vexlor::dao {

namespace {

// Only output columns are bound; the engine takes parameters through SetParamValue.
void Bind(CDaoFieldExchange* fieldExchange, const char* column, CDaoFieldExchange::ColumnType type, void* target) {
    if (fieldExchange->GetFieldType() == CDaoFieldExchange::outputColumn) {
        fieldExchange->Add(CDaoFieldExchange::Binding{column, type, target});
    }
}

}  // namespace

// The preallocated size and the field cache are the framework's buffering; values are read whole.
void DFX_Text(CDaoFieldExchange* fieldExchange, const char* column, std::string& value) {
    Bind(fieldExchange, column, CDaoFieldExchange::ColumnType::Text, &value);
}

void DFX_Long(CDaoFieldExchange* fieldExchange, const char* column, std::int32_t& value) {
    Bind(fieldExchange, column, CDaoFieldExchange::ColumnType::Long, &value);
}

void DFX_Short(CDaoFieldExchange* fieldExchange, const char* column, std::int16_t& value) {
    Bind(fieldExchange, column, CDaoFieldExchange::ColumnType::Short, &value);
}

}  // namespace vexlor::dao
