#!/usr/bin/env python3
"""Draws the main window's picture and the program icon as 16-colour PNG files.

    tools/draw_artwork.py [--out DIR] [--preview DIR]

Writes bitmap_1.png (163 x 179) and vn_icon.png (32 x 32) into DIR (shell/resources by
default), and the desktop icons into DIR/desktop/icons: varnel-analyzer.svg, and
varnel-analyzer-N.png at 48, 64, 128 and 256 pixels, drawn from the same shapes as the SVG.
With --preview it also writes enlargements there (the picture 4x, the icon 8x), to judge
single pixels.

Only the standard library is used, so the pictures can be redrawn on any machine with Python 3:
the PNG files are written by hand, the window's as 4-bit palette images, the desktop icons as
smooth RGBA images.
"""

import argparse
import math
import os
import struct
import zlib

# The sixteen colours of the classic display palette, in its usual order.
BLACK, DARK_RED, DARK_GREEN, OLIVE, DARK_BLUE, PURPLE, TEAL, LIGHT_GREY = range(8)
GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# The icon needs a transparent background but must stay within sixteen entries, so it gives up
# olive, which it never uses. Viewers that ignore transparency show the window's light grey.
TRANSPARENT = OLIVE

# Each ball colour with its darker half for the side turned away from the light.
BALL_COLOURS = {
    RED: DARK_RED, BLUE: DARK_BLUE, GREEN: DARK_GREEN, YELLOW: OLIVE, MAGENTA: PURPLE,
    CYAN: TEAL,
}


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.set(x, y, colour)

    def fill_ellipse(self, cx, cy, rx, ry, colour):
        for y in range(math.floor(cy - ry), math.ceil(cy + ry) + 1):
            for x in range(math.floor(cx - rx), math.ceil(cx + rx) + 1):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, colour)

    def enlarged(self, factor):
        big = Canvas(self.width * factor, self.height * factor, 0)
        for y in range(big.height):
            for x in range(big.width):
                big.pixels[y][x] = self.pixels[y // factor][x // factor]
        return big


def write_png(path, canvas, palette, transparent=None):
    """A colour type 3, bit depth 4 PNG: two pixels a byte, no filtering, fixed contents."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = bytearray()
    for row in canvas.pixels:
        rows.append(0)
        padded = row + [0] * (len(row) % 2)
        for i in range(0, len(padded), 2):
            rows.append(padded[i] << 4 | padded[i + 1])
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(rgb) for rgb in palette))
    if transparent is not None:
        png += chunk(b"tRNS", bytes(0 if i == transparent else 255 for i in range(16)))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def glyphs(table):
    return {key: [row for row in rows.split()] for key, rows in table.items()}


# The title lettering: 10 x 14, two-pixel strokes, diagonals three pixels across so that they
# look as heavy as the upright strokes.
TITLE_FONT = glyphs({
    "A": """...####... ..######.. .###..###. ###....### ##......## ##......## ##......##
            ########## ########## ##......## ##......## ##......## ##......## ##......##""",
    "E": """########## ########## ##........ ##........ ##........ ##........ ########..
            ########.. ##........ ##........ ##........ ##........ ########## ##########""",
    "L": """##........ ##........ ##........ ##........ ##........ ##........ ##........
            ##........ ##........ ##........ ##........ ##........ ########## ##########""",
    "N": """###.....## ###.....## ####....## ####....## ##.##...## ##.##...## ##..##..##
            ##..##..## ##...##.## ##...##.## ##....#### ##....#### ##.....### ##.....###""",
    "O": """..######.. .########. ###....### ##......## ##......## ##......## ##......##
            ##......## ##......## ##......## ##......## ###....### .########. ..######..""",
    "R": """########.. #########. ##.....### ##......## ##......## ##.....### #########.
            ########.. ##..###... ##...###.. ##....###. ##.....### ##......## ##......##""",
    "T": """########## ########## ....##.... ....##.... ....##.... ....##.... ....##....
            ....##.... ....##.... ....##.... ....##.... ....##.... ....##.... ....##....""",
    "V": """##......## ##......## ##......## ##......## ##......## ###....### .##....##.
            .###..###. ..##..##.. ..##..##.. ..######.. ...####... ...####... ....##....""",
    "Y": """##......## ##......## ###....### .##....##. .###..###. ..######.. ...####...
            ....##.... ....##.... ....##.... ....##.... ....##.... ....##.... ....##....""",
    "Z": """########## ########## .......### ......###. ......###. .....###.. ....###...
            ...###.... ..###..... .###...... .###...... ###....... ########## ##########""",
})

