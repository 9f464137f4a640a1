#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: the program, the manual page, the bash
# completion, the icons, the documents (the JSON report's schema among them) and the example database, which
# the installed program scans from another folder, its JSON report checked against the installed schema.
# Usage: install_layout_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log"
rm -f "$prefix.log"

status=0
for file in bin/vexlor share/man/man1/vexlor.1.gz share/bash-completion/completions/vexlor \
  share/doc/vexlor/README.md share/doc/vexlor/LICENSE share/doc/vexlor/NOTICE share/doc/vexlor/copyright share/doc/vexlor/changelog.gz \
  share/doc/vexlor/report.schema.json \
  share/vexlor/examples/trelvo-example.mdb share/icons/hicolor/48x48/apps/vexlor.png \
  share/icons/hicolor/256x256/apps/vexlor.png share/icons/hicolor/scalable/apps/vexlor.svg; do
  if [[ ! -f "$prefix/$file" ]]; then
    echo "FAILED: $file is not installed"
    status=1
  fi
done
[[ -x "$prefix/bin/vexlor" ]] || { echo "FAILED: bin/vexlor is not executable"; status=1; }
# The desktop entry that offers the program for Access files.
[[ -f "$prefix/share/applications/vexlor.desktop" ]] ||
  { echo "FAILED: share/applications/vexlor.desktop is not installed"; status=1; }
# The desktop module, when the build has one, in the program's private library folder, where the
# installed program finds it.
if [[ -f "$build/src/app/vexlor-desktop.so" ]]; then
  module="$(find "$prefix" -path '*/lib*/vexlor/vexlor-desktop.so')"
  [[ -n "$module" ]] || { echo "FAILED: the desktop module is not installed"; status=1; }
  if (cd "$prefix" && env VEXLOR_FRONT_END=gui DISPLAY=:none bin/vexlor -a missing.mdb -r report.txt < /dev/null 2>&1) |
    grep "cannot be loaded"; then
    echo "FAILED: the installed vexlor does not load its installed desktop module"
    status=1
  fi
fi

mkdir "$prefix/elsewhere"
cd "$prefix/elsewhere"
if env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vexlor" -a "$prefix/share/vexlor/examples/trelvo-example.mdb" \
  -r report.txt --json < /dev/null 2> stderr.txt; then
  grep -q "^Total scripts scanned:                  7" report.txt || { echo "FAILED: report"; cat report.txt; status=1; }
  python3 "$(dirname "$0")/../support/validate_json.py" "$prefix/share/doc/vexlor/report.schema.json" report.json ||
    { echo "FAILED: report.json does not match the installed schema"; status=1; }
else
  echo "FAILED: the installed vexlor ended with $?"
  cat stderr.txt
  status=1
fi
exit "$status"
