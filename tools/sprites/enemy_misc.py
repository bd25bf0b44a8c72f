"""Gems, sorcerers and the sorcerers' spells: fog, magic ring and wind swirl."""

import math

from enemy_soldiers import (GOLD, SKIN, SKIN_SHADE, WOOD, WOOD_DARK, WOOD_SHADE, P, crescent,
                            shaded)
from ui_svg import OUTLINE, WHITE, Svg, num, star_points

LINE = 1.6
BEARD = "#f4efe6"
BEARD_SHADE = "#d9d0c2"


# Gems (30 x 30) -------------------------------------------------------------------------------


def gem(base, light, shade):
    """A cut stone: a bright table, lit crown facets on the left, shaded pavilion on the right."""
    s = Svg(30, 30, LINE)
    outline = "M10.4,4.2 H19.6 L26.8,11 L15,27.4 L3.2,11 Z"
    s.add("path", d=outline, fill=base, stroke="none")
    s.flat("path", d="M10.4,4.2 L3.2,11 H10.8 Z", fill=light)
    s.flat("path", d="M10.4,4.2 H19.6 L19.2,11 H10.8 Z", fill=light, opacity=0.55)
    s.flat("path", d="M19.2,11 H26.8 L15,27.4 Z", fill=shade)
    s.flat("path", d="M19.6,4.2 L26.8,11 H19.2 Z", fill=shade, opacity=0.55)
    facets = ("M3.2,11 H26.8 M10.8,11 L10.4,4.2 M19.2,11 L19.6,4.2 M10.8,11 L15,27.4 "
              "M19.2,11 L15,27.4")
    s.flat("path", d=facets, fill="none", stroke=shade, stroke_width=0.9, stroke_linejoin="round")
    s.highlight(9.4, 8.2, 2.6, 1.3, -38, 0.85)
    s.add("path", d=outline, fill="none")
    return s


def star_gem(base, light, shade):
    """A star-cut stone, so the gold gem reads by its shape as well as its colour: each point
    split along its ridge, lit on the upper left, shaded on the lower right."""
    s = Svg(30, 30, LINE)
    cx, cy = 15, 16
    corners = [tuple(float(v) for v in p.split(",")) for p in
               star_points(cx, cy, 13.6, 6.4).split()]
    outline = "M" + " L".join("%s,%s" % (num(x), num(y)) for x, y in corners) + " Z"
    s.add("path", d=outline, fill=base, stroke="none")

    def facet(a, b):
        (ax, ay), (bx, by) = corners[a % 10], corners[b % 10]
        return "M%s,%s L%s,%s L%s,%s Z" % (cx, cy, num(ax), num(ay), num(bx), num(by))
    # Points counted clockwise from the top one: the left-hand halves catch the light.
    s.flat("path", d=" ".join(facet(2 * k - 1, 2 * k) for k in (3, 4, 0)), fill=light,
           opacity=0.8)
    s.flat("path", d=" ".join(facet(2 * k, 2 * k + 1) for k in (1, 2)), fill=shade)
    s.flat("path", d=facet(0, 1) + " " + facet(1, 2), fill=shade, opacity=0.45)
    ridges = " ".join("M%s,%s L%s,%s" % (cx, cy, num(x), num(y)) for x, y in corners)
    s.flat("path", d=ridges, fill="none", stroke=shade, stroke_width=0.8, stroke_linejoin="round")
    s.flat("circle", cx=cx, cy=cy, r=2.2, fill=light)
    s.highlight(10.2, 11.2, 2.2, 1.1, -38, 0.85)
    s.add("path", d=outline, fill="none")
    return s


def gemspark():
    """A four-pointed twinkle for the gems."""
    s = Svg(16, 16, 1.0)
    star = "M8,0.6 Q9,7 15.4,8 Q9,9 8,15.4 Q7,9 0.6,8 Q7,7 8,0.6 Z"
    s.add("path", d=star, fill=WHITE, stroke="#9fd0f0", stroke_width=1)
    s.flat("circle", cx=8, cy=8, r=1.6, fill="#fff7e6")
    return s


# Sorcerers (70 x 90), facing right ------------------------------------------------------------

FOG = dict(robe="#7b4fb3", shade="#5b3889", orb="#b592e0", orb_light="#e3d4f5", top="orb")
WIND = dict(robe="#3e9b6e", shade="#2b7451", orb="#8fe0b5", orb_light="#dff7ea", top="swirl")


