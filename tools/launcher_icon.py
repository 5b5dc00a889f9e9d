#!/usr/bin/env python3
"""Makes the Android launcher icon from the title logo: the logo's first
letter, in its gold and outline, on a tile of the logo's banner colour,
rendered for each launcher density as res/mipmap-<density>/ic_launcher.png.

Usage: tools/launcher_icon.py [LOGO_SVG] [RES_DIR]

Defaults: assets/sheets/UI/Title/Title_Logo.svg and app/android/src/main/res,
the folder both the Gradle project and the APK skeleton package. The PNGs are
committed; run this again when the logo changes. Needs rsvg-convert.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
# Launcher icons are 48 dp: pixels per density bucket.
DENSITIES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def logo_parts(logo_path):
    """The logo's gradient, banner colours, letter style and first letter."""
    tree = ET.parse(logo_path)
    root = tree.getroot()
    defs = root.find(SVG + "defs")
    banner = root.find(SVG + "path")
    texts = root.findall(SVG + "text")
    if defs is None or banner is None or len(texts) < 2:
        raise SystemExit("launcher_icon: %s is not the title logo this tool knows "
                         "(gradient, banner path, outline and fill texts)" % logo_path)
    outline, face = texts[0], texts[1]
    letter = (face.text or "").strip()[:1]
    if not letter:
        raise SystemExit("launcher_icon: the logo's title text is empty")
    ET.register_namespace("", SVG[1:-1])
    return {
        "defs": ET.tostring(defs, encoding="unicode"),
        "tile": banner.get("fill"),
        "edge": banner.get("stroke"),
        "ink": outline.get("stroke"),
        "gold": face.get("fill"),
        "family": face.get("font-family"),
        "weight": face.get("font-weight"),
        "letter": letter,
    }


def icon_svg(p):
    # 192 units: the xxxhdpi size, so the outline widths read as in the logo.
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="192" height="192" viewBox="0 0 192 192">
{p['defs']}
<rect x="8" y="8" width="176" height="176" rx="36" fill="{p['tile']}" stroke="{p['edge']}" stroke-width="8"/>
<text x="98" y="146" text-anchor="middle" font-family="{p['family']}" font-weight="{p['weight']}" font-size="136"
 fill="none" stroke="{p['ink']}" stroke-width="16" stroke-linejoin="round">{p['letter']}</text>
<text x="98" y="146" text-anchor="middle" font-family="{p['family']}" font-weight="{p['weight']}" font-size="136"
 fill="{p['gold']}">{p['letter']}</text>
</svg>
"""


def main(argv):
    logo = argv[1] if len(argv) > 1 else os.path.join(ROOT, "assets/sheets/UI/Title/Title_Logo.svg")
    res = argv[2] if len(argv) > 2 else os.path.join(ROOT, "app/android/src/main/res")
    svg = icon_svg(logo_parts(logo))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ic_launcher.svg")
        with open(path, "w") as f:
            f.write(svg)
        for density, px in DENSITIES.items():
            out_dir = os.path.join(res, "mipmap-" + density)
            os.makedirs(out_dir, exist_ok=True)
            out = os.path.join(out_dir, "ic_launcher.png")
            subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", out, path], check=True)
            print("%s: %dx%d" % (os.path.relpath(out, ROOT), px, px))


if __name__ == "__main__":
    main(sys.argv)
