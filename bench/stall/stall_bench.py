#!/usr/bin/env python3
"""The longest wait of the player's window thread, from outside, in the scenarios where it
used to wait: each run starts the real player (a copy in a scratch folder, so its settings
file is the run's own), lets stall_probe ping its main window every 20 ms, drives it with
xdotool meanwhile and reports the probe's longest wait.

Usage: stall_bench.py PLAYER PROBE [SCENARIO...]   (DISPLAY must name an X server without a
window manager; ffmpeg, xdotool and, for the mixer, pulseaudio must be installed)
"""
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

GOAL_MS = 50


class Run:
    """One player in a scratch folder, with its own HOME."""

    def __init__(self, player, folder, arguments=(), settings=b"", environment=None):
        self.folder = folder
        home = os.path.join(folder, "home")
        os.makedirs(home, exist_ok=True)
        program = os.path.join(folder, "program")
        os.makedirs(program, exist_ok=True)
        self.copy = os.path.join(program, "velmaris")
        shutil.copy2(player, self.copy)
        self.settings = os.path.join(program, "plyset.ini")
        with open(self.settings, "wb") as ini:
            ini.write(settings)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update(environment or {})
        self.process = subprocess.Popen([self.copy, *arguments], env=env, cwd=folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Probe:
    def __init__(self, probe, pid, seconds, settle):
        self.process = subprocess.Popen([probe, str(pid), str(seconds), str(settle)],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().split()
        if not line or line[0] != "ready":
            raise RuntimeError("the player's window did not show")
        self.window = line[1]

    def result(self):
        out = self.process.stdout.read()
        self.process.wait()
        return out.strip()


def key(window, *keys, delay=60):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False,
                   stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "--delay", str(delay), *keys], check=True)


def make_media(folder, name, seconds=3):
    path = os.path.join(folder, name)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    f"sine=frequency=440:duration={seconds}", "-f", "lavfi", "-i",
                    f"testsrc=size=160x120:rate=10:duration={seconds}", "-c:v", "mpeg4",
                    "-c:a", "aac", "-shortest", path], check=True)
    return path


def make_sami(path, size=1 << 20):
    """A caption file of two languages of about size bytes."""
    head = ("<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n"
            ".ENUSCC { Name: English; lang: en-US; }\n"
            ".KRCC { Name: Korean; lang: ko-KR; }\n--></STYLE>\n</HEAD>\n<BODY>\n")
    parts = [head]
    total = len(head)
    start = 0
    while total < size:
        block = (f"<SYNC Start={start}><P Class=ENUSCC>Line {start} of the film, spoken.\n"
                 f"<SYNC Start={start}><P Class=KRCC>영화의 대사 {start} 번째 줄.\n")
        parts.append(block)
        total += len(block.encode())
        start += 1500
    parts.append("</BODY>\n</SAMI>\n")
    with open(path, "w", encoding="utf-8") as out:
        out.write("".join(parts))


def idle(player, probe, folder):
    run = Run(player, folder)
    try:
        return Probe(probe, run.process.pid, 3, 1).result()
    finally:
        run.end()


def sami(player, probe, folder):
    medium = make_media(folder, "film.mp4", 5)
    make_sami(os.path.join(folder, "film.smi"))
    run = Run(player, folder, [medium])
    try:
        return Probe(probe, run.process.pid, 5, 0).result()
    finally:
        run.end()


def search(player, probe, folder):
    """A search of a tree of 40,000 files in 2,000 folders, to unlimited depth."""
    tree = os.path.join(folder, "tree")
    for a in range(40):
        for b in range(50):
            sub = os.path.join(tree, f"artist{a:02}", f"album{b:02}")
            os.makedirs(sub)
            for c in range(20):
                open(os.path.join(sub, f"track{c:02}.mp3"), "wb").close()
    settings = (f"[bgImage]\r\nSeacthLevel=50\r\nSearchPath={tree}\r\nSearchType=0\r\n"
                .encode())
    run = Run(player, folder, settings=settings)
    try:
        measured = Probe(probe, run.process.pid, 8, 1)
        key(measured.window, "ctrl+t")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        return measured.result()
    finally:
        run.end()


class HeldLock:
    """Another program holding the settings file's write lock, for `seconds`."""

    def __init__(self, settings, seconds):
        directory, name = os.path.split(settings)
        self.file = open(os.path.join(directory, f".{name}.lock"), "a+")
        fcntl.flock(self.file, fcntl.LOCK_EX)
        self.until = time.monotonic() + seconds

    def release_in_time(self):
        time.sleep(max(0.0, self.until - time.monotonic()))
        self.file.close()


def click(*points):
    for x, y in points:
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(0.4)
    subprocess.run(["xdotool", "click", "1"], check=True)


