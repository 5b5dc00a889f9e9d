#!/usr/bin/env python3
"""The asset build: turns the sources in assets/ (and res/) into the runtime tree.

Each sub-command makes one group of outputs; tools/CMakeLists.txt runs them as
custom commands so that a group is rebuilt only when its sources change.

  copy SRC DST STAMP              copy changed hand-written files from SRC to DST
  image OUT.png IN.svg            render one picture
  sheet OUT.png IN.svg...         render and pack frames into OUT.png + OUT.png.plist
  armature OUTDIR DESC.json       skeleton.xml, texture.xml and texture.png
  font OUTDIR DESC.json           bitmap font (.fnt text + page image)
  sounds ROOT RECIPES STAMP       sound effects (sox synth recipes)
  music OUT.ogg DESC.json         the music loop (notes rendered here, encoded by sox)
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import png  # noqa: E402
from assetlib.pack import pack  # noqa: E402

SVG_NS = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'


def fail(msg):
    sys.stderr.write("build_assets: %s\n" % msg)
    sys.exit(1)


def ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


def write_if_changed(path, data):
    """Writes bytes only when they differ, so later steps see no new time stamp."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    ensure_dir(path)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def rsvg(svg_path, out_path, zoom=None):
    cmd = ["rsvg-convert", "-f", "png", "-o", out_path]
    if zoom:
        cmd[1:1] = ["-z", str(zoom)]
    r = subprocess.run(cmd + [svg_path], capture_output=True, text=True)
    if r.returncode != 0:
        fail("rsvg-convert failed on %s: %s" % (svg_path, r.stderr.strip()))


def render_svg_text(svg_text, tmpdir, name):
    src = os.path.join(tmpdir, name + ".svg")
    out = os.path.join(tmpdir, name + ".png")
    with open(src, "w") as f:
        f.write(svg_text)
    rsvg(src, out)
    return png.read(out)


def wrap_svg(w, h, body, defs=""):
    return '<svg %s width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>' % (
        SVG_NS, w, h, w, h, defs, body)


def save_sheet(out_png, frames):
    """frames: list of (name, Image). Writes the packed image; returns [(name, x, y, w, h)]."""
    w, h, pos = pack([(im.width, im.height) for _, im in frames])
    sheet = png.Image(w, h)
    placed = []
    for (name, im), (x, y) in zip(frames, pos):
        sheet.blit(im, x, y)
        placed.append((name, x, y, im.width, im.height))
    ensure_dir(out_png)
    tmp = out_png + ".tmp"
    png.write(tmp, sheet)
    os.replace(tmp, out_png)
    return w, h, placed


# ------------------------------------------------------------------ copy
def cmd_copy(src, dst, stamp):
    for base, _, files in os.walk(src):
        for fn in files:
            s = os.path.join(base, fn)
            d = os.path.join(dst, os.path.relpath(s, src))
            if os.path.exists(d) and os.path.getmtime(d) >= os.path.getmtime(s) and \
                    os.path.getsize(d) == os.path.getsize(s):
                continue
            ensure_dir(d)
            shutil.copy2(s, d)
    ensure_dir(stamp)
    with open(stamp, "w") as f:
        f.write("copied\n")


# ------------------------------------------------------------------ pictures
def cmd_image(out_png, svg):
    ensure_dir(out_png)
    tmp = out_png + ".tmp.png"
    rsvg(svg, tmp)
    os.replace(tmp, out_png)


def cmd_sheet(out_png, svgs):
    frames = []
    seen = {}
    with tempfile.TemporaryDirectory() as td:
        for i, svg in enumerate(sorted(svgs)):
            name = os.path.splitext(os.path.basename(svg))[0]
            if name in seen:
                fail("frame %s appears twice (%s, %s)" % (name, seen[name], svg))
            seen[name] = svg
            out = os.path.join(td, "f%d.png" % i)
            rsvg(svg, out)
            frames.append((name, png.read(out)))
    w, h, placed = save_sheet(out_png, frames)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1" kind="frames">',
             '  <sheet image=%s width="%d" height="%d">' % (quoteattr(os.path.basename(out_png)), w, h)]
    for name, x, y, fw, fh in sorted(placed):
        lines.append('    <frame name=%s x="%d" y="%d" w="%d" h="%d"/>' % (quoteattr(name), x, y, fw, fh))
    lines += ["  </sheet>", "</plist>", ""]
    write_if_changed(out_png + ".plist", "\n".join(lines))


