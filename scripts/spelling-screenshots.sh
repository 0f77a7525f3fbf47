#!/usr/bin/env bash
# Screenshots of the spelling check under Xvfb: spelling-underline.png (a
# Multiple Choice window and its answer dialog with unknown words
# underlined) and spelling-dialog.png (the word dialog of Check Spelling).
# Usage: scripts/spelling-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/tst_spelling" screenshots
echo "screenshots in $out"
