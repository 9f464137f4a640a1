/*
 * Gathers the addresses of a record set's int members in call order, which decides the result
 * column each one receives.
 */
#include "platform/odbc/odbc_field_exchange.h"

#include <stdexcept>
#include <utility>

namespace vexlor::odbc {

void CFieldExchange::Add(Binding binding) {
    // The field type starts as noFieldType, so a forgotten SetFieldType fails here.
    if (m_fieldType != outputColumn) {
        throw std::logic_error("A field is bound before SetFieldType(CFieldExchange::outputColumn).");
    }
    m_bindings.push_back(std::move(binding));
}

void RFX_Int(CFieldExchange* fieldExchange, const char* column, int& value) {
    fieldExchange->Add({column, &value});
}

}  // namespace vexlor::odbc
