#!/usr/bin/env bash
# Runs a window test on a private X server with a real window manager (openbox), where the
# window manager, not the program, decides where a window appears unless it is told. The
# offscreen platform the other window tests use has no window manager.
# Usage: under-window-manager.sh [--none] PROGRAM [ARGUMENTS...]
#   --none: the X server alone, with no window manager (no frames, nobody places windows).
set -euo pipefail
manager_wanted=openbox
if [ "${1:-}" = "--none" ]; then
    manager_wanted=""
    shift
fi
for tool in Xvfb openbox xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "under-window-manager: $tool is not installed" >&2; exit 1; }
done

# The first display number that neither has a lock file nor answers.
number=170
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
manager=""
trap 'kill $manager $server 2>/dev/null || true' EXIT
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "under-window-manager: Xvfb did not start on $DISPLAY" >&2; exit 1; }

if [ -n "$manager_wanted" ]; then
    # A config of openbox's own would be read from HOME; the test's HOME has none, so openbox
    # runs with its defaults.
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    # Openbox is ready when it has set the EWMH check window on the root.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "under-window-manager: openbox did not start" >&2; exit 1; }
fi

QT_QPA_PLATFORM=xcb "$@"
