#!/usr/bin/env bash
# The installer under Wine: a silent install puts the program, the README, the licence and the example
# database under Program Files\Vexlor with Start-menu entries; the installed program scans the installed
# example with the Linux build's report; the silent uninstall removes it all again.
#   installer.sh INSTALLER LINUX_BUILD WORK_DIR
# Skips (77) when the Linux build is missing, unless CI is set: then it fails.
set -uo pipefail
installer="$1"
linux_exe="$2/src/app/vexlor"
work="$3"
TEST_NAME=installer
source "$(dirname "$0")/wine_test_support.sh"

[[ -x "$linux_exe" ]] || missing "the Linux build's vexlor is missing at $linux_exe (build it with scripts/build)"
[[ -f "$installer" ]] || { echo "FAIL: no installer at $installer (build the target installer)"; exit 1; }

# A fresh Wine prefix: the install starts from a clean Windows.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all VEXLOR_FRONT_END=console
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/Vexlor"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Vexlor"

wine "$installer" /S </dev/null >install.log 2>&1 || fail "the silent install failed: $(cat install.log)"
for file in vexlor.exe vexlor-console.exe README.txt LICENSE.txt NOTICE.txt trelvo-example.mdb uninstall.exe; do
  [[ -f "$folder/$file" ]] || fail "Program Files\\Vexlor\\$file is missing"
done
[[ -f "$menu/Vexlor.lnk" ]] || fail "the Start-menu entry is missing"
[[ $failures -eq 0 ]] && echo "ok: installed under Program Files\\Vexlor with its Start-menu entries"

for value in DisplayIcon EstimatedSize DisplayVersion; do
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexlor' /v "$value" </dev/null 2>/dev/null |
    grep -aq "$value" || fail "the uninstall entry has no $value"
done

wine "C:\\Program Files\\Vexlor\\vexlor-console.exe" -a "C:\\Program Files\\Vexlor\\trelvo-example.mdb" \
  -r "C:\\example-report.txt" </dev/null >scan.log 2>&1
code=$?
"$linux_exe" -a "$folder/trelvo-example.mdb" -r linux-report.txt </dev/null >/dev/null 2>&1
if [[ $code -ne 0 || ! -f "$drive/example-report.txt" ]]; then
  fail "the installed program did not scan the example (exit code $code): $(cat scan.log)"
elif ! diff <(grep -av '^Database: \|^Date:     ' linux-report.txt) \
  <(grep -av '^Database: \|^Date:     ' "$drive/example-report.txt") >report.diff; then
  fail "the installed program's report differs from the Linux build's (see $PWD/report.diff)"
else
  echo "ok: the installed program scans the installed example as the Linux build does"
fi

wine "C:\\Program Files\\Vexlor\\uninstall.exe" /S </dev/null >uninstall.log 2>&1
# The uninstaller copies itself away and finishes in the background: wait for the Wine server.
wineserver -w
if [[ -e "$folder/vexlor.exe" || -e "$folder/vexlor-console.exe" || -e "$menu/Vexlor.lnk" ]]; then
  fail "the silent uninstall left files behind"
else
  echo "ok: the silent uninstall removed the program and its Start-menu entries"
fi
exit $((failures > 0))
