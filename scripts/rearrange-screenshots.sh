#!/usr/bin/env bash
# Screenshots of Move and Get Questions with the sample test, under Xvfb:
# move.png (the Move dialog over a Group Answer window, two entries
# selected), section-list.png and questions.png (the two dialogs of Get
# Questions, taking from the sample test itself).
# Usage: scripts/rearrange-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_rearrange "$@"
