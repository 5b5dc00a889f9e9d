"""Scene files read the way the game's node reader walks them (for the resource checker's parts), and written as the layout tools commit them."""
import json
import os


def nodes(node, out=None):
    """Every node of the tree below node (node first), depth first in file order."""
    out = [] if out is None else out
    if isinstance(node, dict):
        out.append(node)
        for child in node.get("children", []):
            nodes(child, out)
    return out


def find(root, path):
    """The first node of "A" or "A/B/..." in root's subtree (root itself included), as "//A/B" finds it."""
    first, _, rest = path.partition("/")
    for n in nodes(root):
        if n.get("name", "null") != first:
            continue
        cur = n
        for part in rest.split("/") if rest else []:
            cur = next((c for c in cur.get("children", []) if c.get("name", "null") == part), None)
            if cur is None:
                break
        if cur is not None:
            return cur
    return None


def args_of(node, component):
    """The decoded arguments of component on node, {} when they do not decode, None without it."""
    for c in node.get("componentList", []) if isinstance(node, dict) else []:
        if isinstance(c, dict) and c.get("name") == component:
            try:
                a = json.loads(c.get("args", "") or "{}")
            except (ValueError, TypeError):
                return {}
            return a if isinstance(a, dict) else {}
    return None


def load(checker, rel, what="file"):
    """The parsed scene file res/rel, or None: a missing file is reported, one that does not parse is left
    to the scene check."""
    path = os.path.join(checker.res, rel)
    if not os.path.isfile(path):
        checker.miss("res/" + rel, 0, what + " is missing")
        return None
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except ValueError:
        return None


def write_scene(path, doc):
    """Writes a generated scene file as the layout tools commit it: one-space indent, UTF-8, a final newline."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
