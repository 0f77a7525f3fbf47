#!/bin/bash
# Time from process start to a shown main window (the program quits right
# after the first show when QUINDALE_QUIT_AFTER_SHOW is set).
# Usage: bench/startup/measure_startup.sh [path/to/quindale] [runs] [test.idx]
# Runs under xvfb-run when there is no display.
set -eu
BIN=${1:-build-shell/src/app/quindale}
RUNS=${2:-20}
TEST=${3:-}
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$BIN" "$RUNS" "$TEST"
fi
# A settings file of its own gives the runs a hand-over socket of their own
# (its name carries the display and the settings file), so a program the
# teacher has running never takes the test and every run is a real start.
INI=$(mktemp)
trap 'rm -f "$INI"' EXIT
export QUINDALE_INI=$INI QUINDALE_QUIT_AFTER_SHOW=1
"$BIN" $TEST >/dev/null 2>&1 # warm the file cache
for _ in $(seq "$RUNS"); do
    s=$(date +%s%N)
    "$BIN" $TEST >/dev/null 2>&1
    e=$(date +%s%N)
    echo $(( (e - s) / 1000000 ))
done | sort -n | awk '{ t[NR] = $1; sum += $1 } END {
    printf "runs %d  min %d ms  median %d ms  max %d ms  mean %.1f ms\n", NR, t[1], t[int((NR + 1) / 2)], t[NR], sum / NR }'