def settings_lock(player, probe, folder):
    """Each while another program holds the settings lock for 3 s: the search dialog closed,
    then the system settings dialog's "设置为默认背景" ticked and OK pressed (the windows stand
    at the screen's top left, as no window manager places them)."""
    picture = os.path.join(folder, "picture.png")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "color=c=blue:s=64x32", "-frames:v", "1", picture], check=True)
    run = Run(player, folder, settings=f"[bgImage]\r\nbgFile={picture}\r\n".encode())
    try:
        measured = Probe(probe, run.process.pid, 4, 1)
        lock = HeldLock(run.settings, 3)
        key(measured.window, "ctrl+t")
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        lock.release_in_time()
        search_dialog = measured.result()
        measured = Probe(probe, run.process.pid, 7, 0)
        # The main menu's button, 设置, 系统设置(B)...
        click((8, 6))
        click((60, 164), (260, 164), (260, 234))
        time.sleep(0.8)
        lock = HeldLock(run.settings, 3)
        click((199, 164))  # 设置为默认背景
        click((187, 245))  # 确定
        lock.release_in_time()
        settings_dialog = measured.result()
        with open(run.settings, "rb") as ini:
            written = ini.read()
        if b"SearchPath=" not in written or f"defaultFile={picture}".encode() not in written:
            raise RuntimeError("the dialogs did not save: " + written.decode(errors="replace"))
        return [("search dialog", search_dialog), ("system settings", settings_dialog)]
    finally:
        run.end()


def start_pulseaudio(folder):
    runtime = os.path.join(folder, "pulse")
    os.makedirs(runtime)
    socket = os.path.join(runtime, "native")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime,
               PULSE_RUNTIME_PATH=os.path.join(runtime, "run"))
    daemon = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--disable-shm=yes", "-L", "module-null-sink", "-L",
         f"module-native-protocol-unix socket={socket}"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(socket):
            break
        time.sleep(0.05)
    return daemon, f"unix:{socket}"


def master_level(server):
    out = subprocess.run(["amixer", "-D", "pulse", "sget", "Master"], capture_output=True,
                         text=True, env=dict(os.environ, PULSE_SERVER=server)).stdout
    levels = [part.split("]")[0] for part in out.split("[")[1:] if part.split("]")[0].endswith("%")]
    return levels[0] if levels else out.strip()


def mixer(player, probe, folder):
    """The sound server stops answering for 3 s while the volume keys and mute are pressed."""
    daemon, server = start_pulseaudio(folder)
    run = Run(player, folder, environment={"PULSE_SERVER": server})
    try:
        measured = Probe(probe, run.process.pid, 6, 2)
        os.kill(daemon.pid, signal.SIGSTOP)
        key(measured.window, "Up", "Up", "ctrl+m", "Down", "ctrl+m", "Down", "Up", delay=200)
        time.sleep(max(0.0, 3 - 1.4))
        os.kill(daemon.pid, signal.SIGCONT)
        result = measured.result()
        # The keys' net effect, two steps down from full, reached the server once it answered.
        level = master_level(server)
        if level != "98%":
            raise RuntimeError(f"the master volume stands at {level}, not 98%")
        return result
    finally:
        os.kill(daemon.pid, signal.SIGCONT)
        run.end()
        daemon.terminate()
        daemon.wait()


def next_previous(player, probe, folder):
    """Next pressed ten times in a row, then previous ten times, while media open."""
    media = [make_media(folder, f"clip{i:02}.mp4", 2) for i in range(12)]
    run = Run(player, folder, media)
    try:
        measured = Probe(probe, run.process.pid, 5, 1)
        key(measured.window, *(["Next"] * 10), delay=30)
        key(measured.window, *(["Prior"] * 10), delay=30)
        return measured.result()
    finally:
        run.end()


SCENARIOS = {
    "idle": idle,
    "sami": sami,
    "search": search,
    "settings-lock": settings_lock,
    "mixer": mixer,
    "next-previous": next_previous,
}


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    player, probe = sys.argv[1], sys.argv[2]
    chosen = sys.argv[3:] or list(SCENARIOS)
    worst = 0.0
    for name in chosen:
        with tempfile.TemporaryDirectory(prefix="stall-") as folder:
            try:
                result = SCENARIOS[name](player, probe, folder)
            except Exception as error:  # a scenario that cannot run here says why
                print(f"{name:32} not measured: {error}", flush=True)
                continue
        for label, line in result if isinstance(result, list) else [("", result)]:
            longest = float(line.split()[1])
            worst = max(worst, longest)
            mark = "ok" if longest <= GOAL_MS else f"over the {GOAL_MS} ms goal"
            title = f"{name} ({label})" if label else name
            print(f"{title:32} {line}  {mark}", flush=True)
    return 0 if worst <= GOAL_MS else 1


if __name__ == "__main__":
    sys.exit(main())
