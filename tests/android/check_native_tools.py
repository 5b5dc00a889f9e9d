#!/usr/bin/env python3
"""Checks that the phone's library holds none of the desktop's tools: no symbol
defined by the desktop tools' archive (players, store shopper, soak, run
report, scripts, recording) is in the native library, and neither imports the
soak's memory readings (mallinfo2) or its /proc reads.

Usage: check_native_tools.py NM LIBRARY TOOLS_ARCHIVE RUNNER_ARCHIVE

The tools' symbols are read from their own archive, so a new tool is covered
without a list here; what the runner's archive defines as well (the seam's
inline functions, which a tool's object carries a copy of) is the runner's.
The names below only make sure that archive is the one the tools live in (an
empty or wrong archive would let anything pass).
"""
import subprocess
import sys

DEFINED = set("TtDdBbRrVvWw")  # code, data, read-only data, weak
# What the archive must define, so it is the tools' one.
KNOWN_TOOLS = ("host::runSoak(", "host::runShop(", "host::makePlayer(", "host::StoreShopper::", "host::RunReport::")
# Symbols only the soak uses; the phone's library neither defines nor imports them.
SOAK_ONLY = ("mallinfo", "mallinfo2")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def symbols(nm, path, dynamic=False):
    """(type, demangled name) of every symbol in path's symbol table."""
    args = [nm, "-C"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if out.returncode != 0:
        raise SystemExit("FAIL %s: %s" % (" ".join(args), out.stderr.strip()))
    found = []
    for line in out.stdout.splitlines():
        parts = line.split(None, 2) if line[:1] != " " else ["", *line.split(None, 1)]
        if len(parts) == 3 and len(parts[1]) == 1:
            found.append((parts[1], parts[2]))
    return found


def defined_in_host(archive_symbols):
    """Definitions of the host namespace or of its types (not the libraries' templates)."""
    return {name for kind, name in archive_symbols if kind in DEFINED and "host::" in name}


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    nm, library, archive, runner = argv[1:]
    tools = defined_in_host(symbols(nm, archive)) - defined_in_host(symbols(nm, runner))
    for known in KNOWN_TOOLS:
        check(any(s.startswith(known) for s in tools), "the tools' archive defines %s..." % known)
    in_library = {name for kind, name in symbols(nm, library)}
    leaked = sorted(tools & in_library)
    for name in leaked[:20]:
        print("     in the library: " + name)
    check(not leaked, "none of the tools' %d symbols is in the native library (%d leaked)" % (len(tools), len(leaked)))
    names = {name.split("@")[0] for kind, name in symbols(nm, library) + symbols(nm, library, dynamic=True)}
    for soak in SOAK_ONLY:
        check(soak not in names, "the native library neither defines nor imports %s" % soak)
    with open(library, "rb") as f:
        check(b"/proc/self/" not in f.read(), "the native library names no /proc/self/ file")
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
