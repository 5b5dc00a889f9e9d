package com.vornek.kestrafin;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.Charset;

/**
 * Keeps a copy of the resource tree packed in the application's assets in a folder on the
 * device. The game resolves and reads resources as files (its reader deciphers them there),
 * so the enciphered shipping tree is copied out once per installed build of the package.
 * Plain Java over a {@link Source}, so it is compiled and run by the desktop tests too.
 */
public final class AssetTree {
    /** Where the packed tree is read from (the AssetManager on Android). */
    public interface Source {
        /** Names inside folder ("" is the top); empty for a file. Never null. */
        String[] list(String folder) throws IOException;

        InputStream open(String path) throws IOException;
    }

    /** File in the copy's top folder naming the build it was copied from. */
    public static final String STAMP = ".kestrafin-stamp";

    private static final Charset UTF8 = Charset.forName("UTF-8");

    private AssetTree() {}

    /**
     * Makes target hold a copy of the source's folder top (as target/top) unless it already
     * holds the copy stamped stamp. The copy is built beside target and swapped in whole, so
     * an interrupted copy is never taken for a complete one. Returns true when it copied.
     */
    public static boolean refresh(Source source, String top, File target, String stamp) throws IOException {
        if (stamp.equals(readStamp(target))) {
            return false;
        }
        File fresh = new File(target.getPath() + ".new");
        File old = new File(target.getPath() + ".old");
        deleteTree(fresh);
        deleteTree(old);
        copyFolder(source, top, new File(fresh, top));
        writeStamp(fresh, stamp);
        if (target.exists() && !target.renameTo(old)) {
            throw new IOException("cannot move " + target + " aside");
        }
        if (!fresh.renameTo(target)) {
            throw new IOException("cannot move " + fresh + " to " + target);
        }
        deleteTree(old);
        return true;
    }

    /** The stamp of the copy in target, or null when there is none. */
    public static String readStamp(File target) {
        File file = new File(target, STAMP);
        if (!file.isFile()) {
            return null;
        }
        byte[] bytes = new byte[(int) Math.min(file.length(), 4096)];
        try (InputStream in = new FileInputStream(file)) {
            int n = 0;
            while (n < bytes.length) {
                int r = in.read(bytes, n, bytes.length - n);
                if (r < 0) {
                    break;
                }
                n += r;
            }
            return new String(bytes, 0, n, UTF8);
        } catch (IOException e) {
            return null;
        }
    }

    private static void writeStamp(File folder, String stamp) throws IOException {
        try (OutputStream out = new FileOutputStream(new File(folder, STAMP))) {
            out.write(stamp.getBytes(UTF8));
        }
    }

    private static void copyFolder(Source source, String path, File to) throws IOException {
        if (!to.isDirectory() && !to.mkdirs()) {
            throw new IOException("cannot make " + to);
        }
        byte[] buffer = new byte[65536];
        for (String name : source.list(path)) {
            String child = path.isEmpty() ? name : path + "/" + name;
            File out = new File(to, name);
            if (source.list(child).length > 0) {
                copyFolder(source, child, out);
                continue;
            }
            // An empty listing is a file (the packager leaves empty folders out).
            try (InputStream from = source.open(child); OutputStream into = new FileOutputStream(out)) {
                int n;
                while ((n = from.read(buffer)) > 0) {
                    into.write(buffer, 0, n);
                }
            }
        }
    }

    /** Deletes a file or a folder with everything in it; true when nothing is left. */
    public static boolean deleteTree(File file) {
        File[] children = file.isDirectory() ? file.listFiles() : null;
        if (children != null) {
            for (File child : children) {
                deleteTree(child);
            }
        }
        return !file.exists() || file.delete();
    }
}
