#!/usr/bin/env python3
"""Writes the world map's and the store's scene files and art sources.

Usage: tools/map_store_layouts.py [REPO]

Writes (re-running overwrites hand edits of these files):
  res/Jsons/MapUI.json, res/Jsons/PackageIcon.json,
  res/Jsons/StoreUI.json, res/Jsons/Store/*.json,
  assets/sheets/UI/MapUI/*.svg, assets/sheets/UI/StoreUI/*.svg,
  assets/images/Textures/Map/Map_Area_1..3.svg, assets/images/Textures/Store/Store_BG.svg

Every screen is laid out for design width 1024 and any height from 439
(21:9) to 768 (4:3): the parts that must be reachable sit within the
439-unit band around the centre or are anchored to the screen's edges; the
backgrounds are 1024 x 768 and cover every height.
"""
import json
import math
import os
import sys

INK = "#2A1A12"
FONT = "Font/DejaVuSans-Bold.ttf"
OUTLINE = "42,26,18,255"
MAP_SHEET = "UI/MapUI.png"
STORE_SHEET = "UI/StoreUI.png"
COMMON = "UI/Common.png"
DIALOG_SHEET = "UI/Dialogs.png"

# ---------------------------------------------------------------- scene helpers


def comp(name, **args):
    return {"name": name, "args": json.dumps(args, separators=(",", ":"))}


def node(name, x=0, y=0, children=None, comps=None, **kw):
    n = {"name": name}
    if x:
        n["pX"] = x
    if y:
        n["pY"] = y
    n.update(kw)
    if comps:
        n["componentList"] = comps
    if children:
        n["children"] = children
    return n


def sprite(name, atlas, frame, x=0, y=0, depth=0, children=None, comps=None, **kw):
    return node(name, x, y, children, comps, type="UISprite", atlasPath=atlas, spriteName=frame, depth=depth, **kw)


def sliced(name, atlas, frame, w, h, x=0, y=0, depth=0, insets="{{24,24},{48,48}}", children=None, comps=None,
           **kw):
    return node(name, x, y, children, comps, type="UISlicedSprite", atlasPath=atlas, spriteName=frame,
                capInsets=insets, contentSize="{%d,%d}" % (w, h), depth=depth, **kw)


def texture(name, path, x=0, y=0, depth=0, **kw):
    return node(name, x, y, type="UITexture", texturePath=path, depth=depth, **kw)


def label(name, text, size, x=0, y=0, depth=0, color=(1, 1, 1), outline=3, ax=0.5, ay=0.5, dimension=None, **kw):
    n = node(name, x, y, type="UILabel", text=text, fontPath=FONT, fontType="ttf", size=size, depth=depth,
             colorR=color[0], colorG=color[1], colorB=color[2], anchorX=ax, anchorY=ay, **kw)
    if dimension:
        n["dimension"] = "{%d,%d}" % dimension
    if outline:
        n["effect"] = "Outline"
        n["efColor"] = OUTLINE
        n["efDistance"] = "{%d,%d}" % (outline, outline)
    return n


def anchor(name, ax, ay, children):
    return node(name, type="UIAnchor", anchor="{%g,%g}" % (ax, ay), children=children)


def button(target, message, pressed=0.9, with_message=True):
    comps = [comp("YmCollider")]
    if with_message:
        comps.append(comp("YmButtonMessage", target=target, message=message))
    else:
        comps.append(comp("YmButtonMessage"))
    comps.append(comp("YmButtonScale", pressed="{%g,%g}" % (pressed, pressed), duration=0.08))
    return comps


# ---------------------------------------------------------------- svg helpers


