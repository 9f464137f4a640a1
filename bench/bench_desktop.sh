#!/usr/bin/env bash
# Times the whole program on a database with the desktop front end under a private Xvfb against the
# console front end; the completion box is asked to close (as Escape does) the moment the X server maps it,
# by box_answerer, which also times each run of either front end from its start to its end. Then the same for the
# Windows programs under Wine when a Windows build is there: vexlor.exe against vexlor-console.exe, both in
# one prefix that was created and warmed beforehand, with its server kept up, so that each side pays the
# same start of a Wine process and neither pays the prefix's creation. Target: the desktop costs at most
# 1.1 x the console. Write the database first, e.g.
#   build/bench/bench_scan_run --runs 1 --keep /tmp/bench.mdb
# Usage: bench/bench_desktop.sh DATABASE [RUNS] [PROGRAM] [WINDOWS_BUILD]
#   (PROGRAM: default build/src/app/vexlor, whose build also has bench/box_answerer; WINDOWS_BUILD: default
#   build-windows, skipped when missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
database="$(realpath "$1")"
runs="${2:-5}"
program="${3:-$root/build/src/app/vexlor}"
answerer="$(dirname "$program")/../../bench/box_answerer"
[ -x "$answerer" ] || { echo "bench_desktop.sh: $answerer is missing (build the benchmarks)" >&2; exit 1; }
windows_build="${4:-$root/build-windows}"
report="$(mktemp --suffix=.txt)"
display=":$((200 + RANDOM % 300))"
prefix=""

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [ -n "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$report" "$prefix"
}
trap cleanup EXIT
sleep 1
export DISPLAY="$display" GDK_BACKEND=x11

# Seconds of one run of COMMAND... with the front end FRONT_END: console, or the desktop as a user gets it
# (no front-end setting, a display).
timed_run() {
    local front_end="$1" setting=()
    shift
    [ "$front_end" = console ] && setting=(VEXLOR_FRONT_END=console)
    env -u VEXLOR_FRONT_END "${setting[@]}" "$answerer" Vexlor "$@" -a "$database" -r "$report" </dev/null \
        2>/dev/null | tail -1
}

# compare LABEL CONSOLE_COMMAND -- GUI_COMMAND: the best of the runs of each and their ratio.
compare() {
    local label="$1" console_command=() gui_command=() best_console=999 best_gui=999 console gui
    shift
    while [ "$1" != -- ]; do console_command+=("$1"); shift; done
    shift
    gui_command=("$@")
    for run in $(seq 1 "$runs"); do
        console="$(timed_run console "${console_command[@]}")"
        gui="$(timed_run desktop "${gui_command[@]}")"
        echo "$label run $run: console $console s, desktop $gui s"
        best_console="$(echo "if ($console < $best_console) $console else $best_console" | bc)"
        best_gui="$(echo "if ($gui < $best_gui) $gui else $best_gui" | bc)"
    done
    echo "$label best: console $best_console s, desktop $best_gui s," \
        "ratio $(echo "scale=2; $best_gui / $best_console" | bc) (target <= 1.10)"
}

compare Linux "$program" -- "$program"

windows_program="$windows_build/src/app/vexlor.exe"
if [ ! -x "$windows_program" ] || ! command -v wine >/dev/null; then
    echo "Wine: skipped (no Windows build at $windows_build, or no wine)"
    exit 0
fi
prefix="$(mktemp -d)"
export WINEPREFIX="$prefix" WINEDEBUG=-all
wineboot --init </dev/null >/dev/null 2>&1
wineserver -w
wineserver -p
# Xvfb has no window manager: Wine would wait 2 s for one to withdraw each window that closes (a desktop's
# manager answers at once), so Wine manages the windows itself here.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The first window of a prefix starts Wine's desktop process; one untimed run of each starts it all.
timed_run console wine "$windows_build/src/app/vexlor-console.exe" >/dev/null
timed_run desktop wine "$windows_program" >/dev/null
compare Wine wine "$windows_build/src/app/vexlor-console.exe" -- wine "$windows_program"
