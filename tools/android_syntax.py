#!/usr/bin/env python3
"""Compiles every translation unit of the native library for syntax as the
NDK would see it: clang for aarch64-linux-android, the __ANDROID__ branches
on, libc++ (the NDK's standard library) and Debian's stand-in Android headers
(android/log.h, android/asset_manager*.h, jni.h), warnings as errors.

Usage: tools/android_syntax.py BUILD_DIR [--jobs N]

Reads BUILD_DIR/compile_commands.json (the desktop build's own flags, include
folders and definitions) and checks each unit under engine/, src/, app/runner/
and app/android/ but the JNI tests' (the desktop's tools in app/desktop/ are
not in the library). Exits 77 (skipped) naming what is missing when a header
set is not installed (tools/deps.sh installs them all).

Not the NDK: the C library is glibc's aarch64 headers (libc6-dev-arm64-cross),
not bionic, so a call bionic lacks is not caught; SDL's headers are Debian's
desktop ones; and nothing is linked.
"""
import concurrent.futures
import glob
import json
import os
import shlex
import shutil
import subprocess
import sys

SKIPPED = 77
TARGET = "aarch64-linux-android21"  # the Gradle project's minSdk
LIBCXX = "/usr/lib/llvm-14/include/c++/v1"
AARCH64_LIBC = "/usr/aarch64-linux-gnu/include"
ANDROID_HEADERS = "/usr/include/android"  # android/log.h, android/asset_manager.h
JNI_HEADERS = "/usr/include/android/nativehelper"  # jni.h
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CHECKED = ("engine/", "src/", "app/runner/", "app/android/")
NOT_CHECKED = ("app/android/jni/test/",)  # the desktop VM's probe, never on a phone


def missing_tools(clang):
    need = {
        clang: "clang",
        LIBCXX + "/__config": "libc++-14-dev",
        AARCH64_LIBC + "/stdio.h": "libc6-dev-arm64-cross",
        ANDROID_HEADERS + "/android/log.h": "android-liblog-dev",
        ANDROID_HEADERS + "/android/asset_manager_jni.h": "android-platform-frameworks-native-headers",
        JNI_HEADERS + "/jni.h": "android-libnativehelper-dev",
    }
    return ["%s (%s)" % (pkg, path) for path, pkg in need.items() if not (shutil.which(path) or os.path.exists(path))]


def stand_ins(folder):
    """The few headers the NDK's sysroot would give and Debian's packages do not."""
    os.makedirs(os.path.join(folder, "android"), exist_ok=True)
    os.makedirs(os.path.join(folder, "SDL2"), exist_ok=True)
    files = {
        # libc++ asks bionic for the API level and the NDK's version.
        "android/api-level.h": "#pragma once\n#ifndef __ANDROID_API__\n#define __ANDROID_API__ 21\n#endif\n",
        "android/ndk-version.h": "#pragma once\n#define __NDK_MAJOR__ 26\n#define __NDK_MINOR__ 1\n",
        # Macros of bionic's sys/cdefs.h that Debian's Android headers use (read before every unit).
        "bionic_cdefs.h": "#pragma once\n#define __RENAME_IF_FILE_OFFSET64(func)\n#define __INTRODUCED_IN(api)\n",
    }
    # Debian's SDL_config.h forwards to its multiarch configuration, which this
    # target's search path does not have.
    real = sorted(glob.glob("/usr/include/*/SDL2/_real_SDL_config.h"))
    if real:
        # x86's intrinsics header is no header of an ARM build, nor in SDL's Android configuration.
        files["SDL2/_real_SDL_config.h"] = '#pragma once\n#include "%s"\n#undef HAVE_IMMINTRIN_H\n' % real[0]
    # The same for libcurl's headers, in Debian's multiarch folder (arch-neutral since curl 7.65).
    curl = sorted(glob.glob("/usr/include/*/curl/curl.h"))
    link = os.path.join(folder, "curl")
    if curl and not os.path.exists(link):
        os.symlink(os.path.dirname(curl[0]), link)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