def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def text(x, y, size, s, fill="#FFF4DC", anchor_="middle", stroke=4, spacing=0):
    common = ('x="%g" y="%g" text-anchor="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%d"%s'
              % (x, y, anchor_, size, ' letter-spacing="%d"' % spacing if spacing else ""))
    out = ""
    if stroke:
        out += '<text %s fill="none" stroke="%s" stroke-width="%d" stroke-linejoin="round">%s</text>' % (
            common, INK, stroke, s)
    return out + '<text %s fill="%s">%s</text>' % (common, fill, s)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append("%.1f %.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


G = '<g stroke="%s" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">' % INK

# ---------------------------------------------------------------- map art

AREA_SKY = {1: ("#8FD3F0", "#CDEBF5", "#FCE3B0"), 2: ("#F6B26B", "#F9CB8F", "#FCE3B0"),
            3: ("#E07A5F", "#F2A65A", "#FCE3B0")}
AREA_SAND = {1: ("#F7DCA0", "#F2C879", "#E0A255", "#B8733A"), 2: ("#F2B98A", "#E8A06A", "#C9713F", "#9E4E2E"),
             3: ("#F2CF94", "#E9B872", "#C98B5A", "#8E5A3A")}
AREA_FAR = {1: "#D9A066", 2: "#B5553A", 3: "#B5654A"}
AREA_ROCK = {1: ("#E0A255", "#B8733A"), 2: ("#C9713F", "#9E4E2E"), 3: ("#C98B6B", "#8E5A3A")}

# Level buttons of every area, design units relative to the area's centre: five along the lower road
# left to right, then five along the upper road right to left. Icons stand up to 104 above a button.
# The lower road stays clear of the area buttons along the bottom edge of a 21:9 screen (439 high).
LEVEL_POS = [(-300, -96), (-150, -86), (0, -96), (150, -86), (300, -96),
             (330, 58), (180, 68), (30, 54), (-120, 68), (-270, 58)]
# The row of area buttons along the bottom edge: their height above it and their scale.
AREA_ROW_Y, AREA_ROW_SCALE = 28, 0.72


def map_background(area):
    w, h = 1024, 768
    top, mid, low = AREA_SKY[area]
    s1, s2, s3, s4 = AREA_SAND[area]
    horizon = 384 - 190  # the horizon sits 190 above the centre: sky shows on tall screens only
    sx = lambda x: x + 512  # noqa: E731
    sy = lambda y: 384 - y  # noqa: E731
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.7" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (top, mid, low, s1, s2))
    body = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (w, horizon + 10)]
    # Sun (high at noon, lower later) and a few clouds.
    sun_y = {1: 60, 2: 100, 3: 150}[area]
    body.append('<circle cx="820" cy="%d" r="46" fill="#FFF4DC" opacity="0.9"/>' % sun_y)
    body.append('<circle cx="820" cy="%d" r="64" fill="#FFF4DC" opacity="0.25"/>' % sun_y)
    for cx, cy, k in ((160, 70, 1.0), (420, 40, 0.8), (640, 120, 0.7)):
        body.append('<g fill="#FFFFFF" opacity="0.75"><ellipse cx="%g" cy="%g" rx="%g" ry="%g"/>'
                    '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"/></g>' % (
                        cx, cy, 60 * k, 16 * k, cx + 30 * k, cy - 10 * k, 34 * k, 14 * k))
    # Far mesas on the horizon.
    far = AREA_FAR[area]
    pts = "0 %d" % (horizon + 10)
    xs = [0, 60, 90, 170, 200, 300, 340, 420, 470, 560, 600, 700, 730, 820, 870, 960, 1024]
    hs = [30, 34, 62, 62, 36, 40, 70, 70, 38, 44, 78, 78, 40, 36, 58, 58, 30]
    for x, hh in zip(xs, hs):
        pts += " L%d %d" % (x, horizon + 10 - hh)
    pts += " L1024 %d Z" % (horizon + 10)
    body.append('<path d="M%s" fill="%s"/>' % (pts, far))
    # The sand field with dune bands.
    body.append('<rect y="%d" width="%d" height="%d" fill="url(#sand)"/>' % (horizon, w, h - horizon))
    body.append('<rect y="%d" width="%d" height="6" fill="#FFF1C8" opacity="0.7"/>' % (horizon, w))
    for i, y in enumerate(range(horizon + 40, h, 70)):
        amp = 10 + i * 2
        body.append('<path d="M0 %d Q256 %d 512 %d T1024 %d" stroke="%s" stroke-width="4" fill="none" '
                    'opacity="0.35"/>' % (y, y - amp, y, y, s3))
    # Dune mounds and rocks in the corners, clear of the roads.
    r1, r2 = AREA_ROCK[area]
    for cx, cy, rx, ry in ((80, 330, 150, 40), (950, 420, 170, 46), (120, 720, 220, 60), (900, 740, 240, 70)):
        body.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="0.55"/>' % (cx, cy, rx, ry, s3))
    for cx, cy, k in ((70, 300, 1.0), (970, 380, 0.8), (60, 610, 0.9), (980, 640, 1.1), (510, 300, 0.6)):
        body.append(G + '<path d="M%g %g L%g %g L%g %g L%g %g L%g %g Z" fill="%s"/>'
                    '<path d="M%g %g L%g %g L%g %g Z" fill="%s" stroke="none"/></g>' % (
                        cx - 40 * k, cy + 20 * k, cx - 28 * k, cy - 22 * k, cx + 6 * k, cy - 34 * k,
                        cx + 36 * k, cy - 14 * k, cx + 44 * k, cy + 20 * k, r1,
                        cx - 26 * k, cy - 18 * k, cx + 4 * k, cy - 30 * k, cx - 4 * k, cy - 8 * k, "#FFFFFF"))
        body[-1] = body[-1].replace('fill="#FFFFFF" stroke="none"', 'fill="#FFFFFF" stroke="none" opacity="0.25"')
    # Area-specific dressing: cacti in the dunes, arches in the canyon, mesa columns at sunset.
    if area == 1:
        for cx, cy in ((250, 300), (880, 560), (430, 700)):
            body.append(G + '<path d="M%d %d V%d M%d %d V%d H%d V%d M%d %d V%d H%d V%d" fill="none" '
                        'stroke="#1B6F66" stroke-width="12"/></g>' % (
                            cx, cy, cy - 60, cx, cy - 30, cy - 40, cx - 18, cy - 56,
                            cx, cy - 24, cy - 34, cx + 18, cy - 48))
    elif area == 2:
        body.append(G + '<path d="M870 520 Q900 430 960 430 Q1020 430 1024 520 L1000 520 Q990 470 960 470 '
                    'Q920 470 905 520 Z" fill="%s"/></g>' % r2)
        body.append(G + '<path d="M0 560 Q40 470 110 480 Q150 490 160 560 L130 560 Q120 520 95 515 '
                    'Q50 512 30 560 Z" fill="%s"/></g>' % r2)
    else:
        for cx, hh in ((60, 160), (960, 200), (900, 120)):
            body.append(G + '<path d="M%d %d L%d %d L%d %d L%d %d Z" fill="%s"/></g>' % (
                cx - 34, horizon + 120, cx - 26, horizon + 120 - hh, cx + 26, horizon + 120 - hh,
                cx + 34, horizon + 120, r2))
    # The road that joins the ten levels, with dots.
    pts = [(sx(x), sy(y)) for x, y in LEVEL_POS]
    d = "M%g %g" % pts[0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        if abs(y1 - y0) > 60:  # the turn between the roads
            d += " C%g %g %g %g %g %g" % (x0 + 110, y0, x1 + 110, y1, x1, y1)
        else:
            d += " Q%g %g %g %g" % (mx, my + 24, x1, y1)
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="30" stroke-linecap="round" opacity="0.55"/>'
                % (d, s4))
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="18" stroke-linecap="round"/>' % (d, s1))
    body.append('<path d="%s" fill="none" stroke="#FFF4DC" stroke-width="5" stroke-linecap="round" '
                'stroke-dasharray="2 18"/>' % d)
    return svg(w, h, "\n".join(body), defs)


