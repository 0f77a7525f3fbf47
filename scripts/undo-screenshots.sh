#!/usr/bin/env bash
# Screenshots of undo and the section window's aids with the sample test,
# under Xvfb: mult-list-marks.png (the Multiple Choice window with its
# question list and answer marks) and edit-menu-undo.png (the Edit menu
# naming the step Undo takes back).
# Usage: scripts/undo-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_undo "$@"
