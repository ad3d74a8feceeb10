"""The page's desktop shown scaled: where the client area's picture pixels land in a screenshot
of device pixels, whether each is a block of its own colour (nearest neighbour, never smoothed),
whether each device pixel shows exactly the picture pixel under its centre, and the picture read
back at one pixel a block."""

import math

from frames import Frame


class Axis:
    """One axis of a scaled picture: a picture of `size` pixels whose first edge lies at device
    pixel `origin` (fractional where the scale puts it) with `per` device pixels to a picture
    pixel. For each device pixel it gives the picture pixels it may show: the one under its
    centre, and where a block's edge runs through the device pixel, the one on the edge's other
    side too (the browser decides which side such a pixel takes, never a blend of both)."""

    def __init__(self, origin, per, size):
        self.origin, self.per, self.size = origin, per, size
        self.first = math.floor(origin + 1e-6)
        self.last = math.ceil(origin + per * size - 1e-6)  # one past the last device pixel
        self.centre = []  # device pixel - first -> the picture pixel under its centre
        self.either = []  # device pixel - first -> the picture pixels it may show
        for device in range(self.first, self.last):
            at = (device + 0.5 - origin) / per
            self.centre.append(min(size - 1, max(0, math.floor(at))))
            low = math.floor((device - origin) / per + 1e-6)
            high = math.ceil((device + 1 - origin) / per - 1e-6) - 1
            self.either.append(tuple(range(max(0, low), min(size - 1, high) + 1)))

    def blocks(self):
        """The device pixels under the centre of each picture pixel: its block, at least the
        part of it that no edge runs through."""
        spans = [[] for _ in range(self.size)]
        for index, (centre, either) in enumerate(zip(self.centre, self.either)):
            if len(either) == 1:
                spans[centre].append(self.first + index)
        return spans

    def middle(self, pixel):
        """The device pixel at the middle of a picture pixel's block."""
        return min(self.last - 1, math.floor(self.origin + (pixel + 0.5) * self.per))


def unscaled(shot, columns, rows):
    """The picture read back from the screenshot: each pixel from the middle of its block."""
    rgb = bytearray()
    for v in range(rows.size):
        y = rows.middle(v)
        line = shot.rgb[y * shot.width * 3:(y + 1) * shot.width * 3]
        for u in range(columns.size):
            x = columns.middle(u) * 3
            rgb += line[x:x + 3]
    return Frame(columns.size, rows.size, bytes(rgb))


def unblocked(shot, columns, rows, picture, masks=(), limit=None):
    """The device pixels that show no picture pixel they lie on: a colour smoothed from
    several, or a block cut or shifted. Pixels the picture's edge runs through and pixels on the
    mask rectangles (picture coordinates, grown by one pixel) are left out. Gives a count and a
    few examples (device x, y, colour, the picture pixels it may show); with a limit, it stops
    counting there."""

    def in_masks(u, v):
        return any(mx - 1 <= u < mx + mw + 1 and my - 1 <= v < my + mh + 1
                   for mx, my, mw, mh in masks)

    # Where the picture's edge runs through a device pixel, that pixel is shared with what lies
    # round the picture (the window's frame), and the browser blends the two.
    def rim(axis, index):
        device = axis.first + index
        return ((index == 0 and axis.origin > device + 1e-6) or
                (device == axis.last - 1 and axis.origin + axis.per * axis.size < axis.last - 1e-6))

    def may_show(i, index):
        return [(u, v) for v in rows.either[index] for u in columns.either[i]]

    def left_out(i, index):
        return (in_masks(columns.centre[i], rows.centre[index]) or rim(columns, i)
                or rim(rows, index))

    return _strays(shot, columns, rows, picture, may_show, left_out, limit, rows_in_shot=True)


# How near a device pixel's centre may come to a block's edge for either side to count as the
# pixel under it: the browsers' own arithmetic (Chromium's in single precision) puts an edge that
# far off the place worked out here.
TIE = 0.01


def _sampling(axis):
    """For each device pixel of the axis the picture pixels it may show sampled at its centre:
    the one under the centre, and its neighbour where an edge runs within TIE of the centre."""
    choices = []
    for index, centre in enumerate(axis.centre):
        at = (axis.first + index + 0.5 - axis.origin) / axis.per
        nearest = round(at)
        if abs(at - nearest) * axis.per < TIE and 0 < nearest < axis.size:
            choices.append((nearest - 1, nearest))
        else:
            choices.append((centre,))
    return choices


def sampled(shot, columns, rows, picture, masks=(), limit=None):
    """The device pixels that do not show the picture pixel under their centre, as nearest
    neighbour scaling of a picture onto whole device pixels draws them: a block shifted or cut
    by as little as a device pixel counts, and so does a colour smoothed from several pixels or
    a line of anything else across the picture. The picture's edges must lie on whole device
    pixels (Axis origins and ends whole numbers). Pixels on the mask rectangles (picture
    coordinates) are left out. Gives a count and a few examples (device x, y, colour, the picture
    pixels it may show); with a limit, it stops counting there."""
    for axis in (columns, rows):
        end = axis.origin + axis.per * axis.size
        if abs(axis.origin - round(axis.origin)) > TIE or abs(end - round(end)) > TIE:
            raise ValueError("the picture's edges %r, %r are not on device pixels"
                             % (axis.origin, end))
    across, down = _sampling(columns), _sampling(rows)

    def may_show(i, index):
        return [(u, v) for v in down[index] for u in across[i]]

    def left_out(i, index):
        return any(mx <= u < mx + mw and my <= v < my + mh
                   for u, v in may_show(i, index) for mx, my, mw, mh in masks)

    return _strays(shot, columns, rows, picture, may_show, left_out, limit)


def _strays(shot, columns, rows, picture, may_show, left_out, limit, rows_in_shot=False):
    """The device pixels whose colour is neither that of the picture pixel under their centre
    nor of any picture pixel `may_show(i, index)` gives (i and index counting the device pixels
    from the axes' first), but those `left_out(i, index)`, and with `rows_in_shot` those of
    rows beyond the screenshot. A count and a few examples (device x, y, colour, the picture
    pixels it may show); with a limit, counting stops there."""
    width = picture.width
    count, examples = 0, []
    expected_rows = {}
    for index, v in enumerate(rows.centre):
        y = rows.first + index
        if rows_in_shot and not 0 <= y < shot.height:
            continue
        if v not in expected_rows:
            line = picture.rgb[v * width * 3:(v + 1) * width * 3]
            expected_rows[v] = b"".join(line[u * 3:u * 3 + 3] for u in columns.centre)
        expected = expected_rows[v]
        start = (y * shot.width + columns.first) * 3
        actual = shot.rgb[start:start + len(expected)]
        if actual == expected:
            continue
        for i in range(len(columns.centre)):
            colour = actual[i * 3:i * 3 + 3]
            if colour == expected[i * 3:i * 3 + 3] or left_out(i, index):
                continue
            shown = may_show(i, index)
            if any(picture.rgb[(vv * width + uu) * 3:(vv * width + uu) * 3 + 3] == colour
                   for uu, vv in shown):
                continue
            count += 1
            if len(examples) < 6:
                examples.append((columns.first + i, y, tuple(colour), shown))
            if limit is not None and count >= limit:
                return count, examples
    return count, examples
