#!/usr/bin/env python3
"""Writes the reward notice's scene files: what a grant gave, shown for a moment at the top of any
screen.

  res/Jsons/RewardNotice.json      the notice: a dark panel, its title and the row the goods follow it in
  res/Jsons/RewardNoticeItem.json  one good of the row: its icon and its amount

The game lays the title and the goods out in one row (a second below it for many goods) and sizes
the panel to them (menus/RewardNotice.cpp); the files give the look. It is kept low (64 units) so
that at the top of the screen it stays clear of the title banners of the dialogs under it. The notice has no collider: touches pass through it to whatever it covers.
Re-running overwrites hand edits of the files it writes.

  reward_notice_layouts.py [REPO_ROOT]
"""
import os
import sys

from scenelib import write_scene

FONT = "Font/DejaVuSans-Bold.ttf"
INK = "42,26,18,255"
CREAM = (1.0, 0.957, 0.863)
GOLD = (1.0, 0.788, 0.235)
COMMON = "UI/Common.png"
DIALOGS = "UI/Dialogs.png"


def label(name, text, size, x, y, rgb=CREAM, depth=2, ax=0.5, ay=0.5):
    return {"name": name, "type": "UILabel", "text": text, "fontPath": FONT, "fontType": "ttf", "size": size,
            "pX": x, "pY": y, "depth": depth, "anchorX": ax, "anchorY": ay,
            "colorR": rgb[0], "colorG": rgb[1], "colorB": rgb[2],
            "effect": "Outline", "efColor": INK, "efDistance": "{2,2}"}


def notice():
    return {
        "name": "RewardNotice",
        "children": [
            {"name": "Sprite_Panel", "type": "UISlicedSprite", "atlasPath": COMMON, "spriteName": "Panel_Dark",
             "capInsets": "{{26,26},{44,44}}", "contentSize": "{320,64}", "pX": 0, "pY": 0, "depth": 0},
            label("Label_Title", "YOU GOT", 20, 0, 0, rgb=GOLD, depth=1, ax=0.0),
            {"name": "Group_Items", "pX": 0, "pY": 0},
            # Not drawn: it only makes sure the sheet of the roll and slot icons is loaded.
            {"name": "Sprite_Sheet", "type": "UISprite", "atlasPath": DIALOGS, "spriteName": "Icon_Roll",
             "pX": 0, "pY": 0, "depth": -1, "colorA": 0.0},
        ],
    }


def item():
    # Anchored at its left edge: the game lines the goods up one after another.
    return {
        "name": "RewardItem",
        "children": [
            {"name": "Sprite_Icon", "type": "UISprite", "atlasPath": COMMON, "spriteName": "Global_Gold",
             "pX": 22, "pY": 0, "depth": 0},
            label("Label_Amount", "+0", 24, 50, 0, depth=1, ax=0.0),
        ],
    }


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    jsons = os.path.join(root, "res", "Jsons")
    write_scene(os.path.join(jsons, "RewardNotice.json"), notice())
    write_scene(os.path.join(jsons, "RewardNoticeItem.json"), item())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
