#!/usr/bin/env python3
"""Builds the APK skeleton with Debian's Android tools: the project's manifest
(merged with what build.gradle says), its resources and launcher icon, the
Java classes as classes.dex, and the enciphered shipping tree as assets/res/;
zipaligned and signed with a debug key kept in the work folder. It holds no
native library: that needs the NDK, and the Gradle project adds it.

Usage: tools/android_apk.py --sdk SDK_ROOT --runtime ROOT --work DIR --out APK

SDK_ROOT is where tools/deps.sh unpacked the API 23 android.jar and dx;
ROOT is the built runtime tree (ROOT/res), enciphered here afresh so a
removed resource never lingers in the APK.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
APP = os.path.join(SOURCE, "app", "android")
ANDROID_NS = "http://schemas.android.com/apk/res/android"
ANDROID_JAR = "usr/share/java/com.android.android-23.jar"
DX_JAR = "usr/share/java/com.android.dx.jar"
FRAMEWORK_RES = "/usr/share/android-framework-res/framework-res.apk"
JAVA_PACKAGE = "com/vornek/kestrafin"
# Throwaway debug key: the passwords and name the Android tools use for theirs.
KEY_ALIAS = "androiddebugkey"
KEY_PASS = "android"


def run(cmd, **kw):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)
    if result.returncode != 0:
        sys.stderr.write(result.stdout)
        raise SystemExit("android_apk: %s failed (exit %d)" % (os.path.basename(cmd[0]), result.returncode))
    return result.stdout


def gradle_config():
    """The package's identity as build.gradle and gradle.properties give it, so the two builds agree."""
    with open(os.path.join(APP, "build.gradle")) as f:
        gradle = f.read()
    config = {}
    for key, pattern in (("applicationId", r"applicationId\s+'([^']+)'"), ("versionCode", r"versionCode\s+(\d+)"),
                         ("versionName", r"versionName\s+'([^']+)'"), ("minSdk", r"minSdk\s+(\d+)"),
                         ("targetSdk", r"targetSdk\s+(\d+)")):
        m = re.search(pattern, gradle)
        if not m:
            raise SystemExit("android_apk: build.gradle has no %s" % key)
        config[key] = m.group(1)
    props = {}
    with open(os.path.join(APP, "gradle.properties")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                k, v = line.split("=", 1)
                props[k.strip()] = v.strip()
    config["channel"] = props.get("kestrafin.channel", "android")
    config["canPostData"] = props.get("kestrafin.canPostData", "false").lower() == "true"
    return config


def framework_attributes():
    """The android: attribute names the framework resources (API 29) define."""
    dump = run(["aapt", "dump", "resources", FRAMEWORK_RES])
    return set(re.findall(r" android:attr/(\w+):", dump))


def merged_manifest(config, out):
    """The source manifest with what the Gradle plugin adds: package, version, SDK levels.

    An attribute newer than Debian's framework resources (aapt refuses it) is left out
    and named; a device older than the attribute ignores it too."""
    ET.register_namespace("android", ANDROID_NS)
    tree = ET.parse(os.path.join(APP, "src", "main", "AndroidManifest.xml"))
    root = tree.getroot()
    known = framework_attributes()
    prefix = "{%s}" % ANDROID_NS
    for element in root.iter():
        for name in [n for n in element.keys() if n.startswith(prefix) and n[len(prefix):] not in known]:
            print("android_apk: left out android:%s of <%s> (newer than the framework resources)" %
                  (name[len(prefix):], element.tag))
            del element.attrib[name]
    root.set("package", config["applicationId"])
    root.set("{%s}versionCode" % ANDROID_NS, config["versionCode"])
    root.set("{%s}versionName" % ANDROID_NS, config["versionName"])
    uses_sdk = ET.Element("uses-sdk")
    uses_sdk.set("{%s}minSdkVersion" % ANDROID_NS, config["minSdk"])
    uses_sdk.set("{%s}targetSdkVersion" % ANDROID_NS, config["targetSdk"])
    root.insert(0, uses_sdk)
    tree.write(out, encoding="utf-8", xml_declaration=True)


def build_config(config, gen):
    """BuildConfig.java as the Gradle plugin generates it for a debug build (the fields AppActivity reads)."""
    folder = os.path.join(gen, JAVA_PACKAGE)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "BuildConfig.java")

    def text(s):
        return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')

    with open(path, "w") as f:
        f.write("package %s;\n\n" % JAVA_PACKAGE.replace("/", "."))
        f.write("public final class BuildConfig {\n")
        f.write("    public static final boolean DEBUG = true;\n")
        f.write("    public static final String APPLICATION_ID = %s;\n" % text(config["applicationId"]))
        f.write('    public static final String BUILD_TYPE = "debug";\n')
        f.write("    public static final int VERSION_CODE = %s;\n" % config["versionCode"])
        f.write("    public static final String VERSION_NAME = %s;\n" % text(config["versionName"]))
        f.write("    public static final String CHANNEL = %s;\n" % text(config["channel"]))
        f.write("    public static final boolean CAN_POST_DATA = %s;\n" % str(config["canPostData"]).lower())
        f.write("}\n")
    return path