def map_frames():
    f = {}
    for state, top, side, rim in (("On", "#F4862B", "#D18A0E", "#FFB45A"), ("Off", "#C9D3DA", "#7D8C96", "#E4EAEE")):
        f["MapUI_Mapbutton_" + state] = svg(112, 84, G + (
            '<ellipse cx="56" cy="50" rx="50" ry="30" fill="%s"/>'
            '<ellipse cx="56" cy="42" rx="50" ry="30" fill="%s"/></g>'
            '<ellipse cx="56" cy="36" rx="36" ry="14" fill="%s" opacity="0.6"/>' % (side, top, rim)))
    # Package icons: a gift box in the kind's colour with its emblem.
    emblems = {
        1: ("#2A9D8F", '<path d="M30 56 Q50 30 70 56 Q60 50 50 60 Q40 50 30 56 Z" fill="#FFF4DC"/>'
                       '<circle cx="50" cy="44" r="5" fill="#FFF4DC"/>'),
        2: ("#7A4C80", '<path d="M24 58 L36 50 L64 50 L64 60 L44 60 L40 68 L30 68 L32 60 Z" fill="#C9D3DA"/>'
                       '<path d="M64 53 L78 49 L78 61 L64 57 Z" fill="#4CC9F0"/>'),
        3: ("#5BBF4A", '<rect x="38" y="44" width="24" height="26" rx="6" fill="#E63946"/>'
                       '<rect x="44" y="38" width="12" height="8" rx="2" fill="#C9D3DA"/>'
                       '<path d="M44 57 H56 M50 51 V63" stroke="#FFF4DC" stroke-width="4"/>'),
        4: ("#3A86FF", '<path d="M50 38 L66 50 L50 72 L34 50 Z" fill="#4CC9F0"/>'
                       '<path d="M34 50 H66 M42 44 L50 72 L58 44" fill="none" stroke="#3A86FF" stroke-width="2"/>'),
        5: ("#D18A0E", '<ellipse cx="50" cy="64" rx="17" ry="6" fill="#FFC93C"/>'
                       '<ellipse cx="50" cy="57" rx="17" ry="6" fill="#FFC93C"/>'
                       '<ellipse cx="50" cy="50" rx="17" ry="6" fill="#FFC93C"/>'
                       '<ellipse cx="50" cy="50" rx="8" ry="2.5" fill="#D18A0E" stroke="none"/>'),
    }
    for kind, (colour, emblem) in emblems.items():
        f["Package_%d" % kind] = svg(100, 100, G + (
            '<rect x="10" y="30" width="80" height="62" rx="10" fill="%s"/>'
            '<rect x="6" y="22" width="88" height="18" rx="6" fill="%s"/>'
            '<path d="M50 22 Q34 2 24 12 Q18 22 50 22 Q82 22 76 12 Q66 2 50 22 Z" fill="#FFC93C"/>'
            '<circle cx="50" cy="58" r="24" fill="#FFF4DC"/>%s</g>'
            '<rect x="14" y="25" width="72" height="5" rx="2.5" fill="#FFFFFF" opacity="0.35"/>' % (
                colour, colour, emblem)))
    f["MapUI_AreaBtn"] = svg(76, 76, G + '<circle cx="38" cy="40" r="33" fill="#1B6F66"/>'
                             '<circle cx="38" cy="36" r="33" fill="#2A9D8F"/></g>'
                             '<path d="M16 26 A24 24 0 0 1 60 26" stroke="#7FD8C8" stroke-width="6" fill="none" '
                             'stroke-linecap="round"/>')
    # The marker: a gold ring around the area button with a little skiff riding on its top.
    f["MapUI_Ship"] = svg(100, 120, (
        '<circle cx="50" cy="62" r="41" fill="none" stroke="%s" stroke-width="10"/>'
        '<circle cx="50" cy="62" r="41" fill="none" stroke="#FFC93C" stroke-width="5"/>' % INK) + G + (
        '<path d="M22 26 L78 26 L70 36 L30 36 Z" fill="#2A9D8F"/>'
        '<path d="M51 26 L51 3 L72 22 Z" fill="#FFF4DC"/>'
        '<path d="M49 26 L49 8 L33 24 Z" fill="#FFB45A"/></g>'))
    f["MapUI_Banner"] = svg(420, 72, G + (
        '<path d="M4 20 L40 20 L40 66 L22 58 L4 66 Z" fill="#B8733A"/>'
        '<path d="M416 20 L380 20 L380 66 L398 58 L416 66 Z" fill="#B8733A"/>'
        '<rect x="30" y="6" width="360" height="52" rx="10" fill="#7A4A22"/></g>'
        '<rect x="42" y="12" width="336" height="10" rx="5" fill="#FFFFFF" opacity="0.18"/>'))
    f["MapUI_BtnStore"] = svg(128, 112, G + (
        '<rect x="10" y="40" width="108" height="66" rx="10" fill="#FFF4DC"/>'
        '<path d="M4 42 L18 10 H110 L124 42 Z" fill="#F4862B"/>'
        '<path d="M40 10 L34 42 M64 10 V42 M88 10 L94 42" fill="none"/>'
        '<rect x="44" y="62" width="40" height="44" rx="4" fill="#7A4A22"/></g>'
        '<path d="M18 42 Q30 54 40 42 Q52 54 64 42 Q76 54 88 42 Q100 54 110 42" fill="#FFB45A" stroke="%s" '
        'stroke-width="3"/>' % INK))
    wheel = ""
    for i in range(8):
        a0, a1 = math.radians(i * 45 - 90), math.radians(i * 45 - 45)
        col = ("#F4862B", "#FFF4DC", "#2A9D8F", "#FFC93C")[i % 4]
        wheel += '<path d="M55 55 L%.1f %.1f A40 40 0 0 1 %.1f %.1f Z" fill="%s"/>' % (
            55 + 40 * math.cos(a0), 55 + 40 * math.sin(a0), 55 + 40 * math.cos(a1), 55 + 40 * math.sin(a1), col)
    f["MapUI_BtnRoll"] = svg(110, 110, G + '<circle cx="55" cy="55" r="46" fill="#7A4A22"/>' + wheel +
                             '<circle cx="55" cy="55" r="9" fill="#FFC93C"/>'
                             '<path d="M55 2 L64 16 H46 Z" fill="#E63946"/></g>')
    f["MapUI_BtnBack"] = svg(64, 64, G + '<circle cx="32" cy="34" r="28" fill="#7A4A22"/>'
                             '<circle cx="32" cy="31" r="28" fill="#F4862B"/>'
                             '<path d="M38 16 L22 31 L38 46" fill="none" stroke="#FFF4DC" stroke-width="8"/></g>')
    f["MapUI_Arrow"] = svg(48, 64, G + '<path d="M14 6 L42 32 L14 58 L6 50 L24 32 L6 14 Z" fill="#FFC93C"/></g>')
    return f


