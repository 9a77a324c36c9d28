#!/usr/bin/env python3
"""Time from exec to the first window mapped and to its first paint on the screen, and idle
memory: the player beside a bare Qt window (one label, same Qt), each with and without a
session bus, interleaved in one run so that all four see the same machine load.

Listens on the X server's root window for MapNotify (no window manager runs on the Xvfb
display, so top-level windows are the root's children), starts the program, and notes when a
window with the program's title is mapped. The first damage to the screen after that is the
window's first paint: a window that is mapped but not painted yet shows nothing, and a
program may do its text layout before or after mapping (a bare label measures its text only
as it paints). Then waits for the program to settle and reads its resident set size from
/proc.

"With a bus" runs get DBUS_SESSION_BUS_ADDRESS from the environment (run.sh starts the script
under dbus-run-session); "without" runs have it removed and a private XDG_RUNTIME_DIR, so no
bus can be found. Where libdbus would then start one (dbus-launch's autolaunch, from the
dbus-x11 package), the daemons a run left behind are counted, reported and ended.

Usage: startup_bench.py PLAYER BARE_WINDOW [RUNS] [SKIN]   (DISPLAY must name an X server)

Anything that ends processes named "velmaris" meanwhile (a test of the instance hand-over)
ends the measured player too; such a run is reported and its memory reads as 0.
"""
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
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

# The first paint is seen as the first damage to the screen after the window is mapped: the
# root window's damage covers every window drawn on it while no compositor runs.
xdamage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage"))
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]
DAMAGE_REPORT_NON_EMPTY = 3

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


def daemons_started_for(home):
    """Our own dbus-daemon and dbus-launch processes whose environment names this run's HOME:
    the ones an autolaunch during the run started (they outlive the program)."""
    found = []
    wanted = f"HOME={home}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
            if name not in ("dbus-daemon", "dbus-launch"):
                continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def end_daemons(pids):
    """Ends an autolaunched bus and waits until it is gone: while its launcher still holds the
    X selection that announces the bus, the next run would find and use it instead of
    starting its own."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except OSError:
            pass
    deadline = time.perf_counter() + 2
    while time.perf_counter() < deadline and not all(gone(pid) for pid in pids):
        time.sleep(0.01)
    time.sleep(0.05 if pids else 0)


class Program:
    def __init__(self, label, path, title, settle, with_bus, skin=None):
        self.label, self.path, self.title = label, path, title
        self.settle, self.with_bus, self.skin = settle, with_bus, skin
        self.times, self.paints, self.memory, self.autolaunched = [], [], [], 0


def one_run(program, display):
    home = tempfile.mkdtemp(prefix="velmaris-bench-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    if not program.with_bus:
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    event = XEvent()
    # A copy of the program in a folder of its own: the player's settings file lands there.
    folder = os.path.join(home, "bin")
    os.mkdir(folder)
    copy = os.path.join(folder, os.path.basename(program.path))
    shutil.copy2(program.path, copy)
    if program.skin:
        # A run that starts with a skin recorded, as after "载入界面..." and a normal end.
        with open(os.path.join(folder, "plyset.ini"), "wb") as ini:
            ini.write(f"[bgImage]\r\nSkinFile={program.skin}\r\nSkinMode=3\r\n".encode())
    x11.XSync(display, 1)  # forget the events of earlier runs
    xdamage.XDamageSubtract(display, damage, 0, 0)
    x11.XSync(display, 1)
    start = time.perf_counter()
    process = subprocess.Popen([copy], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    mapped = painted = None
    fd = x11.XConnectionNumber(display)
    deadline = start + 10
    while painted is None and time.perf_counter() < deadline:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if mapped is None and event.type == MAP_NOTIFY and \
                    window_name(display, event.xmap.window).startswith(program.title):
                mapped = time.perf_counter() - start
                # Damage before the mapping (the last run's window going) is not this paint;
                # left unsubtracted, it would hold back the report of the next damage.
                xdamage.XDamageSubtract(display, damage, 0, 0)
            elif mapped is None and event.type == damage_event:
                xdamage.XDamageSubtract(display, damage, 0, 0)
            elif mapped is not None and event.type == damage_event:
                painted = time.perf_counter() - start
                break
        if painted is None:
            select.select([fd], [], [], 0.002)
    time.sleep(program.settle)  # idle: deferred work has run, the first paints are done
    rss = rss_kib(process.pid)
    if process.poll() is not None:
        print(f"{program.label} ended early with {process.returncode}", file=sys.stderr)
    process.terminate()
    process.wait(5)
    daemons = daemons_started_for(home)
    end_daemons(daemons)
    shutil.rmtree(home, ignore_errors=True)
    return mapped, painted, rss, bool(daemons)


def main():
    global damage, damage_event
    player = os.path.abspath(sys.argv[1])
    bare = os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    skin = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[4] else None
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display " + os.environ.get("DISPLAY", ""))
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base),
                                         ctypes.byref(error_base)):
        sys.exit("the X server has no DAMAGE extension")
    damage_event = event_base.value
    bus = bool(os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
    if not bus:
        print("no session bus in the environment: only the runs without one are made",
              file=sys.stderr)
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    damage = xdamage.XDamageCreate(display, root, DAMAGE_REPORT_NON_EMPTY)
    x11.XFlush(display)
    programs = []
    for with_bus in ([True, False] if bus else [False]):
        where = "with a session bus" if with_bus else "without a session bus"
        programs.append(Program(f"bare Qt window, {where}", bare, "BareQtWindow", 0.5, with_bus))
        programs.append(Program(f"player, {where}", player, "Velmaris", 2.0, with_bus, skin))
    for run in range(runs):
        # Each round starts with another program, so none is always the first after a pause.
        for k in range(len(programs)):
            program = programs[(run + k) % len(programs)]
            mapped, painted, rss, autolaunched = one_run(program, display)
            if painted is None:
                sys.exit(f"{program.label}: no window mapped and painted within 10 s")
            program.times.append(mapped * 1000)
            program.paints.append(painted * 1000)
            program.memory.append(rss / 1024)
            program.autolaunched += autolaunched
    print(f"runs: {runs} of each, interleaved" + (f"; player with skin {skin}" if skin else ""))
    print("mapped: the window is mapped; painted: its first paint reaches the screen")
    print(f"{'':38} {'mapped':>8} {'painted':>8} {'min':>7} {'max':>7}  idle RSS  bus daemon started")
    for program in programs:
        print(f"{program.label:38} {statistics.median(program.times):6.1f}ms "
              f"{statistics.median(program.paints):6.1f}ms "
              f"{min(program.paints):5.1f}ms {max(program.paints):5.1f}ms "
              f"{statistics.median(program.memory):5.1f} MiB  "
              f"{program.autolaunched} of {runs} runs")
    for first in range(0, len(programs), 2):
        bare_run, player_run = programs[first], programs[first + 1]
        mapped = statistics.median(player_run.times) - statistics.median(bare_run.times)
        painted = statistics.median(player_run.paints) - statistics.median(bare_run.paints)
        print(f"player - bare window, {player_run.label.split(', ', 1)[1]}: "
              f"mapped {mapped:+.1f} ms, painted {painted:+.1f} ms (medians)")


if __name__ == "__main__":
    main()
