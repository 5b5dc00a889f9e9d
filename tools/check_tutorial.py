"""The tutorial's and the level editor's part of the resource checker.

check(checker) reports, through the checker's own miss(), every file, node,
message and argument that TutorialUI, its steps and LevelEditor ask of the
runtime tree: the overlay's pieces, each step's picture with its words and
its "OnNext" button, the nodes of other screens the steps look up, and the
editor's scene.
"""
from check_daily import args_of, find, load, nodes

OVERLAY = "Jsons/TutorialUI.json"
PICTURE = "Jsons/TutorialUI/Tutorial_%d.json"
EDITOR = "Jsons/LevelEditor.json"

# The overlay's pieces: path -> the node types the code can use there.
OVERLAY_PARTS = {
    "Mask": None,
    "NPC": ("UISprite",),
    "Finger": None,
    "Group_Talk": None,
    "Group_Talk/Label_Talk": ("UILabel",),
    "Group_Talk/Sprite_Talk": ("UISlicedSprite", "UISlicedTexture"),
    "Group_Talk/Sprite_Tail": ("UISprite",),
}
# Steps with a picture; those the player finishes need a button sending "OnNext".
TIMED_STEPS = [1, 2]
BUTTON_STEPS = [3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 100]
POINTING_STEPS = [7, 8, 9, 10, 11, 12, 13, 100]
# Words a step chooses by what it finds (TutorialUI::UseText): step -> label names.
CHOSEN_WORDS = {11: ["Label_TextUnlock"], 14: ["Label_TextHeldOut"]}
# Nodes of other screens that steps look up: (file, path, must carry a button).
# "Select_1_3" is made by the store at run time; "Btn_StartGame" is named by no screen yet, and a
# step whose target is missing still finishes through its own button.
TARGETS = [
    ("Assets/Jsons/GameMainUI.json", "Group_Items/Item_4/Sprite_Locker", False),
    ("Jsons/MapUI.json", "Area_1/Level_1", True),
    ("Jsons/GameWinUI.json", "Btn_Store", True),
    ("Jsons/StoreUI.json", "Group_Gold/Btn_Home", True),
    ("Jsons/GameLoseUI.json", "Btn_Retry", True),
]
EDITOR_PARTS = {"Node_Game": None, "Label_Title": ("UILabel",), "Label_Message": ("UILabel",)}


def check_parts(c, rel, doc, parts):
    for path, kinds in parts.items():
        n = find(doc, path)
        if n is None:
            c.miss("res/" + rel, 0, "node %s is missing" % path)
        elif kinds and n.get("type") not in kinds:
            c.miss("res/" + rel, 0, "node %s is a %s, not a %s" % (path, n.get("type"), " or ".join(kinds)))


def z_order(node):
    a = args_of(node, "YmCollider") or {}
    z = a.get("zOrder", 0)
    return z if isinstance(z, int) else 0


def check_overlay(c):
    doc = load(c, OVERLAY)
    if doc is None:
        return 0
    where = "res/" + OVERLAY
    if args_of(doc, "TutorialUI") is None:
        c.miss(where, 1, "the root node carries no TutorialUI")
    if args_of(doc, "YmCollider") is None:
        c.miss(where, 1, "the root node has no YmCollider to hold touches while a step shows")
    check_parts(c, OVERLAY, doc, OVERLAY_PARTS)
    for n in nodes(doc):
        if n is not doc and args_of(n, "YmCollider") is not None:
            c.miss(where, 0, "node %s has a collider: it would take taps from the steps" % n.get("name"))
    return z_order(doc)


def check_picture(c, step, overlay_z):
    rel = PICTURE % step
    doc = load(c, rel)
    if doc is None:
        return
    where = "res/" + rel
    text = find(doc, "Label_Text")
    if text is None or text.get("type") != "UILabel" or not text.get("text"):
        c.miss(where, 0, "no UILabel Label_Text with the words of step %d" % step)
    alone = find(doc, "Label_TextAlone")
    if step in POINTING_STEPS and (alone is None or alone.get("type") != "UILabel" or not alone.get("text")):
        c.miss(where, 0, "no UILabel Label_TextAlone with what step %d says when it cannot point" % step)
    for name in CHOSEN_WORDS.get(step, []):
        n = find(doc, name)
        if n is None or n.get("type") != "UILabel" or not n.get("text"):
            c.miss(where, 0, "no UILabel %s with the words step %d may choose" % (name, step))
    if step in TIMED_STEPS:
        if find(doc, "Point") is None:
            c.miss(where, 0, "no node Point for the finger")
        return
    buttons = [n for n in nodes(doc) if (args_of(n, "YmButtonMessage") or {}).get("message") == "OnNext"]
    if not buttons:
        c.miss(where, 0, "no button sends OnNext: the step would end the moment it starts")
    for b in buttons:
        name = b.get("name")
        if "target" in (args_of(b, "YmButtonMessage") or {}):
            c.miss(where, 0, "button %s names a target; the overlay aims it at itself" % name)
        if args_of(b, "YmCollider") is None:
            c.miss(where, 0, "button %s has no collider" % name)
        elif z_order(b) <= overlay_z:
            c.miss(where, 0, "button %s lies under the overlay's collider (zOrder %d <= %d)"
                   % (name, z_order(b), overlay_z))


def check_targets(c):
    for rel, path, button in TARGETS:
        doc = load(c, rel)
        if doc is None:
            continue
        n = find(doc, path)
        if n is None:
            c.miss("res/" + rel, 0, "node %s, which a tutorial step points at, is missing" % path)
        elif button and args_of(n, "YmButtonMessage") is None:
            c.miss("res/" + rel, 0, "node %s, which a tutorial step presses, has no YmButtonMessage" % path)


def check_editor(c):
    doc = load(c, EDITOR)
    if doc is None:
        return
    if args_of(doc, "LevelEditor") is None:
        c.miss("res/" + EDITOR, 1, "the root node carries no LevelEditor")
    check_parts(c, EDITOR, doc, EDITOR_PARTS)


def check(c):
    overlay_z = check_overlay(c)
    for step in TIMED_STEPS + BUTTON_STEPS:
        check_picture(c, step, overlay_z)
    check_targets(c)
    check_editor(c)
