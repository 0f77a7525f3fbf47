#!/usr/bin/env bash
# Screenshots of the question editing commands with the sample test, under
# Xvfb: find.png, the find dialog over a Multiple Choice window after it
# found a question, and find-dialog.png, the dialog alone.
# Usage: scripts/question-command-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_questioncommands "$@"
