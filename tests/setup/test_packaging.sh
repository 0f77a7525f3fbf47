#!/usr/bin/env bash
# Packaging: cmake --install lays the program out under a prefix with a
# valid menu entry; quindale-setup answers on the command line without a
# display. $1 = build directory, $2 = quindale-setup.
set -euo pipefail
build=$1 setup=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
for f in bin/quindale bin/quindale-cli bin/quindale.html share/applications/quindale.desktop \
         share/mime/packages/quindale.xml share/icons/hicolor/scalable/apps/quindale.svg \
         share/doc/Quindale/readme.txt; do
    [ -f "$tmp/usr/$f" ] || fail "missing $f"
done
[ -x "$tmp/usr/bin/quindale" ] || fail "quindale is not executable"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tmp/usr/share/applications/quindale.desktop" >/dev/null \
        || fail "the packaged desktop entry is not valid"
fi

# --uninstall with nothing installed, --help and a wrong option.
out=$(HOME="$tmp/home" XDG_DATA_HOME= DISPLAY= WAYLAND_DISPLAY= "$setup" --uninstall 2>&1)
[ "$out" = "Quindale for Windows is not installed." ] || fail "uninstall said: $out"
[ ! -e "$tmp/home" ] || fail "uninstall made files"
"$setup" --help | grep -q -- "--uninstall" || fail "--help"
if "$setup" --bogus 2>/dev/null; then fail "a wrong option was accepted"; fi
echo "ok"
