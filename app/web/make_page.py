#!/usr/bin/env python3
"""Makes the page zener.html: the shell around the program, with its fonts, its WebAssembly and
its script put in.

The fonts are Liberation Serif and Liberation Sans, the desktop program's stand-ins for "Times
New Roman" and "MS Sans Serif", in the faces the layouts' fonts and the title bars use, cut
down to the characters the program draws: those of the captions in the windows' layout tables,
and the digits the voltage label shows. The fonts and the WebAssembly (SCRIPT's .wasm beside
it) go in as base64 text at the top of the page (the WebAssembly in templates, the fonts in the
page's first script), where that script starts compiling the one and making faces of the others
while the rest of the page is read; so the page loads nothing from elsewhere, and fetches
nothing. The width, ascent and descent of each layout caption in its font go in too, worked out
from those faces as the desktop program measures them, so that the page lays its labels out as
the desktop does and does not measure them as it starts.

The program's script goes in as emscripten wrote it, in one script element after the shell's
markup (where the shell file has emscripten's {{{ SCRIPT }}}), with each character beyond ASCII
written as an escape and nothing else of it changed.

usage: make_page.py TEMPLATE SCRIPT OUTPUT LAYOUT_SOURCE...
"""

import base64
import io
import json
import math
import os
import re
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

import page_sources

# The characters of base64 in each of the WebAssembly's templates: 4096 whole groups.
WASM_PIECE = 16384

# The stand-in of each family the layouts name, by weight: a family and a style, as
# fontconfig names them.
STAND_INS = {
    ("Times New Roman", "normal"): ("Liberation Serif", "Regular"),
    ("Times New Roman", "bold"): ("Liberation Serif", "Bold"),
    ("MS Sans Serif", "normal"): ("Liberation Sans", "Regular"),
    ("MS Sans Serif", "bold"): ("Liberation Sans", "Bold"),
}


def font_file(family, style):
    """The file of an installed face, as fontconfig finds it (wherever the release's package
    put it). fontconfig always offers a face; one of another family or style stops the build."""
    run = subprocess.run(["fc-match", "--format", "%{family[0]}\n%{style[0]}\n%{file}",
                          f"{family}:style={style}"], capture_output=True, text=True)
    found = run.stdout.split("\n")
    if run.returncode != 0 or len(found) != 3 or found[:2] != [family, style]:
        sys.exit(f"make_page.py: fontconfig finds no {family} {style} (it offers "
                 f"{' '.join(found[:2]) or run.stderr.strip()}): install fonts-liberation2, "
                 "or on Debian 13 fonts-liberation")
    return found[2]

# A font of a layout table: `TFontDef kName{.Name = "...", .Height = -16, .Bold = true}`.
FONT = re.compile(r'TFontDef\s+(\w+)\s*\{([^}]*)\}')
FONT_NAME = re.compile(r'\.Name\s*=\s*"([^"]*)"')
FONT_HEIGHT = re.compile(r'\.Height\s*=\s*(-?\d+)')
FONT_BOLD = re.compile(r'\.Bold\s*=\s*true')

# The title bars' face, which the page's own style names.
TITLE_FACE = ("MS Sans Serif", "bold")

# A caption in a layout table: `.Caption = "..."` (a window's or an element's).
CAPTION = re.compile(r'\.Caption\s*=\s*"((?:[^"\\]|\\.)*)"')

# The voltage label is rebuilt from its layout caption with the position's number.
DIGITS = "0123456789"

# A layout element's font and caption: `.Font = kName, ... .Caption = "..."`, in one element.
FONT_AND_CAPTION = re.compile(r'\.Font\s*=\s*(\w+)\s*,(?:(?!\.Name\s*=)[^{}])*?'
                              r'\.Caption\s*=\s*"((?:[^"\\]|\\.)*)"')
FIRST_NUMBER = re.compile(r"\d+")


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
    # The source font's own time stamp is kept, not the time of the build: the same sources
    # make the same page, byte for byte.
    font = TTFont(path, recalcTimestamp=False)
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


def layout_fonts(path, code):
    """The fonts a layout source defines, by name: (family, weight, pixels), pixels None for a
    font with no height. The build stops on a font with no stand-in."""
    fonts = {}
    for name, body in FONT.findall(code):
        family, height = FONT_NAME.search(body), FONT_HEIGHT.search(body)
        weight = "bold" if FONT_BOLD.search(body) else "normal"
        if not family or (family.group(1), weight) not in STAND_INS:
            sys.exit(f"make_page.py: {path}: no stand-in for the font {{{body.strip()}}}")
        fonts[name] = (family.group(1), weight, abs(int(height.group(1))) if height else None)
    return fonts


def drawn_faces(sources):
    """The faces the page draws with: those of the layouts' fonts and the title bars'. Making
    a face costs the start milliseconds, so a face nothing draws is left out."""
    faces = {TITLE_FACE}
    for path in sources:
        with open(path, encoding="utf-8") as source:
            faces.update(font[:2] for font in layout_fonts(path, source.read()).values())
    return sorted(faces)