def staff(s, col, x1, y1, x2, y2, glow):
    """A wooden staff from (x1, y1) at the bottom to its head at (x2, y2)."""
    s.line_path("M%s L%s" % (P((x1, y1)), P((x2, y2))), WOOD, 3.4)
    if col["top"] == "orb":
        if glow:
            s.flat("circle", cx=x2, cy=y2 - 3.6, r=10, fill=col["orb"], opacity=0.3)
        s.add("path", d="M%s Q%s %s" % (P((x2 - 4.2, y2 + 1)), P((x2, y2 + 3)),
                                        P((x2 + 4.2, y2 + 1))), fill="none", stroke=WOOD_SHADE,
              stroke_width=2.4, stroke_linecap="round")
        shaded(s, "circle", crescent(x2, y2 - 3.6, 5, 0, 140), col["robe"],
               (x2 - 1.8, y2 - 5.4, 1.8, 1.2, -30, 0.8), cx=x2, cy=y2 - 3.6, r=5, fill=col["orb"])
    else:
        if glow:
            s.flat("circle", cx=x2 + 1, cy=y2 - 4, r=10, fill=col["orb"], opacity=0.3)
        s.line_path("M%s Q%s %s Q%s %s Q%s %s" % (
            P((x2, y2)), P((x2 - 1, y2 - 8)), P((x2 + 4, y2 - 9)), P((x2 + 8.4, y2 - 9)),
            P((x2 + 7.6, y2 - 4)), P((x2 + 7, y2 - 1)), P((x2 + 3.4, y2 - 2.6))), WOOD, 2.8)
        shaded(s, "circle", crescent(x2 + 3.6, y2 - 5, 2.6, 0, 140), col["shade"],
               (x2 + 2.8, y2 - 5.9, 0.9, 0.6, -30, 0.8), cx=x2 + 3.6, cy=y2 - 5, r=2.6,
               fill=col["orb"])


def sparkles(s, pts, colour):
    for x, y, r in pts:
        s.add("polygon", points=star_points(x, y, r, r * 0.42, 4, -90), fill=colour,
              stroke_width=1)


def hat(s, col):
    cone = "M25.4,20.6 Q29,11 26,4.6 L19,2.8 Q29.6,-0.4 34.2,5 Q40.4,12.4 46.8,20.6 Z"
    shaded(s, "path", "M34.6,6.6 Q40,12.6 46,20.2 L40.6,20.2 Q38.6,12.8 34.6,6.6 Z", col["shade"],
           (27.4, 9, 1, 3, 10, 0.35), d=cone, fill=col["robe"])
    s.add("path", d="M26,16.2 Q36,13.4 44.6,16.6 L46.2,20 Q36,17.4 25.2,20 Z", fill=GOLD)
    s.add("polygon", points=star_points(33.6, 10.4, 2.6, 1.1), fill=GOLD, stroke_width=1)
    shaded(s, "ellipse", "M38,23.4 Q46,23.2 51.6,21 Q50.4,24.2 40,25 Z", col["shade"], None,
           cx=36, cy=21.6, rx=16, ry=3.6, fill=col["robe"])


def face(s, casting):
    shaded(s, "circle", crescent(37, 29, 8.8, 60, 190), SKIN_SHADE, None, cx=37, cy=29, r=8.8,
           fill=SKIN)
    if casting:
        s.flat("path", d="M38.8,27.6 Q40.6,26.2 42.4,27.6", fill="none", stroke=OUTLINE,
               stroke_width=1.2, stroke_linecap="round")
    else:
        s.flat("ellipse", cx=40.6, cy=27.8, rx=1.1, ry=1.6, fill=OUTLINE)
    s.flat("path", d="M37.6,25 Q40.6,23.6 43.6,25.2", fill="none", stroke=WHITE,
           stroke_width=1.8, stroke_linecap="round")
    shaded(s, "path", "M37,44 Q41.6,40 43.8,33.6 Q44.4,38 41,43.6 Q39.4,46.8 37,49.6 Z",
           BEARD_SHADE, None, d="M29.4,31 Q30,44 37,50.4 Q42.4,44 45,32 Q41,36.2 37,35.6 "
                                "Q33,36 29.4,31 Z", fill=BEARD)
    s.add("ellipse", cx=41.6, cy=34, rx=3.8, ry=1.8, fill=BEARD)
    s.add("circle", cx=44.8, cy=30.6, r=2.8, fill=SKIN)


