"""Shelf packing of rectangles into one power-of-two sheet."""

PAD = 2  # transparent pixels between frames, so linear filtering never bleeds


def _shelf(sizes, width):
    """Places (w, h) boxes tallest first on shelves of the given width.

    Returns (positions by index, used height) or None when a box is wider
    than the sheet."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i][0] + PAD, sizes[i][1] + PAD
        if w > width:
            return None
        if x + w > width:
            y += shelf_h
            x = shelf_h = 0
        pos[i] = (x, y)
        x += w
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h


def _pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(sizes, max_side=4096):
    """Returns (sheet width, sheet height, [(x, y)] per size) with the smallest
    power-of-two area found; ties prefer the squarer sheet."""
    best = None
    for width in (64, 128, 256, 512, 1024, 2048, 4096):
        if width > max_side:
            break
        got = _shelf(sizes, width)
        if got is None:
            continue
        pos, used = got
        height = _pow2(max(used, 1))
        if height > max_side:
            continue
        key = (width * height, abs(width - height))
        if best is None or key < best[0]:
            best = (key, width, height, pos)
    if best is None:
        raise ValueError("frames do not fit in a %d sheet" % max_side)
    return best[1], best[2], best[3]