def measured_texts(sources):
    """The texts the program measures, each (family, weight, pixels, text): the caption of each
    layout element with a font, in that font, and a caption with a number (the voltage label)
    with each digit in its place."""
    texts = set()
    for path in sources:
        with open(path, encoding="utf-8") as source:
            code = source.read()
        fonts = layout_fonts(path, code)
        for name, caption in FONT_AND_CAPTION.findall(code):
            if name not in fonts or fonts[name][2] is None:
                sys.exit(f"make_page.py: {path}: the caption {caption!r} is in the font {name}, "
                         "which the file does not define with a height")
            variants = [caption]
            if FIRST_NUMBER.search(caption):
                variants = [FIRST_NUMBER.sub(digit, caption, count=1) for digit in DIGITS]
            texts.update(fonts[name] + (text,) for text in variants)
    return sorted(texts)


def rounded(value):
    """A value rounded to the nearest whole number, halves up, as JavaScript's Math.round."""
    return math.floor(value + 0.5)


def text_metrics(font, pixels, text):
    """[width, ascent, descent] of a text in a face, in whole pixels, as the desktop program
    measures it: the advances of its characters added up, then rounded (as the browser does
    too), and the face's ascent and descent each rounded up (where the browser rounds them)."""
    scale = pixels / font["head"].unitsPerEm
    cmap, advances = font.getBestCmap(), font["hmtx"]
    width = sum(advances[cmap[ord(c)]][0] for c in text) * scale
    return [rounded(width), math.ceil(font["hhea"].ascent * scale),
            math.ceil(-font["hhea"].descent * scale)]


def font_faces(text, faces, texts):
    """The faces as a script's array of [family, weight, the WOFF2 file in base64], and the
    metrics of `texts` (as measured_texts gives them) in those faces as a script's array of
    [family, pixels, bold, text, width, ascent, descent]."""
    out, metrics = [], []
    for family, weight in faces:
        data = subset_font(font_file(*STAND_INS[(family, weight)]), text)
        out.append([family, weight, base64.b64encode(data).decode("ascii")])
        font = TTFont(io.BytesIO(data))
        for text_family, text_weight, pixels, caption in texts:
            if (text_family, text_weight) == (family, weight):
                metrics.append([family, pixels, int(weight == "bold"), caption]
                               + text_metrics(font, pixels, caption))
    return json.dumps(out, separators=(",", ":")), json.dumps(metrics, separators=(",", ":"))


# The elements of a page whose text is not HTML: character references mean nothing in them.
RAW_TEXT = re.compile(r"<(script|style)\b.*?</\1\s*>", re.DOTALL | re.IGNORECASE)
BEYOND_ASCII = re.compile(r"[^\x00-\x7f]")


def ascii_html(html):
    """The page's markup with each character beyond ASCII written as a character reference.

    A page of ASCII alone is read into text of a byte a character: the browser decodes it in
    well under half the time, and its scripts' sources stay a byte a character too, where one
    letter beyond Latin-1 (the "u" with a ring of the title) makes all that follows two."""
    for raw in RAW_TEXT.finditer(html):
        found = BEYOND_ASCII.search(raw.group())
        if found:
            sys.exit(f"make_page.py: the template's <{raw.group(1)}> holds {found.group()!r}: "
                     "write it as an escape of its language")
    return BEYOND_ASCII.sub(lambda m: f"&#{ord(m.group())};", html)


def ascii_script(program):
    """The script with each character beyond ASCII written as a \\u escape, which stands for
    the same character anywhere in a script: in a string, a pattern, a name or a comment."""
    if re.search(r"\\[^\x00-\x7f]", program):
        sys.exit("make_page.py: the program's script escapes a character beyond ASCII")

    def escape(match):
        code = ord(match.group())
        if code > 0xFFFF:
            sys.exit(f"make_page.py: the program's script holds {match.group()!r}, beyond the "
                     "characters a \\u escape writes")
        return f"\\u{code:04x}"

    return BEYOND_ASCII.sub(escape, program)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    template, script, output, *sources = sys.argv[1:]
    text = drawn_characters(sources)
    with open(template, encoding="utf-8") as f:
        page = ascii_html(f.read())
    with open(script, encoding="utf-8") as f:
        program = ascii_script(f.read())
    with open(os.path.splitext(script)[0] + ".wasm", "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    for place in ("/*FONTS*/", "/*TEXTS*/", "/*WASM*/", "/*SOURCES*/", "{{{ SCRIPT }}}"):
        if place not in page:
            sys.exit(f"make_page.py: the template has no {place} place")
    # Each place is filled once, the script last, so that nothing inside it is taken for one
    # (base64 and JSON hold no "/*" and no "{{{").
    # The WebAssembly's base64 in pieces of whole groups, each in a template of its own.
    pieces = [wasm[at:at + WASM_PIECE] for at in range(0, len(wasm), WASM_PIECE)]
    page = page.replace("/*WASM*/", '</template>\n<template class="zener-program">'.join(pieces), 1)
    faces, metrics = font_faces(text, drawn_faces(sources), measured_texts(sources))
    page = page.replace("/*FONTS*/", faces, 1)
    page = page.replace("/*TEXTS*/", metrics, 1)
    page = page.replace("/*SOURCES*/", page_sources.digest(), 1)
    before, after = page.split("{{{ SCRIPT }}}", 1)
    # A script's end tag inside the script's text would end it: written as one it does not.
    program = program.replace("</script", "<\\/script")
    with open(output, "w", encoding="ascii") as f:
        f.write(before + "<script>\n" + program + "\n</script>" + after)


if __name__ == "__main__":
    main()
