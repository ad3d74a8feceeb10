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

The program's script goes in as two scripts: first the top-level declarations its start-up runs
(STARTUP, a list of their names), which the browser compiles whole, then the rest, which it
compiles a function at a time when each is first called. The functions the script never names
are left out. NODE runs script_declarations.js, which finds the script's declarations.

usage: make_page.py TEMPLATE SCRIPT STARTUP NODE OUTPUT FONT_DIR LAYOUT_SOURCE...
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

# The characters of base64 in each of the WebAssembly's templates: 4096 whole groups.
WASM_PIECE = 16384

# The stand-in of each family the layouts name, by weight.
STAND_INS = {
    ("Times New Roman", "normal"): "LiberationSerif-Regular.ttf",
    ("Times New Roman", "bold"): "LiberationSerif-Bold.ttf",
    ("MS Sans Serif", "normal"): "LiberationSans-Regular.ttf",
    ("MS Sans Serif", "bold"): "LiberationSans-Bold.ttf",
}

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


def font_faces(font_dir, text, faces, texts):
    """The faces as a script's array of [family, weight, the WOFF2 file in base64], and the
    metrics of `texts` (as measured_texts gives them) in those faces as a script's array of
    [family, pixels, bold, text, width, ascent, descent]."""
    out, metrics = [], []
    for family, weight in faces:
        file_name = STAND_INS[(family, weight)]
        data = subset_font(f"{font_dir}/{file_name}", text)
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


# Emscripten's script starts by working out the folder it was loaded from, to fetch its
# WebAssembly from there. The page hands it the WebAssembly instead (the shell's
# instantiateWasm), and its look at document.currentScript, the page's first use of a script
# element and of a pattern, took the start about 1 ms: the script is left without a folder.
SCRIPT_FOLDER = (
    'else if(typeof document!="undefined"&&document.currentScript)'
    '{scriptDirectory=document.currentScript.src}'
    'if(scriptDirectory.indexOf("blob:")!==0){scriptDirectory=scriptDirectory.substr(0,'
    'scriptDirectory.replace(/[?#].*/,"").lastIndexOf("/")+1)}else{scriptDirectory=""}')


def without_script_folder(program):
    if program.count(SCRIPT_FOLDER) != 1:
        sys.exit("make_page.py: the program's script does not work out its folder as "
                 "emscripten 3.1.6 writes it; look at what it does now")
    return program.replace(SCRIPT_FOLDER, "", 1)


def read_names(path):
    """The names of a list: one a line, with # comments and blank lines."""
    with open(path, encoding="utf-8") as f:
        return [line.split("#", 1)[0].strip() for line in f if line.split("#", 1)[0].strip()]


def script_declarations(node, program):
    """The script's top-level declarations as script_declarations.js finds them."""
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "script_declarations.js")
    run = subprocess.run([node, tool], input=program, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"make_page.py: {tool} failed: {run.stderr.strip()}")
    return json.loads(run.stdout)


def named(name, text):
    """Whether the text holds the name as a word of the script: in code, a string or a
    comment."""
    return re.search(r"(?<![\w$])" + re.escape(name) + r"(?![\w$])", text) is not None


def without_unnamed_functions(program, declarations):
    """The program without the top-level functions nothing else in its script names, nor names
    once those are gone: emscripten writes out parts of its runtime the program does not use
    (calling C from the script, adding functions to the table), and the browser reads every
    function of a script, called or not. A function named nowhere else, in code or in a
    string, cannot be reached from the script, and the WebAssembly reaches the script only
    through the functions its imports name."""
    functions = [d for d in declarations if d["kind"] == "function"]
    gone = set()

    def without(spans):
        text, at = [], 0
        for start, end in sorted(spans):
            text.append(program[at:start])
            at = end
        text.append(program[at:])
        return "".join(text)

    while True:
        spans = {(d["start"], d["end"]) for d in functions if d["name"] in gone}
        unnamed = [d["name"] for d in functions if d["name"] not in gone and
                   not named(d["name"], without(spans | {(d["start"], d["end"])}))]
        if not unnamed:
            return without(spans)
        gone.update(unnamed)


def startup_first(program, names, declarations):
    """The program as two scripts: the declarations named (in the script's order), then the
    rest. A name the script does not declare at its top level, or declares twice, stops the
    build, as does a var set to anything but constants, objects and functions, which could
    mean something else ahead of what the script runs before it."""
    found = {}
    for declaration in declarations:
        found.setdefault(declaration["name"], []).append(declaration)
    chosen = []
    for name in names:
        places = found.get(name, [])
        if len(places) != 1:
            sys.exit(f"make_page.py: the program's script declares {name!r} "
                     f"{len(places)} times at its top level, not once")
        if not places[0]["plain"]:
            sys.exit(f"make_page.py: {name!r} is set to what runs as the script runs: it "
                     "cannot be moved ahead")
        chosen.append(places[0])
    chosen.sort(key=lambda d: d["start"])
    first = "\n".join(program[d["start"]:d["end"]] for d in chosen)
    rest, at = [], 0
    for declaration in chosen:
        rest.append(program[at:declaration["start"]])
        at = declaration["end"]
    rest.append(program[at:])
    return first, "".join(rest)


def main():
    if len(sys.argv) < 8:
        sys.exit(__doc__)
    template, script, startup, node, output, font_dir, *sources = sys.argv[1:]
    text = drawn_characters(sources)
    with open(template, encoding="utf-8") as f:
        page = ascii_html(f.read())
    with open(script, encoding="utf-8") as f:
        program = without_script_folder(ascii_script(f.read()))
    with open(os.path.splitext(script)[0] + ".wasm", "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    for place in ("/*FONTS*/", "/*TEXTS*/", "/*WASM*/", "{{{ SCRIPT }}}"):
        if place not in page:
            sys.exit(f"make_page.py: the template has no {place} place")
    # Each place is filled once, the script last, so that nothing inside it is taken for one
    # (base64 and JSON hold no "/*" and no "{{{").
    # The WebAssembly's base64 in pieces of whole groups, each in a template of its own.
    pieces = [wasm[at:at + WASM_PIECE] for at in range(0, len(wasm), WASM_PIECE)]
    page = page.replace("/*WASM*/", '</template>\n<template class="zener-program">'.join(pieces), 1)
    faces, metrics = font_faces(font_dir, text, drawn_faces(sources), measured_texts(sources))
    page = page.replace("/*FONTS*/", faces, 1)
    page = page.replace("/*TEXTS*/", metrics, 1)
    before, after = page.split("{{{ SCRIPT }}}", 1)
    program = without_unnamed_functions(program, script_declarations(node, program))
    # A script's end tag inside the script's text would end it: written as one it does not.
    first, rest = (part.replace("</script", "<\\/script") for part in startup_first(
        program, read_names(startup), script_declarations(node, program)))
    # The magic comment has the browser compile the whole of the first script with it (V8's
    # explicit compile hints), where it would otherwise compile each function on its first
    # call, a second reading of it; the rest, most of it the page's input and emscripten's
    # unused parts, is compiled only as it is called. A function declared in the first script
    # is the page's as it would be in the second.
    with open(output, "w", encoding="ascii") as f:
        f.write(before + "<script>\n//# allFunctionsCalledOnLoad\n" + first + "\n</script>\n"
                + "<script>\n" + rest + "\n</script>" + after)


if __name__ == "__main__":
    main()
