#!/usr/bin/env bash
# Random editing in the real windows for SECONDS from SEED:
#   scripts/soak.sh SECONDS SEED [BUILD_DIR]
# Builds the soak program in BUILD_DIR (default build) and runs it
# offscreen; a failure prints the seed and the last 50 operations.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 SECONDS SEED [BUILD_DIR]" >&2; exit 2; }
seconds=$1 seed=$2 dir=${3:-build}
cmake --build "$dir" -j2 --target quindale_soak >/dev/null
# Qt Test stops a test function after 5 minutes unless told otherwise.
QTEST_FUNCTION_TIMEOUT=$(( (seconds + 300) * 1000 )) \
QT_QPA_PLATFORM=offscreen QUINDALE_SOAK_SECONDS=$seconds QUINDALE_SOAK_SEED=$seed \
    "$dir/tests/quindale_soak" -maxwarnings 0
