#!/usr/bin/env python3
"""Reads and writes the player's save file (save.dat) for support and testing.

  save_inspect.py show SAVE [--key KEY | --root ROOT]     print the profile, one member a line
  save_inspect.py dump SAVE OUT.json [--key ... ]          write the profile as indented JSON
  save_inspect.py write IN.json SAVE [--key ... ]          encipher an edited profile into SAVE

The file is a JSON object XORed with the repeating save key from its first
byte. The key is --key, else the SaveKey line of ROOT/res/GameConfig.ini
(ROOT defaults to the current folder). A file that does not decipher to a JSON
object is reported, never overwritten: `write` goes through a temporary file
and a rename, so a failed write leaves the old save as it was.
"""
import json
import os
import sys
import tempfile


def xor(data, key):
    k = key.encode("latin-1")
    return bytes(b ^ k[i % len(k)] for i, b in enumerate(data))


def config_key(root):
    try:
        with open(os.path.join(root, "res", "GameConfig.ini"), encoding="latin-1") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("SaveKey="):
                    return line[len("SaveKey="):]
    except OSError:
        pass
    return None


def read_profile(path, key):
    with open(path, "rb") as f:
        raw = f.read()
    text = xor(raw, key).decode("utf-8", "replace")
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        raise SystemExit("%s: does not decipher to JSON with this key (%s)" % (path, e.msg))
    if not isinstance(value, dict):
        raise SystemExit("%s: the deciphered text is not a JSON object" % path)
    return value


def write_profile(profile, path, key):
    if not isinstance(profile, dict) or not profile:
        raise SystemExit("refusing to write: the profile must be a JSON object with members")
    text = json.dumps(profile, separators=(",", ":"), ensure_ascii=False)
    data = xor(text.encode("utf-8"), key)
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".save-", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv):
    args = argv[1:]
    opts = {}
    for name in ("--key", "--root"):
        if name in args:
            i = args.index(name)
            opts[name] = args[i + 1]
            del args[i:i + 2]
    key = opts.get("--key") or config_key(opts.get("--root", "."))
    if not key:
        raise SystemExit("no save key: give --key or --root with res/GameConfig.ini")
    if len(args) == 2 and args[0] == "show":
        profile = read_profile(args[1], key)
        for k in sorted(profile):
            print("%s = %s" % (k, json.dumps(profile[k], ensure_ascii=False)))
    elif len(args) == 3 and args[0] == "dump":
        profile = read_profile(args[1], key)
        with open(args[2], "w", encoding="utf-8") as f:
            json.dump(profile, f, indent=1, sort_keys=True, ensure_ascii=False)
            f.write("\n")
    elif len(args) == 3 and args[0] == "write":
        with open(args[1], encoding="utf-8") as f:
            profile = json.load(f)
        write_profile(profile, args[2], key)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
