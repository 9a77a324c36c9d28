#!/usr/bin/env bash
# Screenshots of the main and list windows in the built-in look and in each sample skin, and of
# the settings dialog, under Xvfb with a window manager for the frames: bash bench/skin/shots.sh [build]
set -euo pipefail
command -v openbox >/dev/null || { echo "shots.sh needs openbox (apt-get install openbox) to draw frames" >&2; exit 1; }
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
shot() { # output program args...
    local out=$1; shift
    xvfb-run -a -s "-screen 0 640x560x24" bash -c '
        openbox >/dev/null 2>&1 & wm=$!
        sleep 0.5
        "$@" >/dev/null 2>&1 & app=$!
        sleep 3
        import -window root "'"$out"'"
        wait $app; kill $wm 2>/dev/null || true' shot "$@"
}
cd "$bin"
shot /tmp/velmaris-builtin.png ./skin_shots
for skin in jade night ink; do
    shot "/tmp/velmaris-$skin.png" ./skin_shots "skins/$skin.SKN"
done
for name in builtin jade night ink; do
    convert "/tmp/velmaris-$name.png" -trim +repage "$docs/skin-$name.png"
done
