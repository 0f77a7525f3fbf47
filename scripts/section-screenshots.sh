#!/usr/bin/env bash
# Screenshots of the six section windows with the sample test, under Xvfb:
# essay.png ... group.png, mult-answers.png and group-answers.png with the
# answer dialog open, essay-large.png with a window larger than its form.
# Usage: scripts/section-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/tst_sectionviews" screenshots
echo "screenshots in $out"
