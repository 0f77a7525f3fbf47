#!/usr/bin/env bash
# Screenshots of the picture commands under Xvfb: picture-preview.png, an
# Essay window whose questions show their pictures beside the text, and
# scale-factor.png, the Scale Factor dialog.
# Usage: scripts/picture-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/tst_picturecommands" screenshots
echo "screenshots in $out"
