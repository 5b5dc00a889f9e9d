#!/usr/bin/env python3
"""Writes the level scripts (res/Assets/Tables/Levels/Level_N.txt) and the wave
groups they share (res/Tables/Levels/<Group>.txt) from the plan below.

Like balance.py this is the designer's first draft: the scripts in res/ are
what the game reads and may be edited by hand afterwards.

Usage: tools/levels.py [RES_DIR]
"""
import os
import random
import sys

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res")
HEADER = ["Type", "arg1", "arg2", "arg3", "arg4", "Note"]


def write(path, rows, note):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["\t".join(HEADER), "//" + note]
    for r in rows:
        cells = [str(c) for c in r] + [""] * (len(HEADER) - len(r))
        lines.append("\t".join(cells))
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def group_path(name):
    return os.path.join(RES, "Tables", "Levels", name + ".txt")


def level_path(level):
    return os.path.join(RES, "Assets", "Tables", "Levels", "Level_%d.txt" % level)


# Wave groups: name -> rows.  A group may name other groups.
GROUPS = {
    "Wave_Runners": [("Enemy", 0.0, 1, 1, -120), ("Enemy", 0.8, 1, 1, 40), ("Enemy", 0.8, 1, 1, 160),
                     ("Enemy", 0.8, 1, 1, -40), ("Enemy", 0.8, 1, 1, 100)],
    "Wave_Skimmers": [("Enemy", 0.0, 2, 1, 150), ("Enemy", 0.6, 2, 1, 50), ("Enemy", 0.6, 2, 1, -50),
                      ("Enemy", 0.6, 2, 1, -150)],
    "Wave_Beetles": [("Enemy", 0.0, 4, 1, 60), ("Enemy", 2.0, 4, 1, -90)],
    "Wave_Gunners": [("Enemy", 0.0, 5, 1, 120), ("Enemy", 1.5, 5, 1, -120)],
    "Wave_Carrier": [("Enemy", 0.0, 3, 1, 0), ("Enemy", 1.0, 1, 2, "")],
    "Wave_DuneGunners": [("Enemy", 0.0, 7, 1, 150), ("Enemy", 1.0, 5, 1, 0), ("Enemy", 1.0, 7, 1, -150)],
    "Wave_Turrets": [("Enemy", 0.0, 10, 1, 100), ("Enemy", 2.0, 10, 1, -100)],
    "Wave_Mantis": [("Enemy", 0.0, 11, 1, 60), ("Enemy", 1.0, 2, 3, "")],
    "Wave_Wasps": [("Enemy", 0.0, 15, 1, 140), ("Enemy", 1.2, 15, 1, -20), ("Enemy", 1.2, 15, 1, -160)],
    "Wave_Swarm": [("Enemy", 0.0, 17, 3, ""), ("Enemy", 1.0, 17, 3, ""), ("Enemy", 1.0, 17, 3, "")],
    "Wave_Drones": [("Enemy", 0.0, 6, 4, "")],
    "Wave_StormTurrets": [("Enemy", 0.0, 12, 1, 120), ("Enemy", 2.0, 12, 1, -120)],
    "Wave_GlareMantis": [("Enemy", 0.0, 13, 1, 0), ("Enemy", 1.5, 17, 2, "")],
    "Wave_Phantoms": [("Enemy", 0.0, 14, 1, 130), ("Enemy", 1.5, 14, 1, -130)],
    "Wave_IronBeetles": [("Enemy", 0.0, 16, 1, 80), ("Enemy", 2.5, 16, 1, -80)],
    # Mixed waves built from the plain ones.
    "Mix_Dunes": [("Group", 0.0, "Wave_Runners"), ("Group", 2.0, "Wave_Skimmers")],
    "Mix_Canyon": [("Group", 0.0, "Wave_Gunners"), ("Group", 2.0, "Wave_Swarm"), ("Enemy", 1.0, 4, 1, 0)],
    "Mix_Mesa": [("Group", 0.0, "Wave_Phantoms"), ("Group", 2.0, "Wave_Gunners"), ("Enemy", 1.0, 17, 3, "")],
    # Boss entrances.
    "Boss_Queen": [("BossEffect", 0.0), ("Enemy", 3.0, 19, 1, 0), ("Enemy", 4.0, 1, 3, ""),
                   ("Enemy", 6.0, 2, 3, ""), ("Enemy", 6.0, 1, 3, "")],
    "Boss_Titan": [("BossEffect", 0.0), ("Enemy", 3.0, 23, 1, 0), ("Enemy", 4.0, 17, 3, ""),
                   ("Enemy", 6.0, 5, 2, ""), ("Enemy", 6.0, 17, 3, "")],
    # Guards of the fifth levels.
    "Guard_Beetles": [("Enemy", 0.0, 4, 1, 100), ("Enemy", 1.0, 3, 1, -60), ("Enemy", 1.0, 5, 1, 150),
                      ("Enemy", 1.5, 4, 1, -140), ("Enemy", 1.0, 5, 1, -150)],
    "Guard_Mantis": [("Enemy", 0.0, 11, 1, 80), ("Enemy", 1.5, 16, 1, -100)],
    "Guard_Glare": [("Enemy", 0.0, 13, 1, 60), ("Enemy", 1.5, 16, 1, -120), ("Enemy", 1.0, 14, 1, 140),
                    ("Enemy", 1.5, 13, 1, -60)],
    "Boss_Leviathan": [("BossEffect", 0.0), ("Enemy", 3.0, 24, 1, 40),
                       ("Enemy", 5.0, 17, 3, "")],
}

