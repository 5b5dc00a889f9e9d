"""The world map's and the store's part of the resource checker.

check(checker) reports, through the checker's own miss(), every file, node,
message, frame, armature and component argument that MapManager, UILevelBtn,
PackageIcon and StoreManager ask of the runtime tree.
"""
import json
import os
import re

from scenelib import args_of, find, nodes

MAP = "Jsons/MapUI.json"
PKG_ICON = "Jsons/PackageIcon.json"
STORE = "Jsons/StoreUI.json"
SCROLL_BTN = "Jsons/Store/ScrollBtn.json"
BTN_TYPES = ["Jsons/Store/BtnType_%d.json" % t for t in (1, 2, 3)]
INFO_PANELS = {"Jsons/Store/Info_Weapon.json": 3, "Jsons/Store/Info_Ship.json": 2, "Jsons/Store/Info_Pet.json": 2}
ITEM_COUNT = "Jsons/Store/LabelItemCount.json"
ICON_SHEET = "UI/Common.png"

STORE_GOODS = [101, 102, 103, 104, 105, 301, 201, 202, 203, 204, 401, 402, 403]
CODE_FRAMES = (["MapUI_Mapbutton_Off", "MapUI_Mapbutton_On"] + ["Package_%d" % k for k in range(1, 6)] +
               ["StoreUI_Tab_On", "StoreUI_Tab_Off", "StoreUI_Title_Weapon", "StoreUI_Title_Plane",
                "StoreUI_Title_Pet", "StoreUI_Desc_Determine", "Global_Locker", "Global_Gold", "Global_Gem"])
CODE_ARMATURES = {"BtnSelect": ["Idle"], "PkgEffect": ["IconEffect"], "UIEffect": ["Splash"],
                  "UISelectEffect": ["Idle"]}
LABEL = "UILabel"
SPRITES = ("UISprite", "UISlicedSprite", "UITexture", "UISlicedTexture")








class Scope:
    def __init__(self, checker, rel):
        self.c = checker
        self.rel = rel
        self.where = "res/" + rel
        self.doc = None
        path = os.path.join(checker.res, rel)
        if not os.path.isfile(path):
            checker.miss(self.where, 0, "scene file is missing")
            return
        try:
            self.doc = json.load(open(path, encoding="utf-8"))
        except ValueError:
            pass  # the scene check reports it

    def miss(self, msg):
        self.c.miss(self.where, 0, msg)

    def need(self, path, kind=None, root=None):
        n = find(root if root is not None else self.doc, path)
        if n is None:
            self.miss("no node %s, which the code looks up" % path)
        elif kind and n.get("type", "null") not in (kind if isinstance(kind, tuple) else (kind,)):
            self.miss("node %s is a %s, the code needs a %s" % (path, n.get("type", "null"), kind))
        return n

    def buttons(self, target, root=None):
        """Every button of the file that sends to target can be pressed (what it sends, the scene check
        holds against the names the game's components answer)."""
        for n in nodes(root if root is not None else self.doc):
            a = args_of(n, "YmButtonMessage")
            if a is None or a.get("target") != target:
                continue
            if args_of(n, "YmCollider") is None:
                self.miss("button %s has no YmCollider: it can never be pressed" % n.get("name"))

    def sends(self, message, target):
        return any((args_of(n, "YmButtonMessage") or {}).get("message") == message and
                   (args_of(n, "YmButtonMessage") or {}).get("target") == target for n in nodes(self.doc))


