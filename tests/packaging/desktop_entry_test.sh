#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a warning, and offers Access files to the program
# as its database: "vexlor -a FILE", for the type application/x-msaccess.
# Usage: desktop_entry_test.sh DESKTOP_FILE
set -uo pipefail
entry="$1"
if ! command -v desktop-file-validate > /dev/null; then
  echo "SKIPPED: desktop-file-validate is not installed (scripts/setup-deps --test installs desktop-file-utils)"
  [[ -n "${CI:-}" ]] && exit 1
  exit 77
fi
status=0
# Hints are advice; warnings and errors are faults.
findings="$(desktop-file-validate "$entry" 2>&1)" || status=1
if grep -v ': hint: ' <<< "$findings" | grep -q .; then
  echo "FAILED: desktop-file-validate:"
  echo "$findings"
  status=1
fi
for line in 'Exec=vexlor -a %f' 'MimeType=application/x-msaccess;' 'Icon=vexlor' 'Type=Application'; do
  grep -qxF "$line" "$entry" || { echo "FAILED: the entry lacks the line $line"; status=1; }
done
exit "$status"
