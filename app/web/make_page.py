#!/usr/bin/env python3
"""Makes the page zener.html: the shell around the program, with its fonts, its WebAssembly and
its script put in.

The fonts are Liberation Serif and Liberation Sans, the desktop program's stand-ins for "Times
New Roman" and "MS Sans Serif", cut down to the characters the program draws: those of the
captions in the windows' layout tables, and the digits the voltage label shows. The fonts and
the WebAssembly (SCRIPT's .wasm beside it) go in as base64 text at the top of the page, where
the page's first script starts compiling the one and making faces of the others while the rest
of the page is read; so the page loads nothing from elsewhere, and fetches nothing.

usage: make_page.py TEMPLATE SCRIPT OUTPUT FONT_DIR LAYOUT_SOURCE...
"""

import base64
import io
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The families the layouts name, the stand-in each is drawn with, and its faces.
FACES = [
    ("Times New Roman", "LiberationSerif-Regular.ttf", "normal"),
    ("Times New Roman", "LiberationSerif-Bold.ttf", "bold"),
    ("MS Sans Serif", "LiberationSans-Regular.ttf", "normal"),
    ("MS Sans Serif", "LiberationSans-Bold.ttf", "bold"),
]

# A caption in a layout table: `.Caption = "..."` (a window's or an element's).
CAPTION = re.compile(r'\.Caption\s*=\s*"((?:[^"\\]|\\.)*)"')

# The voltage label is rebuilt from its layout caption with the position's number.
DIGITS = "0123456789"


def drawn_characters(sources):
    characters = set(DIGITS)
    for path in sources:
        with open(path, encoding="utf-8") as source:
            for caption in CAPTION.findall(source.read()):
                characters.update(caption)
    if len(characters) == len(DIGITS):
        sys.exit("make_page.py: no captions found in " + " ".join(sources))
    return "".join(sorted(characters))


def subset_font(path, text):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = []
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    missing = [c for c in text if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"make_page.py: {path} has no glyph for {''.join(missing)!r}")
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def font_faces(font_dir, text):
    """The faces as a script's array of [family, weight, the WOFF2 file in base64]."""
    faces = []
    for family, file_name, weight in FACES:
        data = base64.b64encode(subset_font(f"{font_dir}/{file_name}", text)).decode("ascii")
        faces.append([family, weight, data])
    return json.dumps(faces, separators=(",", ":"))


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    template, script, output, font_dir, *sources = sys.argv[1:]
    text = drawn_characters(sources)
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(script, encoding="utf-8") as f:
        program = f.read()
    with open(os.path.splitext(script)[0] + ".wasm", "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    for place in ("/*FONTS*/", "/*WASM*/", "{{{ SCRIPT }}}"):
        if place not in page:
            sys.exit(f"make_page.py: the template has no {place} place")
    # Each place is filled once, the script last, so that nothing inside it is taken for one
    # (base64 and JSON hold no "/*" and no "{{{").
    page = page.replace("/*WASM*/", wasm, 1)
    page = page.replace("/*FONTS*/", font_faces(font_dir, text), 1)
    before, after = page.split("{{{ SCRIPT }}}", 1)
    program = program.replace("</script", "<\\/script")
    with open(output, "w", encoding="utf-8") as f:
        f.write(before + "<script>\n" + program + "\n</script>" + after)


if __name__ == "__main__":
    main()
