"""Bonus icons, the default-ball icon and the sad face, each drawn once on a 96 x 96 grid.

The builder scales every drawing to the sizes the screens load: plain 96 px (choice
buttons), "_m" 72 px (weapon panel, arcade notice) and "_s" 48 px (HUD, arcade labels).
The outline is set per size so it stays 1.5 to 2 px on screen.
"""

from ui_svg import OUTLINE, WHITE, Svg, star_points

GRID = 96.0

# (suffix, pixel size, outline in pixels)
ICON_SIZES = (("", 96, 2.0), ("_m", 72, 1.75), ("_s", 48, 1.5))

GOLD = "#f2c230"
GOLD_SHADE = "#c9961a"
RED = "#d9413b"
RED_SHADE = "#a82e2a"
WOOD = "#c48a4a"
WOOD_SHADE = "#9a6634"
GEM = "#38c7e8"
IRON = "#3e4456"
IRON_SHADE = "#2a2e3b"
IRON_LIGHT = "#7e8aa3"
OIL = "#4a4258"
OIL_SHADE = "#2a2433"


def draw_ball(s):
    """The default ball: the iron ball the king throws."""
    s.add("circle", cx=48, cy=48, r=34, fill=s.ballshade(48, 48, 34, IRON, IRON_SHADE),
          stroke="none")
    s.highlight(36, 34, 11, 7, -35, opacity=0.9, colour=IRON_LIGHT)
    s.add("circle", cx=48, cy=48, r=34, fill="none")


def draw_bigball(s):
    """The big ball: a heavy iron ball with a riveted band and a lifting ring on top."""
    s.add("path", d="M38,16 A10,10 0 1 1 58,16", fill="none", stroke=OUTLINE,
          stroke_width=s.line + 7)
    s.add("path", d="M38,16 A10,10 0 1 1 58,16", fill="none", stroke=IRON_LIGHT, stroke_width=5)
    s.add("circle", cx=48, cy=54, r=38, fill=s.ballshade(48, 54, 38, IRON, IRON_SHADE),
          stroke="none")
    band = "M10.6,48 Q48,60 85.4,48 L86,60 Q48,72 10,60 Z"
    s.add("path", d=band, fill=s.vshade(48, 72, "#5b6378", IRON_SHADE, 0.5))
    for cx, cy in ((24, 58), (48, 63), (72, 58)):
        s.add("circle", cx=cx, cy=cy, r=3.2, fill=IRON_LIGHT, stroke_width=s.line * 0.7)
    s.highlight(34, 32, 12, 7, -35, opacity=0.9, colour=IRON_LIGHT)
    s.add("circle", cx=48, cy=54, r=38, fill="none")


def draw_wood(s):
    """The log: a bark cylinder seen from the side with its cut end showing rings."""
    s.begin("rotate(-28 48 48)")
    s.add("path", d="M16,33 H76 V63 H16 A9,15 0 0 1 16,33 Z",
          fill=s.vshade(33, 63, WOOD, WOOD_SHADE, 0.5))
    s.line_path("M20,42 H44 M30,54 H62 M52,40 H68", WOOD_SHADE, 2.4, outlined=False)
    s.flat("rect", x=14, y=36, width=56, height=4, rx=2, fill="#e6b77a", opacity=0.8)
    s.add("ellipse", cx=76, cy=48, rx=9, ry=15, fill="#e8c08a")
    s.add("ellipse", cx=76, cy=48, rx=5.5, ry=9.5, fill="none", stroke="#b98048",
          stroke_width=s.line * 0.9)
    s.add("ellipse", cx=76, cy=48, rx=2.2, ry=3.8, fill="#b98048", stroke="none")
    s.add("path", d="M40,33 C38,24 44,18 50,16 C50,24 46,30 40,33 Z", fill="#7cc26a")
    s.line_path("M41,32 L48,19", "#5fa556", 1.6, outlined=False)
    s.end()