# ------------------------------------------------------------------ armatures
BONE_KEYS = ("x", "y", "rotation", "scaleX", "scaleY")


def _num(v):
    if isinstance(v, float):
        s = ("%.3f" % v).rstrip("0").rstrip(".")
        return s if s not in ("", "-0") else "0"
    return str(v)


def _attrs(d, keys):
    return "".join(' %s="%s"' % (k, _num(d[k])) for k in keys if k in d)


def cmd_armature(outdir, desc_path):
    with open(desc_path) as f:
        desc = json.load(f)
    folder = desc.get("name") or os.path.basename(os.path.normpath(outdir))
    defs = desc.get("defs", "")
    images = desc.get("images", {})
    frames = []
    pivots = {}
    with tempfile.TemporaryDirectory() as td:
        for i, (iname, im) in enumerate(sorted(images.items())):
            w, h = im["w"], im["h"]
            img = render_svg_text(wrap_svg(w, h, im["svg"], defs), td, "i%d" % i)
            frames.append(("%s/%s" % (folder, iname), img))
            pivots["%s/%s" % (folder, iname)] = im.get("pivot", [w / 2.0, h / 2.0])
    os.makedirs(outdir, exist_ok=True)
    w, h, placed = save_sheet(os.path.join(outdir, "texture.png"), frames)
    tex = ['<TextureAtlas name=%s imagePath="texture.png" width="%d" height="%d">' % (quoteattr(folder), w, h)]
    for name, x, y, fw, fh in sorted(placed):
        px, py = pivots[name]
        tex.append('  <SubTexture name=%s x="%d" y="%d" width="%d" height="%d" pivotX="%s" pivotY="%s"/>' % (
            quoteattr(name), x, y, fw, fh, _num(float(px)), _num(float(py))))
    tex.append("</TextureAtlas>\n")
    write_if_changed(os.path.join(outdir, "texture.xml"), "\n".join(tex))

    rate = desc.get("frameRate", 24)
    sk = ['<skeleton name=%s frameRate="%d" version="1">' % (quoteattr(folder), rate)]
    for aname, arm in desc["armatures"].items():
        sk.append("  <armature name=%s>" % quoteattr(aname))
        bones = set()
        for b in arm["bones"]:
            parent = b.get("parent", "")
            if parent and parent not in bones:
                fail("%s: bone %s names parent %s before it is listed" % (aname, b["name"], parent))
            bones.add(b["name"])
            sk.append('    <bone name=%s parent=%s%s/>' % (quoteattr(b["name"]), quoteattr(parent),
                                                        _attrs(b, BONE_KEYS)))
        slots = set()
        for s in arm["slots"]:
            if s["bone"] not in bones:
                fail("%s: slot %s on unknown bone %s" % (aname, s["name"], s["bone"]))
            slots.add(s["name"])
            extra = ' z="%d"' % s["z"] if "z" in s else ""
            sk.append('    <slot name=%s bone=%s displayIndex="%d" color="%s"%s>' % (
                quoteattr(s["name"]), quoteattr(s["bone"]), s.get("displayIndex", 0),
                s.get("color", "FFFFFFFF"), extra))
            displays = s.get("displays") or [{"image": s["image"]}]
            for d in displays:
                if d["image"] not in images:
                    fail("%s: slot %s shows unknown image %s" % (aname, s["name"], d["image"]))
                sk.append('      <display image=%s%s/>' % (quoteattr("%s/%s" % (folder, d["image"])),
                                                          _attrs(d, BONE_KEYS)))
            sk.append("    </slot>")
        for an, anim in arm["animations"].items():
            sk.append('    <animation name=%s duration="%d" playTimes="%d" fadeInTime="%s">' % (
                quoteattr(an), anim["duration"], anim.get("playTimes", 0), _num(anim.get("fadeInTime", 0))))
            for bn, keys in anim.get("bones", {}).items():
                if bn not in bones:
                    fail("%s/%s: key frames for unknown bone %s" % (aname, an, bn))
                sk.append("      <bone name=%s>" % quoteattr(bn))
                for dur, kv in keys:
                    tw = ' tween="%s"' % kv["tween"] if "tween" in kv else ""
                    sk.append('        <frame duration="%d"%s%s/>' % (dur, _attrs(kv, BONE_KEYS), tw))
                sk.append("      </bone>")
            for sn, keys in anim.get("slots", {}).items():
                if sn not in slots:
                    fail("%s/%s: key frames for unknown slot %s" % (aname, an, sn))
                sk.append("      <slot name=%s>" % quoteattr(sn))
                for dur, kv in keys:
                    tw = ' tween="%s"' % kv["tween"] if "tween" in kv else ""
                    sk.append('        <frame duration="%d" displayIndex="%d" color="%s"%s/>' % (
                        dur, kv.get("displayIndex", 0), kv.get("color", "FFFFFFFF"), tw))
                sk.append("      </slot>")
            for ev in anim.get("events", []):
                sk.append('      <event frame="%d" name=%s bone=%s sound=%s/>' % (
                    ev["frame"], quoteattr(ev.get("name", "")), quoteattr(ev.get("bone", "")),
                    quoteattr(ev.get("sound", ""))))
            sk.append("    </animation>")
        sk.append("  </armature>")
    sk.append("</skeleton>\n")
    write_if_changed(os.path.join(outdir, "skeleton.xml"), "\n".join(sk))


