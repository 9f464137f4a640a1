#!/usr/bin/env bash
# The manual page renders without a warning from man and groff, and names every setting the program reads.
# Usage: manual_page_test.sh MANUAL_PAGE SETTINGS_SOURCE
set -uo pipefail
page="$1"
settings_source="$2"
if ! command -v man > /dev/null; then
  echo "SKIPPED: man is not installed (scripts/setup-deps --test installs man-db)"
  [[ -n "${CI:-}" ]] && exit 1
  exit 77
fi
status=0
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)"
if [[ -n "$warnings" ]]; then
  echo "FAILED: warnings from man:"
  echo "$warnings"
  status=1
fi
text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> /dev/null | col -b)"
# Every setting: its environment name and its file name, as the settings source declares them.
count=0
while read -r environment file; do
  count=$((count + 1))
  for name in "$environment" "$file"; do
    grep -q -- "$name" <<< "$text" || { echo "FAILED: the manual page does not name $name"; status=1; }
  done
done < <(sed -n 's/^constexpr SettingName k[A-Za-z]*{"\([A-Z_]*\)", "\([A-Za-z]*\)"};$/\1 \2/p' "$settings_source")
((count > 0)) || { echo "FAILED: no setting names found in $settings_source"; status=1; }
grep -q "vexlor -a /usr/share/vexlor/examples/trelvo-example.mdb -r report.txt" <<< "$text" ||
  { echo "FAILED: the example command is missing"; status=1; }
exit "$status"
