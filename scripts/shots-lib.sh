# Sourced by the screenshot scripts whose pictures come from a test
# program's `screenshots` function, run under Xvfb.
# Usage: shots TEST_PROGRAM [BUILD_DIR] [OUT_DIR]
shots() {
    local program=$1 build out
    build=$(realpath "${2:-build}")
    out=$(realpath -m "${3:-screenshots}")
    mkdir -p "$out"
    QT_QPA_PLATFORM=xcb QUINDALE_SHOTS_DIR="$out" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/$program" screenshots
    echo "screenshots in $out"
}
