"""The shared dialogs' part of the resource checker: the package offers, the
shop and its card, the unlock-slot dialog and the title screen.

check(checker) reports, through the checker's own miss(), every file, node,
message, frame and component argument that GlobalDialog, the package dialogs,
ShopUI, ShopUIDrager, ShopCardUI and TitleManager ask of the runtime tree, and
that every package id a table, a level script or the code can offer has a
dialog file whose package component carries that id.
"""
import json
import os

from scenelib import args_of, find, nodes
from scenelib import load as scene_load
import re

# The offers' file names by package id. 24 opens through its own file (the login
# package), 25 is only ever granted (the login award's ten-fold upgrade).
PKG_NAMES = {
    11: "Pkg_Weapon_104", 12: "Pkg_Weapon_105", 13: "Pkg_Weapon_102", 14: "Pkg_Weapon_103", 15: "Pkg_Pet",
    16: "Pkg_Gem", 17: "Pkg_Prop", 18: "Pkg_Weapon_Group", 19: "Pkg_Gold", 20: "Pkg_FullLevel",
    21: "Pkg_Roll5Times", 22: "Pkg_RollGetAll", 23: "Pkg_UnlockItems", 26: "Pkg_Failed", 27: "Pkg_HonorFree",
    28: "Pkg_CarnivalFree", 29: "Pkg_WealthGoldFree", 30: "Pkg_AssistsFree",
}
FREE_PKGS = {27, 28, 29, 30}
GRANTED_ONLY = {25}
# Offers the code makes by id: the title's chain, the battle's pause, low health, gold and gem
# shortages, defeat and chests, the store, the map's icons and level starts, the lucky roll.
CODE_OFFERS = [11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30]
# Files of their own: (file, root name or None, package component, id).
OWN_FILES = [
    ("Jsons/Pkg/Pkg_Gem_2.json", "Pkg_Gem_2", "PkgDialogBase", 16),
    ("Jsons/Pkg/Pkg_Login.json", None, "PkgDialogLogin", 24),
]
PKG_COMPONENTS = ("PkgDialogBase", "PkgDialogFree", "PkgDialogLogin")
UNLOCK_SLOT = "Jsons/UnlockSlotUI.json"
SHOP = "Jsons/ShopUI.json"
SHOP_CARD = "Jsons/ShopCardUI.json"
TITLE = "Jsons/TitleManager.json"
EXCHANGES = list(range(2101, 2106)) + list(range(2201, 2206))
CODE_FRAMES = ["StoreUI_Tab_On", "StoreUI_Tab_Off", "Global_RMB", "Global_Gold", "Global_Gem"]
SPRITES = ("UISprite", "UISlicedSprite")








def load(c, rel):
    return scene_load(c, rel, "scene file")


def buttons(c, doc, where, target):
    """Messages sent by the file's buttons; each must have a collider and send to target."""
    sent = set()
    for n in nodes(doc):
        a = args_of(n, "YmButtonMessage")
        if a is None:
            continue
        if args_of(n, "YmCollider") is None:
            c.miss(where, 0, "button %s has no collider" % n.get("name"))
        if a.get("target") != target:
            c.miss(where, 0, "button %s sends to %r, not to %s" % (n.get("name"), a.get("target"), target))
        sent.add(a.get("message"))
    return sent


def check_pkg_file(c, rel, root_name, components, pid):
    where = "res/" + rel
    doc = load(c, rel)
    if doc is None:
        return
    name = doc.get("name", "null")
    if root_name and name != root_name:
        c.miss(where, 1, "the root node is %r; the code closes this dialog by the name %s" % (name, root_name))
    found = [(comp, args_of(doc, comp)) for comp in PKG_COMPONENTS if args_of(doc, comp) is not None]
    if not found:
        c.miss(where, 1, "the root node carries no package dialog component")
        return
    comp, a = found[0]
    if comp not in components:
        c.miss(where, 1, "the root carries %s; package %d needs %s" % (comp, pid, " or ".join(components)))
    mid = a.get("mID")
    if not isinstance(mid, int) or isinstance(mid, bool) or mid != pid:
        c.miss(where, 1, "\"mID\" is %r, not the package id %d: the offer would be refused" % (mid, pid))
    sent = buttons(c, doc, where, name)
    for m in ("OnTakePkg", "OnClose"):
        if m not in sent:
            c.miss(where, 0, "no button sends %s" % m)


