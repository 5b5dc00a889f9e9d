#!/usr/bin/env python3
"""A player's first session, played by the desktop host on a new profile.

Usage: tests/first_session.py KESTRAFIN SAVE_INSPECT ROOT WORKDIR [--shots]

title -> PLAY (the first-play offers answered) -> the tutorial battle when the
game has one, else the map -> the map -> level 1, won by --autoplay -> the
victory dialog's store button -> the store's tutorial: weapon 102 unlocked with
gold and made the default -> home to the map -> the store again: 102 upgraded
-> level 2 starts with 102 in a weapon slot.

The host taps where a finger would: each tap's design coordinates are worked
out here from the real scene files (and, for the store's goods and action
buttons, from where the store places them). Screens and dialogs whose arrival
depends on play are followed with the script's "wait NAME" lines. The session
runs as the player would play it, in a few launches of the game on one save
folder, and after each launch the save file is read with the save inspector.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

FRAME_W, FRAME_H = 1136, 640
DESIGN_W = 1024.0
DESIGN_H = DESIGN_W * FRAME_H / FRAME_W


class Layout:
    """Where the nodes of a scene file sit on screen when its top node is at the window centre."""

    def __init__(self, res):
        self.res = res
        self.frames = {}

    def frame_size(self, atlas, frame):
        if atlas not in self.frames:
            sizes = {}
            root = ET.parse(os.path.join(self.res, atlas + ".plist")).getroot()
            for fr in root.iter("frame"):
                sizes[fr.get("name")] = (float(fr.get("w")), float(fr.get("h")))
            self.frames[atlas] = sizes
        return self.frames[atlas][frame]

    def image_size(self, rel):
        with open(os.path.join(self.res, rel), "rb") as f:
            head = f.read(24)
        return struct.unpack(">II", head[16:24])

    def size(self, node):
        kind = node.get("type", "null")
        if kind == "UISprite":
            return self.frame_size(node["atlasPath"], node["spriteName"])
        if kind in ("UISlicedSprite", "UISlicedTexture"):
            w, h = node["contentSize"].strip("{}").split(",")
            return float(w), float(h)
        if kind == "UITexture":
            return self.image_size(node["texturePath"])
        return 0.0, 0.0

    def scene(self, rel):
        with open(os.path.join(self.res, rel), encoding="utf-8") as f:
            return json.load(f)

    def find(self, rel, name, centre=(DESIGN_W / 2, DESIGN_H / 2)):
        """The design point (y up) of the anchor of the first node called name (breadth first, as "//name")."""
        doc = self.scene(rel)
        # Each entry: node, and the function taking a point in the node's parent's space to the screen.
        level = [(doc, lambda p: (centre[0] + p[0], centre[1] + p[1]))]
        while level:
            nxt = []
            for node, to_screen in level:
                at = self.position(node)
                if node.get("name") == name:
                    return to_screen(at)
                sx, sy = node.get("sX", 1), node.get("sY", 1)
                w, h = self.size(node)
                ax = node.get("anchorX", 0.5) if w or h else 0
                ay = node.get("anchorY", 0.5) if w or h else 0

                def inner(p, at=at, sx=sx, sy=sy, ax=ax, ay=ay, w=w, h=h, up=to_screen):
                    return up((at[0] + sx * (p[0] - ax * w), at[1] + sy * (p[1] - ay * h)))
                for child in node.get("children", []):
                    nxt.append((child, inner))
            level = nxt
        raise KeyError("%s has no node %s" % (rel, name))

    @staticmethod
    def position(node):
        if node.get("type") == "UIAnchor":
            ax, ay = (float(v) for v in node["anchor"].strip("{}").split(","))
            return (ax - 0.5) * DESIGN_W, (ay - 0.5) * DESIGN_H
        return float(node.get("pX", 0)), float(node.get("pY", 0))


def tap(at, frame):
    return "%d tap %.1f %.1f" % (frame, at[0], at[1])


class Session:
    def __init__(self, host, inspect, root, work, shots):
        self.host, self.inspect, self.root = host, inspect, root
        self.res = os.path.join(root, "res")
        self.work = work
        self.save = os.path.join(work, "save")
        self.shots = shots
        self.layout = Layout(self.res)
        self.failures = []
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(self.save)

    def at(self, rel, name):
        return self.layout.find(rel, name)

    def launch(self, step, lines, seconds, extra=()):
        script = os.path.join(self.work, step + ".txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [self.host, "--headless", "--res", self.root, "--save-dir", self.save, "--size",
               "%dx%d" % (FRAME_W, FRAME_H), "--script", script, "--seconds", str(seconds), "--seed", "7"]
        cmd += list(extra)
        if self.shots:
            cmd += ["--screenshot", "last:" + os.path.join(self.work, step + ".png")]
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
        if r.returncode != 0:
            sys.exit("%s: the host failed (%d):\n%s" % (step, r.returncode, r.stderr[-4000:]))
        return r

    def saved(self):
        out = os.path.join(self.work, "save.json")
        r = subprocess.run([self.inspect, "decode", os.path.join(self.save, "save.dat"), out],
                           capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit("the save inspector cannot read the save: %s" % r.stderr)
        with open(out, encoding="utf-8") as f:
            return json.load(f)

    def report(self):
        if self.failures:
            print("first session: %d step(s) not as expected:\n  %s" % (len(self.failures), "\n  ".join(self.failures)))
            return 1
        print("first session: every step as expected")
        return 0

    def expect(self, step, what, ok):
        print("%-10s %s %s" % (step, "ok  " if ok else "FAIL", what))
        if not ok:
            self.failures.append("%s: %s" % (step, what))


def num(save, key, default=0):
    v = save.get(key, default)
    try:
        return int(v)
    except (TypeError, ValueError):
        return default


def flag(save, key):
    """A saved boolean: the save stores true and false as text."""
    return str(save.get(key, "")).lower() == "true"


FINGER = 5  # the script's finger; the autoplayer uses its own


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    s = Session(argv[1], argv[2], argv[3], argv[4], "--shots" in argv)
    pkg = "Jsons/Pkg/%s.json"
    mapui = "Jsons/MapUI.json"

    def tap_at(rel, name, frame):
        return tap(s.at(rel, name), frame) + " %d" % FINGER

    def tap_node(name, frame):
        return "%d tap @%s %d" % (frame, name, FINGER)

    # The title of a returning player who has refused the title's gem package: it shows again, and
    # closing it starts the game.
    title_again = ["wait Pkg_Gem_2", tap_at(pkg % "Pkg_Gem_2", "Btn_Close", 30)]

    # 1. A new profile. The title's first-play offers: the free gift taken, the weapon bundle refused (it
    #    holds weapon 102), the second free gift taken; today's login award; the title's gem package refused,
    #    which starts the game: the tutorial battle, played by the autoplayer (which follows its steps and
    #    refuses its offers), whose end brings the map.
    lines = [
        "wait Pkg_HonorFree", tap_at(pkg % "Pkg_HonorFree", "Btn_Take", 30),
        "wait Pkg_Weapon_Group", tap_at(pkg % "Pkg_Weapon_Group", "Btn_Close", 30),
        "wait Pkg_CarnivalFree", tap_at(pkg % "Pkg_CarnivalFree", "Btn_Take", 30),
        "wait LoginAwardUI", tap_at("Jsons/LoginAwardUI.json", "Btn_Collect", 30),
    ] + title_again + ["wait MapManager"]
    s.launch("1-tutorial", lines, 240, ["--autoplay"])
    save = s.saved()
    s.expect("1-tutorial", "the first-play gifts are taken", not flag(save, "HasFreePkg_27") and
             not flag(save, "HasFreePkg_28") and num(save, "gold") >= 1000)
    s.expect("1-tutorial", "the weapon bundle was refused: weapon 102 is not owned", num(save, "Weapon_102_Lv") == 0)
    s.expect("1-tutorial", "the tutorial battle is passed", num(save, "Tutorial_888") == 1)
    s.expect("1-tutorial", "no level is cleared yet", num(save, "mUnlockLevel", 1) == 1)
    if s.failures:
        return s.report()

    # 2. The map: the login package taken; the tutorial points at level 1, which the autoplayer wins; the
    #    victory dialog's tutorial opens the store, whose tutorial buys the first upgrade (weapon 101), points
    #    at the gun the player's gold can unlock (weapon 102), unlocks it as the default weapon, and goes home
    #    to the map, which offers the gold package (refused).
    gold_before = num(save, "gold")
    lines = title_again + [
        "wait Pkg_Login", tap_at(pkg % "Pkg_Login", "Btn_Take", 30),
        "wait Tutorial_7", tap_node("Btn_Next", 40),
        "wait StoreManager",
        "wait Tutorial_9", tap_node("Btn_Next", 40),
        "wait Tutorial_10", tap_node("Btn_Next", 40),
        "wait Tutorial_11", tap_node("Btn_Next", 40),
        "wait Tutorial_12", tap_node("Btn_Next", 40),
        "wait MapManager",
        "wait Pkg_Gold", tap_at(pkg % "Pkg_Gold", "Btn_Close", 30),
    ]
    s.launch("2-level1", lines, 150, ["--autoplay", "--report", os.path.join(s.work, "2-level1.json")])
    save = s.saved()
    with open(os.path.join(s.work, "2-level1.json")) as f:
        report = json.load(f)
    s.expect("2-level1", "level 1 is won (report: %s)" % report.get("result"),
             report.get("level") == 1 and report.get("result") == "won")
    s.expect("2-level1", "the victory dialog showed and its tutorial led on (dialogs: %s)" % report.get("dialogs"),
             "GameWinUI" in report.get("dialogs", []) and "TutorialUI" in report.get("dialogs", []))
    s.expect("2-level1", "level 2 is unlocked", num(save, "mUnlockLevel") == 2)
    s.expect("2-level1", "the login package is owned", num(save, "hasBuyPkg_Login") == 1)
    s.expect("2-level1", "the store's tutorial ran to its end", num(save, "Tutorial_12") == 1)
    s.expect("2-level1", "it bought weapon 101's first upgrade", num(save, "Weapon_101_Lv") == 2)
    s.expect("2-level1", "the level's gold came in and paid for both (%d -> %d)" % (gold_before, num(save, "gold")),
             num(save, "gold") > gold_before - 90 - 800)
    s.expect("2-level1", "the store's tutorial unlocked weapon 102 and made it the default",
             num(save, "Weapon_102_Lv") == 1 and num(save, "DefaultWeapon") == 102)
    if s.failures:
        return s.report()

    # 3. The store from the map: weapon 102 upgraded, home to the map by the back key.
    gold_before = num(save, "gold")
    lines = title_again + [
        "wait MapManager", tap_at(mapui, "Btn_Store", 60),
        "wait StoreManager", tap_node("Select_1_2", 40), tap_node("BtnType_1", 80),
        "140 key back",  # home to the map, as the store's home button
        "wait MapManager",
    ]
    r = s.launch("3-store", lines, 30, ["--log", "debug"])
    save = s.saved()
    s.expect("3-store", "the back key took the store home", "back key presses Btn_Home" in r.stderr)
    price = 160
    s.expect("3-store", "weapon 102 is upgraded", num(save, "Weapon_102_Lv") == 2)
    s.expect("3-store", "its price was paid once (%d -> %d)" % (gold_before, num(save, "gold")),
             num(save, "gold") == gold_before - price)
    slots = str(save.get("Enquip_Weapon_List", "")).split("_")
    s.expect("3-store", "it sits in a weapon slot (%s)" % "_".join(slots), "102" in slots)

    # 4. Level 2 from the map: it starts with weapon 102 in a slot.
    lines = title_again + ["wait MapManager", tap_at(mapui, "Level_2", 60)]
    s.launch("4-level2", lines, 25, ["--report", os.path.join(s.work, "4-level2.json")])
    with open(os.path.join(s.work, "4-level2.json")) as f:
        report = json.load(f)
    s.expect("4-level2", "level 2 is being played (report: level %s, %s)" % (report.get("level"), report.get("result")),
             report.get("level") == 2 and report.get("result") == "running")
    s.expect("4-level2", "weapon 102 is in one of its slots (%s)" % report.get("weapons"), 102 in report.get("weapons", []))
    save = s.saved()
    s.expect("4-level2", "the save still holds weapon 102 in a slot", "102" in str(save.get("Enquip_Weapon_List")))
    return s.report()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
