#!/usr/bin/env bash
# Screenshots of printing in the real program under Xvfb, driven with xdotool:
#   pagesetup.png  the Page Setup dialog of the sample test (Ctrl+U)
#   preview.png    Print Preview of the sample test
# Usage: scripts/print-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cp "$top"/examples/BIOLOGY.* "$work"/
printf '[Options]\nLargeToolBar=1\n' > "$work/quindale.ini"
cat > "$work/drive.sh" <<DRIVE
set -e
"$build/src/app/quindale" "$work/BIOLOGY.idx" &
sleep 4
xdotool mousemove 90 102 click 1; sleep 0.5       # focus the section list
xdotool key ctrl+u; sleep 1.5                     # Page Setup
import -window root "$out/pagesetup.png"
xdotool key Escape; sleep 0.5
xdotool mousemove 517 38 click 1; sleep 4         # Print Preview on the toolbar
import -window root "$out/preview.png"
kill %1
DRIVE
QUINDALE_INI="$work/quindale.ini" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh"
echo "screenshots in $out"