# ------------------------------------------------------------------ bitmap font
def cmd_font(outdir, desc_path):
    with open(desc_path) as f:
        desc = json.load(f)
    name = desc["name"]
    size = desc["size"]
    cell_w, cell_h = desc["cell"]
    base = desc["base"]
    glyphs = []
    leads = {}
    with tempfile.TemporaryDirectory() as td:
        for i, (ch, gdesc) in enumerate(sorted(desc["glyphs"].items())):
            # A glyph may be a whole word ("k" draws a word) and so take a wider cell.
            gw = gdesc.get("w", cell_w)
            text = _xml_text(gdesc.get("text", ch))
            body = gdesc.get("svg") or desc["text"].replace("{ch}", text).replace("{cx}", str(gw // 2))
            img = render_svg_text(wrap_svg(gw, cell_h, body, desc.get("defs", "")), td, "g%d" % i)
            bounds = img.alpha_bounds()
            if bounds is None:
                fail("glyph %r renders empty" % ch)
            x0, x1 = max(0, bounds[0] - 1), min(gw, bounds[2] + 1)
            glyphs.append((ch, img.crop(x0, 0, x1 - x0, cell_h)))
            leads["%d" % ord(ch)] = gdesc.get("lead", 0)
    page = name + ".png"
    w, h, placed = save_sheet(os.path.join(outdir, page), [("%d" % ord(c), im) for c, im in glyphs])
    spacing = desc.get("spacing", -2)
    out = ['info face=%s size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
           'padding=0,0,0,0 spacing=2,2' % (quoteattr(name).replace("'", '"'), size),
           "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (cell_h, base, w, h),
           'page id=0 file="%s"' % page, "chars count=%d" % len(placed)]
    for cid, x, y, gw, gh in sorted(placed, key=lambda p: int(p[0])):
        lead = leads[cid]
        out.append("char id=%s x=%d y=%d width=%d height=%d xoffset=%d yoffset=0 xadvance=%d page=0 chnl=15" % (
            cid, x, y, gw, gh, lead, gw + spacing + lead))
    out.append("kernings count=0\n")
    write_if_changed(os.path.join(outdir, name + ".fnt"), "\n".join(out))


def _xml_text(ch):
    return ch.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# ------------------------------------------------------------------ sounds
def cmd_sounds(root, recipes, stamp):
    """Each recipe line: OUTPUT: sox effects... (after `sox -n -r 44100 -c 1 OUTPUT`)."""
    with open(recipes) as f:
        for lineno, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            out, _, args = line.partition(":")
            out = os.path.join(root, out.strip())
            ensure_dir(out)
            ext = os.path.splitext(out)[1]
            tmp = out + ".tmp" + ext
            cmd = ["sox", "-n", "-r", "44100", "-c", "1", tmp] + args.split()
            r = subprocess.run(cmd, capture_output=True, text=True)
            if r.returncode != 0:
                fail("%s:%d: sox failed: %s" % (recipes, lineno, r.stderr.strip()))
            os.replace(tmp, out)
    ensure_dir(stamp)
    with open(stamp, "w") as f:
        f.write("sounds\n")


# ------------------------------------------------------------------ music
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _freq(n):
    """'A4', 'C#5', 'Bb3' -> Hz."""
    step = NOTE[n[0]]
    rest = n[1:]
    if rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def cmd_music(out, desc_path):
    with open(desc_path) as f:
        desc = json.load(f)
    rate = 22050
    beat = 60.0 / desc["bpm"]
    bars = desc["bars"]
    beats_per_bar = 4
    total = int(rate * beat * beats_per_bar * bars)
    mix = [0.0] * total

    def add_note(start_beat, length_beats, freq, vol, voice):
        s0 = int(start_beat * beat * rate)
        n = int(length_beats * beat * rate)
        for i in range(n):
            t = i / rate
            env = min(1.0, i / 300.0) * math.exp(-t * voice["decay"])
            ph = 2 * math.pi * freq * t
            v = math.sin(ph) + voice.get("h2", 0) * math.sin(2 * ph) + voice.get("h3", 0) * math.sin(3 * ph)
            j = (s0 + i) % total  # wrap so the loop's tail rings into its head
            mix[j] += v * env * vol

    def add_drum(start_beat, kind, vol):
        s0 = int(start_beat * beat * rate)
        n = int(0.18 * rate)
        seed = 12345
        for i in range(n):
            t = i / rate
            if kind == "k":
                v = math.sin(2 * math.pi * (50 + 90 * math.exp(-t * 30)) * t) * math.exp(-t * 18)
            else:
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                v = ((seed >> 8) / float(1 << 22) - 1.0) * math.exp(-t * 40)
            mix[(s0 + i) % total] += v * vol

    for track in desc["tracks"]:
        voice = track["voice"]
        vol = track["volume"]
        for bar in range(bars):
            pattern = track["bars"][bar % len(track["bars"])]
            pos = 0.0
            for tok in pattern.split():
                note, _, length = tok.partition("/")
                length = float(length or 1)
                if note != "-":
                    if note in ("k", "s"):
                        add_drum(bar * beats_per_bar + pos, note, vol)
                    else:
                        add_note(bar * beats_per_bar + pos, length, _freq(note), vol, voice)
                pos += length
    peak = max(1e-6, max(abs(v) for v in mix))
    frames = b"".join(struct.pack("<h", int(v / peak * 0.85 * 32767)) for v in mix)
    ensure_dir(out)
    with tempfile.TemporaryDirectory() as td:
        wav = os.path.join(td, "loop.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(frames)
        tmp = out + ".tmp.ogg"
        r = subprocess.run(["sox", wav, "-r", "44100", "-c", "2", tmp, "gain", "-1"], capture_output=True, text=True)
        if r.returncode != 0:
            fail("sox failed on the music loop: %s" % r.stderr.strip())
        os.replace(tmp, out)


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    cmd, args = argv[1], argv[2:]
    if cmd == "copy" and len(args) == 3:
        cmd_copy(*args)
    elif cmd == "image" and len(args) == 2:
        cmd_image(*args)
    elif cmd == "sheet" and len(args) >= 2:
        cmd_sheet(args[0], args[1:])
    elif cmd == "armature" and len(args) == 2:
        cmd_armature(*args)
    elif cmd == "font" and len(args) == 2:
        cmd_font(*args)
    elif cmd == "sounds" and len(args) == 3:
        cmd_sounds(*args)
    elif cmd == "music" and len(args) == 2:
        cmd_music(*args)
    else:
        fail("unknown or malformed command: %s" % " ".join(argv[1:]))


if __name__ == "__main__":
    main(sys.argv)
