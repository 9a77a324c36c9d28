#!/usr/bin/env bash
# Installs the Debian 12 packages the player, the tool and the tests need; quick when they
# are all present already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libqt6opengl6-dev libgl-dev
    libqt6sql6-sqlite libqt6sql6-psql
    libmpv-dev libuchardet-dev libasound2-dev libssl-dev libicu-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-wqy-microhei fonts-dseg
    ffmpeg mpv xvfb xauth x11-utils imagemagick xdotool desktop-file-utils openbox lintian
    pulseaudio pulseaudio-utils libasound2-plugins alsa-utils
    postgresql python3 openssl
    dbus-daemon dbus-session-bus-common
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
