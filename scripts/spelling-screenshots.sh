#!/usr/bin/env bash
# Screenshots of the spelling check under Xvfb: spelling-underline.png (a
# Multiple Choice window and its answer dialog with unknown words
# underlined) and spelling-dialog.png (the word dialog of Check Spelling).
# Usage: scripts/spelling-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_spelling "$@"