def java_files(folder):
    found = []
    for base, _, files in os.walk(folder):
        found += [os.path.join(base, f) for f in files if f.endswith(".java")]
    return sorted(found)


def compile_java(android_jar, gen_java, work):
    # Java 8 against API 23's classes only; every lint warning is an error.
    javac = ["javac", "-source", "8", "-target", "8", "-bootclasspath", android_jar, "-encoding", "UTF-8",
             "-Xlint:all", "-Werror", "-implicit:none"]
    stand_in = os.path.join(work, "stand-in-classes")
    classes = os.path.join(work, "classes")
    for d in (stand_in, classes):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    # SDL's activity as a compile-only stand-in: on the class path, never in the dex.
    run(javac + ["-d", stand_in] + java_files(os.path.join(APP, "stand-in")))
    run(javac + ["-cp", stand_in, "-d", classes] + java_files(os.path.join(APP, "src", "main", "java")) + [gen_java])
    return classes


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sdk", required=True)
    ap.add_argument("--runtime", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv[1:])
    android_jar = os.path.join(args.sdk, ANDROID_JAR)
    dx_jar = os.path.join(args.sdk, DX_JAR)
    for need in (android_jar, dx_jar, FRAMEWORK_RES):
        if not os.path.isfile(need):
            raise SystemExit("android_apk: %s is missing (tools/deps.sh installs it)" % need)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    config = gradle_config()

    manifest = os.path.join(work, "AndroidManifest.xml")
    merged_manifest(config, manifest)
    classes = compile_java(android_jar, build_config(config, os.path.join(work, "gen")), work)
    dex = os.path.join(work, "classes.dex")
    run(["java", "-cp", dx_jar, "com.android.dx.command.Main", "--dex", "--min-sdk-version=" + config["minSdk"],
         "--output=" + dex, classes])

    # assets/res/...: the runtime tree enciphered as it ships (tools/encipher.py, as kestrafin_shipping does).
    shipping = os.path.join(work, "shipping")
    shutil.rmtree(shipping, ignore_errors=True)
    run([sys.executable, os.path.join(HERE, "encipher.py"), args.runtime, shipping])
    assets = os.path.join(work, "assets")
    shutil.rmtree(assets, ignore_errors=True)
    os.makedirs(assets)
    shutil.move(os.path.join(shipping, "res"), os.path.join(assets, "res"))
    shutil.rmtree(shipping)

    unaligned = os.path.join(work, "unaligned.apk")
    if os.path.exists(unaligned):
        os.remove(unaligned)
    # Every asset goes in: aapt's default also leaves out folders named _* and files named *~.
    run(["aapt", "package", "-f", "-M", manifest, "-S", os.path.join(APP, "src", "main", "res"), "-A", assets, "-I",
         FRAMEWORK_RES, "--ignore-assets", "!.svn:!.git", "--no-crunch", "-F", unaligned])
    run(["aapt", "add", unaligned, "classes.dex"], cwd=work)
    aligned = os.path.join(work, "aligned.apk")
    run(["zipalign", "-f", "-p", "4", unaligned, aligned])

    keystore = os.path.join(work, "debug.keystore")
    if not os.path.isfile(keystore):
        run(["keytool", "-genkeypair", "-keystore", keystore, "-storepass", KEY_PASS, "-alias", KEY_ALIAS, "-keypass",
             KEY_PASS, "-keyalg", "RSA", "-keysize", "2048", "-validity", "10000", "-dname",
             "CN=Kestrafin Debug,O=Kestrafin,C=US"])
    out = os.path.abspath(args.out)
    run(["apksigner", "sign", "--v4-signing-enabled", "false", "--ks", keystore, "--ks-pass", "pass:" + KEY_PASS, "--key-pass", "pass:" + KEY_PASS,
         "--ks-key-alias", KEY_ALIAS, "--out", out, aligned])
    run(["apksigner", "verify", out])
    print("android_apk: %s (%d bytes)" % (os.path.relpath(out), os.path.getsize(out)))


if __name__ == "__main__":
    main(sys.argv)
