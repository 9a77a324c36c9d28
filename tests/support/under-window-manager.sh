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

# The X server picks a free display itself: tests run side by side, and two of them choosing
# the same number by looking for lock files would race. Without -noreset it would reset each
# time its last client leaves (the readiness checks below), refusing connections meanwhile.
work=$(mktemp -d)
manager=""
server=""
trap 'kill $manager $server 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "under-window-manager: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
xdpyinfo >/dev/null 2>&1 || { echo "under-window-manager: Xvfb did not answer on $DISPLAY" >&2; exit 1; }

if [ -n "$manager_wanted" ]; then
    # A config of openbox's own would be read from HOME; the test's HOME has none, so openbox
    # runs with its defaults.
    # On a fresh machine its first start also builds font caches, which under a full test
    # run can take many seconds.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    manager=$!
    # Openbox is ready when it has set the EWMH check window on the root.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || {
        echo "under-window-manager: openbox did not start" >&2
        cat "$work/openbox.log" >&2
        exit 1
    }
fi

QT_QPA_PLATFORM=xcb "$@"
