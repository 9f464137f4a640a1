#!/usr/bin/env bash
# Times the whole program on a database with the desktop front end under a private Xvfb against the
# console front end; the completion box is answered with Escape as soon as it shows. Target: the desktop
# costs at most 1.1 x the console. Write the database first, e.g.
#   build/bench/bench_scan_run --runs 1 --keep /tmp/bench.mdb
# Usage: bench/bench_desktop.sh DATABASE [RUNS] [PROGRAM]   (PROGRAM: default build/src/app/vexlor)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
database="$1"
runs="${2:-5}"
program="${3:-$root/build/src/app/vexlor}"
report="$(mktemp --suffix=.txt)"
display=":$((200 + RANDOM % 300))"

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$report"' EXIT
sleep 1
export DISPLAY="$display" GDK_BACKEND=x11

# Seconds of one run with the front end.
timed_run() {
    local start end
    if [ "$1" = gui ]; then
        (for _ in $(seq 1 6000); do
            box="$(xdotool search --onlyvisible --name '^Vexlor$' 2>/dev/null | head -1)"
            if [ -n "$box" ]; then xdotool windowfocus --sync "$box" key Escape 2>/dev/null; break; fi
            sleep 0.005
        done) &
    fi
    start="$(date +%s.%N)"
    VEXLOR_FRONT_END="$1" "$program" -a "$database" -r "$report" </dev/null >/dev/null 2>&1 || true
    end="$(date +%s.%N)"
    wait
    echo "$end - $start" | bc
}

best_console=999
best_gui=999
for run in $(seq 1 "$runs"); do
    console="$(timed_run console)"
    gui="$(timed_run gui)"
    echo "run $run: console $console s, desktop $gui s"
    best_console="$(echo "if ($console < $best_console) $console else $best_console" | bc)"
    best_gui="$(echo "if ($gui < $best_gui) $gui else $best_gui" | bc)"
done
echo "best: console $best_console s, desktop $best_gui s, ratio $(echo "scale=2; $best_gui / $best_console" | bc) (target <= 1.10)"
