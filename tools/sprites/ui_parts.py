"""Pieces shared by several interface sprites: panels, wells, buttons, ribbons, crowns,
laurels and stars. All coordinates are canvas pixels."""

import math

from ui_svg import WHITE, num, star_points

PANEL = "#fff7e6"
PANEL_SHADE = "#f3e2c2"
BORDER = "#c7a878"
BORDER_SHADE = "#a98a5c"
WELL = "#efdfbf"
WELL_SHADE = "#d9c195"
BUTTON = "#ffb23f"
BUTTON_LIGHT = "#ffc96a"
BUTTON_LIP = "#c97a12"
BLUE = "#4a90d9"
BLUE_LIGHT = "#6aaae8"
BLUE_LIP = "#2d64a8"
GREEN = "#7cc26a"
GREEN_LIGHT = "#9ad486"
GREEN_LIP = "#4f8f45"
GOLD = "#f2c230"
GOLD_LIGHT = "#fff0a8"
GOLD_SHADE = "#c9961a"
RED = "#d9413b"
RED_SHADE = "#a82e2a"
DANGER = "#e0483c"
GEM = "#38c7e8"
LEAF = "#7cc26a"
LEAF_SHADE = "#5fa556"
STONE = "#b9a58c"
STONE_SHADE = "#9c8a73"
MORTAR = "#7d6d59"
WOOD = "#c48a4a"
WOOD_SHADE = "#9a6634"


def panel(s, x, y, w, h, r=24, border=7, studs=True):
    """A cream panel inside a tan border, with a soft top highlight and a shaded foot."""
    half = s.line / 2
    x, y, w, h = x + half, y + half, w - 2 * half, h - 2 * half
    s.add("rect", x=x, y=y, width=w, height=h, rx=r,
          fill=s.vshade(y, y + h, BORDER, BORDER_SHADE, 0.7))
    s.flat("rect", x=x + r * 0.7, y=y + 2, width=w - 1.4 * r, height=max(2.0, border * 0.35),
           rx=1.5, fill=WHITE, opacity=0.45)
    ir = max(4, r - border)
    s.add("rect", x=x + border, y=y + border, width=w - 2 * border, height=h - 2 * border, rx=ir,
          fill=s.vshade(y + border, y + h - border, PANEL, PANEL_SHADE, 0.75),
          stroke=BORDER_SHADE, stroke_width=1.5)
    if studs and border >= 6:
        for cx in (x + r * 0.55, x + w - r * 0.55):
            for cy in (y + r * 0.55, y + h - r * 0.55):
                s.add("circle", cx=cx, cy=cy, r=border * 0.38, fill=GOLD, stroke_width=1.2)


def well(s, x, y, w, h, r=14):
    """A recessed area: shade at the top edge as if the light came from above."""
    s.add("rect", x=x, y=y, width=w, height=h, rx=r,
          fill=s.linear(0, y, 0, y + h, [(0, WELL_SHADE), (0.18, WELL), (1, WELL)]),
          stroke=BORDER, stroke_width=2)
    s.flat("rect", x=x + r, y=y + h - 4, width=w - 2 * r, height=2, rx=1, fill=WHITE,
           opacity=0.6)


def button(s, x, y, w, h, face, light, lip, r=None, lip_h=8):
    """A raised button: coloured face over a darker lip, one highlight band on top."""
    half = s.line / 2
    x, y, w, h = x + half, y + half, w - 2 * half, h - 2 * half
    r = h * 0.3 if r is None else r
    s.add("rect", x=x, y=y, width=w, height=h, rx=r, fill=lip)
    s.add("rect", x=x, y=y, width=w, height=h - lip_h, rx=r,
          fill=s.linear(0, y, 0, y + h - lip_h, [(0, light), (0.45, face), (1, face)]),
          stroke="none")
    s.flat("rect", x=x + r * 0.8, y=y + 5, width=w - 1.6 * r, height=(h - lip_h) * 0.2,
           rx=(h - lip_h) * 0.1, fill=WHITE, opacity=0.4)
    s.add("rect", x=x, y=y, width=w, height=h, rx=r, fill="none")