def draw_bomb(s):
    """The bomb: a black round bomb with a lit fuse."""
    s.add("path", d="M63,20 L76,33 L68,41 L55,28 Z", fill="#6b7388")
    s.line_path("M70,26 Q74,14 84,14", WOOD, 3.5)
    s.add("circle", cx=42, cy=56, r=32, fill=s.ballshade(42, 56, 32, "#353a48", "#1f222b"))
    s.highlight(30, 42, 10, 6, -40, opacity=0.9, colour="#6b7388")
    s.add("polygon", points=star_points(84, 13, 10, 4.5, 6), fill="#ffcc33")
    s.flat("circle", cx=84, cy=13, r=3.5, fill="#ff8a3d")


def draw_stone(s):
    """The stone: a faceted grey boulder."""
    outline = "14,62 20,36 40,18 66,20 84,40 86,64 68,82 34,84"
    s.add("polygon", points=outline, fill="#8d867e", stroke="none")
    s.flat("polygon", points="86,64 68,82 34,84 44,66 70,56 84,40", fill="#5d5853")
    s.flat("polygon", points="20,36 40,18 56,19 44,30 28,44", fill="#b3ada5")
    s.line_path("M44,66 L52,58 M70,56 L64,46 L70,38", "#3f3b37", 2.2, outlined=False)
    s.add("polygon", points=outline, fill="none")


def draw_snowball(s):
    """The snowball: a packed ball of snow with frosty sparkles."""
    s.add("circle", cx=46, cy=50, r=35, fill=s.ballshade(46, 50, 35, "#e9f6ff", "#9fd0f0"),
          stroke="none")
    for cx, cy, r in ((60, 66, 6), (34, 68, 4), (66, 44, 4)):
        s.flat("circle", cx=cx, cy=cy, r=r, fill="#c4e4f7")
    s.highlight(34, 36, 12, 8, -35, opacity=0.9)
    s.add("circle", cx=46, cy=50, r=35, fill="none")
    for cx, cy, r in ((82, 18, 9), (16, 16, 6), (86, 80, 6)):
        s.add("polygon", points=star_points(cx, cy, r, r * 0.32, 4), fill=WHITE,
              stroke="#5aa8d8", stroke_width=s.line * 0.7)


def draw_poison(s):
    """The poison bottle: a round flask of bubbling green poison with a cork."""
    flask = "M40,18 H56 V39 A25,25 0 1 1 40,39 Z"
    s.add("path", d=flask, fill="#e4f4ff", stroke="none", opacity=0.95)
    s.add("path", d="M27.6,54 Q48,48 68.4,54 A21.5,21.5 0 1 1 27.6,54 Z",
          fill=s.vshade(50, 84, "#7bd23a", "#4c9a22", 0.45), stroke="none")
    for cx, cy, r in ((40, 66, 4.5), (56, 72, 3), (50, 60, 2.5)):
        s.flat("circle", cx=cx, cy=cy, r=r, fill="#c5f58a")
    s.line_path("M30,50 A19,19 0 0 0 30,74", WHITE, 3.5, outlined=False, opacity=0.7)
    s.add("path", d=flask, fill="none")
    s.add("rect", x=37, y=8, width=22, height=13, rx=3,
          fill=s.vshade(8, 21, WOOD, WOOD_SHADE, 0.4))
    s.flat("rect", x=40, y=10, width=9, height=3, rx=1.5, fill="#e6b77a")


def draw_magnet(s):
    """The magnet: a red horseshoe magnet pulling a gem."""
    s.begin("rotate(-20 48 44)")
    body = "M16,70 V42 A32,32 0 0 1 80,42 V70 H62 V42 A14,14 0 0 0 34,42 V70 Z"
    s.add("path", d=body, fill=s.linear(16, 0, 80, 0, [(0, "#e85a4f"), (0.6, RED),
                                                    (1, RED_SHADE)]))
    for x in (16, 62):
        s.add("rect", x=x, y=58, width=18, height=14, fill="#dfe6ee")
        s.flat("rect", x=x + 2, y=60, width=6, height=10, fill=WHITE, opacity=0.8)
    s.highlight(30, 24, 9, 4, -40, opacity=0.5)
    s.end()
    s.add("polygon", points="66,76 74,86 66,94 58,86", fill=GEM)
    s.flat("polygon", points="66,76 70,81 62,86 58,86", fill="#a6ecfb")
    for d in ("M50,80 L44,84", "M80,78 L86,74", "M80,90 L87,92"):
        s.line_path(d, "#fff0a8", 2.4, outlined=False)


