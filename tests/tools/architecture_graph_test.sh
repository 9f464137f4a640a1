#!/usr/bin/env bash
# scripts/architecture-graph draws the folders that exist, with the include arrows their files make: on a tree whose
# engine is layered into sub-folders and whose front ends moved, it draws the folders inside the folder that holds
# them, counts the includes, marks folders that include each other and leaves out system headers; on the project, it
# draws every folder of code.
set -euo pipefail
root="$1"
graph="$root/scripts/architecture-graph"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/platform/dao/storage/jet" "$tree/src/platform/dao/engine" "$tree/src/platform/desktop/wx" \
  "$tree/src/platform/desktop/win32" "$tree/src/platform/framework" "$tree/src/app"
echo '#pragma once' > "$tree/src/platform/framework/files.h"
echo '#include "platform/framework/files.h"' > "$tree/src/platform/desktop/win32/win32_front_end.cpp"
printf '#include "platform/framework/files.h"\n#include <vector>\n' > "$tree/src/platform/desktop/wx/wx_front_end.cpp"
printf '#include "platform/dao/engine/engine.h"\n#include "platform/framework/files.h"\n' \
  > "$tree/src/platform/dao/storage/jet/jet_file.cpp"
echo '#include "platform/dao/storage/jet/jet_file.h"' > "$tree/src/platform/dao/engine/engine.h"
echo '#pragma once' > "$tree/src/platform/dao/storage/jet/jet_file.h"
printf '#include "platform/dao/engine/engine.h"\n#include "platform/dao/engine/engine.h"\n' > "$tree/src/app/main.cpp"
dot="$(python3 "$graph" --folders "$tree")"

expect() {
  if ! grep -qF -- "$1" <<< "$dot"; then
    echo "architecture-graph: no $2 in:" >&2
    echo "$dot" >&2
    exit 1
  fi
}
expect '"cluster_dir:src/platform/dao" {' "box for the engine's layers"
expect '"dir:src/platform/dao/storage/jet" [label="storage/jet\n2 files"];' "layer of a folder below a folder"
expect '"cluster_dir:src/platform/desktop" {' "box for the moved front ends"
expect '"dir:src/platform/desktop/wx" -> "dir:src/platform/framework" [label=1];' "arrow from the moved front end"
expect '"dir:src/app" -> "dir:src/platform/dao/engine" [label=2];' "count of two includes"
expect '"dir:src/platform/dao/engine" -> "dir:src/platform/dao/storage/jet" [label=1, color=' "mark of a cycle"
if grep -q 'vector' <<< "$dot"; then
  echo "architecture-graph: a system header became a folder" >&2
  exit 1
fi

# On the project itself: every folder of code is drawn.
dot="$(python3 "$graph" --folders "$root")"
while read -r folder; do
  expect "\"dir:$folder\" [label=" "folder $folder"
done < <(cd "$root" && git ls-files 'src/*.cpp' 'src/*.h' 'resources/*.h' 'tools/*.cpp' | xargs -n1 dirname | sort -u)
echo "architecture-graph: the folders and their include arrows are drawn"
