#!/usr/bin/env python3
"""Writes the scene files of the tutorial and the level editor:
res/Jsons/TutorialUI.json (the overlay: mask, NPC, talk bubble, finger),
res/Jsons/TutorialUI/Tutorial_<step>.json (each step's picture and words)
and res/Jsons/LevelEditor.json.

A step picture says its words in "Label_Text" (the overlay's NPC speaks
them; a pointing step says "Label_TextAlone" instead while it cannot see
the button it points at), may mark where the finger points with an empty node "Point", and
holds the button sending "OnNext" ("Btn_Next"; the overlay aims it at
itself, so it names no target). Pointing steps move that button onto the
real button they point at; when that button cannot be seen the picture's
own place for it is used. Everything is laid out around the screen centre
for width 1024 and any height from 439 to 768. Re-running overwrites hand
edits of the files it writes.

  tutorial_layouts.py [REPO_ROOT]
"""
import json
import os
import sys

from scenelib import write_scene

FONT = "Font/DejaVuSans-Bold.ttf"
INK = "42,26,18,255"
INK_RGB = (0.165, 0.102, 0.071)
CREAM = (1.0, 0.957, 0.863)
SAND = (0.969, 0.863, 0.627)
SHEET = "UI/Tutorial.png"
COMMON = "UI/Common.png"

# Collider z-orders: the overlay blocks everything under it (shared dialogs use up to 300);
# the step's button sits above the overlay's own collider.
Z_OVERLAY = 900
Z_NEXT = 950

# Steps shown with a centred card: (title, icon frame, name, button text).
CARDS = {
    3: ("NEW GUN!", "Icon_Weapon_104", "Fan Gun", "TRY IT!"),
    5: ("SKY STRIKE", "Icon_Item_204", "Sky Strike", "STRIKE!"),
    14: ("GOOD START!", "Icon_Ship_301", "Make it stronger", "TO THE MAP"),
}
# Every step's words, as short and plain as a young player needs.
WORDS = {
    1: "Touch the screen where you want to shoot!",
    2: "Keep your finger down to keep on shooting!",
    3: "Wow, a new gun! The Fan Gun shoots five bullets at once.",
    5: "So many enemies! Call the Sky Strike to hit them all.",
    7: "Tap the first level to start your adventure!",
    8: "You won! Now let's visit the store.",
    9: "Make your gun stronger. Tap UPGRADE!",
    10: "Look at this gun! Tap it.",
    11: "Take this gun into every battle. Tap here!",
    12: "All done! Tap here to go back to the map.",
    13: "Don't give up! Tap here to try again.",
    14: "The swarm was too strong for this ship. Win gold in the levels and upgrade it in the store!",
    100: "Ready? Tap here to start!",
}
# Words a step chooses instead of its "Label_Text" by what it finds (TutorialUI::UseText).
MORE_WORDS = {
    11: {"Label_TextUnlock": "Unlock this gun with your gold. It goes into every battle!"},
    14: {"Label_TextHeldOut": "You held out! Win gold in the levels and make your ship even stronger in the store."},
}
# What a pointing step says instead when the button it points at cannot be seen (not there, off
# the screen or covered): the picture's own button goes on, and presses the real one if it exists.
ALONE = {
    7: "Let's start your first level!",
    8: "You won! Now let's visit the store.",
    9: "Let's make your gun stronger!",
    10: "Let's look at another gun!",
    11: "Let's take this gun into every battle!",
    12: "All done! Let's go back to the map.",
    13: "Don't give up! Let's try again.",
    100: "Ready? Let's start!",
}
# Where the finger shows on the battle field in the timed steps (no button to point at).
POINTS = {1: (180, 40), 2: (220, -10)}
TIMED = {1, 2}


def colour(rgb, alpha=None):
    out = {"colorR": rgb[0], "colorG": rgb[1], "colorB": rgb[2]}
    if alpha is not None:
        out["colorA"] = alpha
    return out


def label(name, text, size, x, y, rgb=CREAM, outline=True, depth=2, dimension=None, ax=0.5, ay=0.5):
    n = {"name": name, "type": "UILabel", "text": text, "fontPath": FONT, "fontType": "ttf", "size": size,
         "pX": x, "pY": y, "depth": depth, "anchorX": ax, "anchorY": ay}
    n.update(colour(rgb))
    if outline:
        n.update({"effect": "Outline", "efColor": INK, "efDistance": "{2,2}"})
    if dimension:
        n["dimension"] = dimension
    return n


def sprite(name, atlas, frame, x, y, depth=0, **extra):
    n = {"name": name, "type": "UISprite", "atlasPath": atlas, "spriteName": frame, "pX": x, "pY": y,
         "depth": depth}
    n.update(extra)
    return n


def components(*pairs):
    return [{"name": c, "args": json.dumps(a, separators=(",", ":"))} for c, a in pairs]


