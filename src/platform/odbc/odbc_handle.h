#pragma once

#include <cstdint>

namespace vexlor::odbc {

// The three kinds of ODBC handle, with the driver manager's numbers.
enum class OdbcHandleType : std::int16_t { Environment = 1, Connection = 2, Statement = 3 };

// One ODBC handle, freed on destruction. Internal to the odbc layer.
class OdbcHandle {
public:
    // Allocates a handle of the type under its parent (none for an environment); a failure raises
    // CDBException with the parent's diagnostics.
    OdbcHandle(OdbcHandleType type, const OdbcHandle* parent);
    ~OdbcHandle();
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    void* Get() const { return m_handle; }

    // Raises CDBException with this handle's diagnostics unless the return code reports success.
    void Check(std::int16_t returnCode) const;
    [[noreturn]] void Throw(std::int16_t returnCode) const;

private:
    OdbcHandleType m_type;
    void* m_handle = nullptr;
};

}  // namespace vexlor::odbc
