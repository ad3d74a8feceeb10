"""RGB frames for the page tests: PNG and PPM reading and writing in plain Python, and
comparison of two frames outside a set of rectangles."""

import struct
import zlib


class Frame:
    """A picture of w x h pixels, 3 bytes (red, green, blue) per pixel, rows top down."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError("%d bytes for %d x %d pixels" % (len(rgb), width, height))
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x, y, width, height):
        rows = []
        for row in range(y, y + height):
            start = (row * self.width + x) * 3
            rows.append(self.rgb[start:start + width * 3])
        return Frame(width, height, b"".join(rows))

    def __eq__(self, other):
        return (isinstance(other, Frame) and self.width == other.width
                and self.height == other.height and self.rgb == other.rgb)

    def __hash__(self):
        return hash((self.width, self.height, self.rgb))


# ---- PNG ----------------------------------------------------------------------------------------

_PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """Decodes an 8-bit RGB or RGBA PNG (not interlaced) into a Frame; alpha is dropped, as the
    browser's screenshots are opaque."""
    if data[:8] != _PNG_SIGNATURE:
        raise ValueError("not a PNG")
    pos = 8
    idat = []
    width = height = None
    channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                raise ValueError("PNG kind %d/%d/%d not handled" % (depth, colour, interlace))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    previous = bytearray(stride)
    out = bytearray(width * height * 3)
    for y in range(height):
        start = y * (stride + 1)
        filter_type = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if filter_type == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif filter_type == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif filter_type == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif filter_type == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up_left = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, previous[i], up_left)) & 0xFF
        elif filter_type != 0:
            raise ValueError("PNG filter %d" % filter_type)
        if channels == 3:
            out[y * width * 3:(y + 1) * width * 3] = line
        else:
            row = out[y * width * 3:(y + 1) * width * 3]
            row[0::3] = line[0::4]
            row[1::3] = line[1::4]
            row[2::3] = line[2::4]
            out[y * width * 3:(y + 1) * width * 3] = row
        previous = line
    return Frame(width, height, out)


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def encode_png(frame):
    """An RGB PNG of the frame, for failure pictures and the benchmark's minimal page."""
    stride = frame.width * 3
    raw = b"".join(b"\x00" + frame.rgb[y * stride:(y + 1) * stride] for y in range(frame.height))
    header = struct.pack(">IIBBBBB", frame.width, frame.height, 8, 2, 0, 0, 0)
    return (_PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))


# ---- PPM (what the scene tool writes) -----------------------------------------------------------

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("%s is no 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    pos += 1  # the one blank after the maximum
    return Frame(width, height, data[pos:pos + width * height * 3])


# ---- Comparison ---------------------------------------------------------------------------------

def differences(actual, expected, masks=(), limit=8):
    """The pixels where the frames differ outside the mask rectangles (x, y, w, h): a count and
    up to `limit` examples (x, y, actual colour, expected colour). Frames of different sizes
    differ everywhere."""
    if (actual.width, actual.height) != (expected.width, expected.height):
        return actual.width * actual.height + 1, [("size", (actual.width, actual.height),
                                                   (expected.width, expected.height))]
    width = actual.width
    masked_by_row = [[] for _ in range(actual.height)]
    for (mx, my, mw, mh) in masks:
        for y in range(max(0, my), min(actual.height, my + mh)):
            masked_by_row[y].append((max(0, mx), min(width, mx + mw)))
    count = 0
    examples = []
    a, e = actual.rgb, expected.rgb
    stride = width * 3
    for y in range(actual.height):
        row_a = a[y * stride:(y + 1) * stride]
        row_e = e[y * stride:(y + 1) * stride]
        if row_a == row_e:
            continue
        spans = masked_by_row[y]
        for x in range(width):
            i = x * 3
            if row_a[i:i + 3] == row_e[i:i + 3]:
                continue
            if any(x0 <= x < x1 for x0, x1 in spans):
                continue
            count += 1
            if len(examples) < limit:
                examples.append((x, y, tuple(row_a[i:i + 3]), tuple(row_e[i:i + 3])))
    return count, examples


def masked(frame, masks, colour=(255, 0, 255)):
    """The frame with its mask rectangles painted over, so two frames can be compared as bytes."""
    rgb = bytearray(frame.rgb)
    fill = bytes(colour)
    for (mx, my, mw, mh) in masks:
        x0, x1 = max(0, mx), min(frame.width, mx + mw)
        if x1 <= x0:
            continue
        for y in range(max(0, my), min(frame.height, my + mh)):
            start = (y * frame.width + x0) * 3
            rgb[start:start + (x1 - x0) * 3] = fill * (x1 - x0)
    return Frame(frame.width, frame.height, rgb)
