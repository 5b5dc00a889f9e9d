#!/usr/bin/env python3
"""End-to-end battles through the real host.

  battle_runs.py HOST ROOT win LEVEL...       each level, new profile, --autoplay: must be won
  battle_runs.py HOST ROOT determinism LEVEL  the same seed and input twice: the same report
                                              (CPU times aside) and the same final picture
  battle_runs.py HOST ROOT players KIND:LEVEL:SEED:RESULT...
                                              each battle from a new profile by --player KIND with
                                              that seed must end in RESULT (won or lost)
  battle_runs.py HOST ROOT compilers OTHER INSPECT LEVEL:SEED[:PROFILE.json]...
                                              each battle by --player steady on HOST and on OTHER (a
                                              host built by another compiler and standard library),
                                              from a new profile or PROFILE (encoded by INSPECT): the
                                              same report (CPU times aside) and the same final
                                              picture, byte for byte; exits 77 when OTHER is missing
"""
import json
import os
import subprocess
import sys
import tempfile

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(host, root, level, work, seed, shot=None, save=None, player="steady", seconds=300):
    save_dir = os.path.join(work, "save")
    os.makedirs(save_dir, exist_ok=True)
    if save:
        with open(save, "rb") as src, open(os.path.join(save_dir, "save.dat"), "wb") as dst:
            dst.write(src.read())
    report = os.path.join(work, "report.json")
    cmd = [host, "--headless", "--res", root, "--save-dir", save_dir, "--level", str(level), "--player", player,
           "--seed", str(seed), "--report", report]
    if seconds is not None:
        cmd += ["--seconds", str(seconds)]
    if shot:
        cmd += ["--screenshot", "last:" + shot]
    done = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit("host failed on level %d (%d):\n%s" % (level, done.returncode, done.stderr[-2000:]))
    with open(report) as f:
        return json.load(f)


def win(host, root, levels):
    failed = []
    for level in levels:
        with tempfile.TemporaryDirectory() as work:
            r = run(host, root, level, work, seed=level)
        print("level %d: %s in %.1f s, %d kills, %d hp left" %
              (level, r["result"], r["battle_seconds"], r["kills"], r["hp_left"]))
        if r["result"] != "won" or r["level"] != level or r["gold_after"] <= r["gold_before"]:
            failed.append(level)
    if failed:
        sys.exit("not won: %s" % failed)


def determinism(host, root, level):
    reports, pictures = [], []
    for i in range(2):
        with tempfile.TemporaryDirectory() as work:
            shot = os.path.join(work, "end.png")
            r = run(host, root, level, work, seed=99, shot=shot)
            with open(shot, "rb") as f:
                pictures.append(f.read())
        for timing in ("update_ms", "draw_ms"):
            r.pop(timing)
        reports.append(r)
    if reports[0] != reports[1]:
        sys.exit("reports differ:\n%s\n%s" % (reports[0], reports[1]))
    if pictures[0] != pictures[1]:
        sys.exit("final pictures differ")
    print("level %d twice: %s, %d frames, same picture" % (level, reports[0]["result"], reports[0]["frames"]))


def players(host, root, cases):
    wrong = []
    for case in cases:
        kind, level, seed, expected = case.split(":")
        with tempfile.TemporaryDirectory() as work:
            # No length: a player's battle plays on until it is decided.
            r = run(host, root, int(level), work, seed=int(seed), player=kind, seconds=None)
        print("%s on level %s, seed %s: %s with %d hp left" % (kind, level, seed, r["result"], r["hp_left"]))
        # The deepest the hull fell is never above what is left; a lost ship fell to 0.
        lowest_ok = r["hp_lowest"] <= r["hp_left"] and (r["result"] != "lost" or r["hp_lowest"] == 0)
        if r["result"] != expected or not lowest_ok:
            wrong.append(case)
    if wrong:
        sys.exit("not as expected: %s" % wrong)


def compilers(host, root, other, inspect, cases):
    if not os.path.exists(other):
        print("no host at %s: build it with KESTRAFIN_LIBCXX=ON (./test does, in BUILD-libcxx)" % other)
        sys.exit(77)
    differ = []
    print("| level | seed | result | seconds | frames | kills | best combo | hull left | hull lowest | roll | same |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for case in cases:
        fields = case.split(":")
        level, seed = int(fields[0]), int(fields[1])
        seen = []
        for exe in (host, other):
            with tempfile.TemporaryDirectory() as work:
                save = None
                if len(fields) > 2:
                    save = os.path.join(work, "profile.dat")
                    subprocess.run([inspect, "encode", fields[2], save], check=True, capture_output=True)
                shot = os.path.join(work, "end.png")
                r = run(exe, root, level, work, seed=seed, shot=shot, save=save)
                with open(shot, "rb") as f:
                    picture = f.read()
            for timing in ("update_ms", "draw_ms"):
                r.pop(timing)
            seen.append((r, picture))
        (a, pa), (b, pb) = seen
        same = a == b and pa == pb
        print("| %d%s | %d | %s | %.2f | %d | %d | %d | %d | %d | %s | %s |" %
              (level, " (%s)" % os.path.basename(fields[2]) if len(fields) > 2 else "", seed, a["result"], a["battle_seconds"], a["frames"], a["kills"], a["max_combo"], a["hp_left"],
               a["hp_lowest"], a.get("roll", "-"), "yes" if same else "NO"))
        if a != b:
            keys = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
            print("  reports differ in %s:\n  %s\n  %s" %
                  (keys, {k: a.get(k) for k in keys}, {k: b.get(k) for k in keys}))
        if pa != pb:
            print("  final pictures differ")
        if not same:
            differ.append(case)
    if differ:
        sys.exit("not the same battle: %s" % differ)


def main(argv):
    host, root, mode = argv[1], argv[2], argv[3]
    if mode == "players":
        players(host, root, argv[4:])
        return
    if mode == "compilers":
        compilers(host, root, argv[4], argv[5], argv[6:])
        return
    levels = [int(a) for a in argv[4:]]
    if mode == "win":
        win(host, root, levels)
    elif mode == "determinism":
        determinism(host, root, levels[0])
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main(sys.argv)
