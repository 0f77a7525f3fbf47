#!/usr/bin/env bash
# Screenshots of printing in the real program under Xvfb, driven with xdotool:
#   pagesetup.png  the Page Setup dialog of the sample test (Ctrl+U)
#   preview.png    Print Preview of the sample test
# Usage: scripts/print-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
drive_program 1280x1024 "$@" <<'STEPS'
xdotool mousemove 90 102 click 1; sleep 0.5       # focus the section list
xdotool key ctrl+u; sleep 1.5                     # Page Setup
import -window root "$out/pagesetup.png"
xdotool key Escape; sleep 0.5
xdotool mousemove 517 38 click 1; sleep 4         # Print Preview on the toolbar
import -window root "$out/preview.png"
STEPS
