"""Minimal PNG reading and writing (8-bit RGBA, grey and RGB promoted to RGBA).

Images are (width, height, pixels) with pixels a bytearray of width*height*4
bytes, rows top to bottom.  Only what rsvg-convert and this pipeline write is
needed: 8-bit depth, no interlace, colour types 0, 2, 3, 4 and 6.
"""
import struct
import zlib

_SIG = b"\x89PNG\r\n\x1a\n"


class Image:
    __slots__ = ("width", "height", "pixels")

    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = pixels if pixels is not None else bytearray(width * height * 4)

    def blit(self, src, dx, dy):
        """Copies src into this image with its top-left at (dx, dy), no blending."""
        rowlen = src.width * 4
        for y in range(src.height):
            ty = dy + y
            if ty < 0 or ty >= self.height:
                continue
            so = y * rowlen
            to = (ty * self.width + dx) * 4
            self.pixels[to:to + rowlen] = src.pixels[so:so + rowlen]

    def over(self, src, dx, dy):
        """Alpha-composites src over this image (used by the contact sheet)."""
        for y in range(src.height):
            ty = dy + y
            if ty < 0 or ty >= self.height:
                continue
            for x in range(src.width):
                tx = dx + x
                if tx < 0 or tx >= self.width:
                    continue
                s = (y * src.width + x) * 4
                a = src.pixels[s + 3]
                if a == 0:
                    continue
                t = (ty * self.width + tx) * 4
                if a == 255:
                    self.pixels[t:t + 4] = src.pixels[s:s + 4]
                    continue
                ia = 255 - a
                for c in range(3):
                    self.pixels[t + c] = (src.pixels[s + c] * a + self.pixels[t + c] * ia) // 255
                self.pixels[t + 3] = min(255, a + self.pixels[t + 3] * ia // 255)

    def crop(self, x, y, w, h):
        out = Image(w, h)
        for r in range(h):
            so = ((y + r) * self.width + x) * 4
            out.pixels[r * w * 4:(r + 1) * w * 4] = self.pixels[so:so + w * 4]
        return out

    def alpha_bounds(self):
        """(x0, y0, x1, y1) of the pixels with alpha > 0, x1/y1 exclusive; None when empty."""
        w = self.width
        xs, ys = [], []
        px = self.pixels
        for y in range(self.height):
            row = px[y * w * 4 + 3:(y + 1) * w * 4:4]
            if any(row):
                ys.append(y)
                first = next(i for i, a in enumerate(row) if a)
                last = w - 1 - next(i for i, a in enumerate(reversed(row)) if a)
                xs.append(first)
                xs.append(last)
        if not ys:
            return None
        return min(xs), ys[0], max(xs) + 1, ys[-1] + 1


def _chunk(kind, data):
    c = struct.pack(">I", len(data)) + kind + data
    return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write(path, img):
    raw = bytearray()
    stride = img.width * 4
    for y in range(img.height):
        raw.append(0)
        raw += img.pixels[y * stride:(y + 1) * stride]
    data = _SIG + _chunk(b"IHDR", struct.pack(">IIBBBBB", img.width, img.height, 8, 6, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIG:
        raise ValueError("%s: not a PNG file" % path)
    pos = 8
    idat = bytearray()
    palette = b""
    trns = b""
    width = height = ctype = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace:
                raise ValueError("%s: only 8-bit non-interlaced PNG is supported" % path)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    p = 0
    for y in range(height):
        ftype = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        bpp = channels
        if ftype == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif ftype == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif ftype == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                ul = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], ul)) & 0xFF
        prev = line
        o = y * width * 4
        if ctype == 6:
            out[o:o + width * 4] = line
        else:
            for x in range(width):
                if ctype == 2:
                    r, g, b = line[x * 3:x * 3 + 3]
                    a = 255
                elif ctype == 0:
                    r = g = b = line[x]
                    a = 255
                elif ctype == 4:
                    r = g = b = line[x * 2]
                    a = line[x * 2 + 1]
                else:
                    idx = line[x]
                    r, g, b = palette[idx * 3:idx * 3 + 3]
                    a = trns[idx] if idx < len(trns) else 255
                out[o + x * 4:o + x * 4 + 4] = bytes((r, g, b, a))
    return Image(width, height, out)