def crown(s, cx, base, w, h, gold=GOLD, shade=GOLD_SHADE, gems=(RED, GEM, RED, GEM)):
    """A three-pointed crown standing on `base`, centred on `cx`; gems: the three tips, then
    the band."""
    l, r, t = cx - w / 2, cx + w / 2, base - h
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(num(v) for v in (
        l + w * 0.06, base, l, t + h * 0.2, l + w * 0.3, t + h * 0.45, cx, t,
        r - w * 0.3, t + h * 0.45, r, t + h * 0.2, r - w * 0.06, base))
    s.add("path", d=d, fill=s.vshade(t, base, gold, shade, 0.45))
    s.add("rect", x=l + w * 0.05, y=base - h * 0.24, width=w * 0.9, height=h * 0.24,
          rx=h * 0.05, fill=s.vshade(base - h * 0.24, base, gold, shade, 0.3))
    s.flat("path", d="M%s,%s L%s,%s L%s,%s Z" % tuple(num(v) for v in (
        l + w * 0.07, t + h * 0.3, l + w * 0.26, t + h * 0.52, l + w * 0.12, base - h * 0.3)),
        fill=GOLD_LIGHT, opacity=0.8)
    gr = max(2.5, w * 0.06)
    spots = ((l, t + h * 0.2, gr), (cx, t, gr), (r, t + h * 0.2, gr),
             (cx, base - h * 0.12, gr * 0.9))
    for (gx, gy, radius), colour in zip(spots, gems):
        s.add("circle", cx=gx, cy=gy, r=radius, fill=colour)


def laurel(s, cx, cy, radius, a_from, a_to, leaves, leaf=12.0):
    """One laurel branch along an arc (angles in degrees, 0 = right, 90 = down)."""
    points = []
    for i in range(leaves + 1):
        a = math.radians(a_from + (a_to - a_from) * i / leaves)
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    stem = "M" + " L".join("%s,%s" % (num(px), num(py)) for px, py in points)
    s.line_path(stem, LEAF_SHADE, leaf * 0.18, outlined=True)
    step = 1 if a_to > a_from else -1
    for i, (px, py) in enumerate(points[1:], 1):
        a = a_from + (a_to - a_from) * i / leaves
        tangent = a + 90 * step
        for side in (-1, 1):
            ang = tangent + side * 35 * step
            ox = px + math.cos(math.radians(ang)) * leaf * 0.55
            oy = py + math.sin(math.radians(ang)) * leaf * 0.55
            s.add("ellipse", cx=ox, cy=oy, rx=leaf * 0.6, ry=leaf * 0.27,
                  fill=LEAF if side < 0 else LEAF_SHADE, stroke_width=s.line * 0.75,
                  transform="rotate(%s %s %s)" % (num(ang), num(ox), num(oy)))


def star(s, cx, cy, outer, fill=GOLD, shade=GOLD_SHADE, light=GOLD_LIGHT):
    s.add("polygon", points=star_points(cx, cy, outer, outer * 0.46),
          fill=s.vshade(cy - outer, cy + outer, fill, shade, 0.5))
    s.highlight(cx - outer * 0.25, cy - outer * 0.28, outer * 0.22, outer * 0.13, -30,
                opacity=0.8, colour=light)


def sparkle(s, cx, cy, r, colour=WHITE):
    s.add("polygon", points=star_points(cx, cy, r, r * 0.3, 4), fill=colour,
          stroke_width=s.line * 0.7)


def ribbon(s, w, band_top, band_bottom, sag, face, shade, tail, trim=None):
    """A banner across a canvas `w` wide: curved band in front, notched tails behind."""
    inset, tail_w, drop = w * 0.1, w * 0.15, (band_bottom - band_top) * 0.3
    for side in (-1, 1):
        def X(v):
            return num(v if side < 0 else w - v)
        ty1, ty2 = band_top + drop, band_bottom + drop
        s.add("polygon", points="%s,%s %s,%s %s,%s %s,%s %s,%s" % (
            X(s.line), num(ty1), X(inset + tail_w * 0.6), num(ty1), X(inset + tail_w * 0.6),
            num(ty2), X(s.line), num(ty2), X(tail_w * 0.35), num((ty1 + ty2) / 2)),
            fill=s.vshade(ty1, ty2, tail, shade, 0.5))
        s.add("polygon", points="%s,%s %s,%s %s,%s" % (
            X(inset), num(band_bottom), X(inset + tail_w * 0.6), num(band_bottom),
            X(inset + tail_w * 0.6), num(ty2)), fill=shade)
    mid = w / 2
    band = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(num(v) for v in (
        inset, band_top, mid, band_top - sag, w - inset, band_top, w - inset, band_bottom, mid,
        band_bottom - sag, inset, band_bottom))
    s.add("path", d=band, fill=s.vshade(band_top - sag, band_bottom, face, shade, 0.6))
    s.line_path("M%s,%s Q%s,%s %s,%s" % tuple(num(v) for v in (
        inset + 10, band_top + 8, mid, band_top - sag + 8, w - inset - 10, band_top + 8)),
        WHITE, 3, outlined=False, opacity=0.35)
    if trim:
        s.line_path("M%s,%s Q%s,%s %s,%s" % tuple(num(v) for v in (
            inset + 6, band_bottom - 7, mid, band_bottom - sag - 7, w - inset - 6,
            band_bottom - 7)), trim, 3, outlined=False)
