"""The damage part of the resource checker: what the game refuses or bounds at run time, found offline.

check(checker) reports, through the checker's own miss():
- files above the size limit of their kind (src/data/ResourceLimits.cpp);
- images that are not PNG or JPEG, are cut short, or have a side above 4096 pixels
  (engine/render/resources/Texture2D.h);
- tables and level scripts that are not text, rows cut short, numbers beyond 1e8 (src/data/TableDamage.h);
- level-script rows the game refuses: delays above 3600 seconds, enemy counts that are not 0 to 1000
  (src/battle/LevelScriptRunner.h);
- scene files that are not one JSON object, bitmap fonts without a common line or a page;
- GameConfig.ini lines without a key or an '='.
"""
import json
import os
import re
import struct

KIB, MIB = 1024, 1024 * 1024
MAX_SIDE = 4096
MAX_MAGNITUDE = 1e8
MAX_DELAY = 3600
MAX_ENEMIES = 1000
NUMBER = re.compile(r"[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?")


def limit_for(rel):
    low = rel.lower()
    if low.endswith(".txt"):
        return ("a level script", 64 * KIB) if "tables/levels/" in low else ("a table", 512 * KIB)
    if low.endswith(".json"):
        return "a scene file", 4 * MIB
    if low.endswith((".png", ".jpg")):
        return "an image", 10 * MIB
    if low.endswith((".plist", ".xml", ".fnt")):
        return "a description", 640 * KIB
    return "a file", 64 * MIB


def image_size(data):
    """(kind, width, height, why) from the header; why is set when the image is refused as such."""
    if data.startswith(b"\x89PNG\r\n\x1a\n"):
        if len(data) < 24 or data[12:16] != b"IHDR":
            return "png", 0, 0, "has a damaged or cut-short header"
        w, h = struct.unpack(">II", data[16:24])
        if not data.rstrip(b"\0").endswith(b"IEND\xaeB`\x82"):
            return "png", w, h, "is cut short (no IEND chunk at its end)"
        return "png", w, h, None
    if data.startswith(b"\xff\xd8"):
        at = 2
        while at + 4 <= len(data) and data[at] == 0xFF:
            marker = data[at + 1]
            if marker in (0xD9, 0xDA):
                break
            length = struct.unpack(">H", data[at + 2:at + 4])[0]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC) and at + 9 <= len(data):
                h, w = struct.unpack(">HH", data[at + 5:at + 9])
                return "jpeg", w, h, None
            at += 2 + length
        return "jpeg", 0, 0, "has no frame header"
    return None, 0, 0, "is neither a PNG nor a JPEG"


def control_byte(text):
    """(line, byte) of the first byte a text table may not hold, or None."""
    line = 1
    for b in text:
        if b == 0x0D:
            line += 1
        if (b < 0x20 and b not in (0x09, 0x0A, 0x0D)) or b == 0x7F:
            return line, b
    return None