def draw_agile(s):
    """Agile: a quick-throw hand with a feathered cuff and a lightning bolt."""
    skin = s.vshade(14, 74, "#ffd7ad", "#e8a878", 0.55)
    for x, top in ((30, 24), (39, 16), (48, 14), (57, 20)):
        s.add("rect", x=x, y=top, width=9, height=40, rx=4.5, fill=skin)
    s.add("path", d="M32,58 C22,56 16,46 20,40 C24,36 30,42 34,48 Z", fill=skin)
    s.add("rect", x=29, y=40, width=38, height=34, rx=11, fill=skin)
    s.highlight(38, 48, 5, 3, -20, opacity=0.6)
    for cx, cy, rx, angle, colour in ((18, 66, 13, 25, WHITE), (15, 77, 14, 5, WHITE),
                                      (18, 88, 12, -18, "#d4ebfa")):
        s.add("ellipse", cx=cx, cy=cy, rx=rx, ry=5, fill=colour,
              transform="rotate(%d %d %d)" % (angle, cx, cy))
    s.add("rect", x=27, y=70, width=42, height=14, rx=4,
          fill=s.vshade(70, 84, RED, RED_SHADE, 0.5))
    s.add("polygon", points="80,10 66,42 76,42 68,70 90,34 79,34 86,10", fill=GOLD)
    s.flat("polygon", points="80,10 86,10 76,30 72,30", fill="#fff0a8")


def draw_life(s):
    """Life: a gold crown over a red heart, one more fake king."""
    crown = "M20,52 L14,20 L32,34 L48,12 L64,34 L82,20 L76,52 Z"
    s.add("path", d=crown, fill=s.vshade(12, 52, GOLD, GOLD_SHADE, 0.5))
    s.flat("path", d="M20,24 L30,36 L24,48 Z", fill="#fff0a8", opacity=0.8)
    for cx, cy, colour in ((14, 20, RED), (48, 12, GEM), (82, 20, RED)):
        s.add("circle", cx=cx, cy=cy, r=4.5, fill=colour)
    heart = ("M48,90 C24,76 16,60 24,50 C31,42 43,44 48,54 C53,44 65,42 72,50 "
             "C80,60 72,76 48,90 Z")
    s.add("path", d=heart, fill=s.ballshade(48, 66, 28, "#e85a4f", RED_SHADE))
    s.highlight(34, 56, 6, 4, -40, opacity=0.7)


def draw_oil(s):
    """Oil: a clay oil jar with a glossy drop of oil in front."""
    s.add("path", d="M22,36 C10,40 10,58 20,60", fill="none", stroke=OUTLINE,
          stroke_width=6 + 2 * s.line, stroke_linecap="round")
    s.add("path", d="M22,36 C10,40 10,58 20,60", fill="none", stroke="#b07240",
          stroke_width=6, stroke_linecap="round")
    s.add("path", d="M26,26 H46 V32 C58,38 62,54 58,68 C54,80 46,84 36,84 C26,84 18,80 14,68 "
                    "C10,54 14,38 26,32 Z", fill=s.vshade(26, 84, "#d99a5b", "#a3653a", 0.5))
    s.add("rect", x=22, y=18, width=28, height=9, rx=3, fill="#c98a50")
    s.highlight(26, 48, 5, 10, 15, opacity=0.45)
    drop = "M66,30 C70,42 84,52 84,66 A18,18 0 0 1 48,66 C48,52 62,42 66,30 Z"
    s.add("path", d=drop, fill=s.ballshade(66, 64, 20, OIL, OIL_SHADE))
    s.highlight(59, 62, 4, 8, 20, opacity=0.8, colour="#9fd0f0")
    s.flat("path", d="M36,18 C40,12 44,14 44,18 Z", fill=OIL_SHADE)