def offered_ids(c):
    """(id, where, line) of every package a table or level script can offer or name."""
    out = []
    for base in ("Assets/Tables/Levels", "Tables/Levels"):
        folder = os.path.join(c.res, base)
        if not os.path.isdir(folder):
            continue
        for fn in sorted(os.listdir(folder)):
            if not fn.endswith(".txt"):
                continue
            path = os.path.join(folder, fn)
            for line, text in enumerate(open(path, encoding="utf-8", errors="replace"), start=1):
                cells = text.rstrip("\n").split("\t")
                if cells[0] == "ShowPkg" and len(cells) > 2 and re.fullmatch(r"\d+", cells[2]):
                    out.append((int(cells[2]), "res/%s/%s" % (base, fn), line, True))
    chest = os.path.join(c.res, "Tables/Other/GameRandomChest.txt")
    if os.path.isfile(chest):
        header = open(chest, encoding="utf-8").readline().rstrip("\n").split("\t")
        for h in header[1:]:
            m = re.fullmatch(r"Pkg_(\d+)", h)
            if m:
                out.append((int(m.group(1)), "res/Tables/Other/GameRandomChest.txt", 1, True))
    table = os.path.join(c.res, "Tables/Store/StorePackage.txt")
    if os.path.isfile(table):
        for line, text in enumerate(open(table, encoding="utf-8"), start=1):
            cell = text.split("\t", 1)[0]
            if re.fullmatch(r"\d+", cell):
                out.append((int(cell), "res/Tables/Store/StorePackage.txt", line, False))
    out += [(pid, "(code)", 0, True) for pid in CODE_OFFERS]
    return out


def check_packages(c):
    seen = set()
    for pid, where, line, offered in offered_ids(c):
        if pid == 24 or (pid in GRANTED_ONLY and not offered):
            continue  # the login package's own file is checked below; 25 is granted, never offered
        if pid not in PKG_NAMES:
            c.miss(where, line, "package %d has no offer dialog (refused when offered)" % pid)
            continue
        if pid in seen:
            continue
        seen.add(pid)
        comps = ("PkgDialogFree",) if pid in FREE_PKGS else ("PkgDialogBase",)
        check_pkg_file(c, "Jsons/Pkg/%s.json" % PKG_NAMES[pid], PKG_NAMES[pid], comps, pid)
    for rel, root, comp, pid in OWN_FILES:
        check_pkg_file(c, rel, root, (comp,), pid)
    check_pkg_file(c, UNLOCK_SLOT, None, PKG_COMPONENTS, 24)