def check_sizes_and_images(c):
    for base, _, files in os.walk(c.res):
        for fn in sorted(files):
            path = os.path.join(base, fn)
            rel = os.path.relpath(path, c.res).replace(os.sep, "/")
            where = "res/" + rel
            size = os.path.getsize(path)
            kind, limit = limit_for(rel)
            if size > limit:
                c.miss(where, 0, "%d bytes, above the %s limit of %s" %
                       (size, "%d MiB" % (limit // MIB) if limit % MIB == 0 else "%d KiB" % (limit // KIB), kind))
                continue
            if fn.lower().endswith((".png", ".jpg")):
                with open(path, "rb") as f:
                    data = f.read()
                _, w, h, why = image_size(data)
                if why:
                    c.miss(where, 0, "image %s" % why)
                elif w > MAX_SIDE or h > MAX_SIDE:
                    c.miss(where, 0, "image is %dx%d pixels, above the largest texture of %d a side" %
                           (w, h, MAX_SIDE))


def read_text_table(c, rel):
    """(where, lines of cells) of a table the game reads, or None when missing or not text (said)."""
    for p in ("Assets", ""):
        path = os.path.join(c.res, p, rel)
        if os.path.isfile(path):
            break
    else:
        return None
    where = "res/" + os.path.relpath(path, c.res).replace(os.sep, "/")
    data = open(path, "rb").read()
    if data.startswith(b"\xff\xfe"):
        data = data[2:len(data) - len(data) % 2].decode("utf-16-le", "replace").encode("utf-8")
    elif data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    bad = control_byte(data)
    if bad:
        c.miss(where, bad[0], "not text (byte 0x%02X); the game does not read it" % bad[1])
        return None
    lines = data.decode("utf-8", "replace").replace("\n", "").split("\r")
    return where, [line.split("\t") for line in lines]


def table_rows(c, rel):
    """(where, line number, header, cells) of each row of a text table, skipping blank and remark rows."""
    t = read_text_table(c, rel)
    if t is None:
        return
    where, lines = t
    header = lines[0]
    for number, cells in enumerate(lines[1:], start=2):
        if cells[0] and not cells[0].startswith("/"):
            yield where, number, header, cells


def check_table_damage(c, rel):
    for where, number, header, cells in table_rows(c, rel):
        if len(cells) < len(header):
            c.miss(where, number, "%d of its %d cells: the row is cut short" % (len(cells), len(header)))
        for col, cell in zip(header, cells):
            if NUMBER.fullmatch(cell) and abs(float(cell)) > MAX_MAGNITUDE:
                c.miss(where, number, "%s %s is beyond the %d a game value may be" % (col, cell, MAX_MAGNITUDE))


def check_script_rows(c, rel):
    for where, number, header, cells in table_rows(c, rel):
        row = dict(zip(header, cells))
        # Delays that are not numbers, or negative, the script check reports already.
        delay = row.get("arg1", "").strip()
        if NUMBER.fullmatch(delay) and float(delay) > MAX_DELAY:
            c.miss(where, number, "delay %s is above the %d seconds a row may wait" % (delay, MAX_DELAY))
        count = row.get("arg3", "").strip()
        if cells[0] == "Enemy" and count and not (re.fullmatch(r"\d+", count) and int(count) <= MAX_ENEMIES):
            c.miss(where, number, "enemy count %r is not a whole number from 0 to %d" % (count, MAX_ENEMIES))


def check_descriptions(c):
    for base, _, files in os.walk(c.res):
        for fn in sorted(files):
            path = os.path.join(base, fn)
            where = "res/" + os.path.relpath(path, c.res).replace(os.sep, "/")
            if fn.endswith(".json"):
                text = open(path, encoding="utf-8", errors="replace").read()
                try:
                    doc = json.loads(text)
                except ValueError:
                    continue  # the scene check says it does not parse
                if not isinstance(doc, dict):
                    c.miss(where, 1, "scene file is not a JSON object; the game does not read it")
            elif fn.endswith(".fnt"):
                text = open(path, encoding="utf-8", errors="replace").read()
                if not re.search(r"^common ", text, re.M) or not re.search(r"^page ", text, re.M):
                    c.miss(where, 0, "bitmap font does not parse (no common line or no page)")


def check_config(c):
    path = os.path.join(c.res, "GameConfig.ini")
    if not os.path.isfile(path):
        return
    for number, line in enumerate(open(path, "rb").read().decode("utf-8", "replace").split("\n"), start=1):
        line = line.rstrip("\r").strip(" \t")
        if not line or line.startswith("#"):
            continue
        if "=" not in line:
            c.miss("res/GameConfig.ini", number, "line has no '='; the game skips it")
        elif not line.split("=", 1)[0].strip(" \t"):
            c.miss("res/GameConfig.ini", number, "line has no key before its '='; the game skips it")


def check(c, tables, scripts):
    """tables: the table paths the game reads; scripts: the level scripts and groups."""
    check_sizes_and_images(c)
    for rel in tables:
        check_table_damage(c, rel)
    for rel in scripts:
        check_script_rows(c, rel)
    check_descriptions(c)
    check_config(c)