# The waves each level may draw from, by the level where they first appear.
INTRO = [(1, "Wave_Runners"), (2, "Wave_Skimmers"), (3, "Wave_Beetles"), (4, "Wave_Gunners"),
         (6, "Wave_Carrier"), (7, "Mix_Dunes"), (8, "Wave_DuneGunners"), (11, "Wave_Turrets"),
         (12, "Wave_Swarm"), (13, "Wave_Mantis"), (15, "Wave_Wasps"), (16, "Mix_Canyon"),
         (17, "Wave_Drones"), (21, "Wave_StormTurrets"), (22, "Wave_GlareMantis"), (24, "Wave_IronBeetles"),
         (27, "Wave_Phantoms"), (28, "Mix_Mesa")]
BOSSES = {10: "Boss_Queen", 20: "Boss_Titan", 30: "Boss_Leviathan"}
# The fifth level of each area is a peak below its boss: a guard group closes it.
GUARDS = {5: "Guard_Beetles", 15: "Guard_Mantis", 25: "Guard_Glare"}
# Waves of the levels of an area, before the area's step: rising, a peak at the fifth, a breather
# after it, rising again to the boss at the tenth.
WAVES = {1: 3, 2: 3, 3: 4, 4: 4, 5: 6, 6: 4, 7: 5, 8: 5, 9: 6, 10: 7}
# Waves more than WAVES, level by level of each area: the later areas have one more, but the last
# one's enemies are heavier from its first level on, so there it comes only where the curve climbs.
MORE = {1: [0] * 10, 2: [1] * 10, 3: [0, 0, 0, 0, 1, 1, 1, 1, 0, 1]}
# Levels whose draw of waves holds too few shooters to touch a steady player: one more wave of them.
SHOOTERS = {6: ["Wave_DuneGunners", "Wave_DuneGunners"], 7: ["Wave_DuneGunners", "Wave_DuneGunners"],
            13: ["Wave_Turrets"], 18: ["Wave_DuneGunners"], 19: ["Wave_Turrets"],
            22: ["Wave_StormTurrets"],
            25: ["Wave_GlareMantis", "Wave_StormTurrets"]}
# Package offers woven into some levels (the offer is skipped when already owned).
OFFERS = {4: 13, 9: 17, 13: 14, 18: 19, 23: 11, 26: 12}


