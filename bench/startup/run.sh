#!/usr/bin/env bash
# Start-up benchmark: exec to first window mapped and painted under Xvfb, and idle memory, for the player
# and for a bare Qt window, each with and without a session bus, interleaved in one run.
# Usage: bench/startup/run.sh [build folder] [runs] [display number] [skin.SKN to start with]
# Reports the time to the window mapped and to its first paint on the screen (X DAMAGE).
set -euo pipefail
build=${1:-build}
runs=${2:-10}
number=${3:-92}
here=$(cd "$(dirname "$0")" && pwd)
player="$build/bin/velmaris"
bare="$build/bin/startup_bare_window"
[ -x "$player" ] || { echo "no player at $player: build the velmaris target first" >&2; exit 1; }
[ -x "$bare" ] || { echo "no $bare: build the startup_bare_window target first" >&2; exit 1; }

export DISPLAY=":$number"
started=""
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    started=$!
    trap '[ -n "$started" ] && kill "$started"' EXIT
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
fi
# One session bus for the whole run: the runs "with a bus" get its address, the others none.
dbus-run-session -- python3 "$here/startup_bench.py" "$player" "$bare" "$runs" "${4:-}"
