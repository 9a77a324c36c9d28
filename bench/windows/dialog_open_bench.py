#!/usr/bin/env python3
"""Time from the search dialog's key (Ctrl+T, "搜索并播放...") typed into the running player to
the dialog's mapping and its first paint on the screen, seen from outside the program as the
startup benchmark sees the main window: MapNotify on the root window (no window manager runs
on the display) and the first drawing inside the new window after it. The dialog is closed
with Esc between rounds.

Usage: dialog_open_bench.py PLAYER [ROUNDS]   (DISPLAY must name an X server without a window
manager; xdotool types the keys)
"""
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
import startup_bench as xb  # noqa: E402  (the X11 and DAMAGE bindings)

DAMAGE_REPORT_RAW_RECTANGLES = 0


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class DamageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", Rectangle), ("geometry", Rectangle)]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("pad", ctypes.c_long * 32)]


xb.x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]


def wait_for(display, damage_event, title, start, timeout=10):
    """Waits for a top-level window to map and for the first drawing inside it. Every drawing
    on the screen is reported as its own rectangle, so the player's other windows drawing
    meanwhile (the display's digits, a text cursor) are told apart from the new window."""
    event = xb.XEvent()
    mapped = painted = None
    where = None
    fd = xb.x11.XConnectionNumber(display)
    deadline = start + timeout
    while painted is None and time.perf_counter() < deadline:
        while xb.x11.XPending(display):
            xb.x11.XNextEvent(display, ctypes.byref(event))
            # The dialog is the only window that maps after the key; a Chinese title is not
            # a STRING that XFetchName could read.
            if mapped is None and event.type == xb.MAP_NOTIFY and \
                    (title is None or xb.window_name(display, event.xmap.window).startswith(title)):
                mapped = time.perf_counter() - start
                attributes = Attributes()
                xb.x11.XGetWindowAttributes(display, event.xmap.window, ctypes.byref(attributes))
                where = (attributes.x, attributes.y, attributes.width, attributes.height)
            elif where is not None and event.type == damage_event:
                area = ctypes.cast(ctypes.byref(event), ctypes.POINTER(DamageEvent)).contents.area
                x, y, width, height = where
                if area.x < x + width and area.x + area.width > x and \
                        area.y < y + height and area.y + area.height > y:
                    painted = time.perf_counter() - start
                    break
        if painted is None:
            select.select([fd], [], [], 0.002)
    return mapped, painted


def main():
    player = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    display = xb.x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display " + os.environ.get("DISPLAY", ""))
    base, error = ctypes.c_int(), ctypes.c_int()
    if not xb.xdamage.XDamageQueryExtension(display, ctypes.byref(base), ctypes.byref(error)):
        sys.exit("the X server has no DAMAGE extension")
    root = xb.x11.XDefaultRootWindow(display)
    xb.x11.XSelectInput(display, root, xb.SUBSTRUCTURE_NOTIFY_MASK)
    # Held for the run: the server reports the screen's drawing while it exists.
    damage = xb.xdamage.XDamageCreate(display, root, DAMAGE_REPORT_RAW_RECTANGLES)
    home = tempfile.mkdtemp(prefix="velmaris-dialogs-")
    folder = os.path.join(home, "bin")
    os.mkdir(folder)
    copy = os.path.join(folder, os.path.basename(player))
    shutil.copy2(player, copy)
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([copy], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        mapped, _ = wait_for(display, base.value, "Velmaris", time.perf_counter())
        if mapped is None:
            sys.exit("the player's main window never showed")
        time.sleep(3)  # at rest, the welcome tip risen
        main_window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmaris$"],
                                     capture_output=True, text=True).stdout.split()[-1]
        times = []
        for _ in range(rounds):
            subprocess.run(["xdotool", "windowfocus", "--sync", main_window])
            xb.x11.XSync(display, 1)  # forget what was drawn before
            start = time.perf_counter()
            subprocess.run(["xdotool", "key", "ctrl+t"])
            mapped, painted = wait_for(display, base.value, None, start)
            times.append((mapped, painted))
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Escape"])
            time.sleep(0.5)
        for index, (mapped, painted) in enumerate(times):
            if mapped is None or painted is None:
                print(f"round {index + 1}: the dialog did not show")
            else:
                print(f"round {index + 1}: mapped {mapped * 1000:6.1f} ms, "
                      f"first paint {painted * 1000:6.1f} ms")
        shown = [p for m, p in times if p is not None]
        if shown:
            print(f"first paint: first {shown[0] * 1000:.1f} ms, "
                  f"median {statistics.median(shown) * 1000:.1f} ms (goal 200 ms)")
    finally:
        process.terminate()
        process.wait(5)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
