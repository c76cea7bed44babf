#!/usr/bin/env python3
"""Makes the API property catalogue of the engine.

    gen_api_properties.py [TABLES.md]

With a markdown file, its property table rows
    | 1002 | `XJ_PB_VS_SHOW_TITLE` | "XJ_FALSE" | notes |
are taken in file order and written to CorvexAPI/settings/api_properties.tsv
(id, key, default text, note, description). Without one, the data file already
checked in is read. Either way the C++ source of the table,
CorvexAPI/settings/XJOAPIPropertyCatalog.cpp, is then written from the data file,
each description the row's own where it has one (the documented text, kept
word for word), else made from the key and the note. The build never runs this
script: both outputs are committed.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "CorvexAPI", "settings", "api_properties.tsv")
SOURCE = os.path.join(ROOT, "CorvexAPI", "settings", "XJOAPIPropertyCatalog.cpp")

ROW = re.compile(r'^\| (\d+) \| `(XJ_[A-Z0-9_]+)` \| "([^"]*)" \| (.*?) *\|\s*$')
COLUMNS = ["id", "key", "default", "note", "description"]

# Name prefixes that stand for a part of the class's settings.
SECTIONS = {
    "VS": {"IB": "Info box", "RS": "Render settings", "DS": "Draw settings",
           "AX": "Axis cross", "FG": "Fog", "LO": "Logo", "SH": "Drop shadow"},
    "LT": {"BH": "Basic headlight", "SH": "Sun and headlight",
           "MH": "Multiple headlights"},
    "TM": {"B": "Basic method", "E": "Element step method",
           "M": "Massed particles method"},
    "PA": {"TX": "Texture mapping"},
}

# One item of an enumeration: a number and its name ("4 OUTLINE",
# "2 auto (only when ...)").
ENUM_ITEM = re.compile(r"^-?\d+ [^\d\s,;].*$")


def read_markdown(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if m:
                note = m.group(4).replace("`", "").strip()
                rows.append([m.group(1), m.group(2), m.group(3), note, ""])
    return rows


def check_field(text):
    if "\t" in text or "\n" in text or "\r" in text:
        raise SystemExit("field holds a tab or line break: %r" % text)
    return text


def write_data(rows):
    os.makedirs(os.path.dirname(DATA), exist_ok=True)
    with open(DATA, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for row in rows:
            f.write("\t".join(check_field(c) for c in row) + "\n")


def read_data():
    rows = []
    with open(DATA, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        if header != COLUMNS:
            raise SystemExit("unexpected header in %s" % DATA)
        for n, line in enumerate(f, 2):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != len(COLUMNS):
                raise SystemExit("%s:%d: %d fields" % (DATA, n, len(fields)))
            rows.append(fields)
    return rows


def enumeration(text):
    """The items when the text is a list of numbered names, else None."""
    items = [i.strip() for i in text.split(",")]
    if len(items) < 2 or not all(ENUM_ITEM.match(i) for i in items):
        return None
    # Codes are small and ascending; "0 at the centre, 100 at the end" is a
    # scale, not a list of codes.
    codes = [int(i.split(" ", 1)[0]) for i in items]
    if codes != sorted(codes) or codes[-1] > 63:
        return None
    return items


def split_note(note):
    """Plain remarks and the enumeration items of a note."""
    remarks, items = [], None
    for part in [p.strip() for p in note.split(";") if p.strip()]:
        found = None
        if items is None:
            found = enumeration(part)
            if found is None and ": " in part:
                head, tail = part.split(": ", 1)
                found = enumeration(tail)
                if found is not None:
                    remarks.append(head)
        if found is not None:
            items = found
        else:
            remarks.append(part)
    return remarks, items


def title(key):
    tokens = key.split("_")
    code, words = tokens[2], tokens[3:]
    section = None
    if len(words) > 1 and words[0] in SECTIONS.get(code, {}):
        section = SECTIONS[code][words[0]]
        words = words[1:]
    phrase = " ".join(w.lower() for w in words)
    if section:
        return "%s: %s" % (section, phrase)
    return phrase[:1].upper() + phrase[1:]


def html(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def describe(key, note):
    """One HTML sentence: the key's name, the note's remarks, then the
    values of an enumeration one per line."""
    remarks, items = split_note(note)
    remarks = [html(r) for r in remarks]
    items = [html(i) for i in items] if items else None
    text = title(key)
    remarks = [r for r in remarks if r.lower() not in text.lower()]
    if remarks:
        text += " (" + "; ".join(remarks) + ")"
    text += "."
    if items:
        text += " Legal values:<br>" + "<br>".join(items)
    return text


def c_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            raise SystemExit("character outside printable ASCII: %r" % text)
    return '"' + "".join(out) + '"'


def write_source(rows):
    lines = [
        "// Generated by scripts/gen_api_properties.py from",
        "// CorvexAPI/settings/api_properties.tsv; edit the data file and run the",
        "// script again instead of editing this file.",
        '#include "XJOAPIProperties.h"',
        "",
        "namespace XJAPIPropertyCatalog",
        "{",
        "struct Row",
        "{",
        "    int id;",
        "    const char* key;",
        "    const char* defaultText;",
        "    const char* description;",
        "};",
        "",
        "// Constant-initialised, so the table can be read while the global",
        "// registry is built during static initialisation.",
        "const Row kRows[] = {",
    ]
    for pid, key, default, note, description in rows:
        lines.append("    {%s, %s, %s," % (int(pid), c_string(key), c_string(default)))
        lines.append("     %s}," % c_string(description or describe(key, note)))
    lines += [
        "};",
        "} // namespace XJAPIPropertyCatalog",
        "",
        "void XJAPIProperties::BuildTable()",
        "{",
        "    for (const XJAPIPropertyCatalog::Row& row : XJAPIPropertyCatalog::kRows)",
        "        AddProperty(row.id, 0, XJString(row.key), XJString(row.defaultText),",
        "                    XJString(row.description));",
        "}",
        "",
    ]
    with open(SOURCE, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        sys.stderr.write(__doc__)
        return 2
    if len(argv) == 2:
        rows = read_markdown(argv[1])
        if not rows:
            raise SystemExit("no property rows in %s" % argv[1])
        write_data(rows)
    rows = read_data()
    write_source(rows)
    print("%d properties" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
