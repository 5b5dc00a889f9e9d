#!/usr/bin/env python3
"""Damaged resources, one at a time, on a battle run of the real host.

Each case copies the built resource tree as links, replaces one file by a
damaged one (or removes it) and runs level 1 headless. Every case must end by
itself within its time (no hang), without a crash (exit 0, or 2 where the level
is refused), with a line in the log that names the damaged file, and few lines
(damage is said once). The resource checker, run on the same damaged tree, must
name the file too (the save folder's UserDefault.txt is no resource and is left
to the game). Usage: damaged_runs.py KESTRAFIN BUILT_ROOT WORK_DIR
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

HOST, ROOT, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "check_resources.py")
# Wall seconds a run may take (sanitizer builds run several times slower).
TIMEOUT = 120


def png_header(w, h):
    """A PNG that claims w x h pixels (its one row of data is all the file holds)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"\0" * (w * 4 + 1))) + chunk(b"IEND", b""))


def shipped(rel):
    with open(os.path.join(ROOT, "res", rel), "rb") as f:
        return f.read()


_RANDOM = random.Random(7)
GARBAGE = bytes(_RANDOM.randrange(256) for _ in range(3000))
SCRIPT_HEAD = b"Type\targ1\targ2\targ3\targ4\r\n"


def rows(text):
    return SCRIPT_HEAD + text.replace(b"\n", b"\r\n")


def half(rel):
    data = shipped(rel)
    return data[:len(data) // 2]


# name, file under res/ ("@" = the save folder), new bytes (None: removed), expected exit, what the log must
# say, and the seconds of battle (30 unless the file is read only near the end of level 1)
CASES = [
    ("weapon_cut_short", "Tables/Battle/Weapon.txt", lambda: half("Tables/Battle/Weapon.txt"), 0, "cut short"),
    ("weapon_wrong_types", "Tables/Battle/Weapon.txt",
     lambda: shipped("Tables/Battle/Weapon.txt").replace(b"\t0.2\t", b"\tfast\t"), 0, "is not a number"),
    ("enemy_huge_numbers", "Tables/Battle/Enemy.txt",
     lambda: shipped("Tables/Battle/Enemy.txt").replace(b"\t30\t", b"\t99999999999999\t"), 0, "beyond"),
    ("enemy_garbage", "Tables/Battle/Enemy.txt", lambda: GARBAGE, 0, "not text"),
    ("string_table_garbage", "Tables/Other/StringTable.txt", lambda: GARBAGE, 0, "not text"),
    ("kill_font_garbage", "Font/KillFont/KillFont.fnt", lambda: GARBAGE, 0, "does not parse"),
    ("kill_font_page_missing", "Font/KillFont/KillFont.png", None, 0, "KillFont"),
    ("particles_garbage", "Fx/xx.plist", lambda: GARBAGE, 0, "does not parse", 60),
    ("config_garbage", "GameConfig.ini", lambda: GARBAGE, 0, "skipped"),
    ("config_empty_key", "GameConfig.ini", lambda: b"=abc\nLogLevel=warn\n", 0, "no key"),
    ("user_default_garbage", "@UserDefault.txt", lambda: GARBAGE, 0, "not read"),
    ("resconfig_damaged", "resconfig.txt", lambda: b"\x00damaged", 0, "resconfig.txt"),
    ("level_two_billion", "Assets/Tables/Levels/Level_1.txt", lambda: rows(b"Enemy\t1.0\t1\t2000000000\t\n"), 2,
     "line 2"),
    ("level_nan_delay", "Assets/Tables/Levels/Level_1.txt", lambda: rows(b"Enemy\tnan\t1\t1\t\n"), 2, "line 2"),
    ("level_negative_delay", "Assets/Tables/Levels/Level_1.txt", lambda: rows(b"Pause\t-1\t\t\t\n"), 2, "line 2"),
    ("level_garbage", "Assets/Tables/Levels/Level_1.txt", lambda: GARBAGE, 2, "not text"),
    ("level_missing", "Assets/Tables/Levels/Level_1.txt", None, 2, "missing"),
    ("level_group_damaged", "Tables/Levels/Wave_Runners.txt", lambda: rows(b"Enemy\tinf\t1\t1\t\n"), 2, "line 2"),
    ("battle_sheet_missing", "UI/Battle.png", None, 0, "not found"),
    ("battle_sheet_empty", "UI/Battle.png", lambda: b"", 0, "not found"),
    ("battle_sheet_cut_short", "UI/Battle.png", lambda: half("UI/Battle.png"), 0, "cannot be decoded"),
    ("title_image_bomb", "Textures/Title/Title_BG.png", lambda: png_header(30000, 30000), 0, "4096"),
    ("atlas_image_bomb", "Animation/Boom/texture.png", lambda: png_header(5000, 16), 0, "4096"),
    ("table_60_mb", "Tables/Battle/Weapon.txt",
     lambda: shipped("Tables/Battle/Weapon.txt") + b"//" + b"x" * (60 << 20) + b"\r\n", 0, "512 KiB"),
    ("scene_file_of_9", "Jsons/PlayerBullet.json", lambda: b"9", 0, "not a JSON object"),
]


def run(case):
    name, rel, make, code, said = case[:5]
    seconds = case[5] if len(case) > 5 else 30
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "save"))
    subprocess.run(["cp", "-rs", ROOT, os.path.join(work, "ROOT")], check=True)
    target = os.path.join(work, "save", rel[1:]) if rel.startswith("@") else os.path.join(work, "ROOT", "res", rel)
    if os.path.lexists(target):
        os.remove(target)
    if make:
        with open(target, "wb") as f:
            f.write(make())
    args = [HOST, "--headless", "--res", os.path.join(work, "ROOT"), "--save-dir", os.path.join(work, "save"),
            "--level", "1", "--autoplay", "--seconds", str(seconds), "--seed", "1"]
    try:
        p = subprocess.run(args, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return name, "no end within %d s (a hang)" % TIMEOUT, ""
    log = p.stderr.decode(errors="replace")
    # The path as the log gives it: the resource name, or the save folder's file.
    named = rel[1:] if rel.startswith("@") else rel
    if p.returncode != code:
        return name, "exit %d, expected %d" % (p.returncode, code), log
    lines = [l for l in log.splitlines() if os.path.basename(named) in l and said in l]
    if not lines and not (rel == "resconfig.txt" and any("resconfig.txt" in l for l in log.splitlines())):
        return name, "no log line names %s with '%s'" % (named, said), log
    if len(log.splitlines()) > 40:
        return name, "%d log lines: damage is said once, not over and over" % len(log.splitlines()), log
    if not rel.startswith("@"):
        check = subprocess.run([sys.executable, CHECKER, os.path.join(work, "ROOT"), "--host", HOST], capture_output=True,
                               timeout=TIMEOUT)
        found = [l for l in check.stdout.decode(errors="replace").splitlines()
                 if l.startswith("res/" + rel) or os.path.basename(rel) in l]
        if check.returncode != 1 or not found:
            return name, "the resource checker does not name res/%s" % rel, check.stdout.decode()[-2000:]
    return name, None, lines[0] if lines else log


def main():
    with ThreadPoolExecutor(max_workers=6) as pool:
        results = list(pool.map(run, CASES))
    failed = 0
    for name, problem, text in results:
        if problem:
            failed += 1
            print("FAIL %s: %s\n%s" % (name, problem, text[-3000:]))
        else:
            print("ok   %-24s %s" % (name, text.strip()[:160]))
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
