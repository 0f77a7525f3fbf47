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

# The real program on a copy of the sample test (large toolbar buttons),
# driven by the xdotool steps read from standard input; $out names the
# folder the steps write their pictures to.
# Usage: drive_program SCREEN [BUILD_DIR] [OUT_DIR] <<'STEPS' ... STEPS
drive_program() {
    local screen=$1 build top work
    build=$(realpath "${2:-build}")
    out=$(realpath -m "${3:-screenshots}")
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    work=$(mktemp -d)
    mkdir -p "$out"
    cp "$top"/examples/BIOLOGY.* "$work"/
    printf '[Options]\nLargeToolBar=1\n' > "$work/quindale.ini"
    {
        echo 'set -e'
        echo "out='$out'"
        echo "'$build/src/app/quindale' '$work/BIOLOGY.idx' &"
        echo 'sleep 4'
        cat
        echo 'kill %1'
    } > "$work/drive.sh"
    local status=0
    QUINDALE_INI="$work/quindale.ini" xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/drive.sh" || status=$?
    rm -rf "$work"
    [ "$status" -eq 0 ] && echo "screenshots in $out"
    return "$status"
}