# ---------------------------------------------------------------- map scene

def map_scene():
    areas = []
    for a in (1, 2, 3):
        levels = []
        for k, (x, y) in enumerate(LEVEL_POS, start=1):
            name = "Level_%d" % k
            levels.append(sprite(name, MAP_SHEET, "MapUI_Mapbutton_Off", x, y, depth=2,
                                 comps=button(name, "OnStartLevel", 0.92) + [comp("UILevelBtn")],
                                 children=[label("Label", "", 30, 56, 44, depth=3)]))
        areas.append(node("Area_%d" % a, 0 if a == 1 else 2048, 0,
                          children=[texture("Texture_BG", "Textures/Map/Map_Area_%d.png" % a, depth=-10)] + levels))
    k = AREA_ROW_SCALE
    area_btns = [sprite("AreaBtn_%d" % a, MAP_SHEET, "MapUI_AreaBtn", -92 + 92 * (a - 1), AREA_ROW_Y, depth=4,
                        sX=k, sY=k,
                        comps=button("MapManager", "OnSelectArea"),
                        children=[label("Label", str(a), 30, 38, 38, depth=5)]) for a in (1, 2, 3)]
    bottom = area_btns + [
        sprite("Area_Ship", MAP_SHEET, "MapUI_Ship", -92, AREA_ROW_Y, depth=6, sX=k, sY=k),
        sprite("Btn_PreArea", MAP_SHEET, "MapUI_Arrow", -164, AREA_ROW_Y, depth=4, sX=-k, sY=k,
               comps=button("MapManager", "OnPreArea")),
        sprite("Btn_NextArea", MAP_SHEET, "MapUI_Arrow", 164, AREA_ROW_Y, depth=4, sX=k, sY=k,
               comps=button("MapManager", "OnNextArea")),
    ]
    manager = node("MapManager", comps=[comp("MapManager")], children=areas + [
        anchor("Anchor_Top", 0.5, 1, [
            sprite("Sprite_Banner", MAP_SHEET, "MapUI_Banner", 0, -40, depth=4),
            label("Label_Title", "Amber Dunes", 22, 0, -40, depth=5, sX=1.5, sY=1.5, outline=2),
        ]),
        anchor("Anchor_TopLeft", 0, 1, [
            sprite("Btn_Back", MAP_SHEET, "MapUI_BtnBack", 44, -40, depth=4, comps=button("MapManager", "OnBack")),
        ]),
        anchor("Anchor_Bottom", 0.5, 0, bottom),
        anchor("Anchor_BottomRight", 1, 0, [
            # High enough that its bob (10 down) keeps it clear of the bottom edge.
            sprite("Btn_Store", MAP_SHEET, "MapUI_BtnStore", -76, 76, depth=4, sX=0.9, sY=0.9,
                   comps=button("MapManager", "OnStore"),
                   children=[label("Label_Store", "Store", 22, 64, 16, depth=5),
                             node("Bubble", 112, 100)]),
        ]),
        anchor("Anchor_TopRight", 1, 1, [
            sprite("Btn_Roll", MAP_SHEET, "MapUI_BtnRoll", -60, -58, depth=4,
                   comps=button("MapManager", "OnRollGame"),
                   children=[label("Label_Roll", "Spin", 22, 55, 8, depth=5)]),
        ]),
    ])
    return node("MapUI", children=[manager])


