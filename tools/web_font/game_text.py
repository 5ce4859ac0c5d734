#!/usr/bin/env python3
# game_text.py OUT.txt SOURCE...: every string literal of the given C++ sources
# (the game's folders that draw text), decoded from CP949, one to a line in
# UTF-8, then a last line of printable ASCII (what wsprintfA makes of numbers).
# The web build subsets the embedded font to these characters, and the font
# subset test draws each line with both fonts.
import sys

ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "\\": 0x5C, '"': 0x22, "'": 0x27, "?": 0x3F,
           "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B}


def literal_bytes(source, at):
    """The bytes of the literal whose opening quote is at source[at], and the index past its closing quote."""
    out = bytearray()
    i = at + 1
    while source[i] != '"':
        if source[i] == "\\":
            kind = source[i + 1]
            if kind == "x":
                end = i + 2
                while end < len(source) and source[end] in "0123456789abcdefABCDEF":
                    end += 1
                out.append(int(source[i + 2:end], 16) & 0xFF)
                i = end
                continue
            if kind in "01234567":
                end = i + 1
                while end < i + 4 and source[end] in "01234567":
                    end += 1
                out.append(int(source[i + 1:end], 8) & 0xFF)
                i = end
                continue
            out.append(ESCAPES[kind])
            i += 2
            continue
        out.extend(source[i].encode("utf-8"))
        i += 1
    return bytes(out), i + 1


def literals(source):
    """The string literals of a C++ source, skipping comments, character literals and preprocessor lines."""
    i = 0
    while i < len(source):
        if source.startswith("//", i) or (source[i] == "#" and (i == 0 or source[i - 1] == "\n")):
            i = source.find("\n", i)
            if i < 0:
                return
        elif source.startswith("/*", i):
            i = source.index("*/", i) + 2
        elif source[i] == "'":
            i += 2 if source[i + 1] != "\\" else 3
            while source[i] != "'":
                i += 1
            i += 1
        elif source[i] == '"':
            data, i = literal_bytes(source, i)
            yield data
        else:
            i += 1


def main():
    lines = []
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as file:
            for data in literals(file.read()):
                try:
                    text = data.decode("cp949")
                except UnicodeDecodeError:
                    sys.exit(f"{path}: a string literal is not CP949 text: {data!r}")
                text = "".join(c for c in text if c >= " ")
                if text and text not in lines:
                    lines.append(text)
    lines.append("".join(chr(c) for c in range(0x20, 0x7F)))
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
