#pragma once

#include <string>
#include <vector>

namespace vexlor::odbc {

// Collects the record-set members bound to result columns. A record set opened with a full
// SELECT statement binds by position: the n-th binding receives the n-th result column, whatever
// its name.
class CFieldExchange {
public:
    enum FieldType { noFieldType = -1, outputColumn = 0 };
    struct Binding {
        std::string column;  // the name given to the binding
        int* target;
    };

    void SetFieldType(FieldType type) { m_fieldType = type; }
    FieldType GetFieldType() const { return m_fieldType; }
    void Add(Binding binding);
    const std::vector<Binding>& Bindings() const { return m_bindings; }

private:
    FieldType m_fieldType = noFieldType;
    std::vector<Binding> m_bindings;
};

// Binds a signed integer member to the next result column; a Null value leaves 0 in it.
void RFX_Int(CFieldExchange* fieldExchange, const char* column, int& value);

}  // namespace vexlor::odbc