def package_icon():
    return sprite("PackageIcon", MAP_SHEET, "Package_2", 0, 0, depth=8, sX=0.66, sY=0.66,
                  comps=button("PackageIcon", "OnShowPkg") + [comp("PackageIcon")])


# ---------------------------------------------------------------- store art

def store_frames():
    f = {}
    for key, title in (("Weapon", "WEAPONS"), ("Plane", "SHIP &amp; GEAR"), ("Pet", "PETS")):
        f["StoreUI_Title_" + key] = svg(280, 52, G + (
            '<path d="M4 12 L30 12 L30 48 L16 42 L4 48 Z" fill="#B8733A"/>'
            '<path d="M276 12 L250 12 L250 48 L264 42 L276 48 Z" fill="#B8733A"/>'
            '<rect x="22" y="4" width="236" height="38" rx="8" fill="#1B6F66"/></g>' +
            text(140, 32, 22, title, stroke=4, spacing=2)))
    f["StoreUI_Desc_Determine"] = svg(44, 44, G + '<circle cx="22" cy="22" r="18" fill="#5BBF4A"/>'
                                      '<path d="M12 22 L19 30 L32 14" fill="none" stroke="#FFF4DC" '
                                      'stroke-width="6"/></g>')
    f["StoreUI_ScrollBtn"] = svg(232, 72, G + '<rect x="3" y="5" width="226" height="64" rx="14" fill="#7A4A22"/>'
                                 '<rect x="3" y="3" width="226" height="62" rx="14" fill="#FFF4DC"/>'
                                 '<rect x="8" y="8" width="64" height="52" rx="10" fill="#F7DCA0" stroke="none"/>'
                                 '</g>')
    rays = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays += '<path d="M110 110 L%.1f %.1f L%.1f %.1f Z"/>' % (
            110 + 108 * math.cos(a0), 110 + 108 * math.sin(a0), 110 + 108 * math.cos(a1), 110 + 108 * math.sin(a1))
    f["StoreUI_Light"] = svg(220, 220, '<g fill="url(#rg)">%s</g>' % rays,
                             '<radialGradient id="rg"><stop offset="0" stop-color="#FFF1B8" stop-opacity="0.9"/>'
                             '<stop offset="1" stop-color="#FFC93C" stop-opacity="0"/></radialGradient>')
    f["StoreUI_BtnHome"] = svg(60, 60, G + '<circle cx="30" cy="32" r="26" fill="#7A4A22"/>'
                               '<circle cx="30" cy="29" r="26" fill="#F4862B"/>'
                               '<path d="M36 15 L21 29 L36 43" fill="none" stroke="#FFF4DC" stroke-width="7"/></g>')
    f["StoreUI_BtnAdd"] = svg(40, 40, G + '<circle cx="20" cy="20" r="16" fill="#5BBF4A"/>'
                              '<path d="M20 11 V29 M11 20 H29" stroke="#FFF4DC" stroke-width="6"/></g>')
    for key, top, side, w, h in (("BtnBuy", "#F4862B", "#D18A0E", 230, 64), ("BtnGo", "#5BBF4A", "#3C8F30", 200, 64),
                                 ("BtnSub", "#7FD8C8", "#2A9D8F", 200, 56)):
        f["StoreUI_" + key] = svg(w, h, G + (
            '<rect x="3" y="5" width="%d" height="%d" rx="16" fill="%s"/>'
            '<rect x="3" y="3" width="%d" height="%d" rx="16" fill="%s"/></g>'
            '<rect x="14" y="9" width="%d" height="12" rx="6" fill="#FFFFFF" opacity="0.3"/>' % (
                w - 6, h - 8, side, w - 6, h - 10, top, w - 28)))
    f["StoreUI_SlotBox"] = svg(64, 64, G + '<rect x="3" y="3" width="58" height="58" rx="12" fill="#7A4A22"/>'
                               '<rect x="8" y="7" width="48" height="44" rx="9" fill="#FFF4DC" stroke="none"/></g>')
    f["StoreUI_BtnUnTick"] = svg(30, 30, G + '<circle cx="15" cy="15" r="12" fill="#E63946"/>'
                                 '<path d="M10 10 L20 20 M20 10 L10 20" stroke="#FFF4DC" stroke-width="4"/></g>')
    f["StoreUI_FullLevel"] = svg(150, 70, G + '<rect x="30" y="14" width="116" height="44" rx="12" fill="#E63946"/>'
                                 '<path d="%s" fill="#FFC93C"/></g>' % star_path(32, 36, 30, 14) +
                                 text(90, 43, 18, "MAX NOW", stroke=3))
    f["StoreUI_Pill"] = svg(96, 44, G + '<rect x="3" y="3" width="90" height="38" rx="19" fill="#7A4A22" '
                            'opacity="0.85"/></g>')
    return f


