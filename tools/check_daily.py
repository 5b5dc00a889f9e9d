"""The lucky roll's and the login award's part of the resource checker.

check(checker) reports, through the checker's own miss(), every file, node,
message, frame, armature and table row that RollGameUI, LoginAwardUI and
BtnLightFX ask of the runtime tree.
"""
import json
import os

from scenelib import args_of, find, load, nodes

ROLL = "Jsons/RollGameUI.json"
LOGIN = "Jsons/LoginAwardUI.json"
CARD = "Jsons/LoginAwardCard.json"

# The buttons each layout must hold, by what they send (the scene check knows what the code answers).
ROLL_BUTTONS = {"OnRoll", "OnClose", "OnRefresh"}
LOGIN_BUTTONS = {"OnClose", "OnTakePkg"}
ROLL_LABELS = ["Label_Gold", "Label_Gem", "Label_RollText", "Label_RollAmount", "Label_GetAll"] + \
    ["RollItem_%d/Label_Count" % i for i in range(1, 9)]
ROLL_SPRITES = ["RollItem_%d/Icon" % i for i in range(1, 9)] + ["Light_%d" % i for i in range(1, 21)]
ROLL_NODES = ["RollTable", "Btn_RollFX", "Btn_GetAllFX"]
CARD_PARTS = {"Label_Title": ("UILabel",), "Sprite_Icon": ("UISprite",), "Label_Price": ("UILabel",),
              "Texture_Mask": ("UITexture", "UISprite", "UISlicedSprite", "UISlicedTexture"),
              "Sprite_Tick": ("UISprite", "UISlicedSprite"),
              "Texture_Light": ("UITexture", "UISprite", "UISlicedSprite", "UISlicedTexture")}
# The frames the cards take by day, and the armatures the code builds: name -> (folder, animation).
CARD_FRAMES = ["Shop_Gold_%d" % k for k in range(1, 8)]
ARMATURES = {"RollBtnFX": ("BtnFx_1", "Idle"), "GetAllBtnFX": ("BtnFx_2", "Idle"), "UIEffect": ("UIEffect", "Splash")}
STRINGS = ["RollGame_FreeRoll", "RollGame_Roll"] + ["Day_%d" % d for d in range(1, 8)]










def check_buttons(c, rel, doc, component, messages):
    """The root carries component; every button has a collider and sends to the root; a button sends
    each of messages."""
    where = "res/" + rel
    root = doc.get("name", "null")
    if args_of(doc, component) is None:
        c.miss(where, 1, "the root node carries no %s" % component)
    sent = set()
    for n in nodes(doc):
        a = args_of(n, "YmButtonMessage")
        if a is None:
            continue
        if args_of(n, "YmCollider") is None:
            c.miss(where, 0, "button %s has no collider" % n.get("name"))
        if a.get("target") != root:
            c.miss(where, 0, "button %s sends to %r, not to %s" % (n.get("name"), a.get("target"), root))
        sent.add(a.get("message"))
    for m in sorted(messages - sent):
        c.miss(where, 0, "no button sends %s" % m)


def check_roll(c):
    doc = load(c, ROLL)
    if doc is None:
        return
    where = "res/" + ROLL
    check_buttons(c, ROLL, doc, "RollGameUI", ROLL_BUTTONS)
    for path in ROLL_NODES + ROLL_LABELS + ROLL_SPRITES:
        n = find(doc, path)
        if n is None:
            c.miss(where, 0, "node %s is missing" % path)
        elif path in ROLL_LABELS and n.get("type") != "UILabel":
            c.miss(where, 0, "node %s is not a label" % path)
        elif path in ROLL_SPRITES and n.get("type") != "UISprite":
            c.miss(where, 0, "node %s is not a sprite" % path)
    table = find(doc, "RollTable")
    if table is not None:
        # The goods turn with the wheel: each place must sit on it.
        for i in range(1, 9):
            if find(table, "RollItem_%d" % i) is None:
                c.miss(where, 0, "RollItem_%d is not on RollTable, so it would not turn" % i)
    for name, (folder, anim) in ARMATURES.items():
        c.need_armature(name, [anim], where, 0, [folder])


def check_login(c):
    doc = load(c, LOGIN)
    if doc is not None:
        check_buttons(c, LOGIN, doc, "LoginAwardUI", LOGIN_BUTTONS)
        if find(doc, "Group_Card") is None:
            c.miss("res/" + LOGIN, 0, "node Group_Card is missing")
    card = load(c, CARD)
    if card is not None:
        where = "res/" + CARD
        button = args_of(card, "YmButtonMessage")
        if button is None or args_of(card, "YmCollider") is None:
            c.miss(where, 1, "the card's root needs a YmCollider and a YmButtonMessage")
        elif "target" in button or "message" in button:
            c.miss(where, 1, "the card's YmButtonMessage names a target or message; the dialog sets both")
        for part, kinds in CARD_PARTS.items():
            n = find(card, part)
            if n is None:
                c.miss(where, 0, "node %s is missing" % part)
            elif n.get("type") not in kinds:
                c.miss(where, 0, "node %s is a %s, not a %s" % (part, n.get("type"), " or ".join(kinds)))
    for frame in CARD_FRAMES:
        c.need_frame(frame, "(code: login cards)", 0)


def check_tables(c):
    path = os.path.join(c.res, "Tables/Other/StringTable.txt")
    if os.path.isfile(path):
        keys = {line.split("\t", 1)[0] for line in open(path, encoding="utf-8", errors="replace")}
        for k in STRINGS:
            if k not in keys:
                c.miss("res/Tables/Other/StringTable.txt", 0, "no text %s, which the daily dialogs show" % k)
    # What a roll can give must have a picture on the wheel (roll chances keep the file's ticket).
    roll = os.path.join(c.res, "Tables/Other/RollGame.txt")
    if os.path.isfile(roll):
        for n, line in enumerate(open(roll, encoding="utf-8", errors="replace")):
            cells = line.rstrip("\n").split("\t")
            if n == 0 or len(cells) < 2 or not cells[0].strip().lstrip("-").isdigit():
                continue
            obj = int(cells[1]) if cells[1].strip().lstrip("-").isdigit() else 0
            if obj != 4:
                c.need_icon(obj, "res/Tables/Other/RollGame.txt", n + 1)


def check(c):
    check_roll(c)
    check_login(c)
    check_tables(c)
