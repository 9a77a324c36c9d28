#!/usr/bin/env bash
# Window-thread stall benchmark: the player's longest wait to answer the desktop's ping, per
# scenario, under Xvfb without a window manager.
# Usage: bench/stall/run.sh [build folder] [display number] [scenario...]
set -euo pipefail
build=${1:-build}
number=${2:-93}
shift $(( $# > 2 ? 2 : $# ))
here=$(cd "$(dirname "$0")" && pwd)
player="$build/bin/velmaris"
probe="$build/bin/stall_probe"
[ -x "$player" ] || { echo "no player at $player: build the velmaris target first" >&2; exit 1; }
[ -x "$probe" ] || { echo "no $probe: build the stall_probe target first" >&2; exit 1; }

export DISPLAY=":$number"
Xvfb "$DISPLAY" -noreset -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server"' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
python3 "$here/stall_bench.py" "$player" "$probe" "$@"
