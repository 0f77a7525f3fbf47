#!/usr/bin/env bash
# The grading window on a synthetic class of eight (Xvfb):
#   grade-window.png    the students beside a page, every bubble outlined
#   grade-review.png    the review at a mark with two filled bubbles
#   grade-analysis.png  the item analysis table and charts
# Usage: scripts/grade-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_grading "$@"
