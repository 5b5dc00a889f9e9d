#!/usr/bin/env python3
"""Checks a runtime tree against what the game's code asks of it.

Usage: tools/check_resources.py ROOT --host KESTRAFIN [--quiet]
       tools/check_resources.py ROOT --lists FILE [--quiet]

ROOT is a plain tree (ROOT/res/...). The registered components, the enemy
behaviour ids, the level-script commands, the tutorial step ids and the
messages each component answers come from the game itself: the desktop
host's `--list` (or FILE, a saved copy of it).
Every miss is printed as
"file:line: message" (line 0 when the file itself is missing); the exit
status is 1 when anything is missing, 0 otherwise.

What is checked:
- tables: each of the nineteen tables exists, has its key columns and the
  columns the code reads, numeric keys, and the rows the game looks up;
- level scripts Level_0..Level_30 and their groups: they parse, use known
  commands, name existing enemies, groups and packages, and no group
  contains itself;
- scene files under Jsons/: they parse, use known node types with their
  required keys, name only registered components with object arguments,
  their buttons send names their target answers, and they name only
  images, sheet frames and fonts that exist;
- armatures: every folder the game preloads exists and holds the armatures,
  animations, bones and slots the code and the tables name;
- sprite frames, images, sounds and fonts the code and the tables name;
- damage the game refuses or bounds at run time (check_damage.py): sizes per kind, image headers,
  tables that are not text or have rows cut short, numbers beyond any game value, level-script rows,
  scene files that are not objects, bitmap fonts, GameConfig.ini lines.
"""
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import check_daily
import check_damage
import check_map_store
import check_menu_dialogs
import check_tutorial


# table -> (path, key columns, columns the code reads)
TABLES = {
    "Weapon": ("Tables/Battle/Weapon.txt", ["mID", "mLevel"],
               ["mAttack", "mHurtRange", "mCritical", "mBulletLogic", "mOffsetAngle", "mShootRate",
                "mMaxBulletCount", "mReloadType", "mReloadCount", "mReloadPrice", "mReloadWait"]),
    "StoreWeapon": ("Tables/Store/StoreWeapon.txt", ["mID", "mLevel"], ["mPriceType", "mPriceValue", "mName", "mDesc"]),
    "Enemy": ("Tables/Battle/Enemy.txt", ["mID"],
              ["mLogic", "mMotion", "mHP", "mAttack", "mManage", "mBullet", "mMoveSpeed", "mMoveTime",
               "mAttackSpeed", "mArg_1", "mArg_2", "mDropCount"]),
    "ResEnemy": ("Tables/Res/ResEnemy.txt", ["mID"], ["mAnimation", "mScale", "mBox", "mPort_1", "mPort_2", "mBoomID"]),
    "Boat": ("Tables/Battle/Boat.txt", ["mID", "mLevel"], ["mHP"]),
    "StoreBoat": ("Tables/Store/StoreBoat.txt", ["mID", "mLevel"], ["mPriceType", "mPriceValue", "mName", "mDesc"]),
    "Pet": ("Tables/Battle/Pet.txt", ["mID", "mLevel"],
            ["mAttack", "mAttackRange", "mAttackRate", "mWarnRange", "mBulletID", "mBulletLogic", "mPort"]),
    "StorePet": ("Tables/Store/StorePet.txt", ["mID", "mLevel"], ["mPriceType", "mPriceValue", "mName", "mDesc"]),
    "Item": ("Tables/Battle/Item.txt", ["mID", "mLevel"], ["mTargetArg"]),
    "StoreItem": ("Tables/Store/StoreItem.txt", ["mID", "mLevel"],
                  ["mPriceType", "mPriceValue", "mLvupPriceType", "mLvupPriceValue", "mArgDesc", "mName", "mDesc"]),
    "StoreExchange": ("Tables/Store/StoreExchange.txt", ["mID"],
                      ["mItemType", "mItemAmount", "mBuyType", "mBuyPrice", "mIcon", "mTag_1", "mTag_2"]),
    "LevelInfo": ("Tables/Battle/LevelInfo.txt", ["mID"], ["mLevelAward", "mIcon", "mBackground"]),
    "StringTable": ("Tables/Other/StringTable.txt", [], ["value"]),
    "GameRandomChest": ("Tables/Other/GameRandomChest.txt", [], []),
    "RollGame": ("Tables/Other/RollGame.txt", ["ID"], ["Object_ID", "Amount"] + ["Chance_%d" % i for i in range(12)]),
    "Lv5RandomWeapon": ("Tables/Battle/Lv5RandomWeapon.txt", [], ["5", "15", "25"]),
    "StorePackage": ("Tables/Store/StorePackage.txt", ["mID"], ["mObjID", "mAmount"]),
    "PriceTable": ("Tables/Other/PriceTable.txt", [], ["mPriceType", "mPriceValue"]),
    "LoginAward": ("Tables/Other/LoginAward.txt", ["mID"], ["mObjID", "mAmount"]),
}
STRING_KEYS = (["AreaName_%d" % a for a in (1, 2, 3)] + ["Day_%d" % d for d in range(1, 8)] +
               ["RollGame_FreeRoll", "RollGame_Roll", "Store_Buy", "Store_DefaultWeapon", "Store_Enquip",
                "Store_FullLevel", "Store_Lock", "Store_PetInfo_1", "Store_PetInfo_2", "Store_UnEnquip",
                "Store_Unlock", "Store_Upgrade", "Store_WeaponInfo_1", "Store_WeaponInfo_2", "Store_WeaponInfo_3",
                "Text_Max", "Text_Yuan"])
LEVELED = {"Weapon": range(101, 106), "StoreWeapon": range(101, 106), "Boat": [301], "StoreBoat": [301],
           "Pet": range(401, 404), "StorePet": range(401, 404), "Item": range(201, 205), "StoreItem": range(201, 205)}

PRELOAD = ["PlayerShip_301", "ComboAward", "GoldEffect", "Enemy", "Enemy2", "Enemy8", "Pet", "Boom", "HealEffect",
           "SelectEffect", "LevelEffect", "WinEffect", "Freeze", "Laser", "RollAward", "UIEffect", "PkgEffect",
           "MapFx", "BtnFx_1", "BtnFx_2"]
