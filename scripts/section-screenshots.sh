#!/usr/bin/env bash
# Screenshots of the six section windows with the sample test, under Xvfb:
# essay.png ... group.png, mult-answers.png and group-answers.png with the
# answer dialog open, essay-large.png with a window larger than its form,
# mult-preview.png with the print preview pane beside the question list.
# Usage: scripts/section-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_sectionviews "$@"
