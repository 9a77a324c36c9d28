#!/usr/bin/env python3
"""Time from exec of the player to its main window being mapped, and its idle memory.

Listens on the X server's root window for MapNotify (no window manager runs on the Xvfb
display, so top-level windows are the root's children), starts the player, and stops the
clock when a window whose name starts with "Velmaris" is mapped. Then waits for the player
to settle and reads its resident set size from /proc.

Usage: startup_bench.py PLAYER [RUNS]   (DISPLAY must name a running X server)

Anything that ends processes named "velmaris" meanwhile (a test of the instance hand-over)
ends the measured player too; such a run is reported and its memory reads as 0.
"""
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

# A window may be gone again before its name is asked for; Xlib's default handler would end
# the benchmark on that error, so errors are ignored.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, error: 0)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
x11.XSetErrorHandler(ignore_errors)

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", MapEvent), ("pad", ctypes.c_long * 24)]


def window_name(display, window):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
        text = name.value.decode("utf-8", "replace")
        x11.XFree(name)
        return text
    return ""


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(player, display, skin=None):
    home = tempfile.mkdtemp(prefix="velmaris-bench-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    event = XEvent()
    # A copy of the player in a folder of its own: its settings file lands there.
    folder = os.path.join(home, "bin")
    os.mkdir(folder)
    program = os.path.join(folder, "velmaris")
    shutil.copy2(player, program)
    if skin:
        # A run that starts with a skin recorded, as after "载入界面..." and a normal end.
        with open(os.path.join(folder, "plyset.ini"), "wb") as ini:
            ini.write(f"[bgImage]\r\nSkinFile={skin}\r\nSkinMode=3\r\n".encode())
    x11.XSync(display, 1)  # forget the events of earlier runs
    start = time.perf_counter()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    mapped = None
    fd = x11.XConnectionNumber(display)
    deadline = start + 10
    while mapped is None and time.perf_counter() < deadline:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_NOTIFY and window_name(display, event.xmap.window).startswith("Velmaris"):
                mapped = time.perf_counter() - start
                break
        if mapped is None:
            select.select([fd], [], [], 0.005)
    time.sleep(2.0)  # idle: the deferred mixer has opened, the first paints are done
    rss = rss_kib(process.pid)
    if process.poll() is not None:
        print(f"the player ended early with {process.returncode}", file=sys.stderr)
    process.terminate()
    process.wait(5)
    shutil.rmtree(home, ignore_errors=True)
    return mapped, rss


def main():
    player = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    skin = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else None
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display " + os.environ.get("DISPLAY", ""))
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    times, memory = [], []
    for _ in range(runs):
        mapped, rss = one_run(player, display, skin)
        if mapped is None:
            sys.exit("the main window was not mapped within 10 s")
        times.append(mapped * 1000)
        memory.append(rss / 1024)
    print(f"runs: {runs}" + (f", skin {skin}" if skin else ""))
    print(f"exec to main window mapped: median {statistics.median(times):.1f} ms, "
          f"min {min(times):.1f} ms, max {max(times):.1f} ms")
    print(f"idle RSS: median {statistics.median(memory):.1f} MiB, max {max(memory):.1f} MiB")


if __name__ == "__main__":
    main()