def next_button(x, y, text, width=200):
    return {"name": "Btn_Next", "type": "UISlicedSprite", "atlasPath": COMMON, "spriteName": "Btn_Green",
            "capInsets": "{{24,0},{112,64}}", "contentSize": "{%d,64}" % width, "pX": x, "pY": y, "depth": 10,
            "componentList": components(("YmCollider", {"zOrder": Z_NEXT}),
                                        ("YmButtonMessage", {"message": "OnNext"}),
                                        ("YmButtonScale", {"pressed": "{0.92,0.92}", "duration": 0.06})),
            "children": [label("Label_Next", text, 28, width // 2, 36, depth=1)]}


def overlay():
    return {
        "name": "TutorialUI",
        "componentList": components(("YmCollider", {"zOrder": Z_OVERLAY, "rect": "{{-2000,-2000},{4000,4000}}"}),
                                    ("TutorialUI", {})),
        "children": [
            # Filled with the four dark bands around the hole by the overlay.
            {"name": "Mask", "pZ": 1},
            sprite("NPC", SHEET, "Tutorial_NPC", 0, 0, depth=3),
            {"name": "Group_Talk", "pZ": -3, "children": [
                {"name": "Sprite_Talk", "type": "UISlicedSprite", "atlasPath": COMMON, "spriteName": "Panel_Cream",
                 "capInsets": "{{26,26},{44,44}}", "contentSize": "{300,90}", "pX": 0, "pY": 0, "depth": 0},
                sprite("Sprite_Tail", SHEET, "Tutorial_TalkTail", 0, 0, depth=1),
                label("Label_Talk", "", 24, 0, 0, rgb=INK_RGB, outline=False, depth=2, dimension="{380,0}"),
            ]},
            {"name": "Finger", "pZ": -4, "children": [
                sprite("Sprite_Finger", SHEET, "Tutorial_Finger", 0, 0, depth=0, anchorX=0.47, anchorY=0.96),
            ]},
        ],
    }


def card(step):
    # Right of the centre, clear of the NPC's bubble in the lower left at every height.
    title, icon, name, button = CARDS[step]
    return {"name": "Group_Card", "pX": 230, "pY": 22, "children": [
        {"name": "Sprite_Card", "type": "UISlicedSprite", "atlasPath": COMMON, "spriteName": "Panel_Cream",
         "capInsets": "{{26,26},{44,44}}", "contentSize": "{300,300}", "pX": 0, "pY": 0, "depth": 0},
        label("Label_Title", title, 30, 0, 112, depth=2),
        sprite("Sprite_Glow", SHEET, "Tutorial_Glow", 0, 32, depth=1, sX=0.75, sY=0.75),
        sprite("Sprite_Icon", COMMON, icon, 0, 32, depth=2, sX=1.3, sY=1.3),
        label("Label_Name", name, 24, 0, -42, rgb=INK_RGB, outline=False, depth=2),
        # Wide enough for its words (about 19 units a letter at this size), within the card.
        next_button(0, -96, button, max(200, min(260, 19 * len(button) + 56))),
        {"name": "Point", "pX": 0, "pY": -128},
    ]}


def picture(step):
    kids = [label("Label_Text", WORDS[step], 24, 0, 0, outline=False, depth=0)]
    if step in ALONE:
        kids.append(label("Label_TextAlone", ALONE[step], 24, 0, 0, outline=False, depth=0))
    for name, words in sorted(MORE_WORDS.get(step, {}).items()):
        kids.append(label(name, words, 24, 0, 0, outline=False, depth=0))
    if step in CARDS:
        kids.append(card(step))
    elif step not in TIMED:
        # Used when the button the step points at cannot be seen: the player still goes on.
        kids.append(next_button(0, -150, "OK", 160))
    if step in POINTS:
        x, y = POINTS[step]
        kids.append({"name": "Point", "pX": x, "pY": y})
    return {"name": "Tutorial_%d" % step, "children": kids}


def level_editor():
    return {
        "name": "LevelEditor",
        "componentList": components(("LevelEditor", {})),
        "children": [
            dict({"name": "Texture_BG", "type": "UITexture", "texturePath": "Textures/Global/Global_White.png",
                  "pX": 0, "pY": 0, "depth": -10, "sX": 72, "sY": 56}, **colour(SAND, 1.0)),
            dict({"name": "Texture_Horizon", "type": "UITexture", "texturePath": "Textures/Global/Global_White.png",
                  "pX": 0, "pY": 0, "depth": -9, "sX": 72, "sY": 0.15}, **colour((0.878, 0.635, 0.333), 1.0)),
            {"name": "Anchor_Top", "type": "UIAnchor", "anchor": "{0.5,1}", "children": [
                {"name": "Sprite_TitleBG", "type": "UISlicedSprite", "atlasPath": COMMON, "spriteName": "Panel_Dark",
                 "capInsets": "{{26,26},{44,44}}", "contentSize": "{560,56}", "pX": 0, "pY": -34, "depth": 0},
                label("Label_Title", "", 26, 0, -34, depth=1),
            ]},
            label("Label_Message", "", 26, 0, 40, rgb=INK_RGB, outline=False, depth=5, dimension="{800,0}"),
            {"name": "Node_Game", "pX": -452, "pY": 0},
        ],
    }


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    jsons = os.path.join(root, "res", "Jsons")
    write_scene(os.path.join(jsons, "TutorialUI.json"), overlay())
    for step in sorted(WORDS):
        write_scene(os.path.join(jsons, "TutorialUI", "Tutorial_%d.json" % step), picture(step))
    write_scene(os.path.join(jsons, "LevelEditor.json"), level_editor())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
