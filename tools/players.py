#!/usr/bin/env python3
"""How each kind of player fares on the first levels, each battle from a new profile.

  tools/players.py [--build build/test] [--players steady,human,lazy,random,idle] [--levels 1-4]
                   [--seeds 1-3] [--check]

Prints a markdown table: for every player and level, per seed, won (W) or lost (L) and the hull lost in
per cent (the deepest the hull fell; 200 hull on a new profile). --check exits non-zero unless the goals of the first levels hold:
idle and random lose levels 1 and 2; lazy wins level 1 and has lost by level 4; human wins levels 1-3;
steady wins but loses at least 15 % of the hull on levels 1 and 2.
"""
import argparse
import concurrent.futures
import os
import sys
import tempfile

from hostrun import run_report

KINDS = ["steady", "human", "lazy", "random", "idle"]
HULL = 200


def span(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def battle(build, player, level, seed):
    with tempfile.TemporaryDirectory() as work:
        r = run_report(build, work, os.path.join(work, "report.json"),
                       ["--level", str(level), "--player", player, "--seconds", "400", "--seed", str(seed)], 600)
    # The deepest the hull fell: a repair kit used late does not hide a close call.
    lost = 100.0 * (HULL - r["hp_lowest"]) / HULL if r["result"] == "won" else 100.0
    return r["result"], lost


def check(results, levels, seeds):
    problems = []

    def res(p, l, s):
        return results[(p, l, s)][0]

    for s in seeds:
        for p in ("idle", "random"):
            for l in (1, 2):
                if res(p, l, s) == "won":
                    problems.append("%s won level %d (seed %d)" % (p, l, s))
        if res("lazy", 1, s) != "won":
            problems.append("lazy lost level 1 (seed %d)" % s)
        if all(res("lazy", l, s) == "won" for l in range(1, 5) if l in levels):
            problems.append("lazy won levels 1-4 (seed %d)" % s)
        for l in (1, 2, 3):
            if res("human", l, s) != "won":
                problems.append("human lost level %d (seed %d)" % (l, s))
        for l in (1, 2):
            result, lost = results[("steady", l, s)]
            if result != "won" or lost < 15:
                problems.append("steady on level %d (seed %d): %s with %.0f %% lost" % (l, s, result, lost))
    return problems


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/test")
    p.add_argument("--players", default=",".join(KINDS))
    p.add_argument("--levels", default="1-4")
    p.add_argument("--seeds", default="1-3")
    p.add_argument("--check", action="store_true")
    args = p.parse_args()
    build = os.path.abspath(args.build)
    players, levels, seeds = args.players.split(","), span(args.levels), span(args.seeds)
    jobs = [(pl, l, s) for pl in players for l in levels for s in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        outcomes = list(pool.map(lambda j: battle(build, *j), jobs))
    results = dict(zip(jobs, outcomes))
    print("| player | " + " | ".join("level %d" % l for l in levels) + " |")
    print("|---|" + "---|" * len(levels))
    for pl in players:
        cells = []
        for l in levels:
            cells.append(", ".join("%s %d" % ("W" if results[(pl, l, s)][0] == "won" else "L",
                                               round(results[(pl, l, s)][1])) for s in seeds))
        print("| %s | %s |" % (pl, " | ".join(cells)))
    print("\nEach cell: seeds %s in order, W won / L lost, then the hull lost (the deepest it fell) in %%." %
          ", ".join(str(s) for s in seeds))
    if args.check:
        if set(players) != set(KINDS) or not {1, 2, 3, 4} <= set(levels):
            sys.exit("--check needs every player and levels 1-4")
        problems = check(results, levels, seeds)
        for problem in problems:
            print("MISSED:", problem)
        if problems:
            sys.exit(1)
        print("every goal met")


if __name__ == "__main__":
    main()
