#!/usr/bin/env bash
# The Windows program's own dialog and boxes under Wine on a virtual X display: the progress dialog is
# found by its caption, a click on its Cancel button stops the scan with the aborted block and the
# line that says so, and the completion box is answered with Cancel (no viewer). Run inside xvfb-run.
#   desktop.sh WINDOWS_EXE LINUX_MKMDB WORK_DIR
# Skips (77) when a part is missing, unless CI is set: then it fails.
set -uo pipefail
windows_exe="$1"
mkmdb="$2"
work="$3"
caption="Trelvo Database Scan"
scripts=50000

TEST_NAME=desktop
source "$(dirname "$0")/wine_test_support.sh"
[[ -x "$mkmdb" ]] || missing "the Linux build's mkmdb is missing at $mkmdb (build it with scripts/build)"
command -v xdotool >/dev/null || missing "xdotool is not installed"
[[ -n "${DISPLAY:-}" ]] || missing "no X display (run it inside xvfb-run)"

# A Wine prefix of its own: a prefix's Wine server keeps the display of the first program it started,
# and the console tests start theirs without one.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
unset VEXLOR_FRONT_END
rm -rf "$work/desktop"
mkdir -p "$work/desktop"
cd "$work/desktop" || exit 1

# Enough scripts that the scan is still running when the click arrives.
{
  printf 'format jet4\ncompress on\n\ntable ZV_SCRIPT\ncolumn ZV_NAME text 64\ncolumn CURRENT_VERSION long\n'
  seq -f 'row "Script %05g" 1' 1 "$scripts"
  printf '\ntable ZV_SCRIPT_SOURCE\ncolumn ZV_NAME text 64\ncolumn ZV_VERSION long\ncolumn SOURCE_CODE memo\n'
  seq -f 'row "Script %05g" 1 "Attach \"~IEXPLORE.EXE~\"\r\n    v = ComboText(\"Country\")\r\n"' 1 "$scripts"
  printf '\ntable ZV_MAP_ATTACH_ALIAS\ncolumn ATTACH_NAME text 128\ncolumn MODULE text 64\nrow "Browser" "IEXPLORE.EXE"\n'
  printf '\ntable ZV_DTLSYSTEM\ncolumn CS long\ncolumn SCHEMA_VERSION integer\ncolumn DPU long\ncolumn RTU long\nrow 1 450 0 0\n'
} >many.manifest
"$mkmdb" many.manifest many.mdb >/dev/null || { echo "FAIL: mkmdb cannot write the database"; exit 1; }

wine "$windows_exe" -a many.mdb -r report.txt </dev/null >program.log 2>&1 &
program=$!
finish() {
  kill "$program" 2>/dev/null
  echo "FAIL: $*"
  exit 1
}

# window_named PATTERN: the first window whose name matches, waiting up to a minute (the first start
# of a Wine prefix takes a while).
window_named() {
  local window=""
  for _ in $(seq 1 300); do
    window="$(xdotool search --name "$1" 2>/dev/null | head -1)"
    [[ -n "$window" ]] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  echo "$window"
}

dialog="$(window_named "^$caption\$")"
[[ -n "$dialog" ]] || finish "no window with the caption \"$caption\""
echo "ok: the dialog \"$caption\" is window $dialog"

# The report's first bytes reach the disk once the scan has written its first findings (the file
# writes in blocks of 64 KB): the scan is running then.
for _ in $(seq 1 600); do
  [[ -s report.txt ]] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
[[ -s report.txt ]] || finish "the scan wrote nothing"

# Cancel sits at 103,53 (50 x 14) in the template's 256 x 74 dialog units: click its middle.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 128 / 256)) $((HEIGHT * 60 / 74)) click 1
echo "ok: clicked Cancel"

box="$(window_named '^Vexlor$')"
[[ -n "$box" ]] || finish "no completion box"
echo "ok: the completion box is window $box"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Escape
wait "$program"
code=$?

[[ $code -eq 0 ]] || fail "exit code $code"
if grep -aq '^ Execution aborted '$'\r''$' report.txt; then
  echo "ok: the report ends with the aborted block"
else
  fail "the report has no aborted block"
fi
scanned="$(grep -a '^Total scripts scanned:' report.txt | tr -dc '0-9')"
if [[ -n "$scanned" && $scanned -lt $scripts ]]; then
  echo "ok: $scanned of $scripts scripts scanned before the cancel"
else
  fail "scanned ${scanned:-none} of $scripts"
fi
stopped="The scan stopped after it was cancelled: $scanned of $scripts scripts were scanned. Scripts that were not scanned may need attention."
if [[ "$(tail -n 1 report.txt)" == "$stopped"$'\r' ]]; then
  echo "ok: the report's last line says that the scan stopped"
else
  fail "the last line is \"$(tail -n 1 report.txt)\""
fi

# A refused argument that the ANSI code page cannot hold: the box names it as typed (Wine's relay trace of
# MessageBoxW, on standard error, shows the box's UTF-16 text; "Отчёт" is \041e\0442\0447\0451\0442 there).
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBoxW /f >/dev/null 2>&1
WINEDEBUG=+relay wine "$windows_exe" -a Отчёт.mdb -r refused.txt </dev/null >/dev/null 2>relay.log &
program=$!
refusal="$(window_named '^Vexlor$')"
[[ -n "$refusal" ]] || finish "no box for a refused argument"
xdotool windowfocus --sync "$refusal" 2>/dev/null
xdotool key --window "$refusal" Return
wait "$program"
code=$?
box_text="$(grep -a 'Call user32.MessageBoxW' relay.log)"
if [[ $code -eq 1 && "$box_text" == *"argument '\\041e\\0442\\0447\\0451\\0442.mdb' has characters"* ]]; then
  echo "ok: the box for a refused argument names it as typed"
else
  fail "a refused argument: exit code $code, box: ${box_text:-none}"
fi
exit $((failures > 0))
