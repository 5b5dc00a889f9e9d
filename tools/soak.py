#!/usr/bin/env python3
"""An hour without a leak: the host plays level after level headless (--soak) and logs, every 30 s and
between battles, resident memory, heap in use, live nodes and objects, pooled nodes and textures. This runs
it and judges the log.

  tools/soak.py [--build build/test] [--minutes 60] [--out DIR] [--profile full|new]
  tools/soak.py --judge DIR/soak.csv          judge a log already written

The profile is a player with every good at full level (every level can be won, so every level's content
is used), or a new one. The host plays back to back, about five times faster than a person, so an hour of
it is some five hours of play.

Pass, after the warm-up (the first 5 minutes, or the first round of the 30 levels if that takes longer:
what a level shows first is loaded when first seen):
- resident memory between battles (on the map, settled) grows by less than 2 MB: compared after the same
  level from its first round to its last (what a level leaves loaded until the next battle differs by
  level), the median of the levels' rises (a leak raises them all);
- the live nodes between battles, less those of the shared dialogs (read on first use and kept for the
  process by design, counted apart as kept_nodes), are the same every time the same level has just been
  played (the map shows that level's area): nothing a battle makes is left behind.
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys

WARM_UP_S = 300
LEVELS = 30
MAX_GROWTH_KB = 2048

FULL_PROFILE = {
    "mSaveVersion": 1, "mUnlockLevel": "30", "gold": "50000", "gem": "500",
    "Enquip_Weapon_List": "101_102_103_104_105", "DefaultWeapon": "105", "Pet_Enquip": "403",
    "Ship_301_Lv": "10",
}
for i in range(101, 106):
    FULL_PROFILE["Weapon_%d_Lv" % i] = "10"
for i in range(201, 205):
    FULL_PROFILE["Item_%d_Lv" % i] = "10"
    FULL_PROFILE["Item_%d_Count" % i] = "20"
for i in range(401, 404):
    FULL_PROFILE["Pet_%d_Lv" % i] = "10"


def run(args):
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or os.path.join(build, "soak"))
    host = os.path.join(build, "app/desktop/kestrafin")
    root = os.path.join(build, "ROOT")
    inspect = os.path.join(build, "tools/kestrafin_save_inspect")
    shutil.rmtree(out, ignore_errors=True)
    save = os.path.join(out, "save")
    os.makedirs(save)
    # A copy of the host and its tree: rebuilding or editing res/ during an hour's run must not change it.
    shutil.copy2(host, os.path.join(out, "soak-host"))
    shutil.copytree(root, os.path.join(out, "ROOT"), symlinks=True)
    if args.profile == "full":
        with open(os.path.join(out, "profile.json"), "w") as f:
            json.dump(FULL_PROFILE, f)
        subprocess.run([inspect, "encode", os.path.join(out, "profile.json"), os.path.join(save, "save.dat"),
                        "--root", root], check=True)
    log = os.path.join(out, "soak.csv")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [os.path.join(out, "soak-host"), "--headless", "--res", os.path.join(out, "ROOT"), "--save-dir", save,
           "--soak", str(args.minutes), "--soak-log", log, "--seed", "1"]
    print(" ".join(cmd), flush=True)
    with open(os.path.join(out, "stderr.txt"), "w") as err:
        done = subprocess.run(cmd, env=env, stderr=err)
    if done.returncode != 0:
        sys.exit("the host failed (%d); see %s" % (done.returncode, os.path.join(out, "stderr.txt")))
    return log


def judge(log):
    with open(log) as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("wall_s", "game_s"):
            r[k] = float(r[k])
        for k in ("battle", "level", "rss_kb", "heap_kb", "nodes", "kept_nodes", "refs", "pooled", "textures",
                  "sprite_frames"):
            r[k] = int(r.get(k) or 0)
        r["own_nodes"] = r["nodes"] - r["kept_nodes"]
    ticks = [r for r in rows if r["kind"] == "tick"]
    between = [r for r in rows if r["kind"] == "between"]
    if not ticks or ticks[-1]["wall_s"] < WARM_UP_S + 60:
        sys.exit("the log is too short to judge (%.0f s)" % (ticks[-1]["wall_s"] if ticks else 0))
    first_round = next((r["wall_s"] for r in between if r["battle"] >= LEVELS), None)
    warm = max(WARM_UP_S, first_round or 0)
    base = next(r for r in ticks if r["wall_s"] >= warm)
    late = [r for r in rows if r["wall_s"] >= warm]
    late_between = [r for r in between if r["wall_s"] >= warm]
    if len(late_between) < 2:
        sys.exit("too few battles after the warm-up to judge")
    end = ticks[-1]
    # What a level leaves in memory until the next battle differs by level (a boss's art): memory is
    # compared level by level, from the level's first round after the warm-up to its last.
    # A leak raises every later sample, whatever the level; one level's own ups and downs do not move the
    # median of the differences.
    def growth(key):
        by_level = {}
        for r in late_between:
            by_level.setdefault(r["level"], []).append(r[key])
        rises = sorted(v[-1] - v[0] for v in by_level.values() if len(v) > 1)
        level, v = max(by_level.items(), key=lambda kv: kv[1][-1] - kv[1][0])
        return rises[len(rises) // 2], v[-1] - v[0], level, max(len(v) for v in by_level.values())
    rss_growth, rss_worst, rss_level, rounds = growth("rss_kb")
    heap_growth, heap_worst, heap_level, _ = growth("heap_kb")
    print("%.0f min of wall time, %.0f min of game time, %d battles (%d won); warm-up %.0f s" %
          (end["wall_s"] / 60, end["game_s"] / 60, len(between), sum(r["result"] == "won" for r in between), warm))
    print("resident memory: %d KB at start, %d KB at the warm-up's end, %d KB at the end (any sample after the "
          "warm-up: at most %d KB); between battles after the warm-up %d..%d KB; the same level from its first "
          "round to its last (%d rounds): %+d KB (median of the levels; at most %+d KB, level %d)" %
          (ticks[0]["rss_kb"], base["rss_kb"], end["rss_kb"], max(r["rss_kb"] for r in late),
           min(r["rss_kb"] for r in late_between), max(r["rss_kb"] for r in late_between), rounds, rss_growth,
           rss_worst, rss_level))
    print("heap in use between battles after the warm-up: %d..%d KB; the same level from its first round to its "
          "last: %+d KB (median; at most %+d KB, level %d)" % (min(r["heap_kb"] for r in late_between),
                                                            max(r["heap_kb"] for r in late_between), heap_growth,
                                                            heap_worst, heap_level))
    for key in ("textures", "sprite_frames"):
        print("%s: %d at the warm-up's end, %d at the end" % (key, base[key], end[key]))
    # Between battles: the same count each time the same level was just played.
    by_level = {}
    for r in late_between:
        by_level.setdefault(r["level"], []).append(r)
    drifting = []
    for level, seen in sorted(by_level.items()):
        for key in ("own_nodes", "pooled"):
            values = sorted(set(r[key] for r in seen))
            if len(values) > 1:
                drifting.append("level %d %s: %s" % (level, key, values))
    def span(key, rs):
        return "%d..%d" % (min(r[key] for r in rs), max(r[key] for r in rs))
    print("between battles after the warm-up (%d battles): nodes %s (of which in the kept dialogs %s; the "
          "rest %s), objects %s, pooled %s" % (len(late_between), span("nodes", late_between),
          span("kept_nodes", late_between), span("own_nodes", late_between), span("refs", late_between),
          span("pooled", late_between)))
    print("during battles (every 30 s): nodes %s, pooled %s" % (span("nodes", ticks), span("pooled", ticks)))
    failed = []
    if rss_growth >= MAX_GROWTH_KB:
        failed.append("resident memory grew by %d KB after the warm-up" % rss_growth)
    if drifting:
        failed.append("node counts between battles drift: " + "; ".join(drifting))
    if failed:
        sys.exit("FAIL: " + "; ".join(failed))
    print("PASS")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/test")
    p.add_argument("--minutes", type=float, default=60)
    p.add_argument("--out")
    p.add_argument("--profile", choices=("full", "new"), default="full")
    p.add_argument("--judge", metavar="LOG")
    args = p.parse_args()
    judge(args.judge or run(args))


if __name__ == "__main__":
    main()