# The name, larger: 14 x 18 (12 for E and L), three-pixel strokes.
NAME_FONT = glyphs({
    "V": """###........### ###........### ###........### ###........### ###........###
            ###........### ###........### ###........### .###......###. .###......###.
            ..###....###.. ..###....###.. ...###..###... ...###..###... ....######....
            ....######.... .....####..... .....####.....""",
    "A": """.....####..... ....######.... ...###..###... ..###....###.. .###......###.
            ###........### ###........### ###........### ###........### ##############
            ############## ############## ###........### ###........### ###........###
            ###........### ###........### ###........###""",
    "R": """############.. #############. ############## ###.......#### ###........###
            ###........### ###.......#### ############## #############. ############..
            ###...####.... ###....####... ###....####... ###.....####.. ###......####.
            ###......####. ###.......#### ###.......####""",
    "N": """####.......### #####......### #####......### ######.....### ######.....###
            ###.###....### ###.###....### ###..###...### ###..###...### ###...###..###
            ###...###..### ###....###.### ###....###.### ###.....###### ###.....######
            ###......##### ###......##### ###.......####""",
    "E": """############ ############ ############ ###......... ###......... ###.........
            ###......... ##########.. ##########.. ##########.. ###......... ###.........
            ###......... ###......... ###......... ############ ############ ############""",
    "L": """###......... ###......... ###......... ###......... ###......... ###.........
            ###......... ###......... ###......... ###......... ###......... ###.........
            ###......... ###......... ###......... ############ ############ ############""",
})

# Ball numbers: 6 x 9, two-pixel strokes.
DIGIT_FONT = glyphs({
    "0": ".####. ##..## ##..## ##..## ##..## ##..## ##..## ##..## .####.",
    "1": "..##.. .###.. ####.. ..##.. ..##.. ..##.. ..##.. ..##.. ######",
    "2": ".####. ##..## ....## ....## ...##. ..##.. .##... ##.... ######",
    "3": ".####. ##..## ....## ....## ..###. ....## ....## ##..## .####.",
    "4": "...##. ..###. .####. ##.##. ##.##. ###### ...##. ...##. ...##.",
    "5": "###### ##.... ##.... #####. ....## ....## ....## ##..## .####.",
    "6": "..###. .##... ##.... #####. ##..## ##..## ##..## ##..## .####.",
    "7": "###### ....## ....## ...##. ...##. ..##.. ..##.. ..##.. ..##..",
    "8": ".####. ##..## ##..## ##..## .####. ##..## ##..## ##..## .####.",
    "9": ".####. ##..## ##..## ##..## .##### ....## ....## ...##. .###..",
})

# The icon's initials: 7 x 8, small enough for the ball's label at 32 x 32.
ICON_FONT = glyphs({
    "V": "##...## ##...## ##...## .##.##. .##.##. ..###.. ..###.. ...#...",
    "N": "###..## ###..## ####.## ####.## ##.#### ##.#### ##..### ##..###",
})


def text_width(font, text, spacing):
    return sum(len(font[ch][0]) for ch in text) + spacing * (len(text) - 1)


def draw_text(canvas, font, text, left, top, spacing, colour):
    x = left
    for ch in text:
        rows = font[ch]
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "#":
                    canvas.set(x + dx, top + dy, colour)
        x += len(rows[0]) + spacing


