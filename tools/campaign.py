#!/usr/bin/env python3
"""The campaign from a new profile, as a player of the host's --player kinds plays it.

  tools/campaign.py [--build build/test] [--out DIR] [--levels 1-30] [--seed N | --seeds 1-5]
                    [--player human|steady] [--no-chart] [--check]

Levels in order, each played by the host's --player (human by default: what the screen shows, four looks a
second, an unsteady aim; steady is the expert) and retried when lost, three attempts at most; after every
attempt the player visits the store (the host's --shop: from the map, by touches on the store's own
buttons) and buys by a fixed policy (app/desktop/StoreShopper.h): one level of the weapon in use at a time
while gold lasts; with that weapon at the top level the next weapon of the store's row becomes the weapon
in use (bought if not owned yet); ship levels while the next weapon is still locked (with up to half the
gold) or when gold piles up; with what is left, three of each item owned (gems above 20 only, kept for a
revive). A level lost three times ends the campaign there (--keep-going plays on).

Writes DIR/campaign.csv (one row per level) and DIR/campaign.png (the curves; needs python3-matplotlib).
--check judges one seed's run and exits non-zero when a goal is missed: no level lost three times, and in
each area of ten levels the 5th and the 10th are peaks of hull lost (the deepest the hull fell in the won
attempt; the 5th above its neighbours, the 10th the area's top). With --seeds FIRST-LAST the seeds' campaigns run side by side (DIR/seed_N/), the table of
every level by seed is printed in markdown, the chart shows them all, and --check asks for no level lost
three times on any seed and the peaks of each area on all seeds but one.
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys

from hostrun import run_report

HERE = os.path.dirname(os.path.abspath(__file__))
ATTEMPTS = 3
FIELDS = ["level", "attempts", "won", "battle_seconds", "hp_left", "hp_lowest", "hp_max", "hp_left_pct", "hull_lost_pct",
          "kills", "max_combo",
          "revives", "gold_earned", "gold_spent", "gems_spent", "gold", "gems", "bought", "weapon_in_use",
          "weapons", "items", "ship_level", "unlock_level", "seconds_per_attempt", "hp_left_per_attempt"]


class Campaign:
    def __init__(self, build, out, seed, player):
        self.build = os.path.abspath(build)
        self.root = os.path.join(self.build, "ROOT")
        self.inspect = os.path.join(self.build, "tools/kestrafin_save_inspect")
        self.out = os.path.abspath(out)
        self.save = os.path.join(self.out, "save")
        self.seed = seed
        self.player = player
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.save)
        self.boat_hp = read_table(os.path.join(self.root, "res/Tables/Battle/Boat.txt"), "mHP")

    def host_run(self, args, report):
        return run_report(self.build, self.save, report, args)

    def profile(self):
        out = os.path.join(self.out, "profile.json")
        subprocess.run([self.inspect, "decode", os.path.join(self.save, "save.dat"), out, "--root", self.root],
                       check=True, capture_output=True)
        with open(out) as f:
            return json.load(f)

    def battle(self, level, attempt):
        report = os.path.join(self.out, "battle_%02d_%d.json" % (level, attempt))
        return self.host_run(["--level", str(level), "--player", self.player, "--seconds", "400",
                              "--seed", str(self.seed * 1000 + level * 10 + attempt)], report)

    def shop(self, level, attempt):
        return self.host_run(["--shop"], os.path.join(self.out, "shop_%02d_%d.json" % (level, attempt)))

    def play(self, level):
        row = {"level": level, "gold_earned": 0, "gold_spent": 0, "gems_spent": 0, "revives": 0, "bought": []}
        seconds, hps = [], []
        for attempt in range(1, ATTEMPTS + 1):
            # The hull the battle is fought with: the store after it may add a ship level.
            ship = int(self.profile().get("Ship_301_Lv", 1)) if os.path.exists(
                os.path.join(self.save, "save.dat")) else 1
            b = self.battle(level, attempt)
            s = self.shop(level, attempt)
            if not s["left_store"] or s["failed"]:
                sys.exit("level %d: the store visit went wrong: %s" % (level, s["failed"]))
            row["gold_earned"] += b["gold_after"] - b["gold_before"]
            row["gold_spent"] += s["gold_before"] - s["gold_after"]
            row["gems_spent"] += s["gem_before"] - s["gem_after"]
            row["revives"] += b["dialogs"].count("GameReviveUI")
            row["bought"] += s["bought"]
            seconds.append(b["battle_seconds"])
            hps.append(b["hp_left"])
            won = b["result"] == "won"
            if won:
                break
        p = self.profile()
        hp_max = int(self.boat_hp.get(("301", str(ship)), 0))
        weapons = {w: int(p.get("Weapon_%d_Lv" % w, 0)) for w in range(101, 106)}
        items = {i: (int(p.get("Item_%d_Lv" % i, 0)), int(p.get("Item_%d_Count" % i, 0))) for i in range(201, 205)}
        row.update({
            "attempts": attempt, "won": int(won), "battle_seconds": b["battle_seconds"], "hp_left": b["hp_left"],
            "hp_lowest": b["hp_lowest"], "hp_max": hp_max,
            "hp_left_pct": round(100.0 * b["hp_left"] / hp_max, 1) if hp_max else 0,
            # The deepest the hull fell in the battle: a repair kit used late does not hide a close call.
            "hull_lost_pct": round(100.0 * (hp_max - b["hp_lowest"]) / hp_max, 1) if hp_max else 100,
            "kills": b["kills"], "max_combo": b["max_combo"], "gold": s["gold_after"], "gems": s["gem_after"],
            "bought": summarise_bought(row["bought"]), "weapon_in_use": s["default_weapon"],
            "weapons": " ".join("%d:%d" % (w, l) for w, l in weapons.items() if l),
            "items": " ".join("%d:%d/%d" % (i, l, c) for i, (l, c) in items.items() if l),
            "ship_level": int(p.get("Ship_301_Lv", 1)), "unlock_level": int(p.get("mUnlockLevel", 1)),
            "seconds_per_attempt": " ".join("%.1f" % x for x in seconds),
            "hp_left_per_attempt": " ".join(str(x) for x in hps)})
        return row


def read_table(path, column):
    """(mID, mLevel) -> column of a tab-separated table."""
    with open(path) as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("//")]
    head = lines[0]
    return {(r[head.index("mID")], r[head.index("mLevel")]): r[head.index(column)] for r in lines[1:]}


def summarise_bought(bought):
    counts = {}
    for b in bought:
        counts[b] = counts.get(b, 0) + 1
    return " ".join("%s%s" % (k.replace("BuyLevelUp", "up").replace("BuyItemCount", "item").replace(
        "BuyUnlock", "unlock").replace("SetDefaultWeapon", "use").replace("Enquip", "carry").replace(" ", "-"),
        "x%d" % n if n > 1 else "") for k, n in counts.items())


def chart(rows, path, csv_path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        # Debian's python3-matplotlib lives with Debian's interpreter, which may not be the one running.
        debian = "/usr/bin/python3"
        if os.path.exists(debian) and os.path.realpath(sys.executable) != os.path.realpath(debian):
            done = subprocess.run([debian, os.path.abspath(__file__), "--chart-from", csv_path, "--png", path])
            if done.returncode == 0:
                return
        print("no chart: python3-matplotlib is not installed")
        return
    num = ("level", "attempts", "battle_seconds", "hp_left_pct", "kills", "max_combo", "gold_earned", "gold_spent")
    rows = [dict(r, **{k: float(r[k]) for k in num}) for r in rows]
    levels = [int(r["level"]) for r in rows]
    fig, axes = plt.subplots(4, 1, figsize=(11, 13), sharex=True)
    ax = axes[0]
    ax.bar(levels, [r["battle_seconds"] for r in rows], color="#d9822b")
    ax.set_ylabel("battle seconds (won attempt)")
    ax2 = ax.twinx()
    ax2.plot(levels, [r["attempts"] for r in rows], "k.", label="attempts")
    ax2.set_ylim(0, 3.5)
    ax2.set_ylabel("attempts")
    ax = axes[1]
    ax.bar(levels, [hull_lost(r) for r in rows], color="#c0392b")
    ax.axhline(10, color="grey", ls="--", lw=0.8)
    ax.set_ylabel("hull lost at worst, % (won attempt)")
    ax = axes[2]
    ax.plot(levels, [r["kills"] for r in rows], "o-", label="kills")
    ax.plot(levels, [r["max_combo"] for r in rows], "s-", label="best combo")
    ax.legend()
    ax.set_ylabel("kills")
    ax = axes[3]
    earned, spent, e, s = [], [], 0, 0
    for r in rows:
        e += r["gold_earned"]
        s += r["gold_spent"]
        earned.append(e)
        spent.append(s)
    ax.plot(levels, earned, "-", color="#f1c40f", label="gold earned (total)")
    ax.plot(levels, spent, "-", color="#7f8c8d", label="gold spent (total)")
    ax.set_ylabel("gold")
    ax3 = ax.twinx()
    for w, colour in zip(range(101, 106), ("#16a085", "#2980b9", "#8e44ad", "#d35400", "#2c3e50")):
        lv = []
        for r in rows:
            owned = dict(x.split(":") for x in r["weapons"].split()) if r["weapons"] else {}
            lv.append(int(owned.get(str(w), 0)))
        ax3.step(levels, lv, where="mid", color=colour, lw=1, label="weapon %d level" % w)
    ax3.set_ylim(0, 11)
    ax3.set_ylabel("weapon level")
    lines = ax.get_legend_handles_labels()
    lines3 = ax3.get_legend_handles_labels()
    ax.legend(lines[0] + lines3[0], lines[1] + lines3[1], fontsize=7, loc="upper left")
    axes[-1].set_xlabel("level")
    axes[-1].set_xticks(levels)
    for a in axes:
        for boundary in (10.5, 20.5):
            a.axvline(boundary, color="grey", lw=0.6)
    fig.suptitle("The campaign from a new profile, one seed")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    print("chart:", path)


def hull_lost(r):
    return float(r["hull_lost_pct"])


def check(rows, last_level):
    """One seed's misses: levels lost three times, the campaign cut short, areas whose 5th and 10th levels
    are no peaks of hull lost (keys "lost", "stopped", "peak")."""
    problems = []
    for r in rows:
        if not int(r["won"]):
            problems.append(("lost", "level %d not won in %d attempts" % (int(r["level"]), ATTEMPTS)))
    if not any(int(r["gold_spent"]) or int(r["gems_spent"]) for r in rows):
        problems.append(("stopped", "nothing was bought in the store"))
    if len(rows) < last_level:
        problems.append(("stopped", "the campaign stopped at level %d" % int(rows[-1]["level"])))
    by_level = {int(r["level"]): r for r in rows}
    for area in range(3):
        first = area * 10 + 1
        if not all(l in by_level for l in range(first, first + 10)):
            continue
        v = [hull_lost(by_level[l]) for l in range(first, first + 10)]
        if not (v[4] > v[3] and v[4] > v[5]):
            problems.append(("peak", "area %d: hull lost on its 5th level (%.1f) is no peak (%.1f, %.1f)" %
                             (area + 1, v[4], v[3], v[5])))
        if v[9] <= max(v[:9]):
            problems.append(("peak", "area %d: hull lost on its 10th level (%.1f) is not the top (%.1f)" %
                             (area + 1, v[9], max(v[:9]))))
    return problems


def read_csv(path):
    with open(path) as f:
        return list(csv.DictReader(f))


def seeds_table(by_seed):
    seeds = sorted(by_seed)
    levels = sorted({int(r["level"]) for rows in by_seed.values() for r in rows})
    out = ["| level | " + " | ".join("seed %d" % s for s in seeds) + " | mean hull lost |",
           "|---|" + "---|" * (len(seeds) + 1)]
    for l in levels:
        cells, lost = [], []
        for s in seeds:
            r = next((r for r in by_seed[s] if int(r["level"]) == l), None)
            if r is None:
                cells.append("")
                continue
            lost.append(hull_lost(r))
            cells.append("%s%d, %.0f %%" % ("" if int(r["won"]) else "LOST ", int(r["attempts"]), hull_lost(r)))
        out.append("| %d | %s | %.0f %% |" % (l, " | ".join(cells), sum(lost) / len(lost) if lost else 0))
    return "\n".join(out)


def judge_seeds(by_seed, last_level):
    """Across seeds: no level lost three times on any seed, the peaks on all seeds but one in each area."""
    problems, peak_misses = [], {}
    for seed, rows in sorted(by_seed.items()):
        for kind, text in check(rows, last_level):
            if kind == "peak":
                area = text.split(":")[0]
                peak_misses.setdefault(area, []).append(seed)
            else:
                problems.append("seed %d: %s" % (seed, text))
    for area, seeds in sorted(peak_misses.items()):
        if len(set(seeds)) > 1:
            problems.append("%s: a 5th or 10th level is no peak of hull lost on seeds %s" %
                            (area, sorted(set(seeds))))
    return problems


def read_seeds(out):
    by_seed = {}
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name, "campaign.csv")
        if name.startswith("seed_") and os.path.exists(path):
            by_seed[int(name[5:])] = read_csv(path)
    return by_seed


def chart_seeds(by_seed, path, out, player):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        # Debian's python3-matplotlib lives with Debian's interpreter, which may not be the one running.
        debian = "/usr/bin/python3"
        if os.path.exists(debian) and os.path.realpath(sys.executable) != os.path.realpath(debian):
            done = subprocess.run([debian, os.path.abspath(__file__), "--chart-seeds-from", out, "--png", path,
                                   "--player", player])
            if done.returncode == 0:
                return
        print("no chart: python3-matplotlib is not installed (tools/deps.sh installs it)")
        return
    fig, axes = plt.subplots(3, 1, figsize=(11, 11), sharex=True)
    levels_all = set()
    for seed, rows in sorted(by_seed.items()):
        levels = [int(r["level"]) for r in rows]
        levels_all |= set(levels)
        axes[0].plot(levels, [hull_lost(r) for r in rows], "o-", ms=3, lw=1, label="seed %d" % seed)
        axes[1].plot(levels, [int(r["attempts"]) for r in rows], "o", ms=4, label="seed %d" % seed)
        axes[2].plot(levels, [float(r["battle_seconds"]) for r in rows], "o-", ms=3, lw=1, label="seed %d" % seed)
    levels = sorted(levels_all)
    mean = []
    for l in levels:
        v = [hull_lost(r) for rows in by_seed.values() for r in rows if int(r["level"]) == l]
        mean.append(sum(v) / len(v))
    axes[0].plot(levels, mean, "k-", lw=2.5, label="mean")
    axes[0].set_ylabel("hull lost at worst, % (won or last attempt)")
    axes[0].legend(fontsize=7, ncol=3)
    axes[1].set_ylabel("attempts")
    axes[1].set_ylim(0.5, 3.5)
    axes[1].set_yticks([1, 2, 3])
    axes[2].set_ylabel("battle seconds")
    axes[-1].set_xlabel("level")
    axes[-1].set_xticks(levels)
    for a in axes:
        for boundary in (10.5, 20.5):
            a.axvline(boundary, color="grey", lw=0.6)
        for peak in (5, 10, 15, 20, 25, 30):
            a.axvline(peak, color="#f5b7b1", lw=0.6, zorder=0)
    fig.suptitle("The campaign from a new profile, by the %s player, seeds %s" %
                 (player, ", ".join(str(s) for s in sorted(by_seed))))
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    print("chart:", path)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/test")
    p.add_argument("--out")
    p.add_argument("--levels", default="1-30", help="FIRST-LAST, played in order from a new profile")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--seeds", help="FIRST-LAST: one campaign per seed, side by side, judged together")
    p.add_argument("--player", default="human", choices=["human", "steady"])
    p.add_argument("--no-chart", action="store_true")
    p.add_argument("--keep-going", action="store_true",
                   help="play on past a level lost three times (to see the whole curve while tuning)")
    p.add_argument("--check", action="store_true", help="exit non-zero when a goal of the campaign is missed")
    p.add_argument("--chart-from", metavar="CSV", help="only draw the chart of a campaign.csv (to --png)")
    p.add_argument("--chart-seeds-from", metavar="DIR", help="only draw the chart of DIR/seed_N/ (to --png)")
    p.add_argument("--png")
    args = p.parse_args()
    if args.chart_seeds_from:
        chart_seeds(read_seeds(args.chart_seeds_from), args.png or os.path.join(args.chart_seeds_from, "campaign.png"),
                    args.chart_seeds_from, args.player)
        return
    if args.chart_from:
        chart(read_csv(args.chart_from), args.png or os.path.splitext(args.chart_from)[0] + ".png", args.chart_from)
        return
    first, last = (int(x) for x in args.levels.split("-"))
    out = os.path.abspath(args.out or os.path.join(args.build, "campaign"))
    if args.seeds:
        lo, _, hi = args.seeds.partition("-")
        seeds = list(range(int(lo), int(hi or lo) + 1))
        os.makedirs(out, exist_ok=True)
        runs = {}
        for seed in seeds:
            cmd = [sys.executable, os.path.abspath(__file__), "--build", args.build, "--levels", args.levels,
                   "--seed", str(seed), "--player", args.player, "--out", os.path.join(out, "seed_%d" % seed),
                   "--no-chart"] + (["--keep-going"] if args.keep_going else [])
            runs[seed] = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
        for seed, run in runs.items():
            run.wait()
        by_seed = {}
        for seed in seeds:
            path = os.path.join(out, "seed_%d" % seed, "campaign.csv")
            if not os.path.exists(path):
                sys.exit("seed %d wrote no campaign" % seed)
            by_seed[seed] = read_csv(path)
        print(seeds_table(by_seed))
        print("\nEach cell: attempts, then the hull lost on the won (or last) attempt: the deepest it fell, in %.")
        if not args.no_chart:
            chart_seeds(by_seed, os.path.join(out, "campaign.png"), out, args.player)
        if args.check:
            problems = judge_seeds(by_seed, last)
            for problem in problems:
                print("MISSED:", problem)
            if problems:
                sys.exit(1)
            print("every goal met")
        return
    c = Campaign(args.build, out, args.seed, args.player)
    rows = []
    print("level attempts won  seconds  hp left  kills  gold +earned -spent  weapons")
    for level in range(first, last + 1):
        r = c.play(level)
        rows.append(r)
        print("%5d %8d %3s %8.1f %4d/%-4d %6d %5d %+7d %-7d %s" % (
            level, r["attempts"], "yes" if r["won"] else "NO", r["battle_seconds"], r["hp_left"], r["hp_max"],
            r["kills"], r["gold"], r["gold_earned"], -r["gold_spent"], r["weapons"]), flush=True)
        if not r["won"] and not args.keep_going:
            break
    with open(os.path.join(c.out, "campaign.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS)
        w.writeheader()
        w.writerows(rows)
    print("csv:", os.path.join(c.out, "campaign.csv"))
    if not args.no_chart:
        chart(rows, os.path.join(c.out, "campaign.png"), os.path.join(c.out, "campaign.csv"))
    if args.check:
        problems = check(rows, last)
        for _, problem in problems:
            print("MISSED:", problem)
        if problems:
            sys.exit(1)
        print("every goal met")


if __name__ == "__main__":
    main()
