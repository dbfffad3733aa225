#!/usr/bin/python3
"""Draw the program's pictures from scratch.

Writes three files and a folder of pictures next to this script:

  panel.gif  - seamless dark leather texture used behind the window and
               on the toggle buttons (320 x 240, 14 colours)
  icon.ico   - the program icon, a black tick (32 x 32 and 16 x 16,
               16-colour bitmaps with a transparency mask)
  logo.gif   - the splash logo: sword, shield and lettering on a
               transparent background (396 x 114, 256 colours)
  hicolor/   - the same tick as PNG pictures for the desktop's icon theme,
               which is how the program file shows its icon on Linux

Run it with Debian's own Python and Pillow (package python3-pil):

    /usr/bin/python3 resources/generate_pictures.py

The output is deterministic: every random choice comes from a fixed seed,
so running the script again reproduces the files byte for byte.
"""

import math
import os
import random
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ---------------------------------------------------------------------------
# Shared helpers
# ---------------------------------------------------------------------------

def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


def smoothstep(t):
    return t * t * (3.0 - 2.0 * t)


def save_gif(image, path, **extra):
    """Save a palette image as a single interlaced GIF89a frame."""
    # Pillow only writes the 89a signature when an extension needs it; the
    # panel has none, and both pictures should carry the same signature.
    image.info["version"] = b"89a"
    # Pillow would otherwise reorder the palette, which breaks the fixed
    # transparent index of the logo.
    image.save(path, format="GIF", interlace=True, optimize=False, **extra)


# ---------------------------------------------------------------------------
# Panel: seamless leather
# ---------------------------------------------------------------------------

PANEL_SIZE = (320, 240)

# Seven brightness steps in two hues; a slow noise field picks the hue so
# the hide does not look uniformly dyed.  Every channel stays at or below 74
# so gold captions remain easy to read on top of it.
LEATHER_BROWN = [(13, 8, 6), (19, 12, 8), (25, 16, 11), (32, 21, 14),
                 (39, 26, 17), (47, 32, 21), (56, 39, 26)]
LEATHER_RED = [(15, 7, 6), (22, 10, 8), (29, 14, 10), (37, 18, 13),
               (45, 23, 16), (54, 29, 20), (64, 35, 24)]
LEATHER_LEVELS = len(LEATHER_BROWN)


def tileable_value_noise(width, height, cells_x, cells_y, rng):
    """Smooth noise whose right/bottom edges continue into its left/top."""
    lattice = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]
    out = [0.0] * (width * height)
    for y in range(height):
        v = y * cells_y / height
        j0 = int(v)
        fy = smoothstep(v - j0)
        row0 = lattice[j0 % cells_y]
        row1 = lattice[(j0 + 1) % cells_y]
        for x in range(width):
            u = x * cells_x / width
            i0 = int(u)
            fx = smoothstep(u - i0)
            i1 = (i0 + 1) % cells_x
            i0 %= cells_x
            top = row0[i0] + (row0[i1] - row0[i0]) * fx
            bottom = row1[i0] + (row1[i1] - row1[i0]) * fx
            out[y * width + x] = top + (bottom - top) * fy
    return out


def tileable_fbm(width, height, base_cells, octaves, rng):
    """Layered value noise, normalised to 0..1."""
    total = [0.0] * (width * height)
    amplitude, weight = 1.0, 0.0
    cells_x, cells_y = base_cells
    for _ in range(octaves):
        layer = tileable_value_noise(width, height, cells_x, cells_y, rng)
        for i, value in enumerate(layer):
            total[i] += value * amplitude
        weight += amplitude
        amplitude *= 0.5
        cells_x *= 2
        cells_y *= 2
    return [value / weight for value in total]


