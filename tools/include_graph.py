#!/usr/bin/env python3
"""The include graph of one source folder, read from its #include lines, and the circles in it.

usage: include_graph.py FOLDER [--repo DIR] [--rev REV] [--out PREFIX]

One box per module: a header with its source. A source without a header of its own belongs to the module
whose name is the longest start of its name (GameMainManagerFX.cpp is part of GameMainManager). Only the
folder's own includes count ("battle/X.h" inside src/battle). Prints the modules, the arrows and every
circle (modules that include each other in a loop); with --out also writes PREFIX.txt (the same words) and
PREFIX.dot (modules in a circle red; `dot -Tpng PREFIX.dot -o PREFIX.png` draws it). --rev reads the files
of that git revision instead of the work tree. Exits 0 whatever it finds.
"""
import argparse
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".cpp")


def read_files(repo, folder, rev):
    """{path inside the repo: text} of the folder's own headers and sources (not its subfolders)."""
    if rev:
        listed = subprocess.check_output(["git", "-C", repo, "ls-tree", "--name-only", f"{rev}:{folder}"],
                                         text=True).split()
        return {f"{folder}/{n}": subprocess.check_output(["git", "-C", repo, "show", f"{rev}:{folder}/{n}"],
                                                         text=True)
                for n in listed if n.endswith(SOURCES)}
    files = {}
    for name in sorted(os.listdir(os.path.join(repo, folder))):
        path = os.path.join(repo, folder, name)
        if name.endswith(SOURCES) and os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                files[f"{folder}/{name}"] = f.read()
    return files


def module_names(paths):
    """{file stem: module}: a stem with a header is its own module; a source alone joins the longest
    header stem it starts with, else stands alone."""
    stems = {os.path.splitext(os.path.basename(p))[0] for p in paths}
    headers = {os.path.splitext(os.path.basename(p))[0] for p in paths if p.endswith(".h")}
    names = {}
    for stem in stems:
        if stem in headers:
            names[stem] = stem
            continue
        owners = [h for h in headers if stem.startswith(h)]
        names[stem] = max(owners, key=len) if owners else stem
    return names


def circles_of(nodes, edges):
    """The strongly connected components of more than one node (Tarjan), each sorted, largest first."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(max(1000, 10 * len(nodes)))
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(found, key=lambda c: (-len(c), c))


def graph(files, folder):
    """(modules, {module: set of modules it includes}) of the folder's own include lines."""
    names = module_names(files)
    own = os.path.basename(folder.rstrip("/")) + "/"
    edges = {}
    for path, text in files.items():
        src = names[os.path.splitext(os.path.basename(path))[0]]
        for line in text.splitlines():
            m = INCLUDE.match(line)
            if not m or not m.group(1).startswith(own):
                continue
            stem = os.path.splitext(os.path.basename(m.group(1)))[0]
            dst = names.get(stem)
            if dst and dst != src:
                edges.setdefault(src, set()).add(dst)
    return set(names.values()), edges


def describe(folder, rev, nodes, edges, circles):
    arrows = sum(len(d) for d in edges.values())
    lines = [f"folder {folder} ({rev or 'work tree'}): {len(nodes)} modules, {arrows} include arrows, "
             f"{len(circles)} circle(s)"]
    lines += [f"  circle of {len(c)}: {', '.join(c)}" for c in circles]
    return "\n".join(lines) + "\n"


def dot(nodes, edges, circles):
    circle_of = {n: i for i, c in enumerate(circles) for n in c}
    out = ["digraph includes {", "  rankdir=LR; node [shape=box, fontsize=10];"]
    for n in sorted(nodes):
        attrs = ' [style=filled, fillcolor="#f4b4b4"]' if n in circle_of else ""
        out.append(f'  "{n}"{attrs};')
    for s in sorted(edges):
        for d in sorted(edges[s]):
            # Red: an arrow inside a circle, the arrows one would cut to break it.
            attrs = ' [color="#c03030"]' if s in circle_of and circle_of.get(d) == circle_of[s] else ""
            out.append(f'  "{s}" -> "{d}"{attrs};')
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the folder inside the repository, e.g. src/battle")
    parser.add_argument("--repo", default=".", help="the repository (default: here)")
    parser.add_argument("--rev", help="read the files of this git revision instead of the work tree")
    parser.add_argument("--out", help="write OUT.txt and OUT.dot")
    args = parser.parse_args()
    files = read_files(args.repo, args.folder.rstrip("/"), args.rev)
    nodes, edges = graph(files, args.folder)
    circles = circles_of(nodes, edges)
    words = describe(args.folder, args.rev, nodes, edges, circles)
    if args.out:
        with open(args.out + ".txt", "w") as f:
            f.write(words)
        with open(args.out + ".dot", "w") as f:
            f.write(dot(nodes, edges, circles))
    print(words, end="")


if __name__ == "__main__":
    main()