def store_background():
    w, h = 1024, 768
    defs = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F9C98A"/>'
            '<stop offset="1" stop-color="#F2C879"/></linearGradient>')
    body = ['<rect width="%d" height="%d" fill="url(#bg)"/>' % (w, h)]
    # Canvas awning stripes along the top, a plank floor along the bottom.
    for i in range(0, w, 128):
        body.append('<rect x="%d" y="0" width="64" height="%d" fill="#FFF4DC" opacity="0.35"/>' % (i, h))
    body.append('<path d="M0 0 H1024 V70 Q960 100 896 70 Q832 100 768 70 Q704 100 640 70 Q576 100 512 70 '
                'Q448 100 384 70 Q320 100 256 70 Q192 100 128 70 Q64 100 0 70 Z" fill="#F4862B" stroke="%s" '
                'stroke-width="4"/>' % INK)
    for y in range(600, h, 40):
        body.append('<rect x="0" y="%d" width="%d" height="40" fill="%s" stroke="%s" stroke-width="2"/>' % (
            y, w, "#B8733A" if (y // 40) % 2 else "#A8652F", "#7A4A22"))
    return svg(w, h, "\n".join(body), defs)


# ---------------------------------------------------------------- store scene

def store_pieces():
    pieces = {}
    pieces["ScrollBtn"] = sprite("ScrollBtn", STORE_SHEET, "StoreUI_ScrollBtn", depth=2,
                                 comps=[comp("YmCollider"), comp("YmButtonMessage"),
                                        comp("YmButtonScale", pressed="{0.95,0.95}", duration=0.06)],
                                 children=[sprite("Icon", COMMON, "Icon_Weapon_101", 40, 36, depth=1, sX=0.75,
                                                  sY=0.75)])
    press = comp("YmButtonScale", pressed="{0.92,0.92}", duration=0.06)
    pieces["BtnType_1"] = sprite("BtnType_1", STORE_SHEET, "StoreUI_BtnBuy", depth=2,
                                 comps=[comp("YmCollider"), press, comp("YmButtonMessage")], children=[
                                     label("Label_Text", "Buy", 22, 66, 34, depth=3),
                                     sliced("Sprite_PriceType", COMMON, "Global_Gold", 26, 29, 146, 34, depth=3,
                                            insets="{{0,0},{46,44}}"),
                                     label("Label_BuyPrice", "0", 22, 162, 34, depth=3, ax=0,
                                           color=(1, 0.94, 0.7)),
                                 ])
    pieces["BtnType_2"] = sprite("BtnType_2", STORE_SHEET, "StoreUI_BtnGo", depth=2,
                                 comps=[comp("YmCollider"), press, comp("YmButtonMessage")],
                                 children=[label("Label_Text", "", 24, 100, 34, depth=3)])
    pieces["BtnType_3"] = sprite("BtnType_3", STORE_SHEET, "StoreUI_BtnSub", depth=2,
                                 comps=[comp("YmCollider"), press, comp("YmButtonMessage")],
                                 children=[label("Label_Text", "", 22, 100, 30, depth=3)])
    pieces["LabelItemCount"] = label("Label_Count", "x0", 20, depth=4, color=(1, 0.94, 0.7), outline=2)

    def bar(y):
        return [sliced("Sprite_BarBG", COMMON, "Bar_BG", 190, 24, 80, y, depth=1, insets="{{10,6},{44,12}}",
                       anchorX=0, anchorY=0.5),
                sliced("Bar_HP", COMMON, "Bar_Fill", 190, 24, 80, y, depth=2, insets="{{10,6},{44,12}}",
                       anchorX=0, anchorY=0.5),
                label("Label_Level", "Lv:0/10", 20, -30, y, depth=3, ax=0)]
    dark = (0.16, 0.1, 0.07)
    name = label("Label_Name", "", 26, -150, -28, depth=4, outline=3)
    pieces["Info_Weapon"] = node("Info_Weapon", children=[
        label("Label_Info_1", "", 22, -30, 112, depth=3, ax=0, color=dark, outline=0),
        label("Label_Info_2", "", 22, -30, 76, depth=3, ax=0, color=dark, outline=0),
        label("Label_Info_3", "", 22, -30, 40, depth=3, ax=0, color=dark, outline=0)] + bar(-8) + [name])
    pieces["Info_Ship"] = node("Info_Ship", children=[
        label("Label_Info_1", "", 22, -30, 112, depth=3, ax=0, color=dark, outline=0),
        label("Label_Info_2", "", 18, -30, 26, depth=3, ax=0, ay=0, color=dark, outline=0, dimension=(300, 64))] +
        bar(-8) + [name])
    pieces["Info_Pet"] = node("Info_Pet", children=[
        label("Label_Info_1", "", 22, -30, 112, depth=3, ax=0, color=dark, outline=0),
        label("Label_Info_2", "", 22, -30, 76, depth=3, ax=0, color=dark, outline=0)] + bar(-8) + [name])
    return pieces


def slot_panel(name, prefix, count, untick):
    boxes = []
    for k in range(1, count + 1):
        children = [sprite("Icon", COMMON, "Icon_Weapon_101", 32, 34, depth=1, sX=0.5, sY=0.5)]
        if untick:
            children.append(sprite("Btn_UnTick", STORE_SHEET, "StoreUI_BtnUnTick", 56, 56, depth=3,
                                   comps=[comp("YmCollider"),
                                          comp("YmButtonMessage", target="StoreManager", message="OnUnTickWeapon")]))
        if prefix == "Item":
            children.append(label("Label_Count", "", 16, 50, 10, depth=3, color=(1, 0.94, 0.7), outline=2))
        boxes.append(sprite("%s_%d" % (prefix, k), STORE_SHEET, "StoreUI_SlotBox", -38 * (count - 1) + 76 * (k - 1), 0,
                            depth=1, children=children))
    return node(name, 160, -250 if name == "Slot_Weapon" else -700, children=boxes)


def store_scene():
    # The tab frames are the shop's (the shared dialogs' sheet); the store only names them.
    tab_icons = (("Icon_Weapon_101", "Weapons"), ("Icon_Ship_301", "Ship"), ("Icon_Pet_401", "Pets"))
    tabs = [sprite("Tab_%d" % t, DIALOG_SHEET, "StoreUI_Tab_On" if t == 1 else "StoreUI_Tab_Off",
                   -352 + 180 * (t - 1), -36, depth=3,
                   comps=[comp("YmCollider"), comp("YmButtonMessage", target="StoreManager", message="OnTab")],
                   children=[sprite("Icon", COMMON, tab_icons[t - 1][0], 38, 30, depth=1, sX=0.5, sY=0.5),
                             label("Label_Tab", tab_icons[t - 1][1], 22, 108, 30, depth=2),
                             node("Bubble", 164, 54)]) for t in (1, 2, 3)]
    # The list, the description and the slots share the 439-unit band of a 21:9 screen below the tabs.
    left = node("Group_Left", -300, -34, sX=0.78, sY=0.78, children=[
        sliced("Sprite_ListBG", COMMON, "Panel_Dark", 264, 460, 0, 0, depth=-2),
        node("Panel_Scroll", 0, 0)])
    desc = node("Group_Desc", 160, 0, children=[
        sliced("Sprite_DescBG", COMMON, "Panel_Cream", 600, 430, 0, -20, depth=-5),
        sprite("Sprite_Type_Name", STORE_SHEET, "StoreUI_Title_Weapon", 0, 170, depth=2),
        sprite("Sprite_Light", STORE_SHEET, "StoreUI_Light", -150, 66, depth=0),
        sprite("Sprite_Icon", COMMON, "Icon_Weapon_101", -150, 66, depth=1, sX=1.25, sY=1.25),
        node("Group_FullLevel", 9999, 9999, children=[
            # Clear of the level bar above it and the upgrade button below it.
            sprite("Btn_FullLevel", STORE_SHEET, "StoreUI_FullLevel", 200, -52, depth=6, sX=0.9, sY=0.9,
                   comps=button("StoreManager", "TakeFullLevel", 0.92))]),
    ])
    right = node("Group_Right", 10, 12, sX=0.68, sY=0.68, children=[desc])
    slots = node("Group_Slots", -1, 26, sX=0.85, sY=0.85, children=[
        slot_panel("Slot_Weapon", "Weapon", 5, True), slot_panel("Slot_Item", "Item", 5, False),
        slot_panel("Slot_Pet", "Pet", 3, False)])
    wealth = []
    for i, (key, frame, btn) in enumerate((("Gold", "Global_Gold", "Btn_Gold"), ("Gem", "Global_Gem", "Btn_Jewel"))):
        x = -307 + 190 * i
        wealth += [
            sliced("Sprite_%sBG" % key, STORE_SHEET, "StoreUI_Pill", 170, 44, x, -36, depth=1,
                   insets="{{20,10},{56,24}}"),
            sprite("Icon_" + key, COMMON, frame, x - 70, -36, depth=2),
            label("Label_" + key, "0", 22, x - 44, -36, depth=2, ax=0),
            sprite(btn, STORE_SHEET, "StoreUI_BtnAdd", x + 72, -36, depth=3, comps=button("StoreManager", "OnShop")),
        ]
    pkg = [node("PkgIcon_%d" % i, -44, 90 - 80 * (i - 1), sX=0.55, sY=0.55) for i in (1, 2, 3)]
    manager = node("StoreManager", comps=[comp("StoreManager")], children=[
        texture("Texture_BG", "Textures/Store/Store_BG.png", depth=-10),
        left, right, slots,
        # The tutorial's last store step presses "Group_Gold/Btn_Home".
        anchor("Anchor_TopLeft", 0, 1, [node("Group_Gold", children=[
            sprite("Btn_Home", STORE_SHEET, "StoreUI_BtnHome", 42, -42, depth=4,
                   comps=button("StoreManager", "OnHome"))])]),
        anchor("Anchor_Top", 0.5, 1, tabs),
        anchor("Anchor_TopRight", 1, 1, wealth),
        anchor("Anchor_Right", 1, 0.5, pkg),
    ])
    return node("StoreUI", children=[manager])


# ---------------------------------------------------------------- output

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)


def write_json(path, doc):
    write(path, json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def main(argv):
    repo = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    res = os.path.join(repo, "res", "Jsons")
    assets = os.path.join(repo, "assets")
    write_json(os.path.join(res, "MapUI.json"), map_scene())
    write_json(os.path.join(res, "PackageIcon.json"), package_icon())
    write_json(os.path.join(res, "StoreUI.json"), store_scene())
    for name, doc in store_pieces().items():
        write_json(os.path.join(res, "Store", name + ".json"), doc)
    for name, text_ in map_frames().items():
        write(os.path.join(assets, "sheets", "UI", "MapUI", name + ".svg"), text_)
    for name, text_ in store_frames().items():
        write(os.path.join(assets, "sheets", "UI", "StoreUI", name + ".svg"), text_)
    for a in (1, 2, 3):
        write(os.path.join(assets, "images", "Textures", "Map", "Map_Area_%d.svg" % a), map_background(a))
    write(os.path.join(assets, "images", "Textures", "Store", "Store_BG.svg"), store_background())


if __name__ == "__main__":
    main(sys.argv)
