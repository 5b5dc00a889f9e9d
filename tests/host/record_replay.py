#!/usr/bin/env python3
"""A session recorded with --record replays headless to the same end.

  record_replay.py HOST ROOT WORKDIR

A scripted session on level 2 of a new profile (a finger held and moved over the
lane, the back key pausing and resuming, more fire) is played at 1024x768 with
no seed given and recorded. The recording must name the seed the run drew and
the size; replayed with nothing but --script (and the level), the run must end
with the same report (CPU times aside) and the same final picture, to the byte.
Replayed on another seed, it must not: the seed line is what makes it replay.
"""
import json
import os
import shutil
import subprocess
import sys

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
SESSION = """\
60 down 700 300 3
120 move 640 260 3
300 move 820 360 3
520 up 820 360 3
540 key back
600 key back
620 tap 500 200 4
700 down 600 240 3
1100 up 600 240 3
"""


def run(host, root, work, name, extra):
    save = os.path.join(work, name + "_save")
    os.makedirs(save)
    report = os.path.join(work, name + ".json")
    shot = os.path.join(work, name + ".png")
    cmd = [host, "--headless", "--res", root, "--save-dir", save, "--level", "2", "--seconds", "30",
           "--report", report, "--screenshot", "last:" + shot] + extra
    done = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit("%s: the host failed (%d):\n%s" % (name, done.returncode, done.stderr[-2000:]))
    with open(report) as f:
        summary = json.load(f)
    for timing in ("update_ms", "draw_ms"):
        summary.pop(timing, None)
    with open(shot, "rb") as f:
        return summary, f.read()


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    host, root, work = argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script = os.path.join(work, "session.txt")
    with open(script, "w") as f:
        f.write(SESSION)
    recording = os.path.join(work, "recording.txt")
    played, played_shot = run(host, root, work, "played",
                              ["--size", "1024x768", "--script", script, "--record", recording])
    with open(recording) as f:
        lines = [line.split() for line in f if line.strip() and not line.startswith("#")]
    failures = []
    seeds = [l for l in lines if l[0] == "seed"]
    if len(seeds) != 1:
        failures.append("the recording names no seed: %s" % lines[:3])
    if ["size", "1024x768"] not in lines:
        failures.append("the recording names no size 1024x768")
    touches = sum(1 for l in lines if len(l) > 1 and l[1] in ("down", "move", "up"))
    keys = sum(1 for l in lines if len(l) > 1 and l[1] == "key")
    if (touches, keys) != (8, 2):  # a tap is a touch down and up
        failures.append("the recording holds %d touches and %d keys, not 8 and 2" % (touches, keys))
    replayed, replayed_shot = run(host, root, work, "replayed", ["--script", recording])
    if replayed != played:
        failures.append("the replay's report differs:\n  played   %s\n  replayed %s" % (played, replayed))
    if replayed_shot != played_shot:
        failures.append("the replay's final picture differs (played.png, replayed.png in %s)" % work)
    if seeds:
        other = str((int(seeds[0][1]) + 1) % 4294967296)
        reseeded, reseeded_shot = run(host, root, work, "reseeded", ["--script", recording, "--seed", other])
        if reseeded == played and reseeded_shot == played_shot:
            failures.append("another seed replays the same: the comparison shows nothing")
    if failures:
        print("record and replay:\n  " + "\n  ".join(failures))
        return 1
    print("record and replay: the same report and picture (%s; %d touches, %d keys)" % (played, touches, keys))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
