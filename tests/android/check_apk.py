#!/usr/bin/env python3
"""Checks the APK skeleton: what aapt reads of its manifest, that its dex
defines the activity's classes and not SDL's stand-in, that its signature
verifies, that it holds the launcher icon and no native library, and that
assets/res/ is the runtime tree enciphered with the resource key, file for
file and byte for byte.

Usage: check_apk.py APK RUNTIME_ROOT SOURCE_DIR
       check_apk.py --unavailable REASON   (reports the test as skipped)
"""
import os
import re
import struct
import subprocess
import sys
import zipfile

SKIPPED = 77  # the test's SKIP_RETURN_CODE
PACKAGE = "com.vornek.kestrafin"
DENSITIES = ("mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def output(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode, r.stdout


def uleb128(data, pos):
    value = shift = 0
    while True:
        b = data[pos]
        pos += 1
        value |= (b & 0x7F) << shift
        if b < 0x80:
            return value, pos
        shift += 7


def dex_classes(dex):
    """The descriptors of the classes a dex file defines (class_defs, not mere references)."""
    if dex[:4] != b"dex\n":
        raise ValueError("not a dex file")
    string_ids_size, string_ids_off, type_ids_size, type_ids_off = struct.unpack_from("<4I", dex, 0x38)
    class_defs_size, class_defs_off = struct.unpack_from("<2I", dex, 0x60)

    def string(i):
        (off,) = struct.unpack_from("<I", dex, string_ids_off + 4 * i)
        _, pos = uleb128(dex, off)
        return dex[pos:dex.index(b"\0", pos)].decode("utf-8", "replace")

    names = set()
    for c in range(class_defs_size):
        (type_idx,) = struct.unpack_from("<I", dex, class_defs_off + 32 * c)
        (descriptor,) = struct.unpack_from("<I", dex, type_ids_off + 4 * type_idx)
        names.add(string(descriptor))
    return names


def check_badging(apk):
    rc, badging = output(["aapt", "dump", "badging", apk])
    check(rc == 0, "aapt dump badging reads the APK")
    print(badging)
    check(re.search(r"^package: name='%s' versionCode='\d+' versionName='[^']+'" % re.escape(PACKAGE), badging, re.M)
          is not None, "badging: package %s with a version code and name" % PACKAGE)
    check(re.search(r"^sdkVersion:'21'$", badging, re.M) is not None, "badging: min SDK 21")
    check(re.search(r"^targetSdkVersion:'\d+'$", badging, re.M) is not None, "badging: a target SDK")
    check("launchable-activity: name='%s.AppActivity'" % PACKAGE in badging,
          "badging: the launchable activity is AppActivity")
    check("uses-feature: name='android.hardware.screen.landscape'" in badging, "badging: landscape")
    permissions = re.findall(r"^uses-permission: name='([^']+)'", badging, re.M)
    check(permissions == ["android.permission.INTERNET"], "badging: INTERNET is the one permission (%s)" %
          ", ".join(permissions))
    icon = re.search(r"^application: label='Kestrafin' icon='([^']+)'", badging, re.M)
    check(icon is not None, "badging: the application has a label and an icon")
    for density, dpi in zip(DENSITIES, (160, 240, 320, 480, 640)):
        check("application-icon-%d:'res/mipmap-%s-v4/ic_launcher.png'" % (dpi, density) in badging,
              "badging: the %s launcher icon" % density)

    rc, tree = output(["aapt", "dump", "xmltree", apk, "AndroidManifest.xml"])
    # sensorLandscape is 6: landscape either way up.
    check(re.search(r"android:screenOrientation\(0x[0-9a-f]+\)=\(type 0x10\)0x6\b", tree) is not None,
          "manifest: the activity is sensorLandscape")


def check_contents(apk, runtime, source):
    with zipfile.ZipFile(apk) as z:
        names = z.namelist()
        check(not any(n.startswith("lib/") or n.endswith(".so") for n in names), "no native library in the APK")
        dex = dex_classes(z.read("classes.dex"))
        for cls in ("AppActivity", "BridgeAnswers", "AssetTree", "BuildConfig"):
            check("L%s/%s;" % (PACKAGE.replace(".", "/"), cls) in dex, "classes.dex defines %s" % cls)
        sdl = sorted(c for c in dex if c.startswith("Lorg/libsdl/"))
        check(not sdl, "classes.dex holds none of SDL's stand-in (%s)" % ", ".join(sdl))
        res = os.path.join(source, "app", "android", "src", "main", "res")
        for density, px in zip(DENSITIES, (48, 72, 96, 144, 192)):  # 48 dp at each density
            with open(os.path.join(res, "mipmap-" + density, "ic_launcher.png"), "rb") as f:
                committed = f.read()
            entry = "res/mipmap-%s-v4/ic_launcher.png" % density
            check(entry in names and z.read(entry) == committed, "%s is the project's launcher icon" % entry)
            size = struct.unpack(">2I", committed[16:24]) if committed[:8] == b"\x89PNG\r\n\x1a\n" else None
            check(size == (px, px), "the %s icon is a %dx%d PNG (%s)" % (density, px, px, size))

        sys.path.insert(0, os.path.join(source, "tools"))
        import encipher

        key = encipher.read_key(runtime)
        check(bool(key), "the runtime tree names its resource key")
        res_root = os.path.join(runtime, "res")
        expected = {}
        for base, _, files in os.walk(res_root):
            for fn in files:
                rel = os.path.relpath(os.path.join(base, fn), res_root).replace(os.sep, "/")
                expected["assets/res/" + rel] = os.path.join(base, fn)
        shipped = {n for n in names if n.startswith("assets/") and not n.endswith("/")}
        check(set(expected) == shipped, "assets/res/ holds the runtime tree's %d files, no more, no fewer "
              "(missing %s, extra %s)" % (len(expected), sorted(set(expected) - shipped)[:5],
                                          sorted(shipped - set(expected))[:5]))
        wrong = []
        enciphered = 0
        for entry in sorted(shipped & set(expected)):
            rel = entry[len("assets/res/"):]
            with open(expected[entry], "rb") as f:
                plain = f.read()
            data = z.read(entry)
            if rel == "resconfig.txt":
                ok = data[:1] not in (b"", b"8")  # anything but "8" first means enciphered
            elif os.path.basename(rel) not in encipher.PLAIN and encipher.can_encrypt(rel):
                ok = data == encipher.xor(plain, key) and (data != plain or not plain)
                enciphered += ok
            else:
                ok = data == plain
            if not ok:
                wrong.append(rel)
        check(not wrong, "every asset is its runtime file, enciphered where the game deciphers it (%d enciphered; "
              "wrong: %s)" % (enciphered, wrong[:5]))
        check(enciphered > 0, "the tree has enciphered files")
        size = sum(z.getinfo(n).file_size for n in shipped)
        print("assets/res: %d files, %.1f MB" % (len(shipped), size / 1e6))


def main(argv):
    if len(argv) == 3 and argv[1] == "--unavailable":
        print("SKIPPED: the APK skeleton was not built: " + argv[2])
        return SKIPPED
    if len(argv) != 4:
        raise SystemExit(__doc__)
    apk, runtime, source = argv[1:]
    if not os.path.isfile(apk):
        check(False, "%s exists" % apk)
        return 1
    rc, out = output(["apksigner", "verify", "--verbose", apk])
    check(rc == 0 and "Verified using v2 scheme (APK Signature Scheme v2): true" in out,
          "apksigner verify accepts the signature (v2)")
    if rc != 0:
        print(out)
    check_badging(apk)
    check_contents(apk, runtime, source)
    print("%d failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
