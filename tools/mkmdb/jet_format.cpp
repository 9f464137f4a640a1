/*
 * Supplies two constant format descriptions; they live for the whole run, so callers may keep the
 * returned reference.
 */
#include "tools/mkmdb/jet_format.h"

namespace vexlor::mkmdb {

namespace {

constexpr JetFormat kJet3{JetVersion::Jet3, 2048, 126, 8, 128, 32, 18};
constexpr JetFormat kJet4{JetVersion::Jet4, 4096, 128, 12, 64, 64, 25};

}  // namespace

const JetFormat& FormatOf(JetVersion version) {
    return version == JetVersion::Jet3 ? kJet3 : kJet4;
}

}  // namespace vexlor::mkmdb
