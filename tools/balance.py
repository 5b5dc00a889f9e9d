#!/usr/bin/env python3
"""Writes the balance tables under res/Tables from the curves below.

The tables in res/ are what the game reads and what designers edit; this
script is the spreadsheet they were first drawn from.  Re-running it
overwrites hand edits of the tables it writes, so edit the curves here when a
whole curve changes and the tables directly for one-off tweaks.

Usage: tools/balance.py [RES_DIR]
"""
import os
import sys

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res")


def write_table(rel, header, rows, remark=None):
    path = os.path.join(RES, "Tables", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["\t".join(header)]
    if remark:
        lines.append("//" + remark)
    for r in rows:
        lines.append("\t".join(str(c) for c in r))
    # Table files end their lines with CR LF; the reader drops the LF.
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def grow(base, rate, level):
    return int(round(base * rate ** (level - 1)))


def price(base, rate, level, step=10):
    v = base * rate ** (level - 2)
    return int(round(v / step) * step)


# ---------------------------------------------------------------- weapons
WEAPONS = {
    # id: name, desc, attack base/rate, hurt range, crit, logic, spread, rate s,
    #     magazine base/+per level, reload type, reload count, reload price, reload wait,
    #     unlock (type, value), upgrade base gold
    101: ("Dune Rifle", "Quick, steady bolts. Never leaves you dry for long.",
          10, 1.17, 0, 0.05, 1, 3, 0.20, 30, 2, 2, 2, 0, 0.15, (1, 0), 150),
    102: ("Lance Bolt", "A slow spear of light that pierces every enemy in its path.",
          14, 1.17, 36, 0.04, 2, 1, 0.45, 12, 1, 2, 1, 0, 0.50, (1, 800), 260),
    103: ("Sky Mortar", "Lobs a shell onto the spot you touch and blasts the area.",
          32, 1.16, 90, 0.03, 3, 0, 0.85, 6, 0.5, 2, 1, 0, 1.20, (1, 1800), 380),
    104: ("Fan Gun", "Three bolts in a fan. Great against swarms.",
          8, 1.17, 0, 0.05, 1, 6, 0.32, 24, 2, 2, 3, 0, 0.30, (2, 60), 320),
    105: ("Thunder Shell", "Explosive shells. An empty drum refills at once for gold.",
          70, 1.16, 130, 0.08, 3, 0, 1.00, 4, 0.5, 3, 0, 20, 0, (2, 120), 520),
}


def weapon_tables():
    battle, store = [], []
    for wid, w in WEAPONS.items():
        (name, desc, atk, atk_rate, hurt, crit, logic, spread, rate, mag, mag_step,
         rtype, rcount, rprice, rwait, unlock, up) = w
        for lv in range(1, 11):
            hurt_lv = round(hurt * (1 + 0.04 * (lv - 1))) if hurt else 0
            shoot = round(rate * (1 - 0.02 * (lv - 1)), 3)
            magazine = int(mag + mag_step * (lv - 1))
            reload_price = rprice + 2 * (lv - 1) if rtype == 3 else 0
            battle.append([wid, lv, name, grow(atk, atk_rate, lv), hurt_lv,
                           round(crit + 0.01 * (lv - 1), 2), logic, spread, shoot, magazine,
                           rtype, rcount, reload_price, rwait])
            if lv == 1:
                ptype, pval = unlock
            else:
                ptype, pval = 1, price(up * 0.6, 1.35, lv)
            store.append([wid, lv, ptype, pval, name, desc])
    write_table("Battle/Weapon.txt",
                ["mID", "mLevel", "mName", "mAttack", "mHurtRange", "mCritical", "mBulletLogic",
                 "mOffsetAngle", "mShootRate", "mMaxBulletCount", "mReloadType", "mReloadCount",
                 "mReloadPrice", "mReloadWait"], battle,
                "weapon per level: damage, area radius, crit chance, bullet kind 1 straight 2 piercing 3 lobbed")
    write_table("Store/StoreWeapon.txt",
                ["mID", "mLevel", "mPriceType", "mPriceValue", "mName", "mDesc"], store,
                "price of reaching the level (level 1: unlock); type 1 gold 2 gems")


# ---------------------------------------------------------------- ship
def ship_tables():
    battle, store = [], []
    for lv in range(1, 11):
        battle.append([301, lv, "Kestrel", 200 + 45 * (lv - 1)])
        store.append([301, lv, 1, 0 if lv == 1 else price(120, 1.38, lv), "Kestrel",
                      "Your desert skiff. Every upgrade thickens the hull."])
    write_table("Battle/Boat.txt", ["mID", "mLevel", "mName", "mHP"], battle)
    write_table("Store/StoreBoat.txt", ["mID", "mLevel", "mPriceType", "mPriceValue", "mName", "mDesc"],
                store)


# ---------------------------------------------------------------- pets
PETS = {
    401: ("Sand Falcon", "Dives at anything that gets close.", 8, 1.18, 30, 1.2, 380, 11, 1, "{40,30}", (2, 40), 300),
    402: ("Ember Hornet", "Spits burning globs that splash.", 14, 1.17, 70, 1.8, 460, 12, 3, "{36,24}", (2, 80), 420),
    403: ("Storm Owl", "Calls down a wide thunderclap.", 26, 1.16, 110, 2.6, 560, 13, 3, "{30,40}", (2, 150), 560),
}


def pet_tables():
    battle, store = [], []
    for pid, p in PETS.items():
        name, desc, atk, rate_a, rng, arate, warn, bullet, logic, port, unlock, up = p
        for lv in range(1, 11):
            battle.append([pid, lv, name, grow(atk, rate_a, lv), rng + 2 * (lv - 1),
                           round(arate * (1 - 0.03 * (lv - 1)), 2), warn, bullet, logic, port])
            if lv == 1:
                ptype, pval = unlock
            else:
                ptype, pval = 1, price(up * 0.6, 1.35, lv)
            store.append([pid, lv, ptype, pval, name, desc])
    write_table("Battle/Pet.txt", ["mID", "mLevel", "mName", "mAttack", "mAttackRange", "mAttackRate",
                                   "mWarnRange", "mBulletID", "mBulletLogic", "mPort"], battle)
    write_table("Store/StorePet.txt", ["mID", "mLevel", "mPriceType", "mPriceValue", "mName", "mDesc"],
                store)


# ---------------------------------------------------------------- items
ITEMS = {
    # id: name, desc, effect text, arg base, arg step, unit price (type, value), unlock, upgrade base
    201: ("Repair Kit", "Patches the hull in the heat of battle.", "Repairs %s%d%% of the hull",
          30, 3, (1, 60), (1, 0), 200),
    202: ("Sand Clock", "Slows every enemy for a while.", "Slows time for %s%d s",
          4, 0.5, (1, 80), (1, 300), 240),
    203: ("Auto Turret", "Fires for you and raises a shield.", "Automatic fire for %s%d s",
          5, 0.6, (1, 80), (1, 300), 240),
    204: ("Sky Strike", "A blast that hits the whole field.", "Strikes everything for %s%d",
          200, 50, (2, 3), (2, 10), 300),
}


def item_tables():
    battle, store = [], []
    for iid, it in ITEMS.items():
        name, desc, argdesc, base, step, unit, unlock, up = it
        for lv in range(1, 11):
            battle.append([iid, lv, name, round(base + step * (lv - 1), 2)])
            if lv == 1:
                lt, lvv = unlock
            else:
                lt, lvv = 1, price(up * 0.6, 1.35, lv)
            # One more unit costs the same at every level, so the shown and the
            # charged price agree whichever level's record the store reads.
            store.append([iid, lv, unit[0], unit[1], lt, lvv, argdesc, name, desc])
    write_table("Battle/Item.txt", ["mID", "mLevel", "mName", "mTargetArg"], battle)
    write_table("Store/StoreItem.txt", ["mID", "mLevel", "mPriceType", "mPriceValue", "mLvupPriceType",
                                        "mLvupPriceValue", "mArgDesc", "mName", "mDesc"], store)


# ---------------------------------------------------------------- enemies
# id: name, logic, motion, hp, attack, manage, bullet, speed, movetime, atkspeed, arg1, arg2, drop,
#     art: animation, scale, box, port1, port2, boom
E = [
    (1, "Scarab Runner", 0, 1, 30, 10, 0, 0, 55, 0, 0, 0, 0, 1,
     "Enemy_Scarab", 1.0, "{{-34,-26},{68,52}}", "{-30,0}", "{-30,0}", 1),
    (2, "Dune Skimmer", 1, 2, 40, 12, 0, 0, 90, 0, 0, 0, 0, 1,
     "Enemy_Skimmer", 1.0, "{{-36,-22},{72,44}}", "{-30,0}", "{-30,0}", 1),
    (4, "Shell Beetle", 1, 1, 140, 22, 0, 0, 32, 0, 0, 0, 0, 3,
     "Enemy_Beetle", 1.0, "{{-44,-34},{88,68}}", "{-40,0}", "{-40,0}", 3),
    (3, "Hive Carrier", 0, 1, 90, 18, 0, 2, 40, 0, 0, 0, 0, 2,
     "Enemy_Carrier", 1.0, "{{-46,-34},{92,68}}", "{-40,0}", "{-40,0}", 2),
    (1001, "Hive Larva", 0, 1, 12, 6, 0, 0, 80, 0, 0, 0, 0, 0,
     "Enemy_Larva", 1.0, "{{-22,-18},{44,36}}", "{-20,0}", "{-20,0}", 1),
    (6, "Brood Drone", 1, 1, 25, 8, 0, 0, 75, 0, 0, 0, 0, 1,
     "Enemy_Drone", 1.0, "{{-26,-20},{52,40}}", "{-20,0}", "{-20,0}", 1),
    (5, "Sand Gunner", 0, 3, 70, 10, 0, 901, 45, 2.0, 3.5, 0, 0, 2,
     "Enemy_Gunner", 1.0, "{{-38,-36},{76,72}}", "{-44,6}", "{-44,6}", 2),
    (7, "Dune Gunner", 5, 3, 120, 12, 0, 901, 50, 1.5, 3.0, 0, 0, 3,
     "Enemy_Gunner", 1.15, "{{-44,-40},{88,80}}", "{-50,6}", "{-50,6}", 2),
    (10, "Burst Turret", 0, 3, 150, 10, 0, 901, 35, 2.0, 4.0, 3, 0.25, 3,
     "Enemy_Turret", 1.0, "{{-42,-40},{84,80}}", "{-48,10}", "{-48,10}", 3),
    (12, "Storm Turret", 10, 3, 260, 12, 0, 902, 35, 1.5, 3.5, 4, 0.2, 4,
     "Enemy_Turret", 1.2, "{{-50,-48},{100,96}}", "{-58,12}", "{-58,12}", 3),
    (11, "Laser Mantis", 0, 3, 180, 100, 0, 901, 40, 2.0, 5.0, 4.0, 0, 4,
     "Enemy_Mantis", 1.0, "{{-40,-46},{80,92}}", "{-40,20}", "{-46,24}", 3),
    (13, "Glare Mantis", 11, 3, 320, 140, 0, 902, 45, 1.5, 4.5, 3.5, 0, 5,
     "Enemy_Mantis", 1.2, "{{-48,-55},{96,110}}", "{-48,24}", "{-55,29}", 4),
    (15, "Mirage Wasp", 0, 3, 110, 12, 0, 901, 70, 1.5, 2.5, 0, 0, 3,
     "Enemy_Wasp", 1.0, "{{-36,-30},{72,60}}", "{-36,0}", "{-36,0}", 2),
    (14, "Phantom Wasp", 15, 3, 220, 16, 0, 902, 80, 1.0, 2.0, 0, 0, 4,
     "Enemy_Wasp", 1.2, "{{-43,-36},{86,72}}", "{-43,0}", "{-43,0}", 2),
    (16, "Iron Beetle", 1, 1, 420, 30, 0, 0, 30, 0, 0, 0, 0, 5,
     "Enemy_Beetle", 1.25, "{{-55,-42},{110,84}}", "{-50,0}", "{-50,0}", 4),
    (17, "Sand Swarm", 1, 2, 60, 14, 0, 0, 110, 0, 0, 0, 0, 1,
     "Enemy_Skimmer", 0.85, "{{-30,-19},{60,38}}", "{-26,0}", "{-26,0}", 1),
    (19, "Brood Queen", 0, 3, 2400, 120, 0, 903, 30, 2.0, 3.0, 4.0, 0, 30,
     "Enemy_Queen", 1.0, "{{-80,-70},{160,140}}", "{-80,10}", "{-86,16}", 4),
    (20, "Elder Queen", 19, 3, 5200, 160, 0, 903, 35, 1.5, 2.5, 3.5, 0, 45,
     "Enemy_Queen", 1.15, "{{-92,-80},{184,160}}", "{-92,12}", "{-99,18}", 4),
    (23, "Dune Titan", 0, 3, 4200, 150, 0, 903, 28, 2.0, 3.0, 4.0, 0, 40,
     "Enemy_Titan", 1.0, "{{-90,-80},{180,160}}", "{-90,20}", "{-96,30}", 4),
    (24, "Sky Leviathan", 23, 3, 9000, 200, 0, 903, 32, 1.5, 2.5, 3.0, 0, 80,
     "Enemy_Titan", 1.25, "{{-112,-100},{224,200}}", "{-112,25}", "{-120,37}", 4),
    (901, "Sand Shot", 1, 1, 0, 6, 1, 0, 260, 0, 0, 0, 0, 0,
     "EnemyShot_1", 1.0, "{{-10,-10},{20,20}}", "{0,0}", "{0,0}", 0),
    (902, "Heavy Shot", 1, 1, 0, 10, 1, 0, 220, 0, 0, 0, 0, 0,
     "EnemyShot_2", 1.0, "{{-14,-14},{28,28}}", "{0,0}", "{0,0}", 0),
    (903, "Queen Orb", 1, 1, 0, 16, 1, 0, 200, 0, 0, 0, 0, 0,
     "EnemyShot_3", 1.0, "{{-18,-18},{36,36}}", "{0,0}", "{0,0}", 0),
    (8888, "Treasure Chest", 0, 3, 60, 0, 0, 0, 90, 0, 0, 0, 0, 0,
     "Enemy_Chest", 1.0, "{{-34,-30},{68,60}}", "{0,0}", "{0,0}", 2),
]


def enemy_tables():
    battle, res = [], []
    for e in sorted(E, key=lambda r: r[0]):
        (eid, name, logic, motion, hp, atk, manage, bullet, speed, mtime, aspeed, a1, a2, drop,
         anim, scale, box, p1, p2, boom) = e
        # Coins are worth 1 gold each: three per listed unit of drop keeps replays worth playing.
        battle.append([eid, name, logic, motion, hp, atk, manage, bullet, speed, mtime, aspeed, a1, a2, drop * 3])
        res.append([eid, name, anim, scale, box, p1, p2, boom])
    write_table("Battle/Enemy.txt",
                ["mID", "mName", "mLogic", "mMotion", "mHP", "mAttack", "mManage", "mBullet", "mMoveSpeed",
                 "mMoveTime", "mAttackSpeed", "mArg_1", "mArg_2", "mDropCount"], battle,
                "mLogic borrows the behaviour of another id; mManage 1 marks an enemy shot")
    write_table("Res/ResEnemy.txt",
                ["mID", "mName", "mAnimation", "mScale", "mBox", "mPort_1", "mPort_2", "mBoomID"], res)


# ---------------------------------------------------------------- exchanges
def exchange_table():
    rows = []
    gold = [(500, 10, "A pouch of gold", ""), (1200, 22, "A sack of gold", "+10% bonus"),
            (3000, 50, "A chest of gold", "+20% bonus"), (7000, 110, "A cart of gold", "+27% bonus"),
            (15000, 220, "A vault of gold", "Best value")]
    for i, (amount, gems, t1, t2) in enumerate(gold):
        rows.append([2101 + i, 1, amount, 2, gems, "Shop_Gold_%d" % (i + 1), t1, t2])
    gem = [(60, 6, "A handful of gems", ""), (130, 12, "A pouch of gems", "+8% bonus"),
           (350, 30, "A box of gems", "+16% bonus"), (820, 68, "A chest of gems", "+20% bonus"),
           (1600, 128, "A hoard of gems", "Best value")]
    for i, (amount, yuan, t1, t2) in enumerate(gem):
        rows.append([2201 + i, 2, amount, 3, yuan, "Shop_Gem_%d" % (i + 1), t1, t2])
    write_table("Store/StoreExchange.txt",
                ["mID", "mItemType", "mItemAmount", "mBuyType", "mBuyPrice", "mIcon", "mTag_1", "mTag_2"], rows,
                "mItemType granted 1 gold 2 gems; mBuyType 1 gold 2 gems 3 granted at once")


# ---------------------------------------------------------------- levels
UNLOCKS = {3: "Weapon_102", 6: "Item_202", 8: "Pet_401", 10: "Enemy_Queen", 12: "Weapon_103",
           14: "Item_203", 17: "Pet_402", 20: "Enemy_Titan", 22: "Weapon_104", 24: "Item_204",
           27: "Pet_403", 29: "Weapon_105", 30: "Enemy_Titan"}


def level_table():
    rows = []
    for lv in range(1, 31):
        area = (lv - 1) // 10 + 1
        within = (lv - 1) % 10 + 1
        award = 100 + 60 * (lv - 1) + (300 * area if within == 10 else 0)
        rows.append([lv, "Level %d-%d" % (area, within), award, UNLOCKS.get(lv, ""), area])
    write_table("Battle/LevelInfo.txt", ["mID", "mName", "mLevelAward", "mIcon", "mBackground"], rows,
                "first-clear gold, the object a first clear unlocks, background folder")


# ---------------------------------------------------------------- auxiliary tables
STRINGS = [
    ("AreaName_1", "Amber Dunes"), ("AreaName_2", "Red Canyon"), ("AreaName_3", "Sky Mesa"),
    ("Day_1", "Day 1"), ("Day_2", "Day 2"), ("Day_3", "Day 3"), ("Day_4", "Day 4"),
    ("Day_5", "Day 5"), ("Day_6", "Day 6"), ("Day_7", "Day 7"),
    ("RollGame_FreeRoll", "Free spin"), ("RollGame_Roll", "Spin"),
    ("Store_Buy", "Buy"), ("Store_DefaultWeapon", "Default"), ("Store_Enquip", "Equip"),
    ("Store_FullLevel", "Max level"), ("Store_Lock", "Locked"), ("Store_PetInfo_1", "Attack:"),
    ("Store_PetInfo_2", "Interval:"), ("Store_UnEnquip", "Unequip"), ("Store_Unlock", "Unlock"),
    ("Store_Upgrade", "Upgrade"), ("Store_WeaponInfo_1", "Damage:"), ("Store_WeaponInfo_2", "Magazine:"),
    ("Store_WeaponInfo_3", "Critical:"), ("Text_Max", "Max"), ("Text_Yuan", " CNY"),
]


def aux_tables():
    write_table("Other/StringTable.txt", ["mKey", "value"], STRINGS)

    # Chest outcomes: gold is the common case, items get likelier later, packages are rare.
    header = ["mLevel", "Gold_1", "Item_201", "Item_202", "Item_203", "Item_204", "Pkg_17", "Pkg_19", "Pkg_15"]
    rows = []
    for lv in range(1, 31):
        t = (lv - 1) / 29.0
        rows.append([lv, 60 - int(20 * t), 12, 6 + int(6 * t), 6 + int(6 * t), 2 + int(6 * t),
                     4, 3, 2 if lv >= 5 else 0])
    write_table("Other/GameRandomChest.txt", header, rows, "weight of each outcome per level")

    # Lucky roll: group 1 unique goods, 2 common, 3 special.
    header = ["ID", "Object_ID", "Amount"] + ["Chance_%d" % i for i in range(12)]
    roll = []
    uniq = [(1001, 102), (1002, 103), (1003, 104), (1004, 105), (1005, 401), (1006, 402), (1007, 403)]
    for rid, obj in uniq:
        rare = 1 if obj in (105, 403) else 2
        roll.append([rid, obj, 1] + [rare] * 12)
    common = [(2001, 1, 200, 30), (2002, 1, 500, 20), (2003, 1, 1000, 10), (2004, 2, 5, 14),
              (2005, 2, 10, 8), (2006, 201, 2, 16), (2007, 202, 2, 14), (2008, 203, 2, 14),
              (2009, 204, 1, 8), (2010, 2, 3, 12)]
    for rid, obj, amount, w in common:
        # The richest common goods grow rarer with each spin of the day.
        rich = (obj == 1 and amount >= 1000) or (obj == 2 and amount >= 10)
        roll.append([rid, obj, amount] + [max(1, w - i) if rich else w for i in range(12)])
    # Spin tickets (object 4) have no icon on the wheel, so the wheel never offers them.
    special = [(3001, 2, 50, 3), (3002, 1, 5000, 3)]
    for rid, obj, amount, w in special:
        roll.append([rid, obj, amount] + [w] * 12)
    write_table("Other/RollGame.txt", header, roll)

    # In-battle roll before the fifth level of every area.
    header = ["mID", "mName", "mLevel", "5", "15", "25"]
    rows = [[102, "Lance Bolt", 3, 30, 20, 15], [103, "Sky Mortar", 3, 30, 25, 20],
            [104, "Fan Gun", 4, 25, 30, 30], [105, "Thunder Shell", 5, 15, 25, 35],
            [401, "Sand Falcon", 3, 50, 30, 20], [402, "Ember Hornet", 3, 35, 40, 35],
            [403, "Storm Owl", 3, 15, 30, 45]]
    write_table("Battle/Lv5RandomWeapon.txt", header, rows, "object, level lent, weight per bonus level")

    pk = []
    def pkg(pid, *entries):
        for obj, amount in entries:
            pk.append([pid, obj, amount])
    pkg(11, (104, 1), (2, 20))
    pkg(12, (105, 1), (2, 20))
    pkg(13, (102, 1), (1, 1000))
    pkg(14, (103, 1), (1, 1500))
    pkg(15, (401, 1), (402, 1))
    pkg(16, (2, 120), (1, 3000))
    pkg(17, (201, 3), (202, 3), (203, 3), (204, 3))
    pkg(18, (104, 1), (105, 1), (102, 1))
    pkg(19, (1, 20000))
    pkg(20, (2, 300), (1, 30000))
    pkg(21, (4, 5))
    pkg(22, (4, 1))
    pkg(23, (202, 2), (203, 2), (204, 2))
    pkg(24, (2, 30), (51, 1))
    pkg(25, (1, 500))
    pkg(26, (105, 1), (201, 3))
    pkg(27, (1, 1000), (2, 20), (201, 3))
    pkg(28, (202, 2), (203, 2), (4, 1))
    pkg(29, (1, 3000))
    pkg(30, (204, 2), (201, 2))
    write_table("Store/StorePackage.txt", ["mID", "mObjID", "mAmount"], pk,
                "rows with the same mID form one package; 1 gold 2 gems 4 spins 51 weapon slot")

    prices = [("Revive", 2, 10), ("RefillAmmo", 1, 20), ("UnlockSlot", 2, 30), ("RollRefresh", 2, 20)]
    write_table("Other/PriceTable.txt", ["mKey", "mPriceType", "mPriceValue"], prices)

    login = []
    for day, entries in enumerate([[(1, 300)], [(1, 500), (201, 1)], [(1, 800), (2, 5)],
                                   [(1, 1000), (202, 2)], [(1, 1500), (203, 2)], [(1, 2000), (2, 10)],
                                   [(1, 3000), (204, 2), (4, 1)]], start=1):
        for obj, amount in entries:
            login.append([day, obj, amount])
    write_table("Other/LoginAward.txt", ["mID", "mObjID", "mAmount"], login,
                "award per day of the continuous login; the gold entry is shown on the card")


if __name__ == "__main__":
    weapon_tables()
    ship_tables()
    pet_tables()
    item_tables()
    enemy_tables()
    exchange_table()
    level_table()
    aux_tables()
