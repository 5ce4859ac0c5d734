#!/usr/bin/env python3
# cut_font.py WHOLE.ttf TEXT.txt OUT.ttf: the characters of TEXT.txt cut out of
# WHOLE.ttf by fontTools' subsetter (outlines, metrics and hinting as they
# are), under a name of its own. The font's licence reserves its names for the
# unmodified font, so the cut keeps the copyright and licence records and
# replaces every record that names the font.
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Ppiyakkwang Game Text"
NAMES = {
    1: FAMILY,                                   # family
    3: "PpiyakkwangGameText-Regular;cut",        # unique id
    4: FAMILY + " Regular",                      # full name
    6: "PpiyakkwangGameText-Regular",            # PostScript name
    16: FAMILY,                                  # typographic family
    17: "Regular",                               # typographic subfamily
}
KEPT = {0, 2, 5, 7, 8, 9, 11, 12, 13, 14}  # copyright, style, version, makers, licence


def main():
    whole, text_file, out = sys.argv[1:4]
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = sorted(KEPT | set(NAMES))
    font = TTFont(whole)
    subsetter = subset.Subsetter(options)
    with open(text_file, encoding="utf-8") as file:
        subsetter.populate(text=file.read())
    subsetter.subset(font)
    table = font["name"]
    table.names = [record for record in table.names if record.nameID in KEPT]
    for name_id, value in NAMES.items():
        table.setName(value, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English, as the subsetter keeps them
    font.save(out)


if __name__ == "__main__":
    main()