def tileable_pebbles(width, height, cell, warp_x, warp_y, rng):
    """Worley cells on a torus: the raised pebbles of grained hide.

    The lookup position is pushed around by the warp fields so the cells
    come out irregular instead of like a mosaic.  Returns (seam, dome) per
    pixel: seam is 1 in the valleys between pebbles, dome is 1 at a
    pebble's centre.
    """
    cols, rows = width // cell, height // cell
    points = [[(i * cell + rng.uniform(0.05, 0.95) * cell,
                j * cell + rng.uniform(0.05, 0.95) * cell)
               for i in range(cols)] for j in range(rows)]
    seam = [0.0] * (width * height)
    dome = [0.0] * (width * height)
    for y in range(height):
        for x in range(width):
            i = y * width + x
            sx = (x + 0.5 + warp_x[i]) % width
            sy = (y + 0.5 + warp_y[i]) % height
            ci, cj = int(sx // cell), int(sy // cell)
            f1 = f2 = 1e9
            for dj in (-1, 0, 1):
                jj = cj + dj
                # Shift neighbours across the edge so distances wrap.
                shift_y = (jj - jj % rows) * cell
                prow = points[jj % rows]
                for di in (-1, 0, 1):
                    ii = ci + di
                    px, py = prow[ii % cols]
                    px += (ii - ii % cols) * cell
                    d = math.hypot(px - sx, py + shift_y - sy)
                    if d < f1:
                        f1, f2 = d, f1
                    elif d < f2:
                        f2 = d
            seam[i] = clamp(1.0 - (f2 - f1) / 1.6)
            dome[i] = clamp(1.0 - f1 / (cell * 0.8))
    return seam, dome


def draw_wrapped(size, painter):
    """Paint on a greyscale layer so shapes crossing an edge reappear
    on the opposite side."""
    width, height = size
    big = Image.new("L", (width * 3, height * 3), 0)
    draw = ImageDraw.Draw(big)
    painter(draw, width, height)
    # Fold the 3x3 canvas onto the middle tile so every stroke wraps.
    folded = Image.new("L", size, 0)
    for oy in range(3):
        for ox in range(3):
            tile = big.crop((ox * width, oy * height,
                             (ox + 1) * width, (oy + 1) * height))
            folded = ImageChops.lighter(folded, tile)
    return folded


def wrap_blur(layer, radius):
    """Gaussian blur that treats the image as a torus."""
    width, height = layer.size
    big = Image.new(layer.mode, (width * 3, height * 3))
    for oy in range(3):
        for ox in range(3):
            big.paste(layer, (ox * width, oy * height))
    big = big.filter(ImageFilter.GaussianBlur(radius))
    return big.crop((width, height, width * 2, height * 2))


def crease_painter(rng, count):
    def paint(draw, width, height):
        for _ in range(count):
            x = rng.uniform(0, width) + width
            y = rng.uniform(0, height) + height
            angle = rng.uniform(0, math.pi)
            length = rng.uniform(30, 140)
            strength = rng.randint(120, 255)
            points = [(x, y)]
            for _ in range(int(length / 3)):
                angle += rng.uniform(-0.3, 0.3)
                x += 3 * math.cos(angle)
                y += 3 * math.sin(angle)
                points.append((x, y))
            draw.line(points, fill=strength, width=1)
    return paint


def pore_painter(rng, count):
    def paint(draw, width, height):
        for _ in range(count):
            x = rng.randrange(width) + width
            y = rng.randrange(height) + height
            draw.point((x, y), fill=rng.randint(140, 255))
    return paint


def make_panel():
    width, height = PANEL_SIZE
    rng = random.Random(1987)

    mottle = tileable_fbm(width, height, (4, 3), 4, rng)
    redness = tileable_fbm(width, height, (5, 4), 3, rng)
    fine = tileable_fbm(width, height, (40, 30), 2, rng)
    warp_x = [(v - 0.5) * 7 for v in tileable_fbm(width, height, (16, 12), 2, rng)]
    warp_y = [(v - 0.5) * 7 for v in tileable_fbm(width, height, (16, 12), 2, rng)]
    seam, dome = tileable_pebbles(width, height, 5, warp_x, warp_y, rng)

    creases = wrap_blur(draw_wrapped(PANEL_SIZE, crease_painter(rng, 34)), 0.6)
    pores = draw_wrapped(PANEL_SIZE, pore_painter(rng, 900))
    crease_px = list(creases.getdata())
    pore_px = list(pores.getdata())
    # Light catches the upper lip of each crease; sampling the crease one
    # pixel lower gives that ridge without a second drawing pass.
    ridge_px = crease_px[width:] + crease_px[:width]

    shade = []
    for i in range(width * height):
        v = 0.50
        v += (mottle[i] - 0.5) * 0.60
        v += (fine[i] - 0.5) * 0.25
        v += dome[i] * 0.10
        v -= seam[i] * 0.16
        v -= crease_px[i] / 255.0 * 0.45
        v += ridge_px[i] / 255.0 * 0.14
        v -= pore_px[i] / 255.0 * 0.22
        # Per-pixel grain; white noise has no structure, so no seam either.
        v += rng.uniform(-0.05, 0.05)
        shade.append(v)

    # Stretch so the darkest and lightest few pixels hit the end steps:
    # that keeps all fourteen colours in use whatever the seed does.
    ordered = sorted(shade)
    low = ordered[int(len(ordered) * 0.01)]
    high = ordered[int(len(ordered) * 0.995)]
    red_sorted = sorted(redness)
    red_cut = red_sorted[int(len(red_sorted) * 0.5)]

    palette = LEATHER_BROWN + LEATHER_RED
    indices = []
    for i in range(width * height):
        t = clamp((shade[i] - low) / (high - low), 0.0, 0.9999)
        level = int(t * LEATHER_LEVELS)
        # Scattering the hue choice near the cut blends the brown and red
        # areas into each other instead of leaving hard borders.
        tint = redness[i] + rng.uniform(-0.12, 0.12)
        hue = LEATHER_LEVELS if tint > red_cut else 0
        indices.append(hue + level)

    image = Image.new("P", PANEL_SIZE)
    flat = [channel for colour in palette for channel in colour]
    image.putpalette(flat + flat[-3:] * (16 - len(palette)))
    image.putdata(indices)
    return image


# ---------------------------------------------------------------------------
# Icon: a black tick
# ---------------------------------------------------------------------------

# Windows' classic 16-colour palette; the tick only needs index 0 (black),
# the rest keeps the bitmap a standard 4-bit one.
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def tick_mask(size):
    """Rows of booleans, True where the tick is drawn.

    A mask cannot be anti-aliased, so the tick is built from two bands at
    exactly 45 degrees: on a pixel grid those give even stair-steps of the
    same run length on every row, which stays crisp at 16 pixels.
    Coordinates are in a 16-unit design grid, sampled at pixel centres.
    """
    k = size / 16.0
    # Half-open bands so a stroke keeps the same run length at both sizes.
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / k, (y + 0.5) / k
            # Long stroke rising to the upper right, its end cut square.
            long_arm = 15.6 <= u + v <= 18.5 and u - v <= 11.5
            # Short stroke falling into the vertex, also cut square.
            short_arm = -7.5 <= u - v <= -4.6 and u + v >= 8.5
            # Trim both strokes to the outside of the V at the vertex.
            inside = u - v >= -7.5 and u + v <= 18.5
            row.append((long_arm or short_arm) and inside)
        rows.append(row)
    return centred(rows)


def centred(rows):
    """Shift the inked pixels so the margins around them are balanced."""
    size = len(rows)
    ys = [y for y, row in enumerate(rows) if any(row)]
    xs = [x for x in range(size) if any(row[x] for row in rows)]
    dy = (size - 1 - ys[-1] - ys[0]) // 2
    dx = (size - 1 - xs[-1] - xs[0]) // 2
    return [[0 <= y - dy < size and 0 <= x - dx < size and rows[y - dy][x - dx]
             for x in range(size)] for y in range(size)]


def pack_rows(rows, bits_per_pixel, value_of):
    """Pack pixel rows bottom-up with each row padded to 4 bytes, the way
    Windows bitmaps are laid out."""
    data = bytearray()
    for row in reversed(rows):
        bits = 0
        nbits = 0
        line = bytearray()
        for pixel in row:
            bits = (bits << bits_per_pixel) | value_of(pixel)
            nbits += bits_per_pixel
            if nbits == 8:
                line.append(bits)
                bits = nbits = 0
        if nbits:
            line.append(bits << (8 - nbits))
        while len(line) % 4:
            line.append(0)
        data += line
    return bytes(data)


def icon_bitmap(size):
    """One icon image as a BITMAPINFOHEADER, palette, XOR and AND bitmaps."""
    rows = tick_mask(size)
    # Inked pixels are palette black; transparent ones are black too, as
    # Windows expects behind a set mask bit.
    xor_bits = pack_rows(rows, 4, lambda inked: 0)
    and_bits = pack_rows(rows, 1, lambda inked: 0 if inked else 1)
    header = struct.pack(
        "<IiiHHIIiiII",
        40,                 # header size
        size, size * 2,     # height covers XOR and AND bitmaps together
        1, 4,               # planes, bits per pixel
        0,                  # no compression
        len(xor_bits) + len(and_bits),
        0, 0,               # resolution is unused for icons
        16, 0,              # colours used, colours important
    )
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for r, g, b in VGA_PALETTE)
    return header + palette + xor_bits + and_bits