# armature -> animations the code plays (plus bones/slots it reaches for)
CODE_ARMATURES = {
    "PlayerShip_301": ["Idle"], "PlayerShip_301-role": ["Idle", "atk"], "PlayerShip_301-guns": ["Idle", "atk"],
    "PlayerShip_301_hudun": ["baohudun"], "HealEffect": ["HealEffect"], "WinEffect": ["Start"],
    "ComboAward": ["ComboAward"], "boom": ["boom%d" % k for k in range(1, 7)], "LevelEffectBoss": ["Start"],
    "LevelEffectEnemys": ["Start"], "LevelEffectBaozou": ["Start"], "GoldEffect": ["GoldEffect"],
    "SelectEffect": ["Floor", "Light"], "RollAward": ["Start"], "Freeze": ["XueHua"],
    "Laser": ["Start_Idle", "End_Idle"], "UIEffect": ["Splash"], "UISelectEffect": ["Idle"],
    "PkgEffect": ["IconEffect"], "BtnSelect": ["Idle"], "RollBtnFX": ["Idle"], "GetAllBtnFX": ["Idle"],
}
CODE_BONES = {"PlayerShip_301": (["md"], []), "PlayerShip_301-guns": (["gun"], ["gun"])}
CODE_FILES = [
    "Font/KillFont/KillFont.fnt", "Audio/Music/Music_beijing.ogg", "Audio/Sound/Sound_anniu.ogg",
    "Audio/Sound/Sound_baozha.ogg", "Audio/Sound/Sound_jinbi.ogg", "Other/Tips_Bubble.png",
    "Other/FX_Warning.png", "Other/EnemyHP_bg.png", "Other/EnemyHP_bar.png", "Other/EnemyLaser/Laser_1.png",
    "Other/ScreenFX/Blood.png", "Other/ScreenFX/Freeze.png", "Other/Face/BiaoQing_BG.png",
    "Textures/Global/Global_White.png", "Jsons/TitleManager.json", "Jsons/PlayerBullet.json",
    "Assets/Jsons/GameMainUI.json", "Jsons/GameMain/PopPrice.json", "Jsons/GameMain/HP_Finger.json",
    "Jsons/GameMainManager.json", "Fx/xx.plist",
] + ["Other/Face/BiaoQing_%d.png" % k for k in range(1, 5)] + \
    ["Other/Fragment/Fragment_%d.png" % k for k in range(1, 10)] + \
    ["Audio/Sound/Sound_Item_%d.ogg" % k for k in range(201, 205)]
CODE_FRAMES = ["Global_Gold", "Global_Gem", "Global_RMB", "Global_SlotItem", "Global_Locker", "GameUI_baoshiUI_jinbi", "Bullet_204"]
# Nodes the code looks up in scene files: (ancestor or None for anywhere, node name) per file.
HUD_SLOT_NODES = ["Label_Bullet", "Sprite_Bullet", "Sprite_Icon", "Sprite_Locker"]
ITEM_SLOT_NODES = ["Label_Count", "Sprite_Locker", "Sprite_Icon"]
SCENE_NODES = {
    "Assets/Jsons/GameMainUI.json":
        [(None, n) for n in ("Sprite_Process_Pin", "Bar_HP", "Sprite_Process_Bar", "Label_Gold", "Label_Gem",
                             "Label_HP", "Label_Level", "Btn_Pause", "Btn_Shop", "Group_Items")] +
        [("Group_Wealth", "Sprite_Gold")] +
        [("Weapon_%d" % i, n) for i in range(1, 6) for n in HUD_SLOT_NODES] +
        [("Item_%d" % j, n) for j in range(1, 5) for n in ITEM_SLOT_NODES],
    "Jsons/GameMain/PopPrice.json": [(None, "Icon_Price"), (None, "Label_Price")],
}
BACKGROUND_FILES = ["Background_tiankong.png", "Background_shamo.png", "Background_yuanshan.png"] + \
    ["Background_yun_%d.png" % k for k in (1, 2, 3)] + ["Background_yanshi_%d.png" % k for k in (1, 2, 3)]
FONT_GLYPHS = "0123456789-ksb"
TEXT_COLUMNS = {"mName", "mDesc", "mArgDesc", "mIcon", "mTag_1", "mTag_2", "mAnimation", "mBox", "mPort",
                "mPort_1", "mPort_2", "value"}
NUMBER = re.compile(r"[-+]?(\d+(\.\d*)?|\.\d+)")


def read_lists(host=None, path=None):
    """The game's lists as the host's --list prints them: the host run, or a saved copy read."""
    if host is not None:
        text = subprocess.run([host, "--list"], capture_output=True, text=True, check=True).stdout
    else:
        text = open(path, encoding="utf-8").read()
    lists = json.loads(text)
    return {"components": set(lists["components"]), "behaviours": set(lists["behaviours"]),
            "commands": set(lists["commands"]), "tutorialSteps": set(lists["tutorialSteps"]),
            "messages": {name: set(names) for name, names in lists["messages"].items()}}


