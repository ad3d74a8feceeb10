#!/usr/bin/env python3
"""Makes the page zener.html: the shell around the program, with its fonts, its WebAssembly and
its script put in.

The fonts are Liberation Serif and Liberation Sans, the desktop program's stand-ins for "Times
New Roman" and "MS Sans Serif", in the faces the layouts' fonts and the title bars use, cut
down to the characters the program draws: those of the texts that tools/zener-texts (TEXTS_TOOL)
prints, the windows' captions and each text their elements show, as the units write them. The fonts and the WebAssembly (SCRIPT's .wasm beside
it) go in as base64 text at the top of the page (the WebAssembly in templates, the fonts in the
page's first script), where that script starts compiling the one and making faces of the others
while the rest of the page is read; so the page loads nothing from elsewhere, and fetches
nothing. The width, ascent and descent of each of those texts in its font go in too, worked out
exactly from those faces (the program rounds them as it rounds the desktop's measure), so that
the page lays its labels out as the desktop does and does not measure them as it starts.

The program's script goes in as emscripten wrote it, in one script element after the shell's
markup (where the shell file has emscripten's {{{ SCRIPT }}}), with each character beyond ASCII
written as an escape and nothing else of it changed.

usage: make_page.py TEMPLATE SCRIPT OUTPUT TEXTS_TOOL
"""

import base64
import io
import json
import os
import re
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

import page_sources

# The characters of base64 in each of the WebAssembly's templates: 4096 whole groups.
WASM_PIECE = 16384


def face_style(weight):
    """The style fontconfig names a stand-in's face of a weight by."""
    return "Bold" if weight == "bold" else "Regular"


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


# The title bars' face, which the page's own style names.
TITLE_FACE = ("MS Sans Serif", "bold")


class LayoutTexts:
    """What the windows draw, as tools/zener-texts prints it from the program's own units:
    `stand_ins`, the scene's stand-in family of each layout family; `titles`, the windows'
    captions (in the title bars' face); `texts`, each text an element draws, with each
    caption a handler writes, as (family, weight, pixels, text), sorted."""

    def __init__(self, lines):
        self.stand_ins, self.titles, texts = {}, [], set()
        for line in lines:
            entry = json.loads(line)
            if "standIn" in entry:
                self.stand_ins[entry["standIn"]] = entry["face"]
            elif "title" in entry:
                self.titles.append(entry["title"])
            else:
                texts.add((entry["family"], "bold" if entry["bold"] else "normal",
                           entry["pixels"], entry["text"]))
        self.texts = sorted(texts)
        if not self.titles or not self.texts:
            sys.exit("make_page.py: zener-texts printed no window captions or no texts")
        for family, weight in self.faces():
            if family not in self.stand_ins:
                sys.exit(f"make_page.py: no stand-in for the font {family} {weight}")

    @classmethod
    def of(cls, tool):
        run = subprocess.run([tool], capture_output=True, encoding="utf-8")
        if run.returncode != 0:
            sys.exit(f"make_page.py: {tool} failed: {run.stderr.strip()}")
        return cls(run.stdout.splitlines())

    def characters(self):
        """Every character the windows draw: of their captions and of their texts."""
        characters = set("".join(self.titles))
        for *_, text in self.texts:
            characters.update(text)
        return "".join(sorted(characters))

    def faces(self):
        """The faces the page draws with: those of the texts' fonts and the title bars'. Making
        a face costs the start milliseconds, so a face nothing draws is left out."""
        return sorted({TITLE_FACE} | {text[:2] for text in self.texts})

    def stand_in(self, family, weight):
        """The installed face (family, style) that stands in for a layout family's weight."""
        return self.stand_ins[family], face_style(weight)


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


def text_metrics(font, pixels, text):
    """[width, ascent, descent] of a text in a face at a pixel size, exactly: the advances of its
    characters added up, and the face's ascent and descent. The scene makes them whole pixels
    (wholePixelMetrics), as it does the desktop's measure."""
    scale = pixels / font["head"].unitsPerEm
    cmap, advances = font.getBestCmap(), font["hmtx"]
    width = sum(advances[cmap[ord(c)]][0] for c in text) * scale
    return [width, font["hhea"].ascent * scale, -font["hhea"].descent * scale]


def font_faces(layout):
    """The faces as a script's array of [family, weight, the WOFF2 file in base64], and the
    metrics of the layout's texts in those faces as a script's array of
    [family, pixels, bold, text, width, ascent, descent]."""
    text = layout.characters()
    out, metrics = [], []
    for family, weight in layout.faces():
        data = subset_font(font_file(*layout.stand_in(family, weight)), text)
        out.append([family, weight, base64.b64encode(data).decode("ascii")])
        font = TTFont(io.BytesIO(data))
        for text_family, text_weight, pixels, caption in layout.texts:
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
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    template, script, output, texts_tool = sys.argv[1:]
    layout = LayoutTexts.of(texts_tool)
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
    faces, metrics = font_faces(layout)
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
