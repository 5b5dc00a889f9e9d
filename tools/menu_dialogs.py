#!/usr/bin/env python3
"""Writes the scene files of the shared dialogs: every package offer under
res/Jsons/Pkg/ (one per named package, the title gem package, the login
package), the unlock-slot dialog, the shop and its card.

The contents shown on each offer come from res/Tables/Store/StorePackage.txt,
so an offer always shows what taking it gives. Re-running overwrites hand
edits of the files it writes.

  menu_dialogs.py [REPO_ROOT]
"""
import json
import os
import sys

FONT = "Font/DejaVuSans-Bold.ttf"
INK = "42,26,18,255"
CREAM = (1.0, 0.957, 0.863)
BROWN = (0.478, 0.29, 0.133)

# Collider z-orders: shared dialogs open over the battle's own dialogs (50/100).
Z_BLOCK = 200
Z_BUTTON = 300

# id -> (file name, component, title, description)
PACKAGES = {
    11: ("Pkg_Weapon_104", "PkgDialogBase", "FAN GUN PACK", "The Fan Gun sprays five shots at once."),
    12: ("Pkg_Weapon_105", "PkgDialogBase", "THUNDER PACK", "The Thunder Shell blasts a whole crowd."),
    13: ("Pkg_Weapon_102", "PkgDialogBase", "LANCE PACK", "The Lance Bolt pierces every enemy in line."),
    14: ("Pkg_Weapon_103", "PkgDialogBase", "MORTAR PACK", "The Sky Mortar lobs shells over cover."),
    15: ("Pkg_Pet", "PkgDialogBase", "PET PACK", "Two pets that fight beside your ship."),
    16: ("Pkg_Gem", "PkgDialogBase", "GEM PACK", "A stack of gems and a heap of gold."),
    17: ("Pkg_Prop", "PkgDialogBase", "ITEM PACK", "Three of every battle item."),
    18: ("Pkg_Weapon_Group", "PkgDialogBase", "WEAPON BUNDLE", "Three strong weapons in one bundle."),
    19: ("Pkg_Gold", "PkgDialogBase", "GOLD PACK", "Gold for every upgrade you want."),
    20: ("Pkg_FullLevel", "PkgDialogBase", "FULL LEVEL", "Gems and gold to raise anything to full level."),
    21: ("Pkg_Roll5Times", "PkgDialogBase", "LUCKY SPINS", "Five more spins of the lucky roll."),
    22: ("Pkg_RollGetAll", "PkgDialogBase", "TAKE THEM ALL", "Every prize on today's lucky roll."),
    23: ("Pkg_UnlockItems", "PkgDialogBase", "ITEM UNLOCK", "Unlocks the Sand Clock, Auto Turret and Sky Strike."),
    26: ("Pkg_Failed", "PkgDialogBase", "COMEBACK PACK", "Win it next time with the Thunder Shell."),
    27: ("Pkg_HonorFree", "PkgDialogFree", "WELCOME GIFT", "A gift to start your journey."),
    28: ("Pkg_CarnivalFree", "PkgDialogFree", "CARNIVAL GIFT", "Battle items and a spin, on us."),
    29: ("Pkg_WealthGoldFree", "PkgDialogFree", "GOLD GIFT", "A free pouch of gold."),
    30: ("Pkg_AssistsFree", "PkgDialogFree", "ASSIST GIFT", "Free battle items to help you out."),
}
# Files of their own: (file, component, id, title, description)
EXTRA = [
    ("Pkg/Pkg_Gem_2", "PkgDialogBase", 16, "SPECIAL OFFER", "Gems and gold, once only, for a flying start."),
    ("Pkg/Pkg_Login", "PkgDialogLogin", 24, "LOGIN GIFT", "One more weapon slot and a few gems, free."),
    ("UnlockSlotUI", "PkgDialogBase", 24, "MORE SLOTS", "Unlock one more weapon slot (and gems)."),
]

ICONS = {1: "Shop_Gold_3", 2: "Shop_Gem_3", 4: "Icon_Roll", 51: "Icon_WeaponSlot"}


def icon_of(obj):
    if obj in ICONS:
        return ICONS[obj]
    kind = obj // 100
    return {1: "Icon_Weapon_%d", 2: "Icon_Item_%d", 3: "Icon_Ship_%d", 4: "Icon_Pet_%d"}[kind] % obj


def read_packages(root):
    rows = {}
    path = os.path.join(root, "res", "Tables", "Store", "StorePackage.txt")
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if not cells[0] or cells[0].startswith("/"):
                continue
            rec = dict(zip(header, cells))
            rows.setdefault(int(rec["mID"]), []).append((int(rec["mObjID"]), int(rec["mAmount"])))
    return rows


def color(node, rgb, alpha=None):
    node["colorR"], node["colorG"], node["colorB"] = rgb
    if alpha is not None:
        node["colorA"] = alpha
    return node


