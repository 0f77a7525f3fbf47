#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in DIR (default build-asan) and runs every test.
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DQUINDALE_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$dir" -j"$(nproc)"
# Qt keeps a few allocations for the life of the process; leaks are not what
# this run looks for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A sanitized process reserves terabytes of address space for its shadow
# memory, so the tests that run the program under an address-space limit
# (ulimit -v, RLIMIT_AS) cannot run here; the normal build runs them.
ctest --test-dir "$dir" --output-on-failure -j2 \
      -E 'IndexFile\.AHugeIndexUnderAMemoryLimitSaysNotEnoughMemory|cli_test_bounded_reads'
# A minute of random editing in the windows, with a fixed seed.
bash scripts/soak.sh 60 1 "$dir"
