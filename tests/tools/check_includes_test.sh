#!/usr/bin/env bash
# scripts/check-includes passes on the project and fails on a tree with an include against the arrows, both in a
# layer and in a test folder, on an upward include between the engine's layers, on a desktop front end or a
# framework file that includes what sits above it, on a test target that compiles another folder's source, and
# on a folder it has no rule for.
set -euo pipefail
root="$1"
check="$root/scripts/check-includes"
python3 "$check" "$root"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/app" "$tree/src/scanner" "$tree/tests/scanner" "$tree/tests/app" "$tree/src/platform/desktop/wx" \
  "$tree/src/platform/framework/posix"
echo '#pragma once' > "$tree/src/app/scan_app.h"
echo '#include "scanner/finding_line.h"' > "$tree/src/app/scan_app.cpp"
echo '#pragma once' > "$tree/src/scanner/finding_line.h"
dao="$tree/src/platform/dao"
mkdir -p "$dao/core" "$dao/jet" "$dao/engine"
echo '#pragma once' > "$dao/dao_database.h"
echo '#include "platform/dao/core/engine_error.h"' > "$dao/engine/engine_database.h"
echo '#include "platform/dao/core/engine_error.h"' > "$dao/jet/jet_file.h"
echo '#pragma once' > "$dao/core/engine_error.h"
echo '#pragma once' > "$tree/src/platform/desktop/wx/wx_front_end.h"
python3 "$check" "$tree"

expect_failure() {
  if output="$(python3 "$check" "$tree")"; then
    echo "check-includes passed a tree with $1" >&2
    exit 1
  fi
  echo "$output"
}
echo '#include "app/scan_app.h"' > "$tree/src/scanner/finding_line.cpp"
expect_failure "a scanner file that includes the app"
rm "$tree/src/scanner/finding_line.cpp"
echo '#include "platform/dao/engine/engine_database.h"' > "$dao/jet/jet_file.cpp"
expect_failure "a Jet source file that includes the engine's assembly"
rm "$dao/jet/jet_file.cpp"
echo '#include "platform/dao/dao_database.h"' > "$dao/core/engine_errors.cpp"
expect_failure "an engine vocabulary file that includes a DAO class"
rm "$dao/core/engine_errors.cpp"
echo '#include "app/scan_app.h"' > "$tree/src/platform/desktop/wx/wx_front_end.cpp"
expect_failure "a desktop front end that includes the app"
rm "$tree/src/platform/desktop/wx/wx_front_end.cpp"
echo '#include "platform/desktop/wx/wx_front_end.h"' > "$tree/src/platform/framework/posix/process_posix.cpp"
expect_failure "a framework file that includes the desktop"
rm "$tree/src/platform/framework/posix/process_posix.cpp"
echo '#include "app/scan_app.h"' > "$tree/tests/scanner/finding_line_test.cpp"
expect_failure "a scanner test that includes the app"
rm "$tree/tests/scanner/finding_line_test.cpp"
echo 'vexlor_test(x SOURCES ../app/helper.cpp)' > "$tree/tests/scanner/CMakeLists.txt"
expect_failure "a test target that compiles another folder's source"
rm "$tree/tests/scanner/CMakeLists.txt"
mkdir -p "$tree/tests/unlisted"
echo '#include "app/scan_app.h"' > "$tree/tests/unlisted/unlisted_test.cpp"
expect_failure "a folder the table does not know"