class Checker:
    def __init__(self, root, lists):
        self.root = root
        self.registered = lists["components"]
        self.behaviour_classes = lists["behaviours"]
        self.commands = lists["commands"]
        self.tutorial_steps = lists["tutorialSteps"]
        self.messages = lists["messages"]  # component -> the messages a button may send it ("*": any)
        self.res = os.path.join(root, "res")
        self.problems = []
        self.frames = {}      # frame name -> sheet
        self.sheets = {}      # sheet image rel path -> set of frames
        self.armatures = {}   # armature name -> dict(folder, anims, bones, slots)
        self.tables = {}

    # ------------------------------------------------------------ helpers
    def miss(self, path, line, msg):
        self.problems.append("%s:%d: %s" % (path, line, msg))

    def exists(self, rel):
        """Resolves like the game's search paths: res/ then res/Assets/."""
        return any(os.path.isfile(os.path.join(self.res, p, rel)) for p in ("", "Assets"))

    def need_file(self, rel, where, line, what="file"):
        if not self.exists(rel):
            self.miss(where, line, "%s %s does not exist" % (what, rel))

    def need_frame(self, name, where, line):
        if name not in self.frames:
            self.miss(where, line, "sprite frame %s is in no sheet" % name)

    # ------------------------------------------------------------ tables
    def load_table(self, rel):
        """Returns (header, rows) with rows as (line number, cells) or None.

        Follows the game's format: LF dropped, lines cut at CR, cells at TAB."""
        path = None
        for p in ("", "Assets"):
            cand = os.path.join(self.res, p, rel)
            if os.path.isfile(cand):
                path = cand
        if path is None:
            return None
        data = open(path, "rb").read()
        if data.startswith(b"\xef\xbb\xbf"):
            data = data[3:]
        elif data.startswith(b"\xff\xfe"):
            data = data[2:len(data) - (len(data) % 2)].decode("utf-16-le").encode("utf-8")
        text = data.decode("utf-8", "replace").replace("\n", "")
        lines = text.split("\r")
        header = lines[0].split("\t")
        rows = []
        for i, line in enumerate(lines[1:], start=2):
            cells = line.split("\t")[:len(header)]
            cells += [""] * (len(header) - len(cells))
            rows.append((i, cells))
        return header, rows

    @staticmethod
    def colname(h):
        return h.split(":", 1)[0]

    def check_tables(self):
        for name, (rel, keys, cols) in TABLES.items():
            where = "res/" + rel
            t = self.load_table(rel)
            if t is None:
                self.miss(where, 0, "table %s is missing" % name)
                continue
            header, rows = t
            if len(header) == 1 and len(rows) <= 1:
                self.miss(where, 1, "table %s has one column only: are its lines ended with CR?" % name)
            names = [self.colname(h) for h in header]
            for c in keys + cols:
                if c not in names:
                    self.miss(where, 1, "column %s is missing" % c)
            records = []
            for line, cells in rows:
                first = cells[0]
                if first == "" or first.startswith("/"):
                    continue
                rec = dict(zip(header, cells))
                rec["_line"] = line
                records.append(rec)
                for k in keys:
                    if k in rec and not re.fullmatch(r"-?\d+", rec[k]):
                        self.miss(where, line, "key %s is not an integer: %r" % (k, rec[k]))
                # A number column holding text reads as 0 in the game without a word.
                for h, v in zip(header, cells):
                    c = self.colname(h)
                    if c in cols and c not in TEXT_COLUMNS and v and not NUMBER.fullmatch(v):
                        self.miss(where, line, "%s is not a number: %r" % (c, v))
            self.tables[name] = (where, header, records)
        self.check_table_contents()

    def recs(self, name):
        return self.tables.get(name, ("", [], []))[2]

    def where(self, name):
        return self.tables.get(name, ("res/?",))[0]

    @staticmethod
    def num(rec, col, default=0.0):
        m = re.match(r"\s*[-+]?(\d+(\.\d*)?|\.\d+)", rec.get(col, ""))
        return float(m.group(0)) if m else default

    def ids(self, name):
        return {int(r["mID"]) for r in self.recs(name) if re.fullmatch(r"-?\d+", r.get("mID", ""))}

    def check_table_contents(self):
        for name, ids in LEVELED.items():
            if name not in self.tables:
                continue
            have = {(int(r["mID"]), int(r["mLevel"])) for r in self.recs(name)
                    if re.fullmatch(r"-?\d+", r.get("mID", "")) and re.fullmatch(r"-?\d+", r.get("mLevel", ""))}
            for i in ids:
                for lv in range(1, 11):
                    if (i, lv) not in have:
                        self.miss(self.where(name), 0, "no row for id %d level %d" % (i, lv))
        w = self.where("Weapon")
        reload_types = set()
        for r in self.recs("Weapon"):
            rt = int(self.num(r, "mReloadType"))
            reload_types.add(rt)
            if rt not in (2, 3):
                self.miss(w, r["_line"], "mReloadType %d is neither 2 nor 3" % rt)
            if int(self.num(r, "mBulletLogic")) not in (1, 2, 3):
                self.miss(w, r["_line"], "mBulletLogic names no bullet kind")
        for r in self.recs("Pet"):
            if int(self.num(r, "mBulletLogic")) not in (1, 2, 3):
                self.miss(self.where("Pet"), r["_line"], "mBulletLogic names no bullet kind")
            if r.get("mLevel") == "1" and not re.fullmatch(r"\{-?[\d.]+,-?[\d.]+\}", r.get("mPort", "")):
                self.miss(self.where("Pet"), r["_line"], "mPort is not a point {x,y}")
        # Enemies: behaviour chains, shots, art records.
        enemies = {int(r["mID"]): r for r in self.recs("Enemy") if re.fullmatch(r"-?\d+", r.get("mID", ""))}
        res = {int(r["mID"]): r for r in self.recs("ResEnemy") if re.fullmatch(r"-?\d+", r.get("mID", ""))}
        self.enemies = enemies
        we = self.where("Enemy")
        for eid, r in enemies.items():
            key, seen = eid, set()
            while key not in self.behaviour_classes:
                seen.add(key)
                nxt = int(self.num(enemies.get(key, {}), "mLogic"))
                if nxt == 0 or nxt == key or nxt not in enemies or nxt in seen:
                    self.miss(we, r["_line"], "enemy %d reaches no behaviour class through mLogic" % eid)
                    break
                key = nxt
            motion = int(self.num(r, "mMotion"))
            if key in (1, 1001, 3, 23) and motion not in (1, 2, 3):
                self.miss(we, r["_line"], "enemy %d rams but has no motion" % eid)
            if key in (5, 10, 11, 15, 19) and motion == 2 and int(self.num(r, "mManage")) == 0:
                # The wave keeps going left and nothing ends a shooter: it would hold every Pause.
                self.miss(we, r["_line"], "enemy %d shoots but its sine motion carries it off the field alive" % eid)
            bullet = int(self.num(r, "mBullet"))
            if bullet and bullet not in enemies:
                self.miss(we, r["_line"], "enemy %d fires unknown enemy %d" % (eid, bullet))
            if "ResEnemy" in self.tables and eid not in res:
                self.miss(self.where("ResEnemy"), 0, "no art record for enemy %d" % eid)
        for eid in (6, 1001, 8888):
            if eid not in enemies:
                self.miss(we, 0, "enemy %d, created by the code, has no row" % eid)
        if not any(int(self.num(r, "mManage")) == 1 for r in enemies.values()):
            self.miss(we, 0, "no enemy shot (mManage 1)")
        wr = self.where("ResEnemy")
        for eid, r in res.items():
            if not re.fullmatch(r"\{\{-?[\d.]+,-?[\d.]+\},\{[\d.]+,[\d.]+\}\}", r.get("mBox", "")):
                self.miss(wr, r["_line"], "mBox is not a rectangle {{x,y},{w,h}}")
            for col in ("mPort_1", "mPort_2"):
                if not re.fullmatch(r"\{-?[\d.]+,-?[\d.]+\}", r.get(col, "")):
                    self.miss(wr, r["_line"], "%s is not a point {x,y}" % col)
        # Exchanges, levels, auxiliary tables.
        ex = self.ids("StoreExchange")
        for i in list(range(2101, 2106)) + list(range(2201, 2206)):
            if "StoreExchange" in self.tables and i not in ex:
                self.miss(self.where("StoreExchange"), 0, "exchange %d is missing" % i)
        for r in self.recs("StoreExchange"):
            if int(r["mID"]) < 2200 and int(self.num(r, "mBuyType")) == 3:
                self.miss(self.where("StoreExchange"), r["_line"], "a gold exchange cannot be granted at once")
        levels = self.ids("LevelInfo")
        for lv in range(1, 31):
            if "LevelInfo" in self.tables and lv not in levels:
                self.miss(self.where("LevelInfo"), 0, "level %d has no row" % lv)
        strings = {self.colname(r[self.tables["StringTable"][1][0]]) for r in self.recs("StringTable")} \
            if "StringTable" in self.tables else set()
        for k in STRING_KEYS:
            if "StringTable" in self.tables and k not in strings:
                self.miss(self.where("StringTable"), 0, "string %s is missing" % k)
        if "GameRandomChest" in self.tables:
            where, header, recs = self.tables["GameRandomChest"]
            for h in header[1:]:
                if "_" not in h or not re.fullmatch(r"\d+", h.split("_", 1)[1]):
                    self.miss(where, 1, "outcome column %r is not word_id" % h)
            have = {}
            for r in recs:
                have[r[header[0]].split(":")[0]] = r
            for lv in range(1, 31):
                r = have.get(str(lv))
                if r is None:
                    self.miss(where, 0, "level %d has no chest row" % lv)
                elif not any(self.num(r, h) > 0 for h in header[1:]):
                    self.miss(where, r["_line"], "level %d has no positive chest weight" % lv)
        where = self.where("RollGame")
        groups = {1: 0, 2: 0, 3: 0}
        for r in self.recs("RollGame"):
            rid = int(self.num(r, "ID"))
            g = rid // 1000
            if g not in groups:
                self.miss(where, r["_line"], "roll item %d is in no group" % rid)
                continue
            groups[g] += 1
            self.need_icon(int(self.num(r, "Object_ID")), where, r["_line"])
        for g, need in ((1, 2), (2, 7), (3, 1)):
            if "RollGame" in self.tables and groups[g] < need:
                self.miss(where, 0, "roll group %d has %d goods, the wheel needs %d" % (g, groups[g], need))
        if "Lv5RandomWeapon" in self.tables:
            where, header, recs = self.tables["Lv5RandomWeapon"]
            for col in ("5", "15", "25"):
                if col not in header:
                    continue
                weapons = {r[header[0]] for r in recs if 100 <= self.num(r, header[0]) < 200 and self.num(r, col) > 0}
                pets = [r for r in recs if 400 <= self.num(r, header[0]) < 800 and self.num(r, col) > 0]
                if len(weapons) < 2 or not pets:
                    self.miss(where, 1, "level %s offers fewer than two weapons or no pet" % col)
        pk = self.ids("StorePackage")
        for p in range(11, 31):
            if "StorePackage" in self.tables and p not in pk:
                self.miss(self.where("StorePackage"), 0, "package %d has no contents" % p)
        for r in self.recs("StorePackage") + self.recs("LoginAward"):
            obj = int(self.num(r, "mObjID"))
            if not (obj in (1, 2, 4, 51) or 101 <= obj <= 105 or 201 <= obj <= 204 or 401 <= obj <= 403):
                self.miss(self.where("StorePackage"), r["_line"], "unknown object %d" % obj)
        days = self.ids("LoginAward")
        for d in range(1, 8):
            if "LoginAward" in self.tables and d not in days:
                self.miss(self.where("LoginAward"), 0, "login day %d has no award" % d)

    def need_icon(self, obj, where, line):
        kind = obj // 100 if obj >= 100 else 0
        name = {0: {1: "Global_Gold", 2: "Global_Gem", 3: "Global_RMB"}.get(obj, ""),
                1: "Icon_Weapon_%d" % obj, 2: "Icon_Item_%d" % obj, 3: "Icon_Ship_%d" % obj,
                4: "Icon_Pet_%d" % obj}.get(kind, "Global_SlotItem" if obj == 1000 else "")
        if not name:
            self.miss(where, line, "object %d has no icon" % obj)
        else:
            self.need_frame(name, where, line)

    # ------------------------------------------------------------ art
    def scan_sheets(self):
        for base, _, files in os.walk(self.res):
            for fn in files:
                if not fn.endswith(".plist"):
                    continue
                path = os.path.join(base, fn)
                rel = os.path.relpath(path, self.res)
                try:
                    root = ET.parse(path).getroot()
                except ET.ParseError as e:
                    self.miss("res/" + rel, e.position[0], "does not parse: %s" % e)
                    continue
                if root.get("kind") == "particles":
                    p = root.find("particles")
                    if p is None or not self.exists(p.get("texture", "")):
                        self.miss("res/" + rel, 0, "particle texture is missing")
                    continue
                sheet = root.find("sheet")
                if sheet is None:
                    continue
                image = rel[:-len(".plist")]
                if not os.path.isfile(os.path.join(self.res, image)):
                    self.miss("res/" + rel, 0, "sheet image %s is missing" % image)
                names = set()
                for fr in sheet.findall("frame"):
                    names.add(fr.get("name"))
                    self.frames.setdefault(fr.get("name"), image)
                self.sheets[image.replace(os.sep, "/")] = names

    def scan_armatures(self):
        anim = os.path.join(self.res, "Animation")
        for folder in PRELOAD:
            if not os.path.isdir(os.path.join(anim, folder)):
                self.miss("res/Animation/%s" % folder, 0, "preloaded animation folder is missing")
        if not os.path.isdir(anim):
            return
        for folder in sorted(os.listdir(anim)):
            base = os.path.join(anim, folder)
            sk, tx = os.path.join(base, "skeleton.xml"), os.path.join(base, "texture.xml")
            where = "res/Animation/%s" % folder
            if not (os.path.isfile(sk) and os.path.isfile(tx)):
                self.miss(where, 0, "skeleton.xml or texture.xml is missing")
                continue
            try:
                atlas = ET.parse(tx).getroot()
                skel = ET.parse(sk).getroot()
            except ET.ParseError as e:
                self.miss(where, e.position[0], "does not parse: %s" % e)
                continue
            if not os.path.isfile(os.path.join(base, atlas.get("imagePath", ""))):
                self.miss(where + "/texture.xml", 1, "atlas image %s is missing" % atlas.get("imagePath"))
            subs = {s.get("name") for s in atlas.findall("SubTexture")}
            for arm in skel.findall("armature"):
                name = arm.get("name")
                bones = {b.get("name") for b in arm.findall("bone")}
                slots = {s.get("name") for s in arm.findall("slot")}
                for s in arm.findall("slot"):
                    for d in s.findall("display"):
                        if d.get("image") not in subs:
                            self.miss(where + "/skeleton.xml", 0, "%s/%s shows unknown image %s" % (
                                name, s.get("name"), d.get("image")))
                anims = {a.get("name") for a in arm.findall("animation")}
                if name in self.armatures:
                    self.miss(where + "/skeleton.xml", 0, "armature %s is also in %s" % (
                        name, self.armatures[name]["folder"]))
                self.armatures[name] = {"folder": folder, "anims": anims, "bones": bones, "slots": slots}

    def need_armature(self, name, anims, where, line, folders=None):
        a = self.armatures.get(name)
        if a is None:
            self.miss(where, line, "armature %s does not exist" % name)
            return
        if folders and a["folder"] not in folders:
            self.miss(where, line, "armature %s is in %s, not preloaded there (%s)" % (
                name, a["folder"], ", ".join(folders)))
        for an in anims:
            if an not in a["anims"]:
                self.miss(where, line, "armature %s has no animation %s" % (name, an))

    def check_code_names(self):
        for name, anims in CODE_ARMATURES.items():
            self.need_armature(name, anims, "(code)", 0)
        for name, (bones, slots) in CODE_BONES.items():
            a = self.armatures.get(name)
            if a:
                for b in bones:
                    if b not in a["bones"]:
                        self.miss("(code)", 0, "armature %s has no bone %s" % (name, b))
                for s in slots:
                    if s not in a["slots"]:
                        self.miss("(code)", 0, "armature %s has no slot %s" % (name, s))
        for rel in CODE_FILES:
            self.need_file(rel, "(code)", 0)
        for f in CODE_FRAMES:
            self.need_frame(f, "(code)", 0)
        self.check_font("Font/KillFont/KillFont.fnt")
        # Objects: icons, bullets, weapon pictures and sounds.
        for wid in (range(101, 106) if "Weapon" in self.tables else []):
            self.need_icon(wid, self.where("Weapon"), 0)
            self.need_frame("Bullet_%d" % wid, self.where("Weapon"), 0)
            self.need_file("Weapons/Weapon_%d.png" % wid, self.where("Weapon"), 0)
            self.need_file("Audio/Sound/Sound_Weapon_%d.mp3" % wid, self.where("Weapon"), 0)
        for iid in (range(201, 205) if "Item" in self.tables else []):
            self.need_icon(iid, self.where("Item"), 0)
            self.need_file("Audio/Sound/Sound_Item_%d.ogg" % iid, self.where("Item"), 0)
        if "Boat" in self.tables:
            self.need_icon(301, self.where("Boat"), 0)
        w = self.where("Pet")
        for r in self.recs("Pet"):
            pid = int(r["mID"])
            if r.get("mLevel") == "1":
                self.need_icon(pid, w, r["_line"])
                self.need_armature("Pet_%d" % pid, ["idle", "atk"], w, r["_line"])
                self.need_frame("Bullet_%d" % int(self.num(r, "mBulletID")), w, r["_line"])
        w = self.where("ResEnemy")
        for r in self.recs("ResEnemy"):
            self.need_armature(r.get("mAnimation", ""), ["Idle"], w, r["_line"], ["Enemy", "Enemy2", "Enemy8"])
        w = self.where("StoreExchange")
        for r in self.recs("StoreExchange"):
            self.need_frame(r.get("mIcon", ""), w, r["_line"])
        w = self.where("LevelInfo")
        backgrounds = set()
        for r in self.recs("LevelInfo"):
            icon = r.get("mIcon", "")
            if icon:
                kind, _, obj = icon.partition("_")
                if kind in ("Weapon", "Item", "Pet"):
                    if not re.fullmatch(r"\d+", obj):
                        self.miss(w, r["_line"], "mIcon %s names no object id" % icon)
                    else:
                        self.need_icon(int(obj), w, r["_line"])
                elif kind == "Enemy":
                    # The map builds it from the folders it preloads.
                    self.need_armature(icon, ["Idle"], w, r["_line"], ["Enemy", "Enemy2"])
                else:
                    self.miss(w, r["_line"], "mIcon %s has an unknown kind" % icon)
            bg = int(self.num(r, "mBackground", 1)) or 1
            if bg not in backgrounds:
                backgrounds.add(bg)
                for fn in BACKGROUND_FILES:
                    self.need_file("Background/%d/%s" % (bg, fn), w, r["_line"])

    def check_font(self, rel):
        path = os.path.join(self.res, rel)
        if not os.path.isfile(path):
            self.miss("res/" + rel, 0, "bitmap font is missing")
            return
        chars = set()
        for i, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
            m = re.match(r'page id=\d+ file="([^"]+)"', line)
            if m and not os.path.isfile(os.path.join(os.path.dirname(path), m.group(1))):
                self.miss("res/" + rel, i, "page %s is missing" % m.group(1))
            m = re.match(r"char id=(\d+)", line)
            if m:
                chars.add(chr(int(m.group(1))))
        for c in FONT_GLYPHS:
            if c not in chars:
                self.miss("res/" + rel, 0, "glyph %r is missing" % c)

    # ------------------------------------------------------------ level scripts
    def check_levels(self):
        self.group_cache = {}
        for lv in range(0, 31):
            rel = "Assets/Tables/Levels/Level_%d.txt" % lv
            self.check_script(rel, "res/" + rel, [])

    def check_script(self, rel, where, stack):
        t = self.load_table(rel)
        if t is None:
            self.miss(where, 0, "script is missing")
            return
        header, rows = t
        for col in ("arg1", "arg2"):
            if col not in header:
                self.miss(where, 1, "column %s is missing" % col)
        for line, cells in rows:
            cmd = cells[0]
            if cmd == "" or cmd.startswith("/"):
                continue
            rec = dict(zip(header, cells))
            if cmd not in self.commands:
                self.miss(where, line, "unknown command %r" % cmd)
                continue
            if not re.fullmatch(r"\d+(\.\d*)?", rec.get("arg1", "") or "0"):
                self.miss(where, line, "delay %r is not a number" % rec.get("arg1"))
            a2 = rec.get("arg2", "")
            if cmd == "Enemy":
                if not re.fullmatch(r"\d+", a2) or int(a2) not in getattr(self, "enemies", {}):
                    self.miss(where, line, "enemy %r does not exist" % a2)
                elif int(self.num(self.enemies[int(a2)], "mManage")) != 0:
                    self.miss(where, line, "enemy %s is a shot, not a listed enemy" % a2)
                a4 = rec.get("arg4", "")
                if a4 and not re.fullmatch(r"-?\d+", a4):
                    self.miss(where, line, "height offset %r is not an integer" % a4)
            elif cmd == "Group":
                if a2 in stack:
                    self.miss(where, line, "group %s contains itself (%s)" % (a2, " > ".join(stack + [a2])))
                    continue
                grel = "Tables/Levels/%s.txt" % a2
                if not self.exists(grel):
                    self.miss(where, line, "group %s does not exist" % a2)
                    continue
                self.check_script(grel, "res/" + grel, stack + [a2])
            elif cmd == "ShowPkg":
                if not re.fullmatch(r"\d+", a2) or not 11 <= int(a2) <= 30:
                    self.miss(where, line, "package %r is not 11..30" % a2)
            elif cmd == "Tutorial":
                if not re.fullmatch(r"\d+", a2) or int(a2) not in self.tutorial_steps:
                    self.miss(where, line, "tutorial step %r does not exist" % a2)

    # ------------------------------------------------------------ scene files
    def check_scenes(self):
        for jsons in (os.path.join(self.res, "Jsons"), os.path.join(self.res, "Assets", "Jsons")):
            for base, _, files in os.walk(jsons):
                for fn in sorted(files):
                    if fn.endswith(".json"):
                        self.check_scene(os.path.join(base, fn))
        for rel, needs in SCENE_NODES.items():
            path = os.path.join(self.res, rel)
            try:
                doc = json.load(open(path, encoding="utf-8"))
            except (OSError, ValueError):
                continue  # reported as a missing or broken file already
            found = set()  # (ancestor name, node name) for every ancestor, and (None, name)

            def collect(node, ancestors):
                if not isinstance(node, dict):
                    return
                name = node.get("name", "null")
                found.add((None, name))
                for a in ancestors:
                    found.add((a, name))
                for child in node.get("children", []):
                    collect(child, ancestors + [name])
            collect(doc, [])
            for anc, name in needs:
                if (anc, name) not in found:
                    self.miss("res/" + rel, 0, "no node %s%s, which the code looks up" %
                              (name, "" if anc is None else " inside " + anc))

    def check_scene(self, path):
        where = "res/" + os.path.relpath(path, self.res)
        text = open(path, encoding="utf-8", errors="replace").read()
        try:
            doc = json.loads(text)
        except json.JSONDecodeError as e:
            self.miss(where, e.lineno, "does not parse: %s" % e.msg)
            return
        self.cursor = 0
        self.text = text
        self.doc = doc
        self.walk_node(doc, where)

    def line_of(self, name):
        """Line of the next '"name": "<name>"' at or after the cursor (document order)."""
        m = re.compile(r'"name"\s*:\s*%s' % re.escape(json.dumps(name))).search(self.text, self.cursor)
        if not m:
            return 0
        self.cursor = m.end()
        return self.text.count("\n", 0, m.start()) + 1

    def walk_node(self, node, where):
        if not isinstance(node, dict):
            self.miss(where, 0, "a node entry is not an object")
            return
        name = node.get("name", "null")
        line = self.line_of(name) if "name" in node else 0
        kind = node.get("type", "null")
        req = {"null": [], "RectClipPanel": ["rect"], "UIAnchor": ["anchor"], "UITexture": ["texturePath"],
               "UISlicedTexture": ["texturePath", "picRect", "capInsets", "contentSize"],
               "UISprite": ["atlasPath", "spriteName"], "UISlicedSprite": ["atlasPath", "spriteName", "capInsets",
                                                                          "contentSize"],
               "UILabel": ["text", "fontPath", "fontType"]}
        if kind not in req:
            self.miss(where, line, "node %s has unknown type %r (it and its children are skipped)" % (name, kind))
            return
        for k in req[kind]:
            if k not in node:
                self.miss(where, line, "node %s (%s) lacks %s" % (name, kind, k))
        if kind in ("UITexture", "UISlicedTexture") and "texturePath" in node:
            self.need_file(node["texturePath"], where, line, "image")
        if kind in ("UISprite", "UISlicedSprite") and "atlasPath" in node:
            atlas = node["atlasPath"]
            if atlas not in self.sheets:
                self.miss(where, line, "sheet %s (or its .plist) does not exist" % atlas)
            elif node.get("spriteName") not in self.sheets[atlas]:
                self.miss(where, line, "frame %s is not in %s" % (node.get("spriteName"), atlas))
        if kind == "UILabel":
            ft = node.get("fontType")
            if ft not in ("system", "ttf", "bmfont"):
                self.miss(where, line, "label %s has font type %r" % (name, ft))
            elif ft in ("ttf", "bmfont"):
                self.need_file(node.get("fontPath", ""), where, line, "font")
            if node.get("effect") in ("Shadow", "Outline"):
                for k in ("efColor", "efDistance"):
                    if k not in node:
                        self.miss(where, line, "label %s has an effect but no %s" % (name, k))
        for comp in node.get("componentList", []):
            cname = comp.get("name") if isinstance(comp, dict) else None
            if cname not in self.registered:
                self.miss(where, line, "node %s names unregistered component %r" % (name, cname))
                continue
            try:
                args = json.loads(comp.get("args", ""))
            except (json.JSONDecodeError, TypeError):
                args = None
            if not isinstance(args, dict):
                self.miss(where, line, "component %s on %s has arguments that are not a JSON object" % (cname, name))
            elif cname == "YmTweenComponent":
                for k in ("tweenType", "duration", "tweenStyle", "from", "to"):
                    if k not in args:
                        self.miss(where, line, "tween on %s lacks %s" % (name, k))
            elif cname == "YmButtonMessage":
                self.check_button(node, args, where, line)
        for child in node.get("children", []):
            self.walk_node(child, where)

    @staticmethod
    def first_named(node, name):
        """node when it is so named, else the first node of that name below it (the game's "//name")."""
        if not isinstance(node, dict):
            return None
        if node.get("name") == name:
            return node
        for child in node.get("children", []):
            found = Checker.first_named(child, name)
            if found is not None:
                return found
        return None

    def check_button(self, node, args, where, line):
        """The button's message is one its target answers: the target as the button finds it (below
        itself, then in its file); a target the file does not hold is set elsewhere and not checked."""
        target, message = args.get("target"), args.get("message")
        if not isinstance(target, str) or not isinstance(message, str):
            return
        found = self.first_named(node, target) or self.first_named(self.doc, target)
        if found is None:
            return
        answered = set()
        for comp in found.get("componentList", []):
            if isinstance(comp, dict):
                answered |= self.messages.get(comp.get("name"), set())
        if "*" not in answered and message not in answered:
            self.miss(where, line, "button %s sends %r, which its target %s does not answer" % (
                node.get("name", "null"), message, target))

    # ------------------------------------------------------------ battle dialogs and bonus rolls
    # Each dialog file: the component on its root, the buttons' messages (sent to the root) and the nodes
    # the dialog's code looks up by name.
    DIALOGS = {
        "Jsons/GamePauseUI.json": ("GamePauseUI", ["OnExit", "OnContinue"], ["Panel"]),
        "Jsons/GameWinUI.json": ("GameWinUI", ["OnStore", "OnContinue"],
                                 ["Win_Title", "Btn_Store", "Btn_Continue"] +
                                 ["Label_Info_%d/Label_Num" % k for k in (1, 2, 3)]),
        "Jsons/GameLoseUI.json": ("GameLoseUI", ["OnRetry", "OnStore", "OnContinue"],
                                  ["Btn_Store"] + ["Label_Info_%d/Label_Num" % k for k in (1, 2, 3)]),
        "Jsons/GameReviveUI.json": ("GameReviveUI", ["OnRevive", "OnClose"], []),
        "Jsons/UnlockObjectUI.json": ("UnlockObjectUI", ["OnClose"], ["Sprite_Icon", "Label_Name"]),
        "Jsons/GameLaBaUI.json": ("GameLaBaUI", ["OnStartGame"], ["Group_1", "Group_2", "Group_3"]),
        "Jsons/GameRandomWeaponUI.json": ("GameRandomWeaponUI", ["OnStartGame"],
                                          ["Card_Icon_%d" % k for k in (1, 2, 3)]),
    }
    DIALOG_LABELS = {"Label_Num", "Label_Name"}
    DIALOG_SPRITES = {"Sprite_Icon", "Card_Icon_1", "Card_Icon_2", "Card_Icon_3"}

    @staticmethod
    def dialog_nodes(node, out=None):
        out = [] if out is None else out
        if isinstance(node, dict):
            out.append(node)
            for c in node.get("children", []):
                Checker.dialog_nodes(c, out)
        return out

    @staticmethod
    def dialog_find(node, path):
        """The first node of path "A" or "A/B" below node, as the game's "//A/B" finds it."""
        first, _, rest = path.partition("/")
        for n in Checker.dialog_nodes(node)[1:]:
            if n.get("name") == first:
                if not rest:
                    return n
                for c in n.get("children", []):
                    if c.get("name") == rest:
                        return c
        return None

    @staticmethod
    def dialog_args(node, component):
        for c in node.get("componentList", []):
            if isinstance(c, dict) and c.get("name") == component:
                try:
                    a = json.loads(c.get("args", ""))
                except (json.JSONDecodeError, TypeError):
                    return {}
                return a if isinstance(a, dict) else {}
        return None

    def load_dialog(self, rel):
        path = os.path.join(self.res, rel)
        if not os.path.isfile(path):
            self.miss("res/" + rel, 0, "dialog file is missing")
            return None
        try:
            return json.load(open(path, encoding="utf-8"))
        except json.JSONDecodeError:
            return None  # reported by the scene check

    def check_battle_dialogs(self):
        battle = self.load_dialog("Jsons/GameMainManager.json")
        if battle is not None:
            manager = [n for n in self.dialog_nodes(battle) if self.dialog_args(n, "GameMainManager") is not None]
            if not manager or self.dialog_args(manager[0], "GameDialogManager") is None:
                self.miss("res/Jsons/GameMainManager.json", 0,
                          "the GameMainManager node carries no GameDialogManager: the battle has no dialogs")
        for rel, (component, messages, names) in self.DIALOGS.items():
            where = "res/" + rel
            doc = self.load_dialog(rel)
            if doc is None:
                continue
            root = doc.get("name", "null")
            if self.dialog_args(doc, component) is None:
                self.miss(where, 1, "the root node carries no %s" % component)
            sent = set()
            for n in self.dialog_nodes(doc):
                a = self.dialog_args(n, "YmButtonMessage")
                if a is None:
                    continue
                if self.dialog_args(n, "YmCollider") is None:
                    self.miss(where, 0, "button %s has no collider" % n.get("name"))
                if a.get("target") != root:
                    self.miss(where, 0, "button %s sends to %r, not to the dialog %s" % (
                        n.get("name"), a.get("target"), root))
                sent.add(a.get("message"))
            for m in messages:
                if m not in sent:
                    self.miss(where, 0, "no button sends %s" % m)
            for name in names:
                found = self.dialog_find(doc, name)
                leaf = name.split("/")[-1]
                if found is None:
                    self.miss(where, 0, "node %s is missing" % name)
                elif leaf in self.DIALOG_LABELS and found.get("type") != "UILabel":
                    self.miss(where, 0, "node %s is not a label" % name)
                elif leaf in self.DIALOG_SPRITES and found.get("type") != "UISprite":
                    self.miss(where, 0, "node %s is not a sprite" % name)
            if component == "GameWinUI":
                # Sparks land at a label's position plus its parent's: the rows must sit on the root.
                for k in (1, 2, 3):
                    if not any(c.get("name") == "Label_Info_%d" % k for c in doc.get("children", [])):
                        self.miss(where, 0, "Label_Info_%d is not a child of the dialog's root" % k)
            if component == "GameLaBaUI":
                for k, want in ((1, 4), (2, 1), (3, 1)):
                    reel = self.dialog_find(doc, "Group_%d" % k)
                    args = self.dialog_args(reel, "LaBaGroupUI") if reel else None
                    if reel is None:
                        continue
                    if args is None:
                        self.miss(where, 0, "Group_%d carries no LaBaGroupUI" % k)
                        continue
                    if args.get("mTypeID") != want:
                        self.miss(where, 0, "Group_%d rolls mTypeID %r, the roll gives it a %s" % (
                            k, args.get("mTypeID"), "pet (4)" if want == 4 else "weapon (1)"))
                    ys = []
                    for i in (1, 2, 3):
                        icon = self.dialog_find(reel, "Card_Icon_%d" % i)
                        if icon is None:
                            self.miss(where, 0, "Group_%d has no Card_Icon_%d" % (k, i))
                        elif icon.get("type") != "UISprite":
                            self.miss(where, 0, "Group_%d/Card_Icon_%d is not a sprite" % (k, i))
                        else:
                            ys.append(icon.get("pY", 0))
                    # The reel's travel assumes icons 100 apart between -150 and 150, icon 2 in the middle.
                    if len(ys) == 3 and ys != [100, 0, -100]:
                        self.miss(where, 0, "Group_%d icons stand at %s, not at 100, 0, -100" % (k, ys))
        # What the reels and cards show, and what the rolled pets play.
        for obj in [102, 103, 104, 105, 401, 402, 403]:
            self.need_icon(obj, "(code)", 0)
        for pet in (401, 402, 403):
            self.need_armature("Pet_%d" % pet, ["idle", "atk"], "(code)", 0, ["Pet"])
        self.need_armature("RollAward", ["Start"], "(code)", 0, ["RollAward"])

    def run(self):
        if not os.path.isdir(self.res):
            self.miss(self.root, 0, "no res/ folder")
            return self.problems
        rc = os.path.join(self.res, "resconfig.txt")
        first = open(rc, "rb").read(1) if os.path.isfile(rc) else b""
        if first != b"8":
            weapon = os.path.join(self.res, "Tables", "Battle", "Weapon.txt")
            plain = os.path.isfile(weapon) and open(weapon, "rb").read(3) == b"mID"
            self.miss("res/resconfig.txt", 1, "damaged: its first byte is %r, but the tree is plain (it must be 8)"
                      % first if plain else "the checker reads plain trees only (first byte must be 8)")
            return self.problems
        self.scan_sheets()
        self.scan_armatures()
        self.check_tables()
        self.check_levels()
        groups = ["Tables/Levels/" + fn for fn in sorted(os.listdir(os.path.join(self.res, "Tables", "Levels")))
                  if fn.endswith(".txt")] if os.path.isdir(os.path.join(self.res, "Tables", "Levels")) else []
        check_damage.check(self, [rel for rel, _, _ in TABLES.values()],
                           ["Assets/Tables/Levels/Level_%d.txt" % lv for lv in range(0, 31)] + groups)
        self.check_scenes()
        self.check_code_names()
        check_map_store.check(self)
        check_menu_dialogs.check(self)
        check_daily.check(self)
        check_tutorial.check(self)
        self.check_battle_dialogs()
        return self.problems


def main(argv):
    args = argv[1:]
    source = {}
    for flag, key in (("--host", "host"), ("--lists", "path")):
        if flag in args:
            at = args.index(flag)
            if at + 1 >= len(args):
                sys.exit(__doc__)
            source[key] = args[at + 1]
            del args[at:at + 2]
    args = [a for a in args if a != "--quiet"]
    if len(args) != 1 or len(source) != 1:
        sys.exit(__doc__)
    try:
        lists = read_lists(**source)
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError, TypeError) as e:
        sys.exit("check_resources: cannot read the game's lists: %s" % e)
    problems = Checker(args[0], lists).run()
    for p in problems:
        print(p)
    if "--quiet" not in argv:
        print("%d problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