def check_map(c):
    s = Scope(c, MAP)
    if s.doc is None:
        return
    manager = next((n for n in nodes(s.doc) if args_of(n, "MapManager") is not None), None)
    if manager is None:
        s.miss("no node carries MapManager")
        return
    if manager.get("name") != "MapManager":
        s.miss("the MapManager node is named %r; its buttons target \"MapManager\"" % manager.get("name"))
    for a in (1, 2, 3):
        area = s.need("Area_%d" % a, root=manager)
        if area is None:
            continue
        levels = [n for n in area.get("children", []) if args_of(n, "UILevelBtn") is not None]
        places = set()
        for btn in levels:
            name = btn.get("name", "null")
            m = re.fullmatch(r"[^_]*Level[^_]*_(\d+)", name)
            if not m or not 1 <= int(m.group(1)) <= 10:
                s.miss("level button %s in Area_%d: the name must be a word with \"Level\", \"_\" and 1..10" %
                       (name, a))
                continue
            places.add(int(m.group(1)))
            if btn.get("type") != "UISprite":
                s.miss("level button %s is not a sprite (its frame shows the state)" % name)
            if not any(ch.get("name") == "Label" and ch.get("type") == LABEL for ch in btn.get("children", [])):
                s.miss("level button %s has no label child Label" % name)
            bm = args_of(btn, "YmButtonMessage")
            if bm is None or bm.get("target") != name or args_of(btn, "YmCollider") is None:
                s.miss("level button %s needs a YmCollider and a YmButtonMessage that targets itself" % name)
        if places != set(range(1, 11)):
            s.miss("Area_%d holds level buttons %s, not 1..10" % (a, sorted(places)))
    s.need("Btn_Store/Bubble", root=manager)
    s.need("Area_Ship", root=manager)
    for a in (1, 2, 3):
        btn = s.need("AreaBtn_%d" % a, root=manager)
        if btn is not None and (args_of(btn, "YmButtonMessage") or {}).get("message") != "OnSelectArea":
            s.miss("AreaBtn_%d does not send OnSelectArea" % a)
    s.need("Label_Title", LABEL, root=manager)
    s.buttons("MapManager")
    for msg in ("OnStore", "OnRollGame", "OnBack"):
        if not s.sends(msg, "MapManager"):
            s.miss("no button sends %s to MapManager" % msg)


def check_package_icon(c):
    s = Scope(c, PKG_ICON)
    if s.doc is None:
        return
    if args_of(s.doc, "PackageIcon") is None:
        s.miss("the root carries no PackageIcon")
    if s.doc.get("type") != "UISprite" and find(s.doc, "Sprite_Icon") is None:
        s.miss("neither the root nor a Sprite_Icon child is a sprite for the Package_%d frames")
    bm = args_of(s.doc, "YmButtonMessage")
    if bm is None or bm.get("target") != s.doc.get("name") or args_of(s.doc, "YmCollider") is None:
        s.miss("the icon needs a YmCollider and a YmButtonMessage that targets the icon itself")