def label(name, text, size, x, y, fill=CREAM, outline=True, depth=5, ax=0.5):
    n = {"name": name, "type": "UILabel", "text": text, "fontPath": FONT, "fontType": "ttf", "size": size,
         "pX": x, "pY": y, "depth": depth, "anchorX": ax, "anchorY": 0.5}
    color(n, fill)
    if outline:
        n.update({"effect": "Outline", "efColor": INK, "efDistance": "{%d,%d}" % ((3, 3) if size >= 30 else (2, 2))})
    return n


def sprite(name, sheet, frame, x, y, depth=0, **extra):
    n = {"name": name, "type": "UISprite", "atlasPath": "UI/%s.png" % sheet, "spriteName": frame,
         "pX": x, "pY": y, "depth": depth}
    n.update(extra)
    return n


def sliced(name, sheet, frame, insets, w, h, x, y, depth=0):
    return {"name": name, "type": "UISlicedSprite", "atlasPath": "UI/%s.png" % sheet, "spriteName": frame,
            "capInsets": insets, "contentSize": "{%d,%d}" % (w, h), "pX": x, "pY": y, "depth": depth}


def button(node, target, message, z=Z_BUTTON):
    node["componentList"] = [
        {"name": "YmCollider", "args": json.dumps({"zOrder": z}, separators=(",", ":"))},
        {"name": "YmButtonMessage", "args": json.dumps({"target": target, "message": message},
                                                       separators=(",", ":"))},
        {"name": "YmButtonScale", "args": "{\"pressed\":\"{0.92,0.92}\",\"duration\":0.08}"},
    ]
    return node


def dim():
    # 16 px white scaled over any screen from 4:3 to 21:9, swallowing every touch below; twice the screen,
    # so it still covers it while the dialog pops in from half its size.
    n = {"name": "Dim", "type": "UITexture", "texturePath": "Textures/Global/Global_White.png",
         "pX": 0, "pY": 0, "depth": -100, "sX": 144, "sY": 112}
    color(n, (0.165, 0.102, 0.071), 0.6)
    n["componentList"] = [{"name": "YmCollider",
                           "args": json.dumps({"zOrder": Z_BLOCK, "rect": "{{-8,-8},{16,16}}"},
                                              separators=(",", ":"))}]
    return n