def android_command(entry, clang, resource_include, stand_in):
    args = entry.get("arguments") or shlex.split(entry["command"])
    keep = []
    i = 1
    while i < len(args):
        a = args[i]
        nxt = args[i + 1] if i + 1 < len(args) else ""
        if a in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a in ("-isystem", "-I", "-include"):
            if "/usr/lib/jvm/" not in nxt:  # the desktop JDK's jni.h: Android's own is used
                keep += [a, nxt]
            i += 2
            continue
        i += 1
        if a == "-c" or a == entry["file"] or os.path.abspath(os.path.join(entry["directory"], a)) == entry["file"]:
            continue
        if a.startswith(("-O", "-g", "-M", "-march", "-mtune", "-fsanitize", "-fno-sanitize")):
            continue
        if a.startswith("-I") and "/usr/lib/jvm/" in a:
            continue
        if a.startswith("-DKESTRAFIN_HAS_JNI"):  # the desktop's JNI path; Android takes __ANDROID__'s
            continue
        keep.append(a)
    # The commands are the desktop compiler's: a GCC-only warning option is no fault of the code.
    return ([clang, "--target=" + TARGET, "-fsyntax-only", "-Wno-unknown-warning-option", "-nostdinc", "-nostdinc++",
             "-isystem", LIBCXX,
             "-isystem", stand_in, "-isystem", resource_include, "-isystem", AARCH64_LIBC, "-isystem",
             ANDROID_HEADERS, "-isystem", JNI_HEADERS, "-include", os.path.join(stand_in, "bionic_cdefs.h")] + keep + ["-isystem", "/usr/include", entry["file"]])


def main(argv):
    args = argv[1:]
    jobs = os.cpu_count() or 2
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 1:
        raise SystemExit(__doc__)
    build = os.path.abspath(args[0])
    clang = os.environ.get("KESTRAFIN_ANDROID_CLANG", "clang++")
    missing = missing_tools(clang)
    if missing:
        print("SKIPPED: not installed: " + ", ".join(missing))
        return SKIPPED
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    units = {}
    for e in entries:
        path = os.path.abspath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(path, SOURCE).replace(os.sep, "/")
        if rel.startswith(CHECKED) and not rel.startswith(NOT_CHECKED) and rel.endswith((".cpp", ".cc", ".c")):
            e = dict(e, file=path)
            units.setdefault(rel, e)  # a unit in two targets is checked once
    if not units:
        print("FAIL: no translation unit of the native library in %s/compile_commands.json" % build)
        return 1
    resource = subprocess.run([clang, "-print-resource-dir"], stdout=subprocess.PIPE, text=True,
                              check=True).stdout.strip()
    stand_in = os.path.join(build, "android-syntax", "include")
    stand_ins(stand_in)
    probe = subprocess.run([clang, "--target=" + TARGET, "-fsyntax-only", "-x", "c++", "-"], input=
                           "#if !defined(__ANDROID__) || !defined(__aarch64__)\n#error not the phone's target\n#endif\n",
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        print("FAIL: %s --target=%s does not define __ANDROID__ and __aarch64__:\n%s" % (clang, TARGET, probe.stdout))
        return 1

    def check(rel):
        cmd = android_command(units[rel], clang, os.path.join(resource, "include"), stand_in)
        r = subprocess.run(cmd, cwd=units[rel]["directory"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True)
        return rel, r.returncode, r.stdout, cmd

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, rc, out, cmd in pool.map(check, sorted(units)):
            if rc != 0 or out.strip():
                failed.append(rel)
                print("FAIL %s\n%s\n  %s" % (rel, out.rstrip(), shlex.join(cmd)))
    android = []
    for rel in sorted(units):
        with open(units[rel]["file"], errors="replace") as f:
            if "__ANDROID__" in f.read():
                android.append(rel)
    print("%d units checked for %s, %d with their own __ANDROID__ branches: %s" %
          (len(units), TARGET, len(android), ", ".join(android)))
    print("syntax: %d units clean, %d with errors or warnings" % (len(units) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