def check_store(c):
    s = Scope(c, STORE)
    if s.doc is not None:
        manager = next((n for n in nodes(s.doc) if args_of(n, "StoreManager") is not None), None)
        if manager is None:
            s.miss("no node carries StoreManager")
        else:
            if manager.get("name") != "StoreManager":
                s.miss("the StoreManager node is named %r; its buttons target \"StoreManager\"" % manager.get("name"))
            for path in ("Label_Gold", "Label_Gem"):
                s.need(path, LABEL, root=manager)
            for path in ("Group_Desc", "Group_Desc/Sprite_Type_Name", "Panel_Scroll", "Group_FullLevel",
                         "Slot_Weapon", "Slot_Item", "Slot_Pet", "Sprite_Light", "Btn_Jewel", "Btn_Gold"):
                s.need(path, root=manager)
            s.need("Group_Desc/Sprite_Icon", "UISprite", root=manager)
            home = s.need("Group_Gold/Btn_Home", root=manager)  # the tutorial presses it by this path
            if home is not None and (args_of(home, "YmButtonMessage") or {}).get("message") != "OnHome":
                s.miss("Group_Gold/Btn_Home does not send OnHome")
            s.need("Group_Desc/Sprite_Type_Name", "UISprite", root=manager)
            for k in (1, 2, 3):
                s.need("PkgIcon_%d" % k, root=manager)
                tab = s.need("Tab_%d" % k, "UISprite", root=manager)
                if tab is not None:
                    s.need("Tab_%d/Bubble" % k, root=manager)
                    if (args_of(tab, "YmButtonMessage") or {}).get("message") != "OnTab":
                        s.miss("Tab_%d does not send OnTab" % k)
            full = find(manager, "Group_FullLevel")
            if full is not None and not any((args_of(n, "YmButtonMessage") or {}).get("message") == "TakeFullLevel"
                                            for n in nodes(full)):
                s.miss("Group_FullLevel holds no button that sends TakeFullLevel")
            for name in ("Btn_Jewel", "Btn_Gold"):
                btn = find(manager, name)
                if btn is not None and (args_of(btn, "YmButtonMessage") or {}).get("message") != "OnShop":
                    s.miss("%s does not send OnShop" % name)
            # "OnUnTickWeapon" reads the place from the sender's parent: "<word>_<1..5>".
            for n in nodes(manager):
                for child in n.get("children", []):
                    if (args_of(child, "YmButtonMessage") or {}).get("message") == "OnUnTickWeapon" and \
                            not re.fullmatch(r"[^_]+_[1-5]", n.get("name", "")):
                        s.miss("%s sends OnUnTickWeapon under %s, which names no weapon place 1..5" % (
                            child.get("name"), n.get("name")))
            s.buttons("StoreManager")
            if not s.sends("OnHome", "StoreManager"):
                s.miss("no button sends OnHome: the store cannot be left")

    s = Scope(c, SCROLL_BTN)
    if s.doc is not None:
        if s.doc.get("type") != "UISprite":
            s.miss("the good button is not a sprite (its colour shows the locked state)")
        s.need("Icon", "UISprite")
        check_code_set_button(s)
    for t, rel in enumerate(BTN_TYPES, start=1):
        s = Scope(c, rel)
        if s.doc is None:
            continue
        if not re.fullmatch(r"[^_]*_%d" % t, s.doc.get("name", "")):
            s.miss("the root's name must end in \"_%d\" (the store tells the types apart by it)" % t)
        if args_of(s.doc, "YmButtonScale") is None:
            s.miss("the root carries no YmButtonScale")
        check_code_set_button(s)
        s.need("Label_Text", LABEL)
        if t == 1:
            s.need("Label_BuyPrice", LABEL)
            s.need("Sprite_PriceType", "UISlicedSprite")
    for rel, count in INFO_PANELS.items():
        s = Scope(c, rel)
        if s.doc is None:
            continue
        for k in range(1, count + 1):
            s.need("Label_Info_%d" % k, LABEL)
        s.need("Label_Level", LABEL)
        s.need("Label_Name", LABEL)
        s.need("Bar_HP", "UISlicedSprite")
    s = Scope(c, ITEM_COUNT)
    if s.doc is not None and s.doc.get("type") != LABEL:
        s.miss("the item count is not a label")


def check_code_set_button(s):
    """A piece whose button the code aims: its file must not name a target or message (they would win)."""
    bm = args_of(s.doc, "YmButtonMessage")
    if bm is None or args_of(s.doc, "YmCollider") is None:
        s.miss("the root needs a YmCollider and a YmButtonMessage")
    elif "target" in bm or "message" in bm:
        s.miss("the root's YmButtonMessage names %s; the store sets them and the file's would replace them" %
               " and ".join(k for k in ("target", "message") if k in bm))


def check_code_names(c):
    plist = os.path.join(c.res, ICON_SHEET + ".plist")
    if not os.path.isfile(plist):
        c.miss("res/" + ICON_SHEET + ".plist", 0, "the level buttons' icon sheet is missing")
    for f in CODE_FRAMES:
        c.need_frame(f, "(map and store code)", 0)
    for name, anims in CODE_ARMATURES.items():
        c.need_armature(name, anims, "(map and store code)", 0)
    for gid in STORE_GOODS:
        c.need_icon(gid, "(store goods)", 0)
    # The strings they show are among the checker's own STRING_KEYS.


def check(c):
    check_map(c)
    check_package_icon(c)
    check_store(c)
    check_code_names(c)
