"""gif_frames.py FILE [FRAMES]

Reads an animated GIF back for the tests, with a reader other than the one that wrote it:
Pillow decodes the pictures, and the file's blocks are walked here, so that what each frame
stores is seen as it stands in the file. Writes one line of JSON to standard output:

  width, height          the logical screen
  loop                   the NETSCAPE2.0 loop count, or null without that extension
  comments               the comment extensions' texts
  frames                 per image, in file order: x, y, width, height (the stored
                         rectangle), delay (hundredths of a second), disposal, transparent
                         (index or null), colours (the size of its own colour table, 0 without)
  decoded                Pillow's frame count and each frame's duration in milliseconds

and then, for each frame FRAMES names ("all", the default, or indices separated by commas,
or "none"), the whole screen as Pillow composes it at that frame: width x height pixels of
three bytes (red, green, blue), row by row.
"""

import json
import struct
import sys

from PIL import Image


def sub_blocks(data, at):
    """The data of the sub-blocks from `at` on, and where they end."""
    out = bytearray()
    while True:
        size = data[at]
        at += 1
        if size == 0:
            return bytes(out), at
        out += data[at:at + size]
        at += size


def walk(data):
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF file")
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    at = 13
    if packed & 0x80:
        at += 3 * (2 << (packed & 7))
    info = {"width": width, "height": height, "loop": None, "comments": [], "frames": []}
    control = None
    while True:
        kind = data[at]
        at += 1
        if kind == 0x3B:
            return info
        if kind == 0x21:
            label = data[at]
            at += 1
            if label == 0xFF:
                size = data[at]
                name = data[at + 1:at + 1 + size]
                rest, at = sub_blocks(data, at + 1 + size)
                if name == b"NETSCAPE2.0" and len(rest) >= 3 and rest[0] == 1:
                    info["loop"] = rest[1] | rest[2] << 8
            else:
                body, at = sub_blocks(data, at)
                if label == 0xF9:
                    flags, delay, index = struct.unpack_from("<BHB", body, 0)
                    control = {"delay": delay, "disposal": (flags >> 2) & 7,
                               "transparent": index if flags & 1 else None}
                elif label == 0xFE:
                    info["comments"].append(body.decode("latin-1"))
            continue
        if kind != 0x2C:
            raise ValueError("unknown block 0x%02x at byte %d" % (kind, at - 1))
        x, y, w, h, flags = struct.unpack_from("<HHHHB", data, at)
        at += 9
        colours = 0
        if flags & 0x80:
            colours = 2 << (flags & 7)
            at += 3 * colours
        at += 1  # the LZW code size
        _, at = sub_blocks(data, at)
        frame = {"x": x, "y": y, "width": w, "height": h, "colours": colours,
                 "delay": None, "disposal": None, "transparent": None}
        if control:
            frame.update(control)
        info["frames"].append(frame)
        control = None


def main():
    path = sys.argv[1]
    wanted = sys.argv[2] if len(sys.argv) > 2 else "all"
    with open(path, "rb") as f:
        info = walk(f.read())
    image = Image.open(path)
    count = getattr(image, "n_frames", 1)
    durations = []
    for i in range(count):
        image.seek(i)
        durations.append(image.info.get("duration"))
    info["decoded"] = {"frames": count, "durations": durations}
    if wanted == "all":
        frames = list(range(count))
    elif wanted == "none":
        frames = []
    else:
        frames = [int(i) for i in wanted.split(",")]
    out = sys.stdout.buffer
    out.write(json.dumps(info).encode() + b"\n")
    for i in frames:
        image.seek(i)
        out.write(image.convert("RGB").tobytes())
    out.flush()


if __name__ == "__main__":
    main()
