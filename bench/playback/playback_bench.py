#!/usr/bin/env python3
"""Playback cost of the whole player beside plain mpv.

Plays a 60 s 1080p H.264 file and a 60 s MP3 (made with ffmpeg on first use) for a fixed time
each, after a warm-up of 3 s, first through the player (position poll and timers running, the picture drawn into the
video window), then through plain mpv with the same video and audio outputs, and reports the
CPU seconds and the peak resident memory of both.

Runs under the X server named by --display, started (Xvfb) when none answers there. Sound goes
to a private PulseAudio daemon with a null sink, so both players use the same audio output on a
machine without a sound card.

    python3 bench/playback/playback_bench.py --player build/bin/velmaris
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

GOAL_CPU_RATIO = 1.1
GOAL_RSS_EXTRA_MB = 40


def make_media(folder):
    os.makedirs(folder, exist_ok=True)
    video = os.path.join(folder, "video1080.mp4")
    audio = os.path.join(folder, "audio.mp3")
    if not os.path.exists(video):
        subprocess.run(["ffmpeg", "-v", "error", "-y",
                        "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                        "-t", "60", "-c:v", "libx264", "-preset", "veryfast",
                        "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", video], check=True)
    if not os.path.exists(audio):
        subprocess.run(["ffmpeg", "-v", "error", "-y",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                        "-t", "60", "-b:a", "192k", audio], check=True)
    return [video, audio]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime, all threads


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


WARM_UP_SECONDS = 3.0


def measure(command, seconds, env):
    """Runs command for the warm-up and then the given time. Returns the CPU seconds of the
    whole run (start-up included), those of the playing time after the warm-up, and the peak
    RSS, read just before the program is ended."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(WARM_UP_SECONDS)
        started = cpu_seconds(process.pid)
        time.sleep(seconds)
        if process.poll() is not None:
            raise RuntimeError(f"{command[0]} ended early with {process.returncode}")
        total = cpu_seconds(process.pid)
        rss = peak_rss_mb(process.pid)
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return total, total - started, rss


def x_server_answers(display):
    return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--player", required=True, help="the velmaris program")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--display", default=":91")
    parser.add_argument("--media", default=os.path.join(tempfile.gettempdir(),
                                                        "velmaris-bench-media"))
    args = parser.parse_args()

    media = make_media(args.media)
    started = []
    scratch = tempfile.mkdtemp(prefix="velmaris-bench-")
    try:
        if not x_server_answers(args.display):
            started.append(subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1080x24"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            for _ in range(50):
                if x_server_answers(args.display):
                    break
                time.sleep(0.1)
        env = dict(os.environ, DISPLAY=args.display, XDG_RUNTIME_DIR=scratch,
                   HOME=os.path.join(scratch, "home"))
        os.makedirs(env["HOME"], exist_ok=True)
        if shutil.which("pulseaudio"):
            started.append(subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "-L", "module-null-sink sink_name=bench", "-L", "module-native-protocol-unix"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1.0)

        # The player draws with libmpv's OpenGL renderer into its video window (374 x 302);
        # plain mpv draws with the same renderer into a window of that size. gpu-sw lets it
        # use a software OpenGL, as the player does under Xvfb.
        mpv_outputs = ["--vo=gpu", "--gpu-sw=yes", "--hwdec=auto-safe", "--geometry=374x302+505+44"]
        print(f"{'medium':<16} {'program':<10} {'CPU s all':>10} {'CPU s playing':>14} "
              f"{'peak RSS MB':>12}")
        verdicts = []
        for path in media:
            name = os.path.basename(path)
            player = measure([args.player, path], args.seconds, env)
            plain = measure(["mpv", "--no-config", "--terminal=no", "--keep-open=yes"]
                            + mpv_outputs + [path], args.seconds, env)
            for label, (total, playing, rss) in (("velmaris", player), ("mpv", plain)):
                print(f"{name:<16} {label:<10} {total:>10.2f} {playing:>14.2f} {rss:>12.1f}")
            ratio = player[1] / plain[1] if plain[1] > 0 else float("inf")
            extra = player[2] - plain[2]
            ok = ratio <= GOAL_CPU_RATIO and extra <= GOAL_RSS_EXTRA_MB
            verdicts.append(ok)
            print(f"{name:<16} CPU ratio while playing {ratio:.2f} (goal <= {GOAL_CPU_RATIO}), "
                  f"RSS +{extra:.1f} MB (goal <= {GOAL_RSS_EXTRA_MB}) "
                  f"{'met' if ok else 'NOT met'}")
        return 0 if all(verdicts) else 1
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
