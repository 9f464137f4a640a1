#!/usr/bin/env bash
# The installer under Wine, in both of its modes, each into a fresh prefix: a silent install for all users
# (/AllUsers: Program Files, the uninstall entry under HKLM) and for the current user (/CurrentUser:
# %LOCALAPPDATA%\Programs, HKCU) puts the program, the README, the licence and the example database there with
# Start-menu entries, the uninstall entry and the "Scan with Vexlor" command for .mdb files; the "scan the
# example" shortcut writes its report into the Documents of the user who starts it, as the Linux build's
# report; the silent uninstall the entry names removes it all again.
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
rm -rf "$work"
mkdir -p "$work"

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexlor'
verb_key='Software\Classes\SystemFileAssociations\.mdb\shell\ScanWithVexlor'
registry_value() { # KEY NAME: the value's data, or nothing; the name (Default) is the key's own value
  local which=(/v "$2")
  [[ $2 == "(Default)" ]] && which=(/ve)
  wine reg query "$1" "${which[@]}" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# install_and_remove MODE ROOT OTHER_ROOT: one mode in a fresh prefix.
install_and_remove() {
  local mode="$1" root="$2" other_root="$3"
  export WINEPREFIX="$work/$mode/wineprefix" WINEDEBUG=-all VEXLOR_FRONT_END=console
  mkdir -p "$work/$mode"
  cd "$work/$mode" || exit 1
  wine "$installer" /S "/$mode" </dev/null >install.log 2>&1 || fail "$mode: the silent install failed: $(cat install.log)"
  wineserver -w
  local drive="$WINEPREFIX/drive_c" user folder menu
  user="$(ls "$drive/users" | grep -vx Public | head -n 1)"
  if [[ $mode == AllUsers ]]; then
    folder="$drive/Program Files/Vexlor"
    menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Vexlor"
  else
    folder="$drive/users/$user/AppData/Local/Programs/Vexlor"
    menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vexlor"
  fi
  for file in vexlor.exe vexlor-console.exe README.txt LICENSE.txt NOTICE.txt report.schema.json trelvo-example.mdb uninstall.exe; do
    [[ -f "$folder/$file" ]] || fail "$mode: $file is missing from $folder"
  done
  for link in Vexlor README "Uninstall Vexlor" "Vexlor - scan the example database"; do
    [[ -f "$menu/$link.lnk" ]] || fail "$mode: the Start-menu entry $link is missing"
  done

  for value in DisplayIcon EstimatedSize DisplayVersion Readme; do
    [[ -n "$(registry_value "$root\\$uninstall_key" "$value")" ]] || fail "$mode: the uninstall entry has no $value"
  done
  [[ -z "$(registry_value "$other_root\\$uninstall_key" DisplayName)" ]] || fail "$mode: an uninstall entry under $other_root"
  local program quiet report="$drive/users/$user/Documents/Vexlor example report.txt"
  program="$(winepath -w "$folder/vexlor.exe" 2>/dev/null)"
  local command="\"$program\" -a \"%1\" -r \"%USERPROFILE%\\Documents\\Vexlor report.txt\""
  [[ "$(registry_value "$root\\$verb_key\\command" '(Default)')" == "$command" ]] ||
    fail "$mode: the Scan with Vexlor command is not $command"
  # Of the type whose variables the shell expands.
  wine reg query "$root\\$verb_key\\command" /ve </dev/null 2>/dev/null | grep -aq REG_EXPAND_SZ ||
    fail "$mode: the Scan with Vexlor command is not REG_EXPAND_SZ"
  [[ $failures -eq 0 ]] && echo "ok: $mode: installed into $folder with its Start-menu entries, uninstall entry and command"

  "$linux_exe" -a "$folder/trelvo-example.mdb" -r linux-report.txt </dev/null >/dev/null 2>&1
  # The shortcut as the shell starts it: the report lands in the Documents of the user.
  wine start /wait "$(winepath -w "$menu/Vexlor - scan the example database.lnk")" </dev/null >scan.log 2>&1
  wineserver -w
  if [[ ! -f "$report" ]]; then
    fail "$mode: the example shortcut wrote no report into the user's Documents: $(cat scan.log)"
  elif ! diff <(grep -av '^Database: \|^Date:     ' linux-report.txt) \
    <(grep -av '^Database: \|^Date:     ' "$report") >report.diff; then
    fail "$mode: the installed program's report differs from the Linux build's (see $PWD/report.diff)"
  else
    echo "ok: $mode: the example shortcut writes the Linux build's report into the user's Documents"
  fi

  quiet="$(registry_value "$root\\$uninstall_key" QuietUninstallString)"
  [[ "$quiet" == *"/$mode /S" ]] || fail "$mode: the quiet uninstall '$quiet' does not name the mode"
  local uninstaller="${quiet#\"}"
  uninstaller="${uninstaller%%\"*}"
  wine "$uninstaller" "/$mode" /S </dev/null >uninstall.log 2>&1
  # The uninstaller copies itself away and finishes in the background: wait for the Wine server.
  wineserver -w
  if [[ -e "$folder/vexlor.exe" || -e "$folder/vexlor-console.exe" || -e "$menu/Vexlor.lnk" ]]; then
    fail "$mode: the silent uninstall left files behind"
  elif [[ -n "$(registry_value "$root\\$uninstall_key" DisplayName)" ||
    -n "$(registry_value "$root\\$verb_key" '(Default)')" ]]; then
    fail "$mode: the silent uninstall left the uninstall entry or the Scan with Vexlor command"
  elif [[ ! -f "$report" ]]; then
    fail "$mode: the uninstall removed the user's report"
  else
    echo "ok: $mode: the silent uninstall removed the program, its entries and its command, and kept the report"
  fi
  wineserver -k 2>/dev/null
}

install_and_remove AllUsers HKLM HKCU
install_and_remove CurrentUser HKCU HKLM
exit $((failures > 0))
