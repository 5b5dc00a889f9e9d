#!/usr/bin/env python3
"""Draws every sprite-sheet frame, armature part and loose picture of a
runtime tree on one labelled PNG, for looking the art over at a glance.

Usage: tools/contact_sheet.py ROOT OUT.png [--only SUBSTRING]
"""
import base64
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

CELL = 120
COLS = 10


def items(res):
    """Yields (label, image path, x, y, w, h, image w, image h)."""
    for base, _, files in os.walk(res):
        for fn in sorted(files):
            path = os.path.join(base, fn)
            rel = os.path.relpath(path, res)
            if fn.endswith(".png.plist"):
                sheet = ET.parse(path).getroot().find("sheet")
                if sheet is None:
                    continue
                img = path[:-len(".plist")]
                iw, ih = int(sheet.get("width")), int(sheet.get("height"))
                for fr in sheet.findall("frame"):
                    yield (fr.get("name"), img, int(fr.get("x")), int(fr.get("y")), int(fr.get("w")),
                           int(fr.get("h")), iw, ih)
            elif fn == "texture.xml":
                atlas = ET.parse(path).getroot()
                img = os.path.join(base, atlas.get("imagePath"))
                iw, ih = int(atlas.get("width")), int(atlas.get("height"))
                for st in atlas.findall("SubTexture"):
                    yield (st.get("name"), img, int(st.get("x")), int(st.get("y")), int(st.get("width")),
                           int(st.get("height")), iw, ih)
            elif fn.endswith(".png") and not os.path.exists(path + ".plist") and fn != "texture.png" \
                    and not rel.startswith("Font/"):
                w, h = png_size(path)
                yield (rel, path, 0, 0, w, h, w, h)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    res = os.path.join(argv[1], "res")
    only = argv[argv.index("--only") + 1] if "--only" in argv else ""
    cells = [it for it in items(res) if only in it[0] or only in it[1]]
    rows = (len(cells) + COLS - 1) // COLS
    W, H = COLS * CELL, rows * (CELL + 18) + 10
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d">' % (W, H),
             '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#d8d8d8"/><rect width="8" height="8" fill="#f4f4f4"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#f4f4f4"/></pattern></defs>',
             '<rect width="100%" height="100%" fill="#303038"/>']
    # Each picture is embedded once and referenced by every frame cut from it
    # (the renderer does not follow file links outside the document).
    ids = {}
    defs = []
    for label, img, x, y, w, h, iw, ih in cells:
        if img not in ids:
            ids[img] = "i%d" % len(ids)
            with open(img, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            defs.append('<image id="%s" width="%d" height="%d" xlink:href="data:image/png;base64,%s"/>' % (
                ids[img], iw, ih, data))
    parts.append("<defs>%s</defs>" % "".join(defs))
    for i, (label, img, x, y, w, h, iw, ih) in enumerate(cells):
        cx, cy = (i % COLS) * CELL, (i // COLS) * (CELL + 18) + 5
        box = CELL - 10
        s = min(1.0, box / max(w, h))
        dw, dh = w * s, h * s
        ox, oy = cx + 5 + (box - dw) / 2, cy + (box - dh) / 2
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (cx + 5, cy, box, box))
        parts.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%d %d %d %d">'
                     '<use xlink:href="#%s"/></svg>' % (ox, oy, dw, dh, x, y, w, h, ids[img]))
        short = label if len(label) <= 20 else "…" + label[-19:]
        parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="10" fill="#fff" '
                     'text-anchor="middle">%s</text>' % (cx + CELL / 2, cy + box + 13, escape(short)))
    parts.append("</svg>")
    with tempfile.TemporaryDirectory() as td:
        src = os.path.join(td, "contact.svg")
        with open(src, "w") as f:
            f.write("\n".join(parts))
        r = subprocess.run(["rsvg-convert", "--unlimited", "-f", "png", "-o", argv[2], src],
                           capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit("rsvg-convert: " + r.stderr)
    print("%d pictures -> %s" % (len(cells), argv[2]))


if __name__ == "__main__":
    main(sys.argv)
