#!/usr/bin/env bash
# Screenshots of Move and Get Questions with the sample test, under Xvfb:
# move.png (the Move dialog over a Group Answer window, two entries
# selected), section-list.png and questions.png (the two dialogs of Get
# Questions, taking from the sample test itself).
# Usage: scripts/rearrange-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/tst_rearrange" screenshots
echo "screenshots in $out"
