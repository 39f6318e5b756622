"""Entities, components and data assets as Python dicts, written as the game's designer JSON in
the layout the hand-written scenes use (one entity header per line, one component per line).

Numbers are rounded to four decimals and written without trailing zeros, so regenerating gives
byte-identical files.
"""
import argparse
import json
import os

ENTITY_KEYS = ("template", "name", "tag", "layer", "active", "position", "rotation", "scale")


def num(x):
    if isinstance(x, bool) or isinstance(x, int):
        return json.dumps(x)
    r = round(float(x), 4)
    if r == 0:
        r = 0.0  # no "-0"
    if r == int(r):
        return str(int(r))
    return ("%.4f" % r).rstrip("0")


def value(v):
    """A JSON value on one line, with our number format."""
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + value(x) for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(value(x) for x in v) + "]"
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return num(v)
    return json.dumps(v)


def entity(name, components=None, children=None, position=None, rotation=None, scale=None,
           layer=None, active=None):
    e = {"name": name}
    if layer is not None:
        e["layer"] = layer
    if active is not None:
        e["active"] = active
    if position is not None and any(abs(c) > 1e-9 for c in position):
        e["position"] = list(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        e["rotation"] = list(rotation)
    if scale is not None:
        e["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    e["components"] = list(components or [])
    if children:
        e["children"] = list(children)
    return e


def placed(template, name, position=None, rotation=None, scale=None, components=None, children=None):
    """A placement of a template file; the clone takes the name and placement given here."""
    e = {"template": template, "name": name}
    if position is not None and any(abs(c) > 1e-9 for c in position):
        e["position"] = list(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        e["rotation"] = list(rotation)
    if scale is not None:
        e["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if components:
        e["components"] = list(components)
    if children:
        e["children"] = list(children)
    return e


def component(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def _write_entity(e, indent, out):
    pad = " " * indent
    head = [json.dumps(k) + ": " + value(e[k]) for k in ENTITY_KEYS if k in e]
    comps = e.get("components")
    children = e.get("children")
    line = pad + "{" + ", ".join(head)
    if comps is not None:
        if comps:
            out.append(line + ", \"components\": [")
            for i, c in enumerate(comps):
                out.append(pad + "   " + value(c) + ("," if i + 1 < len(comps) else ""))
            line = pad + "  ]"
        else:
            line += ", \"components\": []"
    if children:
        out.append(line + ", \"children\": [")
        for i, c in enumerate(children):
            _write_entity(c, indent + 2, out)
            if i + 1 < len(children):
                out[-1] += ","
        line = pad + "  ]"
    out.append(line + "}")


def entity_text(e):
    out = []
    _write_entity(e, 0, out)
    return "\n".join(out) + "\n"


def data_asset_text(d):
    """A data asset: {"type": ..., fields}; lists of records one record per line."""
    lines = ["{" + json.dumps("type") + ": " + json.dumps(d["type"]) + ","]
    keys = [k for k in d if k != "type"]
    for i, k in enumerate(keys):
        v = d[k]
        end = "," if i + 1 < len(keys) else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append(" " + json.dumps(k) + ": [")
            for j, r in enumerate(v):
                lines.append("  " + value(r) + ("," if j + 1 < len(v) else ""))
            lines.append(" ]" + end)
        else:
            lines.append(" " + json.dumps(k) + ": " + value(v) + end)
    lines.append("}")
    return "\n".join(lines) + "\n"


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)
    return path


def generator_arguments(doc, argv):
    """The command line of a data generator (tools/generate_*.py): --out, the assets folder to
    write into (the project's by default), and --check."""
    tools = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(tools, "..", "assets"), help="the assets folder to write into")
    parser.add_argument("--check", action="store_true", help="compare with the files there instead of writing")
    return parser.parse_args(argv)


def check_or_write(root, files, check):
    """Writes `files` ((relative path, text) pairs) under `root`; with `check`, writes nothing and
    prints each file whose committed text differs. The exit status of a check (1 when any
    differs), None after writing."""
    if not check:
        for relative, text in files:
            write(root, relative, text)
        return None
    stale = []
    for relative, text in files:
        try:
            with open(os.path.join(root, relative), newline="") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            stale.append(relative)
    for relative in stale:
        print("differs: " + relative)
    return 1 if stale else 0


def scene_text(entities):
    """A scene file: {"entities": [...]}, its roots one level in."""
    out = ['{"entities": [']
    for i, e in enumerate(entities):
        _write_entity(e, 1, out)
        if i + 1 < len(entities):
            out[-1] += ","
    out.append("]}")
    return "\n".join(out) + "\n"


def box(position, size, color, rotation=None):
    """One box of a box mesh."""
    b = {"position": list(position), "size": list(size)}
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        b["rotation"] = list(rotation)
    b["color"] = color
    return b


def box_mesh_text(boxes):
    """A box-mesh data asset, one box a line."""
    lines = ['{"type": "BoxMesh", "boxes": [']
    for i, b in enumerate(boxes):
        lines.append("  " + value(b) + ("," if i + 1 < len(boxes) else ""))
    lines.append("]}")
    return "\n".join(lines) + "\n"