def check_shop(c):
    where = "res/" + SHOP
    doc = load(c, SHOP)
    if doc is not None:
        if args_of(doc, "ShopUI") is None:
            c.miss(where, 1, "the root node carries no ShopUI")
        sent = buttons(c, doc, where, doc.get("name"))
        if "OnClose" not in sent:
            c.miss(where, 0, "no button sends OnClose")
        for k in (1, 2):
            tab = find(doc, "Tab_%d" % k)
            if tab is None or tab.get("type") not in SPRITES:
                c.miss(where, 0, "Tab_%d is missing or not a sprite" % k)
            elif (args_of(tab, "YmButtonMessage") or {}).get("message") != "OnSetTab":
                c.miss(where, 0, "Tab_%d does not send OnSetTab" % k)
        panel = find(doc, "Panel_Card")
        if panel is None:
            c.miss(where, 0, "node Panel_Card is missing")
        else:
            if args_of(panel, "ShopUIDrager") is None:
                c.miss(where, 0, "Panel_Card carries no ShopUIDrager")
            if args_of(panel, "YmCollider") is None:
                c.miss(where, 0, "Panel_Card has no collider: the row cannot be dragged")
            names = {ch.get("name") for ch in panel.get("children", [])}
            for g in ("Group_Gold", "Group_Gem"):
                if g not in names:
                    c.miss(where, 0, "%s is not a child of Panel_Card" % g)
    where = "res/" + SHOP_CARD
    doc = load(c, SHOP_CARD)
    if doc is not None:
        if args_of(doc, "ShopCardUI") is None:
            c.miss(where, 1, "the root node carries no ShopCardUI")
        if "OnBuy" not in buttons(c, doc, where, doc.get("name")):
            c.miss(where, 0, "no button sends OnBuy")
        for path, kinds in (("Card_Icon", SPRITES), ("Card_Banner/Label", ("UILabel",)), ("Price_Icon", SPRITES),
                            ("Price_Value", ("UILabel",)), ("Card_Tips_1", SPRITES), ("Card_Tips_2", SPRITES),
                            ("Btn_Buy", SPRITES)):
            n = find(doc, path)
            if n is None:
                c.miss(where, 0, "node %s is missing" % path)
            elif n.get("type") not in kinds:
                c.miss(where, 0, "node %s is a %s, not a %s" % (path, n.get("type"), " or ".join(kinds)))
    for f in CODE_FRAMES:
        c.need_frame(f, "(code)", 0)
    if "StoreExchange" not in c.tables:
        return
    twhere, header, recs = c.tables["StoreExchange"]
    have = {}
    for r in recs:
        cell = r.get(header[0], "")
        if re.fullmatch(r"\d+", cell):
            have[int(cell)] = r
    for pid in EXCHANGES:
        r = have.get(pid)
        if r is None:
            c.miss(twhere, 0, "exchange %d has no row: its shop card stays blank" % pid)
            continue
        line = r.get("_line", 0)
        item, amount = c.num(r, "mItemType"), c.num(r, "mItemAmount")
        buy, price = c.num(r, "mBuyType"), c.num(r, "mBuyPrice")
        if item not in (1, 2) or amount <= 0:
            c.miss(twhere, line, "exchange %d gives type %g x %g: the shop refuses it" % (pid, item, amount))
        if buy == 3 and (pid <= 2200 or item != 2):
            c.miss(twhere, line, "exchange %d is granted at once but only gem exchanges above 2200 can be" % pid)
        elif buy in (1, 2) and price <= 0:
            c.miss(twhere, line, "exchange %d costs %g: the shop refuses it" % (pid, price))
        elif buy not in (1, 2, 3):
            c.miss(twhere, line, "exchange %d has buy type %g" % (pid, buy))
        if r.get("mIcon"):
            c.need_frame(r["mIcon"], twhere, line)


def check_title(c):
    where = "res/" + TITLE
    doc = load(c, TITLE)
    if doc is None:
        return
    manager = [n for n in nodes(doc) if args_of(n, "TitleManager") is not None]
    if not manager:
        c.miss(where, 0, "no node carries TitleManager")
        return
    name = manager[0].get("name")
    if name != "TitleManager":
        c.miss(where, 0, "TitleManager sits on %r; the login award reaches it as //TitleManager" % name)
    start = find(manager[0], "Btn_Start")
    if start is None or start not in manager[0].get("children", []):
        c.miss(where, 0, "Btn_Start is not a child of the TitleManager node")
    elif (args_of(start, "YmButtonMessage") or {}).get("message") != "OnStartGame":
        c.miss(where, 0, "Btn_Start does not send OnStartGame")
    buttons(c, manager[0], where, name)


def check(c):
    check_packages(c)
    check_shop(c)
    check_title(c)