def make_icon():
    sizes = (32, 16)
    images = [icon_bitmap(size) for size in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4,
                           len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return bytes(out)


THEME_ICON_SIZES = (16, 32, 48, 64, 128, 256)
THEME_ICON_NAME = "server-config-composer.png"
THEME_SUPERSAMPLE = 4


def theme_icon(size):
    """The tick as an RGBA picture. The small sizes are the icon's own crisp
    pixels; larger ones are drawn bigger and reduced, so their edges are
    smooth instead of stair-stepped."""
    if size <= 32:
        rows = tick_mask(size)
        alpha = Image.new("L", (size, size))
        alpha.putdata([255 if inked else 0 for row in rows for inked in row])
    else:
        big = size * THEME_SUPERSAMPLE
        rows = tick_mask(big)
        alpha = Image.new("L", (big, big))
        alpha.putdata([255 if inked else 0 for row in rows for inked in row])
        alpha = alpha.resize((size, size), Image.LANCZOS)
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    picture.putalpha(alpha)
    return picture


def write_theme_icons():
    for size in THEME_ICON_SIZES:
        folder = os.path.join(HERE, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        theme_icon(size).save(os.path.join(folder, THEME_ICON_NAME),
                              optimize=True)


# ---------------------------------------------------------------------------
# Logo: sword, shield and lettering
# ---------------------------------------------------------------------------

LOGO_SIZE = (396, 114)
LOGO_SCALE = 4          # drawn larger and reduced, for smooth shapes
TRANSPARENT_INDEX = 254
NEAR_BLACK = (8, 8, 8)

GOLD = [(120, 78, 8), (190, 132, 16), (236, 184, 48), (255, 226, 120),
        (226, 168, 30), (160, 106, 10)]
SILVER = [(112, 118, 128), (178, 186, 198), (236, 242, 250),
          (255, 255, 255), (196, 204, 216), (132, 138, 150), (84, 88, 98)]


class Canvas:
    """A colour layer and a coverage layer drawn in step, both at the
    enlarged working scale."""

    def __init__(self, size, scale):
        self.scale = scale
        self.size = (size[0] * scale, size[1] * scale)
        self.colour = Image.new("RGB", self.size, (0, 0, 0))
        self.cover = Image.new("L", self.size, 0)

    def pts(self, points):
        return [(x * self.scale, y * self.scale) for x, y in points]

    def shape(self, painter):
        """A fresh mask at working scale, painted by painter(draw, scale)."""
        mask = Image.new("L", self.size, 0)
        painter(ImageDraw.Draw(mask), self.scale)
        return mask

    def fill(self, mask, source):
        """source is a colour tuple or an RGB image the size of the canvas."""
        if isinstance(source, tuple):
            source = Image.new("RGB", self.size, source)
        self.colour.paste(source, (0, 0), mask)
        self.cover.paste(255, (0, 0), mask)

    def outlined(self, mask, source, width=1.0):
        """Fill with a near-black rim so overlapping parts stay separate."""
        grow = int(round(width * self.scale)) * 2 + 1
        self.fill(mask.filter(ImageFilter.MaxFilter(grow)), NEAR_BLACK)
        self.fill(mask, source)

    def gradient(self, stops, vertical, start, end):
        """Canvas-sized image shading through stops between start and end
        (in logo pixels) along y if vertical, else along x."""
        start *= self.scale
        end *= self.scale
        length = self.size[1] if vertical else self.size[0]
        line = []
        for p in range(length):
            t = clamp((p + 0.5 - start) / (end - start)) * (len(stops) - 1)
            k = min(int(t), len(stops) - 2)
            f = t - k
            a, b = stops[k], stops[k + 1]
            line.append(tuple(int(round(a[c] + (b[c] - a[c]) * f))
                              for c in range(3)))
        strip = Image.new("RGB", (1, length) if vertical else (length, 1))
        strip.putdata(line)
        return strip.resize(self.size, Image.NEAREST)


def rotated(points, angle, centre):
    ca, sa = math.cos(angle), math.sin(angle)
    cx, cy = centre
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in points]


def polygon_mask(canvas, points):
    return canvas.shape(lambda d, s: d.polygon(canvas.pts(points), fill=255))


def ellipse_mask(canvas, cx, cy, rx, ry):
    box = canvas.pts([(cx - rx, cy - ry), (cx + rx, cy + ry)])
    return canvas.shape(lambda d, s: d.ellipse(box, fill=255))


# The sword lies point-left so its hilt stays clear of the lettering.
SWORD_Y = 57
BLADE_HALF = 6
POINT_X, GUARD_X = 3, 312


def draw_big_sword(canvas):
    y = SWORD_Y
    blade = [(POINT_X, y), (POINT_X + 32, y - BLADE_HALF),
             (GUARD_X, y - BLADE_HALF), (GUARD_X, y + BLADE_HALF),
             (POINT_X + 32, y + BLADE_HALF)]
    canvas.fill(polygon_mask(canvas, blade),
                canvas.gradient(SILVER, True, y - BLADE_HALF, y + BLADE_HALF))
    # A bright fuller line along the upper bevel reads as polished steel.
    fuller = [(POINT_X + 40, y - 2.2), (GUARD_X - 8, y - 2.2),
              (GUARD_X - 8, y - 0.6), (POINT_X + 40, y - 0.6)]
    canvas.fill(polygon_mask(canvas, fuller), (255, 255, 255))
    ridge = [(POINT_X + 4, y - 0.4), (GUARD_X, y - 0.4),
             (GUARD_X, y + 0.6), (POINT_X + 4, y + 0.6)]
    canvas.fill(polygon_mask(canvas, ridge), (92, 98, 110))

    # Grip: slanted dark bands over lighter leather read as a spiral wrap.
    grip_left, grip_right, grip_half = GUARD_X + 8, 372, 5
    grip = [(grip_left, y - grip_half), (grip_right, y - grip_half),
            (grip_right, y + grip_half), (grip_left, y + grip_half)]
    brown = [(70, 38, 16), (140, 84, 40), (168, 108, 58), (120, 70, 32),
             (60, 32, 14)]
    canvas.outlined(polygon_mask(canvas, grip),
                    canvas.gradient(brown, True, y - grip_half, y + grip_half),
                    width=0.75)
    for x in range(grip_left + 3, grip_right, 6):
        band = [(x, y - grip_half), (x + 2.2, y - grip_half),
                (x - 1.8, y + grip_half), (x - 4.0, y + grip_half)]
        band_mask = polygon_mask(canvas, band)
        band_mask = Image.composite(band_mask, Image.new("L", canvas.size, 0),
                                    polygon_mask(canvas, grip))
        canvas.fill(band_mask, (48, 24, 10))

    # Cross-guard with rounded quillon ends, then the pommel.
    guard = [(GUARD_X, y - 24), (GUARD_X + 8, y - 24),
             (GUARD_X + 8, y + 24), (GUARD_X, y + 24)]
    guard_mask = polygon_mask(canvas, guard)
    for end_y in (y - 25, y + 25):
        guard_mask = Image.composite(
            Image.new("L", canvas.size, 255), guard_mask,
            ellipse_mask(canvas, GUARD_X + 4, end_y, 5.5, 4))
    gold_across = canvas.gradient(GOLD, False, GUARD_X - 1, GUARD_X + 10)
    canvas.outlined(guard_mask, gold_across, width=0.75)

    collar = [(grip_right, y - 6), (grip_right + 4, y - 6),
              (grip_right + 4, y + 6), (grip_right, y + 6)]
    canvas.outlined(polygon_mask(canvas, collar),
                    canvas.gradient(GOLD, True, y - 6, y + 6), width=0.75)
    canvas.outlined(ellipse_mask(canvas, 384, y, 9, 9),
                    canvas.gradient(GOLD, True, y - 9, y + 9), width=0.75)
    canvas.fill(ellipse_mask(canvas, 384, y, 3.2, 3.2), (150, 20, 24))
    canvas.fill(ellipse_mask(canvas, 383.2, y - 1, 1.1, 1.1), (255, 140, 140))


SHIELD_CENTRE_X = 198


def shield_outline(cx, top, half_width, bottom, inset=0.0):
    """A heater shield: gently arched top, straight upper sides, curving
    down to a point."""
    hw = half_width - inset
    top += inset
    bottom -= inset * 1.6
    pts = []
    for k in range(21):
        t = k / 20.0
        x = cx - hw + 2 * hw * t
        pts.append((x, top + 3.0 * (2 * t - 1) ** 2))
    side_end = top + (bottom - top) * 0.38
    pts.append((cx + hw, side_end))
    for k in range(1, 25):
        t = k / 24.0
        angle = t * math.pi / 2
        pts.append((cx + hw * math.cos(angle) ** 1.3,
                    side_end + (bottom - side_end) * math.sin(angle)))
    for x, y in reversed(pts[22:-1]):
        pts.append((2 * cx - x, y))
    pts.append((cx - hw, side_end))
    return pts


def draw_shield(canvas):
    cx, top, half, bottom = SHIELD_CENTRE_X, 5, 36, 109
    outer = polygon_mask(canvas, shield_outline(cx, top, half, bottom))
    canvas.outlined(outer, canvas.gradient(GOLD, True, top, bottom), width=1)
    field = [(44, 40, 70), (30, 28, 52), (20, 18, 36), (14, 12, 26)]
    canvas.fill(polygon_mask(canvas, shield_outline(cx, top, half, bottom, 3.5)),
                NEAR_BLACK)
    canvas.fill(polygon_mask(canvas, shield_outline(cx, top, half, bottom, 4.5)),
                canvas.gradient(field, True, top, bottom))
    draw_emblem(canvas, (cx, 52))


def draw_emblem(canvas, centre):
    tilt = math.radians(38)
    gold = canvas.gradient(GOLD, True, centre[1] - 30, centre[1] + 30)

    # Hammer: handle with a broad head at the top, leaning the other way.
    handle = [(-1.6, -20), (1.6, -20), (1.6, 28), (-1.6, 28)]
    head = [(-10, -29), (10, -29), (10, -19), (-10, -19)]
    hammer = Image.new("L", canvas.size, 0)
    for part in (handle, head):
        hammer = Image.composite(Image.new("L", canvas.size, 255), hammer,
                                 polygon_mask(canvas, rotated(part, tilt, centre)))
    canvas.outlined(hammer, gold, width=1)

    # Sword: blade pointing up, guard, grip and pommel.
    blade = [(0, -33), (2.6, -27), (2.6, 16), (-2.6, 16), (-2.6, -27)]
    guard = [(-9, 16), (9, 16), (9, 19.5), (-9, 19.5)]
    grip = [(-1.5, 19.5), (1.5, 19.5), (1.5, 27), (-1.5, 27)]
    sword = Image.new("L", canvas.size, 0)
    for part in (blade, guard, grip):
        sword = Image.composite(Image.new("L", canvas.size, 255), sword,
                                polygon_mask(canvas, rotated(part, -tilt, centre)))
    px, py = rotated([(0, 29.5)], -tilt, centre)[0]
    sword = Image.composite(Image.new("L", canvas.size, 255), sword,
                            ellipse_mask(canvas, px, py, 3, 3))
    canvas.outlined(sword, gold, width=1)
    # A dark line down the blade keeps it from reading as a plain bar.
    fuller = [(-0.5, -25), (0.5, -25), (0.5, 14), (-0.5, 14)]
    canvas.fill(polygon_mask(canvas, rotated(fuller, -tilt, centre)),
                (120, 78, 8))


def draw_lettering(canvas):
    s = canvas.scale

    def text(words, face, size, left, baseline, stops):
        font = ImageFont.truetype(os.path.join(FONT_DIR, face), size * s)
        mask = canvas.shape(lambda d, _: d.text(
            (left * s, baseline * s), words, font=font, fill=255, anchor="ls"))
        box = mask.getbbox()
        shade = canvas.gradient(stops, True, box[1] / s, box[3] / s)
        canvas.fill(mask, shade)

    # The initials sit above the blade and the name below it, both left of
    # the shield; the condensed cut lets the longer name fit that gap.
    white = [(255, 255, 255), (236, 236, 240), (196, 198, 206)]
    text("Q&P", "DejaVuSerif-BoldItalic.ttf", 40, 8, 41, white)
    gold = [(255, 226, 120), (236, 184, 48), (217, 158, 0), (170, 112, 6)]
    text("Crossed Blades", "DejaVuSerifCondensed-BoldItalic.ttf", 19, 4, 89,
         gold)


def palette_with_transparency(colour, cover):
    """Reduce the drawing to an indexed image whose index 254 is black and
    transparent, and whose other colours are never pure black."""
    width, height = colour.size
    opaque = []
    colour_px = list(colour.getdata())
    cover_px = list(cover.getdata())
    positions = []
    for i, (rgb, alpha) in enumerate(zip(colour_px, cover_px)):
        if alpha >= 128:
            # Reduced edges blend towards black; keep them off pure black
            # so they are not swallowed by the transparent index.
            if max(rgb) < NEAR_BLACK[0]:
                rgb = NEAR_BLACK
            opaque.append(rgb)
            positions.append(i)
    strip = Image.new("RGB", (len(opaque), 1))
    strip.putdata(opaque)
    reduced = strip.quantize(colors=254, method=Image.Quantize.MEDIANCUT)
    reduced_palette = reduced.getpalette()[:254 * 3]
    reduced_palette += [255, 255, 255] * (254 - len(reduced_palette) // 3)

    indices = [TRANSPARENT_INDEX] * (width * height)
    for pos, index in zip(positions, reduced.getdata()):
        indices[pos] = index
    image = Image.new("P", (width, height))
    image.putpalette(reduced_palette + [0, 0, 0] + [255, 255, 255])
    image.putdata(indices)
    return image


def make_logo():
    canvas = Canvas(LOGO_SIZE, LOGO_SCALE)
    draw_big_sword(canvas)
    draw_shield(canvas)
    draw_lettering(canvas)
    colour = canvas.colour.resize(LOGO_SIZE, Image.BOX)
    cover = canvas.cover.resize(LOGO_SIZE, Image.BOX)
    return palette_with_transparency(colour, cover)


# ---------------------------------------------------------------------------

def main():
    save_gif(make_panel(), os.path.join(HERE, "panel.gif"))
    with open(os.path.join(HERE, "icon.ico"), "wb") as f:
        f.write(make_icon())
    save_gif(make_logo(), os.path.join(HERE, "logo.gif"),
             transparency=TRANSPARENT_INDEX)
    write_theme_icons()


if __name__ == "__main__":
    main()