def draw_chest(s):
    """Chest: a wooden treasure chest with gold bands and a lock."""
    s.add("rect", x=12, y=46, width=72, height=38, rx=4, fill=s.vshade(46, 84, WOOD,
                                                                        WOOD_SHADE, 0.5))
    s.add("path", d="M12,48 V34 A36,18 0 0 1 84,34 V48 Z",
          fill=s.vshade(16, 48, "#d49a5a", WOOD_SHADE, 0.6))
    s.flat("path", d="M18,32 A30,14 0 0 1 60,20 L60,24 A28,12 0 0 0 20,34 Z", fill="#f0c890",
           opacity=0.8)
    for x in (22, 66):
        s.add("rect", x=x, y=19, width=8, height=65, fill=GOLD)
    s.add("rect", x=10, y=44, width=76, height=7, rx=2, fill=GOLD)
    s.add("rect", x=39, y=40, width=18, height=22, rx=3, fill=s.vshade(40, 62, GOLD, GOLD_SHADE))
    s.flat("circle", cx=48, cy=49, r=3, fill=OUTLINE)
    s.flat("path", d="M46.5,50 H49.5 L50.5,57 H45.5 Z", fill=OUTLINE)


def draw_sad(s):
    """Nothing won: a sad round face with a tear."""
    s.add("circle", cx=48, cy=48, r=40, fill=s.ballshade(48, 48, 40, "#ffd65e", "#e8a532"))
    s.highlight(34, 28, 12, 7, -30, opacity=0.6)
    for cx in (34, 62):
        s.flat("ellipse", cx=cx, cy=44, rx=4.5, ry=6, fill=OUTLINE)
    s.line_path("M24,30 L38,26 M72,30 L58,26", OUTLINE, 3, outlined=False)
    s.line_path("M32,72 Q48,58 64,72", OUTLINE, 3.5, outlined=False)
    s.add("path", d="M64,54 C62,60 58,64 58,68 A6,6 0 0 0 70,68 C70,64 66,60 64,54 Z",
          fill=GEM)
    s.flat("ellipse", cx=62, cy=66, rx=1.5, ry=2.5, fill=WHITE, opacity=0.8)


# Sprite name -> (drawing, suffixes to write)
ICONS = {
    "icon_bigball": (draw_bigball, ("", "_m", "_s")),
    "icon_wood": (draw_wood, ("", "_m", "_s")),
    "icon_bomb": (draw_bomb, ("", "_m", "_s")),
    "icon_stone": (draw_stone, ("", "_m", "_s")),
    "icon_snowball": (draw_snowball, ("", "_m", "_s")),
    "icon_poison": (draw_poison, ("", "_m", "_s")),
    "icon_magnet": (draw_magnet, ("", "_m", "_s")),
    "icon_agile": (draw_agile, ("", "_m", "_s")),
    "icon_life": (draw_life, ("", "_m", "_s")),
    "icon_oil": (draw_oil, ("", "_m", "_s")),
    "icon_chest": (draw_chest, ("", "_m", "_s")),
    "ballicon": (draw_ball, ("_m", "_s")),
    "sad": (draw_sad, ("", "_m")),
}


def icon_svg(draw, size, outline_px):
    scale = size / GRID
    s = Svg(size, size, line=outline_px / scale)
    s.begin("scale(%s)" % ("%.4f" % scale).rstrip("0").rstrip("."))
    draw(s)
    s.end()
    return s


def icon_sprites():
    """Yields (file name, canvas) for every icon size."""
    for name, (draw, suffixes) in ICONS.items():
        for suffix, size, outline_px in ICON_SIZES:
            if suffix in suffixes:
                yield name + suffix, icon_svg(draw, size, outline_px)
