#!/usr/bin/env bash
# Installs everything Quindale needs to build, test and run on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake pkg-config ccache \
    qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins \
    libhunspell-dev hunspell-en-us \
    fonts-liberation2 \
    libzip-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    poppler-utils xvfb xauth imagemagick xdotool python3 \
    desktop-file-utils shared-mime-info xdg-utils \
    libxml2-utils nodejs zlib1g-dev libexpat1-dev \
    libzxing-dev libopencv-dev qt6-pdf-dev qt6-image-formats-plugins \
    qt6-charts-dev libqt6opengl6-dev libharfbuzz-dev
# Some builds of nodejs carry npm themselves and refuse Debian's npm beside them.
command -v npm >/dev/null || $SUDO apt-get install -y --no-install-recommends npm
# The independent GIFT parser the exchange tests check exports with, at the
# version pinned in its lock file.
npm ci --prefix "$(dirname "$0")/../tools/gift-check" --no-audit --no-fund
