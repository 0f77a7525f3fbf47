#!/usr/bin/env bash
# The installer under Xvfb, run from the distribution folder into a scratch
# home, driven with xdotool:
#   setup.png            the installation dialog
#   setup-installed.png  the message after Install
# then prints the menu entries it made and uninstalls them again.
# Usage: scripts/setup-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
cat > "$home/drive.sh" <<DRIVE
set -e
"$build/dist/quindale-setup" &
sleep 3
import -window root "$out/setup.png"
xdotool key Return; sleep 3                       # Install
import -window root "$out/setup-installed.png"
xdotool key Return; sleep 1                       # OK ends the program
DRIVE
export HOME="$home/home" XDG_DATA_HOME= XDG_CONFIG_HOME=
mkdir -p "$HOME"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$home/drive.sh"
for f in "$HOME"/.local/share/applications/*.desktop "$HOME"/.config/menus/applications-merged/*.menu; do
    echo "== ${f#"$HOME"/}"
    cat "$f"
done
"$build/dist/quindale-setup" --uninstall
echo "left in the home after uninstalling: $(find "$HOME" -mindepth 1 | wc -l) entries"
echo "screenshots in $out"
