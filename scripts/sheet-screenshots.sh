#!/usr/bin/env bash
# Answer sheets of the sample test:
#   sheet-dialog.png  File > Print Answer Sheets... in the real program (Xvfb)
#   sheet-page.png    the sheet's page, from quindale-cli sheet and pdftoppm
#   sheet-key.png     the same sheet as a key (--key)
# Usage: scripts/sheet-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
drive_program 1280x1024 "$@" <<'STEPS'
xdotool mousemove 90 102 click 1; sleep 0.5       # focus the section list
xdotool key alt+f; sleep 0.5
xdotool key w; sleep 1.5                          # Print Answer Sheets...
import -window root "$out/sheet-dialog.png"
xdotool key Escape; sleep 0.5
STEPS
top=$(cd "$(dirname "$0")/.." && pwd)
cli="$(realpath "${1:-build}")/src/cli/quindale-cli"
"$cli" sheet "$top/examples/BIOLOGY.idx" --output "$out/sheet.pdf"
"$cli" sheet "$top/examples/BIOLOGY.idx" --key --output "$out/sheet-key.pdf"
pdftoppm -r 100 -png -singlefile "$out/sheet.pdf" "$out/sheet-page"
pdftoppm -r 100 -png -singlefile "$out/sheet-key.pdf" "$out/sheet-key"
rm -f "$out/sheet.pdf" "$out/sheet-key.pdf"
