#!/usr/bin/env python3
# The page's font cut (tools/web_font): game_text.py lists the string literals
# of a small C++ fixture as the game draws them, and the cut font has every
# character of the game's text and no other it could draw, names itself
# "Ppiyakkwang Game Text" in every record that names a font, and keeps the
# whole font's copyright and licence records. Run by CTest (tests/tools) with
# GAME_TEXT_TOOL, GAME_TEXT, WEB_FONT and WHOLE_FONT in its environment.
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

FAMILY = "Ppiyakkwang Game Text"
# The records that name a font: family, unique id, full name, PostScript
# name, typographic family and subfamily, WWS family and subfamily.
NAMING_IDS = {1, 3, 4, 6, 16, 17, 21, 22}
# The whole font's own names, in its English and its Korean records.
ORIGINAL_NAMES = ("nanum", "나눔")
COPYRIGHT, LICENCE, LICENCE_URL = 0, 13, 14
WINDOWS_ENGLISH = (3, 1, 0x409)

# A source with the literals the tool meets in the game's folders; each line
# of the expected text is what the game draws of one of them.
FIXTURE = r'''// A comment with "a quoted word" and 가 in it
#include "skipped.h"
/* a block "comment" with 가 */
const char* TITLE = "\xBB\xDF\xBE\xE0\xC4\xE7!!";  // 삐약쾅!!
const char* SCORE = "Score: %d\n";
const char QUOTE = '"';
const char APOSTROPHE = '\'';
const char* OCTAL = "\101\102";
const char* MIXED = "Tab\there \"quoted\" back\\slash";
const char* AGAIN = "Score: %d\n";
const char* EMPTY = "";
'''
FIXTURE_TEXT = ["삐약쾅!!", "Score: %d", "AB", 'Tabhere "quoted" back\\slash']
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def run_tool(folder, source):
    path = os.path.join(folder, "fixture.cpp")
    with open(path, "w", encoding="utf-8") as file:
        file.write(source)
    out = os.path.join(folder, "text.txt")
    done = subprocess.run([sys.executable, os.environ["GAME_TEXT_TOOL"], out, path],
                          capture_output=True, text=True)
    return done, out


class GameTextTest(unittest.TestCase):
    def test_each_literal_once_as_drawn_then_ascii(self):
        with tempfile.TemporaryDirectory() as folder:
            done, out = run_tool(folder, FIXTURE)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(out, encoding="utf-8") as file:
                self.assertEqual(file.read().split("\n"), FIXTURE_TEXT + [ASCII, ""])

    def test_a_literal_that_is_no_cp949_text_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            done, _ = run_tool(folder, 'const char* BAD = "\\xFF\\xFF";\n')
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("fixture.cpp", done.stderr)


def records(font, name_id):
    return [record for record in font["name"].names if record.nameID == name_id]


def english(font, name_id):
    for record in records(font, name_id):
        if (record.platformID, record.platEncID, record.langID) == WINDOWS_ENGLISH:
            return record.toUnicode()
    return None


class CutFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cut = TTFont(os.environ["WEB_FONT"])
        cls.whole = TTFont(os.environ["WHOLE_FONT"])
        with open(os.environ["GAME_TEXT"], encoding="utf-8") as file:
            cls.text = set(file.read().replace("\n", ""))

    def test_every_character_of_the_game_text_and_no_other_it_draws(self):
        self.assertIn("삐", self.text)
        self.assertTrue(set(ASCII) <= self.text)
        mapped = {chr(code) for code in self.cut.getBestCmap()}
        self.assertEqual(sorted(self.text - mapped), [], "characters of the game text the cut lacks")
        # The cut keeps the line breaks of the text it was given; the game draws no control character.
        drawn = {c for c in mapped if c >= " "}
        self.assertEqual(sorted(drawn - self.text), [], "characters the cut has beyond the game text")

    def test_every_record_that_names_a_font_names_ours(self):
        self.assertEqual(english(self.cut, 1), FAMILY)
        self.assertEqual(english(self.cut, 4), FAMILY + " Regular")
        self.assertEqual(english(self.cut, 6), "PpiyakkwangGameText-Regular")
        self.assertEqual(english(self.cut, 16), FAMILY)
        for record in self.cut["name"].names:
            if record.nameID not in NAMING_IDS:
                continue
            name = record.toUnicode()
            for original in ORIGINAL_NAMES:
                self.assertNotIn(original, name.lower(),
                                 f"record {record.nameID}, language {record.langID:#x}: {name}")

    def test_copyright_and_licence_as_the_whole_font_has_them(self):
        for name_id in (COPYRIGHT, LICENCE, LICENCE_URL):
            whole = english(self.whole, name_id)
            self.assertTrue(whole, f"the whole font has no record {name_id}")
            self.assertEqual(english(self.cut, name_id), whole, f"record {name_id}")


if __name__ == "__main__":
    unittest.main()
