#!/usr/bin/env bash
# Start-up benchmark: exec to main window mapped under Xvfb, and idle memory.
# Usage: bench/startup/run.sh [build folder] [runs] [display number] [skin.SKN to start with]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
number=${3:-92}
here=$(cd "$(dirname "$0")" && pwd)
player="$build/bin/velmaris"
[ -x "$player" ] || { echo "no player at $player: build the velmaris target first" >&2; exit 1; }

export DISPLAY=":$number"
started=""
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    started=$!
    trap '[ -n "$started" ] && kill "$started"' EXIT
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
fi
python3 "$here/startup_bench.py" "$player" "$runs" "${4:-}"