def robe(s, col, hem_shift):
    d = ("M27,37 Q21,40 19.5,52 L%s Q35,89 %s L50.5,52 Q49,40 43,37 Z"
         % (P((14 + hem_shift, 83.6)), P((56 + hem_shift * 0.4, 83.6))))
    shade = ("M43.6,38.2 Q48,40.6 49.4,52 L%s Q52,84.8 47,85.6 Q46,66 43.6,38.2 Z"
             % P((54.8 + hem_shift * 0.4, 83.6)))
    shaded(s, "path", shade, col["shade"], (25, 52, 2.2, 6.4, 10, 0.3), d=d, fill=col["robe"])
    s.add("path", d="M%s Q35,89 %s L%s Q35,84.8 %s Z" % (
        P((14 + hem_shift, 83.6)), P((56 + hem_shift * 0.4, 83.6)),
        P((55.4 + hem_shift * 0.4, 80)), P((14.6 + hem_shift, 80))), fill=GOLD)
    s.add("path", d="M20.2,52.4 Q35,57 49.8,52.4 L50.2,56.4 Q35,61 19.8,56.4 Z", fill=GOLD)


def sleeve(s, col, d):
    s.add("path", d=d, fill=col["robe"])


def sorcerer(col, pose):
    s = Svg(70, 90, LINE)
    if pose == "walk":
        s.begin("rotate(4 35 86)")
        feet = ((24, 86.2), (47, 86.6))
    else:
        feet = ((29, 86.6), (42, 86.6))
    for x, y in feet:
        s.add("ellipse", cx=x, cy=y, rx=5.4, ry=2.8, fill=WOOD_DARK)
    if pose == "stand":
        staff(s, col, 55, 87, 55, 17, False)
    elif pose == "walk":
        staff(s, col, 60, 87, 53, 17, False)
    robe(s, col, -1.6 if pose == "walk" else 0)
    face(s, pose == "magic")
    hat(s, col)
    if pose == "magic":
        sparkles(s, ((47.6, 6.4, 2.6), (66, 25.4, 2.2), (49.4, 14.4, 1.8)), "#fff7e6")
        staff(s, col, 47, 72, 57, 18, True)
        sleeve(s, col, "M39,38.6 Q48,37 51.6,33.4 L58.4,35.6 Q57.4,41.6 52.6,43.6 Q46,46 "
                       "40.2,46.2 Z")
        s.add("circle", cx=55.4, cy=36.2, r=3.3, fill=SKIN)
        cx, cy = (57, 14.4) if col["top"] == "orb" else (60.6, 13)
        for a in range(0, 360, 45):
            r1, r2 = 7.6, 10.4
            c, si = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.flat("path", d="M%s L%s" % (P((cx + c * r1, cy + si * r1)),
                                          P((cx + c * r2, cy + si * r2))),
                   fill="none", stroke="#fff7e6", stroke_width=1.6, stroke_linecap="round")
    elif pose == "walk":
        sleeve(s, col, "M39,38.6 Q49,41.4 52.4,47 L56.8,51.6 Q52.6,55.6 48.4,54.4 L44.2,49.6 "
                       "Q40.2,47.6 38,45 Z")
        s.add("circle", cx=55.2, cy=50.2, r=3.3, fill=SKIN)
        s.end()
    else:
        sleeve(s, col, "M39,38.6 Q50,41.6 53,48.6 L56.6,53.6 Q52,57.4 47.8,55.6 L44,50 "
                       "Q40,47.6 38,45 Z")
        s.add("circle", cx=55, cy=52.2, r=3.3, fill=SKIN)
    return s


def sorcerer_die():
    """The defeated sorcerer vanishing in a puff of smoke with a few dizzy stars."""
    s = Svg(70, 90, LINE)
    puffs = ((35, 60, 17), (20, 66, 11), (50, 66, 11.5), (26, 47, 11), (45, 46, 11.5),
             (35, 36, 9), (35, 74, 10))
    for x, y, r in puffs:
        s.flat("circle", cx=x, cy=y, r=r + LINE / 2, fill=OUTLINE)
    for x, y, r in puffs:
        s.flat("circle", cx=x, cy=y, r=r, fill="#eef2f6")
    for x, y, r in puffs:
        s.flat("path", d=crescent(x, y, r, 10, 120, 1.5), fill="#c9d1db")
    s.highlight(28, 42, 4.4, 2.6, -30, 0.8)
    s.highlight(30, 55, 5, 3, -30, 0.6)
    for x, y, r in ((14, 40, 4.6), (57, 33, 3.6), (60, 56, 2.6), (11, 58, 2.4)):
        s.flat("circle", cx=x, cy=y, r=r + LINE / 2, fill=OUTLINE)
        s.flat("circle", cx=x, cy=y, r=r, fill="#eef2f6")
    for x, y, r in ((22, 22, 4.2), (47, 18, 3.6), (35, 10, 3)):
        s.add("polygon", points=star_points(x, y, r, r * 0.45), fill=GOLD, stroke_width=1.2)
    return s


# Spells ---------------------------------------------------------------------------------------