def draw_ball(canvas, left, top, diameter, colour, label, font, label_ratio=0.56):
    """A lottery ball lit from the upper left, with a white label facing the viewer."""
    dark = BALL_COLOURS[colour]
    radius = diameter / 2
    cx, cy = left + radius, top + radius
    light = (-0.5, -0.6, 0.62)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)

    def inside(x, y, ox, oy, r):
        dx, dy = x + 0.5 - ox, y + 0.5 - oy
        return dx * dx + dy * dy <= r * r

    lr = radius * label_ratio
    for y in range(top, top + diameter):
        for x in range(left, left + diameter):
            if not inside(x, y, cx, cy, radius):
                continue
            nx = (x + 0.5 - cx) / radius
            ny = (y + 0.5 - cy) / radius
            nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
            lit = nx * light[0] + ny * light[1] + nz * light[2]
            on_rim = not all(inside(x + ex, y + ey, cx, cy, radius)
                             for ex, ey in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if on_rim:
                # The outline follows the direction around the centre only, not the stepping
                # distance of the rim pixels, so each of its colours forms one unbroken arc.
                length = math.hypot(nx, ny)
                edge = (nx * light[0] + ny * light[1]) / length
                shade = BLACK if edge < -0.45 else dark if edge < 0.3 else colour
            elif lit > 0.965 and not inside(x, y, cx, cy, lr + 2):
                # The gleam keeps clear of the label so that the two never run together.
                shade = WHITE
            elif lit < 0.3:
                shade = dark
            else:
                shade = colour
            canvas.set(x, y, shade)

    # The label is a disc with a light grey crescent on its lower right, so it reads as curved.
    for y in range(top, top + diameter):
        for x in range(left, left + diameter):
            if inside(x, y, cx, cy, lr):
                crescent = not inside(x, y, cx - 1.6, cy - 1.6, lr)
                canvas.set(x, y, LIGHT_GREY if crescent else WHITE)

    width = text_width(font, label, 1)
    height = len(font[label[0]])
    draw_text(canvas, font, label, math.floor(cx - width / 2 + 0.5),
              math.floor(cy - height / 2 + 0.5), 1, BLACK)


def draw_picture():
    canvas = Canvas(163, 179, LIGHT_GREY)
    centre = 163 / 2

    # Five balls, one drawing, stacked three below and two on top, resting on their shadow.
    d = 40
    upper_top = 12
    # The upper two sit in the hollows of the row below, a hair low so that they overlap it
    # instead of leaving pinholes of background where the balls touch.
    bottom_top = upper_top + 33
    canvas.fill_ellipse(centre, bottom_top + d - 1, 68, 5.5, GREY)
    row_left = round(centre - 1.5 * d)
    for i, (colour, number) in enumerate(((BLUE, "8"), (RED, "21"), (GREEN, "36"))):
        draw_ball(canvas, row_left + i * d, bottom_top, d, colour, number, DIGIT_FONT)
    for i, (colour, number) in enumerate(((YELLOW, "13"), (MAGENTA, "27"))):
        draw_ball(canvas, row_left + d // 2 + i * d, upper_top, d, colour, number, DIGIT_FONT)

    # A groove between the emblem and the lettering, cut into the grey like the window's frames.
    groove_y = 99
    canvas.fill_rect(10, groove_y, 143, 1, GREY)
    canvas.fill_rect(10, groove_y + 1, 143, 1, WHITE)

    # The name large, the rest smaller; each with a drop shadow to stand off the grey.
    for line, font, top, spacing, colour, shadow in (
            ("VARNEL", NAME_FONT, 108, 3, BLUE, DARK_BLUE),
            ("LOTTERY", TITLE_FONT, 133, 3, DARK_RED, GREY),
            ("ANALYZER", TITLE_FONT, 153, 3, DARK_RED, GREY)):
        left = round(centre - text_width(font, line, spacing) / 2)
        # Shadowing right and diagonally keeps it solid along the slanted strokes.
        for dx, dy in ((1, 0), (1, 1)):
            draw_text(canvas, font, line, left + dx, top + dy, spacing, shadow)
        draw_text(canvas, font, line, left, top, spacing, colour)
    return canvas


def draw_icon():
    canvas = Canvas(32, 32, TRANSPARENT)
    # Red, because its darker half is not the olive that the icon gives up for transparency.
    draw_ball(canvas, 1, 1, 30, RED, "VN", ICON_FONT, label_ratio=0.66)
    return canvas


# --- The desktop icon: the window icon's ball as shapes, for any size. Coordinates are
# fractions of the icon's side; the raster images evaluate the same gradients as the SVG.
BALL_R = 0.463           # to the outside of the rim
RIM_WIDTH = 0.016
LABEL_R = 0.31
# The ball lit from the upper left: the gleam stands beside the label, not under it.
BALL_GRADIENT = ((0.28, 0.22), 0.80, ((0.0, (255, 255, 255)), (0.10, (255, 96, 96)),
                                      (0.40, (255, 0, 0)), (1.0, (112, 0, 0))))
LABEL_GRADIENT = ((0.44, 0.42), 0.40, ((0.0, (255, 255, 255)), (0.60, (240, 240, 240)),
                                       (1.0, (192, 192, 192))))
RIM_COLOUR = (64, 0, 0)
LETTER_COLOUR = (0, 0, 0)
LETTERS = (
    # V
    ((0.300, 0.400), (0.345, 0.400), (0.395, 0.555), (0.445, 0.400), (0.490, 0.400),
     (0.420, 0.600), (0.370, 0.600)),
    # N
    ((0.510, 0.600), (0.510, 0.400), (0.555, 0.400), (0.645, 0.530), (0.645, 0.400),
     (0.690, 0.400), (0.690, 0.600), (0.645, 0.600), (0.555, 0.470), (0.555, 0.600)),
)


def gradient_colour(gradient, x, y):
    (fx, fy), radius, stops = gradient
    t = min(1.0, math.hypot(x - fx, y - fy) / radius)
    for (o1, c1), (o2, c2) in zip(stops, stops[1:]):
        if t <= o2:
            f = (t - o1) / (o2 - o1)
            return tuple(a + (b - a) * f for a, b in zip(c1, c2))
    return stops[-1][1]


def inside_polygon(points, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def desktop_icon_sample(x, y):
    """The colour (r, g, b) at (x, y), or None outside the ball."""
    d = math.hypot(x - 0.5, y - 0.5)
    if d > BALL_R:
        return None
    if d > BALL_R - RIM_WIDTH:
        return RIM_COLOUR
    if d > LABEL_R:
        return gradient_colour(BALL_GRADIENT, x, y)
    if any(inside_polygon(points, x, y) for points in LETTERS):
        return LETTER_COLOUR
    return gradient_colour(LABEL_GRADIENT, x, y)


def draw_desktop_icon(size, samples=4):
    """RGBA rows, each pixel the average of samples x samples points."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    colour = desktop_icon_sample((px + (sx + 0.5) / samples) / size,
                                                 (py + (sy + 0.5) / samples) / size)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = samples * samples
            row.append((round(r / a) if a else 0, round(g / a) if a else 0,
                        round(b / a) if a else 0, round(255 * a / n)))
        rows.append(row)
    return rows


def write_rgba_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def desktop_icon_svg():
    side = 256

    def stops(gradient):
        return "".join('<stop offset="%g" stop-color="#%02x%02x%02x"/>' % ((o,) + c)
                       for o, c in gradient[2])

    def radial(name, gradient):
        (fx, fy), radius, _ = gradient
        return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" '
                'r="%g">%s</radialGradient>' % (name, fx * side, fy * side, radius * side,
                                                stops(gradient)))

    def points(polygon):
        return " ".join("%g,%g" % (x * side, y * side) for x, y in polygon)

    rim = "#%02x%02x%02x" % RIM_COLOUR
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (side, side, side, side),
        "  <title>Varnel Lottery Analyzer</title>",
        "  <defs>",
        "    " + radial("ball", BALL_GRADIENT),
        "    " + radial("label", LABEL_GRADIENT),
        "  </defs>",
        '  <circle cx="128" cy="128" r="%g" fill="url(#ball)" stroke="%s" stroke-width="%g"/>'
        % ((BALL_R - RIM_WIDTH / 2) * side, rim, RIM_WIDTH * side),
        '  <circle cx="128" cy="128" r="%g" fill="url(#label)"/>' % (LABEL_R * side),
    ] + ['  <polygon points="%s" fill="#000000"/>' % points(p) for p in LETTERS] + ["</svg>", ""])


def icon_palette():
    palette = list(PALETTE)
    palette[TRANSPARENT] = PALETTE[LIGHT_GREY]
    return palette


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "shell", "resources"))
    parser.add_argument("--preview", help="also write enlargements into this folder")
    args = parser.parse_args()

    picture = draw_picture()
    icon = draw_icon()
    write_png(os.path.join(args.out, "bitmap_1.png"), picture, PALETTE)
    write_png(os.path.join(args.out, "vn_icon.png"), icon, icon_palette(), TRANSPARENT)
    icons = os.path.join(args.out, "desktop", "icons")
    os.makedirs(icons, exist_ok=True)
    with open(os.path.join(icons, "varnel-analyzer.svg"), "w") as f:
        f.write(desktop_icon_svg())
    for size in (48, 64, 128, 256):
        write_rgba_png(os.path.join(icons, "varnel-analyzer-%d.png" % size),
                       draw_desktop_icon(size))
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        write_png(os.path.join(args.preview, "bitmap_1_4x.png"), picture.enlarged(4), PALETTE)
        write_png(os.path.join(args.preview, "vn_icon_8x.png"), icon.enlarged(8),
                  icon_palette())


if __name__ == "__main__":
    main()
