#!/usr/bin/env bash
# Screenshots of the real program under Xvfb, driven with xdotool:
#   main.png     the sample test open with the large toolbar
#   pending.png  a move pending in the section list (Edit menu with its check mark)
#   moved.png    the section moved above the double-clicked line
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
drive_program 1024x768 "$@" <<'STEPS'
import -window root "$out/main.png"
xdotool mousemove 90 144 click 1; sleep 0.5       # select Identification
xdotool mousemove 56 8 click 1; sleep 0.7         # Edit menu
xdotool key r; sleep 1                            # Rearrange
xdotool key Return; sleep 0.5                     # OK to the hint
xdotool mousemove 56 8 click 1; sleep 0.7
import -window root "$out/pending.png"
xdotool mousemove 56 8 click 1; sleep 0.5
xdotool mousemove 90 102 click --repeat 2 --delay 80 1; sleep 0.8
import -window root "$out/moved.png"
STEPS
