#!/usr/bin/env bash
# Screenshots of the picture commands under Xvfb: picture-preview.png, an
# Essay window whose questions show their pictures beside the text, and
# scale-factor.png, the Scale Factor dialog.
# Usage: scripts/picture-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
. "$(dirname "$0")/shots-lib.sh"
shots tst_picturecommands "$@"