def level_rows(level, rng):
    area = (level - 1) // 10 + 1
    within = (level - 1) % 10 + 1
    # The five waves met last: a level is as hard as what it has just brought in.
    pool = [g for first, g in INTRO if first <= level][-5:]
    newest = [g for first, g in INTRO if first == level]
    waves = WAVES[within] + MORE[area][within - 1]
    rows = [("EnemyEffect", 1.0, "", "", "", "area %d level %d" % (area, within))]
    for w in range(waves):
        if w == 0 and newest:
            g = newest[0]           # show what is new first, alone
        else:
            # Recent waves come up more often than the oldest ones.
            weights = [1 + i for i in range(len(pool))]
            g = rng.choices(pool, weights)[0]
            # The last area's waves are heavy ones: no more than two of a kind in a level, never two
            # in a row.
            def repeats(g):
                groups = [r[2] for r in rows if r[0] == "Group"]
                return groups.count(g) >= 2 or (groups and groups[-1] == g)
            while area == 3 and repeats(g):
                g = rng.choices(pool, weights)[0]
        rows.append(("Group", 2.0 if w == 0 else 2.5, g))
        extra = SHOOTERS.get(level, [])
        if w % 2 == 0 and w // 2 < len(extra):
            rows.append(("Group", 2.5, extra[w // 2]))
        if level in OFFERS and w == waves // 2:
            rows.append(("ShowPkg", 1.0, OFFERS[level]))
        if w % 2 == 1 and w < waves - 1:
            rows.append(("Pause", 1.0))
    if level in BOSSES:
        rows.append(("Pause", 1.0))
        rows.append(("Group", 1.0, BOSSES[level]))
    elif level in GUARDS:
        rows.append(("Pause", 1.0))
        rows.append(("Group", 1.0, GUARDS[level]))
    else:
        # A last rush so the level ends on action, not on a quiet field.
        # It grows along the area, so that no level after the first few is won untouched.
        rows.append(("Enemy", 2.0, 17 if level > 12 else 2 if level > 5 else 1, 2 + area + within // 3, ""))
    return rows


def tutorial_rows():
    return [("EnemyEffect", 0.5), ("Tutorial", 0.5, 1, "", "", "how to aim"),
            ("Enemy", 6.0, 1, 3, ""), ("Tutorial", 1.0, 2, "", "", "hold to fire"),
            ("Enemy", 1.0, 1, 1, 100), ("Enemy", 1.0, 1, 1, -100), ("Pause", 1.0),
            ("Tutorial", 1.0, 3, "", "", "switch to the fan gun"), ("Enemy", 1.0, 2, 5, ""), ("Pause", 1.0),
            ("Tutorial", 1.0, 4, "", "", "offer of the fan gun"), ("Enemy", 1.0, 1, 4, ""),
            ("Enemy", 1.0, 4, 1, 0), ("Tutorial", 3.0, 5, "", "", "sky strike"), ("Pause", 1.0),
            ("Tutorial", 1.0, 6, "", "", "offer of the items"), ("Enemy", 2.0, 1, 3, ""), ("Enemy", 1.5, 2, 2, ""),
            # The tutorial mode has no victory: it ends when these bosses, far too strong for a first
            # battle, bring the ship down (or, for a player who outlasts them, when the field is
            # clear), and the player goes on to the map.
            ("Pause", 1.0), ("BossEffect", 1.0), ("Enemy", 2.0, 24, 1, 0, "too strong for now"),
            ("Enemy", 1.0, 23, 1, -120)]


def main():
    for name, rows in GROUPS.items():
        write(group_path(name), rows, "wave group " + name)
    write(level_path(0), tutorial_rows(), "tutorial battle")
    for level in range(1, 31):
        rng = random.Random(1000 + level)
        write(level_path(level), level_rows(level, rng), "level %d" % level)


if __name__ == "__main__":
    main()
