#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexlor::odbc {

// What the driver manager's configuration holds: the registered drivers and the data sources.

// A driver registered with the driver manager: its name and, where the driver manager tells it
// (unixODBC), the file of its library ("" otherwise).
struct RegisteredDriver {
    std::string name;
    std::string library;
};

// The drivers of the driver manager's configuration (odbcinst.ini), in its order.
std::vector<RegisteredDriver> RegisteredDrivers();

// The driver a data source is configured with, as its configuration names it (a registered driver's
// name or, in unixODBC, a library's path); nullopt when the driver manager knows no such data source.
// Names compare without regard to case, as the driver manager compares them.
std::optional<std::string> DataSourceDriver(const std::string& dataSourceName);

}  // namespace vexlor::odbc