def fog():
    """A soft fog bank: puffs that are dense in the middle and fade out to their rims."""
    s = Svg(500, 160, LINE)
    light = s.radial(0, 0, 1, [(0, "#f4f7fa", 0.97), (0.5, "#f1f4f8", 0.92), (0.8, "#eef2f6", 0.5),
                               (1, "#eef2f6", 0)])
    shade = s.radial(0, 0, 1, [(0, "#d3dae3", 0.8), (0.6, "#d6dde5", 0.5), (1, "#d6dde5", 0)])
    rng = _Lcg(7)

    def puff(x, y, rx, ry, paint):
        s.flat("circle", cx=0, cy=0, r=1, fill=paint,
               transform="translate(%s %s) scale(%s %s)" % (num(x), num(y), num(rx), num(ry)))

    puff(250, 84, 240, 72, light)
    for i in range(8):
        x = 58 + i * 54.8
        puff(x, 60 + rng.uniform(-6, 6), min(62, x - 6, 494 - x), 44 + rng.uniform(0, 8), light)
    for i in range(6):
        x = 100 + i * 60
        puff(x, 104 + rng.uniform(-4, 4), 70, 36, light)
    puff(250, 112, 190, 30, shade)
    for i in range(4):
        puff(160 + i * 60, 66 + rng.uniform(-5, 5), 56, 34, light)
    return s


class _Lcg:
    """A tiny fixed random source, so the fog comes out the same on every build."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, lo, hi):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return lo + (hi - lo) * self.state / float(1 << 31)


def magic_ring():
    """The wind sorcerer's glowing circle, drawn flat on the ground."""
    s = Svg(120, 40, LINE)
    s.flat("ellipse", cx=60, cy=20, rx=56, ry=16.4, fill="#7bd23a", opacity=0.14)
    s.flat("ellipse", cx=60, cy=20, rx=56, ry=16.4, fill="none", stroke="#dff7ea",
           stroke_width=5, opacity=0.45)
    s.flat("ellipse", cx=60, cy=20, rx=56, ry=16.4, fill="none", stroke="#3e9b6e",
           stroke_width=2.4)
    s.flat("ellipse", cx=60, cy=20, rx=43, ry=12.2, fill="none", stroke="#7bd23a",
           stroke_width=1.6)
    s.flat("ellipse", cx=60, cy=20, rx=43, ry=12.2, fill="none", stroke="#dff7ea",
           stroke_width=0.8, opacity=0.8)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 60 + 49.5 * math.cos(a), 20 + 14.3 * math.sin(a)
        s.flat("path", d="M%s L%s L%s L%s Z" % (P((x, y - 2.6)), P((x + 2.2, y)),
                                               P((x, y + 2.6)), P((x - 2.2, y))),
               fill="#dff7ea", stroke="#3e9b6e", stroke_width=0.9)
    s.flat("ellipse", cx=60, cy=20, rx=22, ry=6.2, fill="#dff7ea", opacity=0.35)
    for i in range(6):
        a0 = i * 60.0
        pts = [(60 + 31 * math.cos(math.radians(a0 + k * 7)),
                20 + 8.8 * math.sin(math.radians(a0 + k * 7))) for k in range(6)]
        s.flat("path", d="M" + " L".join(P(p) for p in pts), fill="none", stroke="#7bd23a",
               stroke_width=1.6, stroke_linecap="round", opacity=0.9)
    return s


def wind_swirl():
    """A gust: two pale strokes, the upper one curling at its end."""
    s = Svg(60, 30, LINE)
    curl = "M3,19 Q20,12.6 37,15.4 Q50.6,17.6 51.4,9.8 Q51.8,3.4 45.2,4 Q40,5 42.6,9.6"
    low = "M9,25.4 Q24,21.8 40.6,23.8"
    for d, w in ((curl, 3.6), (low, 2.6)):
        s.flat("path", d=d, fill="none", stroke="#9fd0f0", stroke_width=w + 2.4,
               stroke_linecap="round", stroke_linejoin="round", opacity=0.7)
        s.flat("path", d=d, fill="none", stroke=WHITE, stroke_width=w, stroke_linecap="round",
               stroke_linejoin="round", opacity=0.95)
    return s


def misc_sprites():
    yield "gem", gem("#38c7e8", "#a8ecfa", "#1f93b8")
    yield "goldgem", star_gem("#ffcc33", "#fff0a8", "#d99a12")
    yield "gemspark", gemspark()
    for pose in ("stand", "magic", "walk"):
        yield "sorcerer1_%s_l" % pose, sorcerer(FOG, pose)
        yield "sorcerer2_%s" % pose, sorcerer(WIND, pose)
    yield "sorcerer_die", sorcerer_die()
    yield "magicring", magic_ring()
    yield "fog", fog()
    yield "windswirl", wind_swirl()
