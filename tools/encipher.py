#!/usr/bin/env python3
"""Makes the shipping form of a runtime tree: a copy of SRC_ROOT in DST_ROOT
whose resource files are enciphered with the resource key, and whose
res/resconfig.txt says so.

Usage: tools/encipher.py SRC_ROOT DST_ROOT [--key KEY]

The key defaults to the ResourceKey line of SRC_ROOT/res/GameConfig.ini, the
same setting the game reads, so the two cannot drift apart.  The cipher is a
repeating-key XOR starting at the file's first byte; a file qualifies when its
name (relative to res/, lower-cased) contains .png, .xml, .plist, .txt, .json
or .jpg anywhere.  resconfig.txt and GameConfig.ini are read before the
deciphering reader exists and stay plain.
"""
import os
import shutil
import sys

KINDS = (".png", ".xml", ".plist", ".txt", ".json", ".jpg")
PLAIN = ("resconfig.txt", "GameConfig.ini")


def can_encrypt(name):
    low = "".join(c.lower() if "A" <= c <= "Z" else c for c in name)
    return any(k in low for k in KINDS)


def xor(data, key):
    k = key.encode("latin-1")
    n = len(k)
    if n == 0:
        raise ValueError("empty resource key")
    # Whole-key blocks through big integers keep this fast on large sheets.
    reps = len(data) // n + 1
    stream = (k * reps)[:len(data)]
    return (int.from_bytes(data, "little") ^ int.from_bytes(stream, "little")).to_bytes(len(data), "little")


def read_key(src_root):
    path = os.path.join(src_root, "res", "GameConfig.ini")
    try:
        with open(path, encoding="latin-1") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("ResourceKey="):
                    return line[len("ResourceKey="):]
    except OSError:
        pass
    return None


def encipher_tree(src_root, dst_root, key):
    src_res = os.path.join(src_root, "res")
    if not os.path.isdir(src_res):
        raise SystemExit("encipher: %s has no res/ folder" % src_root)
    if os.path.abspath(src_root) == os.path.abspath(dst_root):
        raise SystemExit("encipher: the source and target trees must differ")
    count = 0
    for base, _, files in os.walk(src_root):
        for fn in files:
            src = os.path.join(base, fn)
            rel = os.path.relpath(src, src_root)
            dst = os.path.join(dst_root, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            res_rel = os.path.relpath(src, src_res).replace(os.sep, "/")
            if rel.startswith("res" + os.sep) and fn not in PLAIN and can_encrypt(res_rel):
                with open(src, "rb") as f:
                    data = f.read()
                with open(dst, "wb") as f:
                    f.write(xor(data, key))
                count += 1
            elif rel == os.path.join("res", "resconfig.txt"):
                continue
            else:
                shutil.copy2(src, dst)
    with open(os.path.join(dst_root, "res", "resconfig.txt"), "w") as f:
        # Any first byte but "8" means enciphered.
        f.write("1 enciphered\n")
    return count


def main(argv):
    args = [a for a in argv[1:]]
    key = None
    if "--key" in args:
        i = args.index("--key")
        key = args[i + 1]
        del args[i:i + 2]
    if len(args) != 2:
        raise SystemExit(__doc__)
    src, dst = args
    if key is None:
        key = read_key(src)
    if not key:
        raise SystemExit("encipher: no ResourceKey in %s/res/GameConfig.ini and no --key given" % src)
    n = encipher_tree(src, dst, key)
    print("enciphered %d files into %s" % (n, dst))


if __name__ == "__main__":
    main(sys.argv)
