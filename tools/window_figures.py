#!/usr/bin/python3
"""The window's cost beside two other SDL games, measured in one run.

Each subject runs alone in a window on its own virtual X server (Xvfb, no GPU):
the game's idle title (a new profile, its first dialog up), a busy battle of
level 10 (a full-level save, --autoplay), the menu of the Debian package
kobodeluxe and the title of the Debian package starfighter. After a warm-up,
CPU time (user + system, of one core) and the largest resident memory are taken
over the measured seconds; the game also reports its frames a second. Rounds
take the subjects in turn, so that a busy moment of the machine falls on all of
them alike. A screenshot of each subject at the end of its first round goes to
OUT/<subject>.png, so one can see what was measured.

  tools/window_figures.py --build build/test --out /tmp/window [--seconds 30] [--warmup 5] [--rounds 3]

Writes OUT/window_figures.csv (one row per round and subject) and prints the
median and range of each subject.
"""
import argparse
import csv
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; here counted after the name.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def xwd_to_png(xwd, path):
    """The root window as `xwd` dumps it (32 bits a pixel, true colour) written as a PNG."""
    h = struct.unpack(">25I", xwd[:100])
    header, width, height, byte_order, bpp, line, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    # With a client's visual, Xvfb may dump packed 24-bit pixels in lines of the 32-bit length.
    step = bpp // 8
    if bpp not in (24, 32) or line < width * step:
        raise RuntimeError(f"xwd gave {bpp} bits a pixel in lines of {line} bytes")
    shifts = [(m & -m).bit_length() - 1 for m in h[14:17]]
    data = xwd[header + ncolors * 12:]
    little = byte_order == 0
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        base = y * line
        for x in range(width):
            px = int.from_bytes(data[base + x * step:base + x * step + step], "little" if little else "big")
            rows += bytes((px >> s) & 255 for s in shifts)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def wait_for_display(display, proc, seconds=10):
    sock = f"/tmp/.X11-unix/X{display[1:]}"
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(sock):
            return True
        if proc.poll() is not None:
            return False
        time.sleep(0.05)
    return False


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise RuntimeError("no free X display number")


def subjects(args, work):
    game = os.path.join(args.build, "app", "desktop", "kestrafin")
    res = os.path.join(args.build, "ROOT")
    inspect = os.path.join(args.build, "tools", "kestrafin_save_inspect")
    title_save = os.path.join(work, "title-save")
    battle_save = os.path.join(work, "battle-save")
    fixture = os.path.join(ROOT, "tests", "fixtures", "saves", "full_level.json")

    def fresh_battle():
        # Every round plays the same battle: the same save, and no settings file (the first start
        # draws the player's id from the shared random sequence).
        shutil.rmtree(battle_save, ignore_errors=True)
        os.makedirs(battle_save)
        subprocess.run([inspect, "encode", fixture, os.path.join(battle_save, "save.dat")], check=True,
                       stdout=subprocess.DEVNULL)

    common = [game, "--res", res, "--size", "1136x640", "--log", "info", "--seed", "1"]

    def fresh_title():
        shutil.rmtree(title_save, ignore_errors=True)
        os.makedirs(title_save)

    return [
        ("title", common + ["--save-dir", title_save], fresh_title),
        ("level10", common + ["--save-dir", battle_save, "--level", "10", "--autoplay"], fresh_battle),
        ("kobodeluxe", ["/usr/games/kobodl"], None),
        ("starfighter", ["/usr/games/starfighter"], None),
    ]


def measure(name, command, prepare, args, work, shot):
    if prepare:
        prepare()
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             # Without it the server resets when its first client hangs up, and a
                             # client that connects a second time at that moment is refused.
                             "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for_display(display, xvfb):
            raise RuntimeError("Xvfb did not start")
        home = os.path.join(work, "home-" + name)
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, DISPLAY=display, HOME=home, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        log_path = os.path.join(work, name + ".log")
        with open(log_path, "w") as log:
            proc = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, cwd=home)
            time.sleep(args.warmup)
            if proc.poll() is not None:
                raise RuntimeError(f"{name} ended during the warm-up (see {log_path})")
            c0, t0 = cpu_seconds(proc.pid), time.time()
            peak = 0
            while time.time() - t0 < args.seconds and proc.poll() is None:
                peak = max(peak, rss_kb(proc.pid))
                time.sleep(0.25)
            if proc.poll() is not None:
                raise RuntimeError(f"{name} ended while measured (see {log_path})")
            c1, t1 = cpu_seconds(proc.pid), time.time()
            if shot:
                dump = subprocess.run(["xwd", "-root", "-silent", "-display", display], capture_output=True)
                if dump.returncode == 0:
                    xwd_to_png(dump.stdout, shot)
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        text = open(log_path, errors="replace").read()
        fps = ""
        m = re.search(r"frames \(([0-9.]+) a second", text)
        if m:
            fps = m.group(1)
        return {"subject": name, "cpu_percent": round(100.0 * (c1 - c0) / (t1 - t0), 1),
                "rss_mb": round(peak / 1024.0, 1), "fps": fps}
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    p.add_argument("--out", required=True)
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--warmup", type=float, default=5)
    p.add_argument("--rounds", type=int, default=3)
    args = p.parse_args()
    # The subjects run in their own folders.
    args.build = os.path.abspath(args.build)
    for tool in ("Xvfb", "xwd"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (Debian: xvfb, x11-apps)")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="window-figures-")
    rows = []
    try:
        todo = subjects(args, work)
        for missing in [c[0] for _, c, _ in todo if not os.path.exists(c[0])]:
            sys.exit(f"{missing} is missing (Debian packages kobodeluxe, starfighter; the game's build)")
        for r in range(args.rounds):
            for name, command, prepare in todo:
                shot = os.path.join(args.out, name + ".png") if r == 0 else None
                row = measure(name, command, prepare, args, work, shot)
                row["round"] = r + 1
                rows.append(row)
                print(f"round {r + 1} {name}: {row['cpu_percent']} % of a core, {row['rss_mb']} MB,"
                      f" {row['fps'] or '-'} frames a second", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(os.path.join(args.out, "window_figures.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=["round", "subject", "cpu_percent", "rss_mb", "fps"])
        w.writeheader()
        w.writerows(rows)
    print("\nsubject        CPU % of a core (median, range)   largest RSS MB (median, range)   frames a second")
    for name in dict.fromkeys(r["subject"] for r in rows):
        mine = [r for r in rows if r["subject"] == name]
        cpu = [r["cpu_percent"] for r in mine]
        rss = [r["rss_mb"] for r in mine]
        fps = [float(r["fps"]) for r in mine if r["fps"]]
        fps_text = f"{min(fps):.1f} to {max(fps):.1f}" if fps else "-"
        print(f"{name:14} {statistics.median(cpu):5.1f} ({min(cpu)} to {max(cpu)})"
              f"{'':14}{statistics.median(rss):6.1f} ({min(rss)} to {max(rss)}){'':12}{fps_text}")


if __name__ == "__main__":
    main()