def green_button(name, text, target, message, w, x, y, frame="Btn_Orange"):
    b = sliced(name, "Common", frame, "{{24,0},{112,64}}", w, 64, x, y, 10)
    b["children"] = [label("Label_Text", text, 28, w // 2, 36, depth=1)]
    return button(b, target, message)


def pkg_dialog(root_name, component, pid, title, desc, goods):
    free = component != "PkgDialogBase"
    w, h = 600, 372
    cells = []
    n = len(goods)
    step = 128 if n <= 4 else 104
    for i, (obj, amount) in enumerate(goods):
        x = int(round((i - (n - 1) / 2.0) * step))
        cell = {"name": "Goods_%d" % (i + 1), "pX": x, "pY": 34, "children": [
            sprite("Sprite_Cell", "Dialogs", "Pkg_Cell", 0, 0, 0),
            sprite("Sprite_Icon", "Dialogs" if obj in (4, 51) else "Common", icon_of(obj), 0, 6, 1,
                   sX=0.9, sY=0.9),
            label("Label_Count", "x%d" % amount, 22, 0, -40, depth=2),
        ]}
        cells.append(cell)
    take_text = "TAKE" if free else "GET IT"
    children = [
        dim(),
        {"name": "Panel", "pX": 0, "pY": -8, "children": [
            sliced("Sprite_Panel", "Common", "Panel_Cream", "{{26,26},{44,44}}", w, h, 0, 0, 0),
            sprite("Sprite_Rays", "Dialogs", "Pkg_Rays", 0, 42, 0, colorA=0.8, componentList=[
                {"name": "YmTweenComponent",
                 "args": "{\"tweenType\":\"TweenRotation\",\"duration\":16,\"tweenStyle\":\"Loop\","
                         "\"from\":0,\"to\":360}"}]),
            {"name": "Title_Ribbon", "pX": 0, "pY": h // 2 - 4, "children": [
                sprite("Sprite_Ribbon", "Dialogs", "Pkg_Ribbon", 0, 0, 0, sX=1.2),
                label("Label_Title", title, 30, 0, 8, depth=2),
            ]},
            {"name": "Group_Goods", "pX": 0, "pY": 0, "children": cells},
            color(label("Label_Desc", desc, 19, 0, -58, outline=False, depth=3), BROWN),
            green_button("Btn_Take", take_text, root_name, "OnTakePkg", 240, 0, -126,
                         "Btn_Green" if free else "Btn_Orange"),
            button(sprite("Btn_Close", "Common", "Btn_Close", w // 2 - 18, h // 2 - 18, 12), root_name, "OnClose"),
        ]},
    ]
    if free:
        children[1]["children"].append({"name": "Badge_Free", "pX": -w // 2 + 34, "pY": h // 2 - 40, "children": [
            sprite("Sprite_Badge", "Dialogs", "Pkg_Free", 0, 0, 13, rotate=-12),
            label("Label_Free", "FREE", 20, 0, 0, depth=14),
        ]})
    return {"name": root_name,
            "componentList": [{"name": component, "args": json.dumps({"mID": pid}, separators=(",", ":"))}],
            "children": children}


def shop_card():
    w, h = 200, 292
    buy = sliced("Btn_Buy", "Common", "Btn_Orange", "{{24,0},{112,64}}", 184, 60, 0, -108, 10)
    buy["children"] = [
        sprite("Price_Icon", "Common", "Global_Gem", 34, 32, 1),
        label("Price_Value", "0", 22, 56, 32, depth=1, ax=0.0),
    ]
    button(buy, "ShopCard", "OnBuy")
    # The card's picture has no collider of its own: a touch on it reaches the strip and drags the row.
    bg = sliced("Card_BG", "Dialogs", "Shop_Card", "{{24,24},{48,48}}", w, h, 0, 0, 0)
    banner = sprite("Card_Banner", "Dialogs", "Shop_Banner", 0, -44, 4)
    banner["children"] = [label("Label", "0", 26, 88, 30, depth=1)]
    tip1 = sprite("Card_Tips_1", "Dialogs", "Shop_TagWide", 0, 122, 6, colorA=0.0)
    tip1["children"] = [label("Label", "", 15, 92, 19, depth=1, ax=0.5)]
    tip2 = sprite("Card_Tips_2", "Dialogs", "Shop_Tag", 40, 88, 6, colorA=0.0, rotate=8)
    tip2["children"] = [label("Label", "", 15, 58, 20, depth=1, ax=0.5)]
    return {"name": "ShopCard",
            "componentList": [{"name": "ShopCardUI", "args": "{}"}],
            "children": [bg, sprite("Card_Icon", "Common", "Shop_Gold_1", 0, 40, 2, sX=1.3, sY=1.3),
                         banner, tip1, tip2, buy]}


def shop():
    # 392 high would leave the tabs over the edge of a 21:9 screen (439 high).
    w, h = 980, 368
    tabs = []
    for k, (text, x) in enumerate((("GOLD", -340), ("GEMS", -150)), start=1):
        t = sprite("Tab_%d" % k, "Dialogs", "StoreUI_Tab_Off", x, h // 2 + 20, 3)
        t["children"] = [sprite("Sprite_Mark", "Common", "Global_Gold" if k == 1 else "Global_Gem", 38, 30, 1),
                         label("Label_Tab", text, 26, 104, 30, depth=1)]
        tabs.append(button(t, "ShopUI", "OnSetTab"))
    strip = {"name": "Panel_Card", "type": "RectClipPanel", "rect": "{{-470,-166},{940,332}}", "pX": 0, "pY": 8,
             "componentList": [
                 {"name": "YmCollider", "args": json.dumps({"zOrder": Z_BLOCK + 10, "rect": "{{-470,-166},{940,332}}"},
                                                           separators=(",", ":"))},
                 {"name": "ShopUIDrager", "args": "{}"}],
             "children": [{"name": "Group_Gold", "pX": 0, "pY": 0}, {"name": "Group_Gem", "pX": 0, "pY": -600}]}
    return {"name": "ShopUI",
            "componentList": [{"name": "ShopUI", "args": "{}"}],
            "children": [
                dim(),
                {"name": "Panel", "pX": 0, "pY": -28, "children": [
                    sliced("Sprite_Panel", "Common", "Panel_Cream", "{{26,26},{44,44}}", w, h, 0, 0, 0),
                    sprite("Sprite_Title", "Dialogs", "Pkg_Ribbon", 190, h // 2 + 2, 2, sX=0.8, sY=0.8),
                    label("Label_Title", "SHOP", 32, 190, h // 2 + 8, depth=3),
                ] + tabs + [
                    strip,
                    color(label("Label_Hint", "Drag the cards sideways to see more", 16, 0, -h // 2 + 12, outline=False, depth=3),
                          BROWN),
                    button(sprite("Btn_Close", "Common", "Btn_Close", w // 2 - 16, h // 2 - 16, 12), "ShopUI",
                           "OnClose"),
                ]},
            ]}


def write(root, rel, doc):
    path = os.path.join(root, "res", "Jsons", rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    goods = read_packages(root)
    for pid, (name, component, title, desc) in PACKAGES.items():
        write(root, "Pkg/" + name, pkg_dialog(name, component, pid, title, desc, goods.get(pid, [])))
    for rel, component, pid, title, desc in EXTRA:
        write(root, rel, pkg_dialog(rel.split("/")[-1], component, pid, title, desc, goods.get(pid, [])))
    write(root, "ShopUI", shop())
    write(root, "ShopCardUI", shop_card())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
