#!/usr/bin/env python3
"""The window host under Xvfb, played by xdotool: a click, M and Escape on the title.

  window_record.py HOST SAVE_INSPECT ROOT WORKDIR

A returning player (no greeting dialog on the title). Escape on the title must close the window (the run ends by itself); the --record
file must hold the click, the M key and the back key at the frames they came
before; replayed headless from a copy of the same save folder, the run must end
at the same frame (the title's back key) with music and sound off in the
settings. Skipped (exit 77) without Xvfb or xdotool (tools/deps.sh installs both).
"""
import os
import re
import shutil
import subprocess
import sys
import time

# Today's login award taken, the gifts and the title package behind them: the title greets with nothing.
PROFILE = ('{"mSaveVersion":1,"HasFreePkg_27":false,"HasLoginAward":false,"TitlePkg":1,"LastLogin":"%s",'
           '"ContinueLoginDays":3,"Tutorial_888":1,"hasBuyPkg_Login":1,"mUnlockLevel":2}'
           % "-".join(str(int(v)) for v in time.strftime("%Y %m %d").split()))


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    host, inspect, root, work = argv[1:]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("no Xvfb or xdotool: skipped")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    profile = os.path.join(work, "profile.json")
    os.makedirs(work)
    with open(profile, "w") as f:
        f.write(PROFILE)
    for folder in ("window", "replay"):
        os.makedirs(os.path.join(work, folder))
        subprocess.run([inspect, "encode", profile, os.path.join(work, folder, "save.dat")], check=True,
                       capture_output=True)
    display = ":%d" % (90 + os.getpid() % 400)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    recording = os.path.join(work, "recording.txt")
    game = None
    try:
        time.sleep(1)
        game = subprocess.Popen([host, "--res", root, "--save-dir", os.path.join(work, "window"), "--record",
                                 recording, "--log", "info"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        window = ""
        for _ in range(40):
            found = subprocess.run(["xdotool", "search", "--name", "Kestrafin"], env=env, capture_output=True,
                                   text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            if window:
                break
            time.sleep(0.25)
        if not window:
            print("the window did not open")
            return 1
        time.sleep(2)  # the title's first frames
        def xdo(*args):
            subprocess.run(["xdotool"] + list(args), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        xdo("windowactivate", "--sync", window)
        xdo("mousemove", "--window", window, "300", "500", "click", "1")
        time.sleep(0.5)
        xdo("key", "--window", window, "m")
        time.sleep(0.5)
        xdo("key", "--window", window, "Escape")
        try:
            out, _ = game.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            print("Escape on the title did not close the window")
            return 1
    finally:
        if game and game.poll() is None:
            game.kill()
        xvfb.terminate()
    failures = []
    if game.returncode != 0:
        failures.append("the window run failed (%d): %s" % (game.returncode, out[-1000:]))
    with open(recording) as f:
        lines = [l.split() for l in f if l.strip() and not l.startswith("#")]
    verbs = [l[1] for l in lines if len(l) > 1]
    if not any(l[0] == "seed" for l in lines) or verbs[-2:] != ["key", "key"] or "down" not in verbs:
        failures.append("the recording does not hold the click, M and the back key: %s" % lines)
    back = [int(l[0]) for l in lines if l[1:] == ["key", "back"]]
    replay_save = os.path.join(work, "replay")
    done = subprocess.run([host, "--headless", "--res", root, "--save-dir", replay_save, "--script", recording,
                           "--seconds", "60"], env=dict(env, SDL_VIDEODRIVER="dummy"), capture_output=True,
                          text=True, timeout=120)
    ended = re.search(r"closed its window after frame (\d+)", done.stdout)
    if not ended or not back or int(ended.group(1)) != back[0]:
        failures.append("the replay did not end at the back key's frame %s: %s" % (back, done.stdout[-500:]))
    with open(os.path.join(replay_save, "UserDefault.txt")) as f:
        settings = f.read()
    if "MusicOn\tfalse" not in settings or "SoundOn\tfalse" not in settings:
        failures.append("the replay's M key did not turn music and sound off: %s" % settings)
    if failures:
        print("window record:\n  " + "\n  ".join(failures))
        return 1
    print("window record: Escape closed the title's window; the recording replays to the same end (frame %d)"
          % back[0])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
