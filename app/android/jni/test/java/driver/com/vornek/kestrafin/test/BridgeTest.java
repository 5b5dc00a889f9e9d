package com.vornek.kestrafin.test;

import com.vornek.kestrafin.AssetTree;
import com.vornek.kestrafin.BridgeAnswers;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * The JNI bridge tests, one mode per Java VM (each mode has its own class path):
 * <ul>
 *   <li>answers: com.vornek.kestrafin.AppActivity has CallAndroid; all four queries answer from Java
 *   <li>missing-method: AppActivity exists without the method; the settings answer, one warning
 *   <li>missing-class: no AppActivity at all; the settings answer, one warning
 *   <li>startup: the library's SDL_main runs the game headless
 *   <li>assets: the resource copy of the activity (plain Java, no native code)
 * </ul>
 * Exits 1 on the first failure.
 */
public final class BridgeTest {
    private static final String SETTINGS = "BridgeChannel=desk-channel\nBridgeDeviceID=desk-id\n"
            + "BridgeVersion=0.9-desk\nBridgeCanPostData=false\n";
    private static int sChecks;

    private BridgeTest() {}

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "";
        if (!mode.equals("assets")) {
            // The probe first: its JNI_OnLoad starts counting warnings before the game library
            // looks the Java method up in its own JNI_OnLoad.
            System.loadLibrary("kestrafin_jni_probe");
            System.loadLibrary("kestrafin_native");
            BridgeProbe.loadSettings(SETTINGS);
            check(BridgeProbe.hasJavaVM(), "the library's JNI_OnLoad handed the VM to the bridge");
        }
        switch (mode) {
            case "answers":
                answers();
                break;
            case "missing-method":
            case "missing-class":
                missing();
                break;
            case "startup":
                startup(args);
                break;
            case "assets":
                assets(args);
                break;
            default:
                fail("unknown mode '" + mode + "'");
        }
        System.out.println("BridgeTest " + mode + ": " + sChecks + " checks passed");
    }

    private static void answers() {
        // The four queries through the platform front, answered by Java.
        equal(text(BridgeProbe.channel()), "test-channel", "GetChannel");
        equal(text(BridgeProbe.deviceId()), "test-device-7", "GetDeviceID");
        equal(text(BridgeProbe.version()), "9.8.7", "GetVersion");
        check(BridgeProbe.canPostData(), "GetCanPostData is \"true\"");
        equal(call("GetCanPostData"), "true", "GetCanPostData raw");
        equal(call("GetSomethingElse"), "", "an unknown query");

        // A Java exception is cleared and answers ""; a null return answers "".
        equal(call("Throw"), "", "a thrown exception");
        equal(call("GetChannel"), "test-channel", "the bridge after an exception");
        equal(call("Null"), "", "a null return");

        // Text crosses as UTF-16, not JNI's modified UTF-8: NUL and characters above U+FFFF too.
        String text = "\u00e9t\u00e9 \u20ac \ud83d\ude00 a\u0000b";
        equal(call("Echo:" + text), text, "text round trip");

        // From a thread the VM has never seen (attached for the call and detached again).
        equal(text(BridgeProbe.callAndroidOnNewThread(bytes("GetVersion"))), "9.8.7", "an unattached thread");

        // Local references are freed: many calls in one native frame (-Xcheck:jni watches).
        int times = 5000;
        equal(BridgeProbe.callMany(bytes("GetDeviceID"), times), times, "repeated calls");
        equal(BridgeProbe.callMany(bytes("Throw"), 20), 20, "repeated exceptions");

        equal(BridgeProbe.lookupWarnings(), 0, "lookup warnings");
        check(BridgeProbe.exports("SDL_main"), "the library exports SDL_main for SDL's activity");
        check(BridgeProbe.exports("JNI_OnLoad"), "the library exports JNI_OnLoad");
    }

    private static void missing() {
        // The desktop answers, from the settings, and no crash.
        equal(text(BridgeProbe.channel()), "desk-channel", "GetChannel");
        equal(text(BridgeProbe.deviceId()), "desk-id", "GetDeviceID");
        equal(text(BridgeProbe.version()), "0.9-desk", "GetVersion");
        check(!BridgeProbe.canPostData(), "GetCanPostData is \"false\"");
        equal(call("Throw"), "", "an unknown query");
        equal(text(BridgeProbe.callAndroidOnNewThread(bytes("GetChannel"))), "desk-channel", "an unattached thread");
        BridgeProbe.loadSettings("BridgeChannel=later\n");
        equal(text(BridgeProbe.channel()), "later", "settings read at every query");
        BridgeProbe.callMany(bytes("GetVersion"), 100);
        // Logged once, when the library was loaded, however often the bridge is asked.
        equal(BridgeProbe.lookupWarnings(), 1, "lookup warnings");
        equal(BridgeProbe.platformWarnings(), 1, "platform warnings");
    }

    private static void startup(String[] args) {
        // args: startup ROOT SAVE_DIR SCREENSHOT
        String[] host = {"--headless", "--res", args[1], "--save-dir", args[2], "--size", "800x450",
            "--frames", "20", "--seed", "3", "--screenshot", "18:" + args[3]};
        new File(args[3]).delete();
        equal(BridgeProbe.runMain(host), 0, "SDL_main's exit code");
        check(new File(args[3]).length() > 0, "the screenshot was written");
        equal(BridgeProbe.runMain(new String[] {"--frames"}), 2, "SDL_main refuses a bad option");
    }

    /** A folder of the local disk as the activity's asset source. */
    private static final class FolderSource implements AssetTree.Source {
        private final File mTop;
        private String mBroken;

        FolderSource(File top) {
            mTop = top;
        }

        @Override
        public String[] list(String folder) {
            String[] names = new File(mTop, folder).list();
            if (names == null || new File(mTop, folder).isFile()) {
                return new String[0];
            }
            Arrays.sort(names);
            return names;
        }

        @Override
        public InputStream open(String path) throws IOException {
            if (path.equals(mBroken)) {
                throw new IOException("broken " + path);
            }
            return new FileInputStream(new File(mTop, path));
        }
    }

    private static void assets(String[] args) throws IOException {
        // args: assets WORK_DIR
        File work = new File(args[1]);
        AssetTree.deleteTree(work);
        File packed = new File(work, "packed");
        File copy = new File(work, "ROOT");
        write(new File(packed, "res/resconfig.txt"), "1 enciphered\n");
        write(new File(packed, "res/Tables/Battle/Weapon.txt"), "v1");
        write(new File(packed, "res/Animation/Boom/skeleton.xml"), "<x/>");
        FolderSource source = new FolderSource(packed);

        check(AssetTree.refresh(source, "res", copy, "1/100"), "the first start copies");
        equal(read(new File(copy, "res/Tables/Battle/Weapon.txt")), "v1", "a copied file");
        equal(read(new File(copy, "res/Animation/Boom/skeleton.xml")), "<x/>", "a file two folders down");
        equal(AssetTree.readStamp(copy), "1/100", "the stamp");
        check(!AssetTree.refresh(source, "res", copy, "1/100"), "the same build does not copy again");

        // A new build replaces the whole copy: changed files change, removed ones go.
        write(new File(packed, "res/Tables/Battle/Weapon.txt"), "v2");
        AssetTree.deleteTree(new File(packed, "res/Animation")); // packages hold no empty folders
        check(AssetTree.refresh(source, "res", copy, "2/200"), "a new build copies");
        equal(read(new File(copy, "res/Tables/Battle/Weapon.txt")), "v2", "a changed file");
        check(!new File(copy, "res/Animation/Boom/skeleton.xml").exists(), "a removed file is gone");

        // A copy that fails half-way leaves the last complete copy in place.
        write(new File(packed, "res/Tables/Battle/Weapon.txt"), "v3");
        source.mBroken = "res/resconfig.txt";
        boolean threw = false;
        try {
            AssetTree.refresh(source, "res", copy, "3/300");
        } catch (IOException e) {
            threw = true;
        }
        check(threw, "a failed copy reports it");
        equal(AssetTree.readStamp(copy), "2/200", "the stamp after a failed copy");
        equal(read(new File(copy, "res/Tables/Battle/Weapon.txt")), "v2", "the last complete copy");
        source.mBroken = null;
        check(AssetTree.refresh(source, "res", copy, "3/300"), "the next start copies");
        equal(read(new File(copy, "res/Tables/Battle/Weapon.txt")), "v3", "the new copy");

        // Answers without facts (before the activity exists) refuse posting.
        equal(BridgeAnswers.answer("GetCanPostData", null), "false", "posting without facts");
        equal(BridgeAnswers.answer("GetChannel", null), "", "a fact without facts");
        equal(BridgeAnswers.answer(null, null), "", "a null query");
    }

    private static String call(String query) {
        return text(BridgeProbe.callAndroid(bytes(query)));
    }

    private static byte[] bytes(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    private static String text(byte[] utf8) {
        return new String(utf8, StandardCharsets.UTF_8);
    }

    private static void write(File file, String text) throws IOException {
        file.getParentFile().mkdirs();
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(bytes(text));
        }
    }

    private static String read(File file) throws IOException {
        try (InputStream in = new FileInputStream(file)) {
            byte[] all = new byte[(int) file.length()];
            int n = 0;
            while (n < all.length) {
                int r = in.read(all, n, all.length - n);
                if (r < 0) {
                    break;
                }
                n += r;
            }
            return new String(all, 0, n, StandardCharsets.UTF_8);
        }
    }

    private static void check(boolean ok, String what) {
        sChecks++;
        if (!ok) {
            fail(what);
        }
    }

    private static void equal(Object got, Object want, String what) {
        check(got.equals(want), what + ": got '" + got + "', want '" + want + "'");
    }

    private static void fail(String what) {
        System.err.println("FAILED: " + what);
        System.exit(1);
    }
}
