"""Ceilings of the structure checks (include cycles, module order, class
members): a file of "layer count" lines. A count past its layer's ceiling
fails the check; a lower one may be written back, and a ceiling is never
raised by that."""
import sys


def read(ceiling_file, layers, tool):
    """The ceilings by layer; stops the check when a layer has none."""
    ceilings = {}
    with open(ceiling_file) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[1].isdigit():
                ceilings[words[0]] = int(words[1])
    missing = [name for name in layers if name not in ceilings]
    if missing:
        print(f"{tool}: no ceiling for {' '.join(missing)} in {ceiling_file}", file=sys.stderr)
        sys.exit(2)
    return ceilings


def lower(ceiling_file, header, counts, ceilings):
    """Writes every layer's ceiling back, lowered to its count where that is
    lower; header is the file's comment."""
    with open(ceiling_file, "w") as f:
        f.write(header)
        for name, value in ceilings.items():
            f.write(f"{name} {min(counts.get(name, value), value)}\n")
