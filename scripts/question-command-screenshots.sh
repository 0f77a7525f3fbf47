#!/usr/bin/env bash
# Screenshots of the question editing commands with the sample test, under
# Xvfb: find.png, the find dialog over a Multiple Choice window after it
# found a question, and find-dialog.png, the dialog alone.
# Usage: scripts/question-command-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/tst_questioncommands" screenshots
echo "screenshots in $out"
