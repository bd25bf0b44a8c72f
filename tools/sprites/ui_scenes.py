"""Title scene, arcade prize game and the stand-in rewarded-video screen."""

from ui_parts import (BLUE, BORDER, BORDER_SHADE, GEM, GOLD, GOLD_LIGHT, GOLD_SHADE, GREEN,
                      GREEN_LIGHT, GREEN_LIP, LEAF, LEAF_SHADE, MORTAR, RED, RED_SHADE, STONE,
                      STONE_SHADE, WOOD, WOOD_SHADE, button, crown, laurel, panel, ribbon,
                      sparkle, well)
from ui_svg import OUTLINE, WHITE, Svg, num, star_points

SKY_TOP = "#8fd3ff"
SKY_LOW = "#dff3ff"
BOARD = "#2f5688"
BOARD_SHADE = "#1d3557"


# Title scene ---------------------------------------------------------------------------------


def tower(s, cx, top, bottom, w, merlon=None):
    """A stone tower: block courses, battlements on top, an arched door at the foot."""
    l, r = cx - w / 2, cx + w / 2
    merlon = merlon or w / 9
    s.add("rect", x=l, y=top, width=w, height=bottom - top,
          fill=s.linear(l, 0, r, 0, [(0, STONE), (0.6, STONE), (1, STONE_SHADE)]))
    course = merlon * 0.75
    y, row = top + merlon * 1.6, 0
    while y < bottom - 2:
        s.flat("rect", x=l + 1, y=y, width=w - 2, height=1.5, fill=MORTAR, opacity=0.7)
        x = l + (merlon if row % 2 else merlon * 1.6)
        while x < r - merlon * 0.6:
            s.flat("rect", x=x, y=y - course, width=1.5, height=course, fill=MORTAR,
                   opacity=0.7)
            x += merlon * 1.8
        y += course
        row += 1
    s.add("rect", x=l - merlon * 0.4, y=top + merlon * 0.6, width=w + merlon * 0.8,
          height=merlon, fill=s.vshade(top, top + merlon * 1.6, STONE, STONE_SHADE, 0.5))
    x = l - merlon * 0.4
    while x < r + merlon * 0.4 - merlon * 0.5:
        s.add("rect", x=x, y=top - merlon * 0.3, width=merlon, height=merlon,
              fill=s.vshade(top - merlon * 0.3, top + merlon * 0.7, STONE, STONE_SHADE, 0.5))
        x += merlon * 2
    dw = w * 0.28
    s.add("path", d="M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % tuple(num(v) for v in (
        cx - dw / 2, bottom, bottom - dw * 0.9, dw / 2, dw / 2, cx + dw / 2, bottom - dw * 0.9,
        bottom)), fill=WOOD_SHADE)
    s.flat("rect", x=cx - 1, y=bottom - dw * 1.3, width=2, height=dw * 1.3, fill=OUTLINE,
           opacity=0.5)
    for wx in (cx - w * 0.25, cx + w * 0.25):
        s.add("rect", x=wx - merlon * 0.35, y=top + (bottom - top) * 0.35, width=merlon * 0.7,
              height=merlon * 1.3, rx=merlon * 0.35, fill="#3a2c20")


def king(s, cx, feet, k=1.0):
    """The king, about 60 x 80 at k = 1: red robe with ermine, gold crown, white beard."""
    def p(x, y):
        return "%s,%s" % (num(cx + x * k), num(feet + y * k))
    s.add("path", d="M%s L%s L%s L%s Z" % (p(-22, 0), p(-14, -44), p(14, -44), p(22, 0)),
          fill=s.vshade(feet - 44 * k, feet, RED, RED_SHADE, 0.5))
    s.add("rect", x=cx - 23 * k, y=feet - 7 * k, width=46 * k, height=7 * k, rx=3 * k,
          fill="#fdf8f0")
    s.flat("rect", x=cx - 2 * k, y=feet - 40 * k, width=4 * k, height=34 * k, fill=GOLD)
    s.add("ellipse", cx=cx - 18 * k, cy=feet - 30 * k, rx=6 * k, ry=10 * k, fill=RED,
          transform="rotate(25 %s %s)" % (num(cx - 18 * k), num(feet - 30 * k)))
    s.add("ellipse", cx=cx + 18 * k, cy=feet - 30 * k, rx=6 * k, ry=10 * k, fill=RED,
          transform="rotate(-25 %s %s)" % (num(cx + 18 * k), num(feet - 30 * k)))
    s.add("circle", cx=cx, cy=feet - 54 * k, r=12 * k, fill="#ffd7ad")
    s.add("path", d="M%s Q%s %s Q%s %s Z" % (p(-11, -54), p(-10, -38), p(0, -36), p(10, -38),
                                              p(11, -54)), fill="#fdf8f0")
    s.flat("ellipse", cx=cx - 4 * k, cy=feet - 57 * k, rx=1.8 * k, ry=2.2 * k, fill=OUTLINE)
    s.flat("ellipse", cx=cx + 4 * k, cy=feet - 57 * k, rx=1.8 * k, ry=2.2 * k, fill=OUTLINE)
    s.flat("circle", cx=cx, cy=feet - 52 * k, r=2.2 * k, fill="#f0a878")
    crown(s, cx, feet - 63 * k, 22 * k, 16 * k)


def sprite_title():
    """The title emblem: a blue shield with the tower, a crown above, a blank ribbon below."""
    s = Svg(520, 300)
    laurel(s, 260, 150, 128, 120, 210, 7, 22)
    laurel(s, 260, 150, 128, 60, -30, 7, 22)
    shield = "M160,66 Q260,46 360,66 L360,160 C360,222 312,258 260,290 C208,258 160,222 160,160 Z"
    s.add("path", d=shield, fill=s.vshade(46, 290, GOLD, GOLD_SHADE, 0.5))
    s.begin("translate(260 168) scale(0.86) translate(-260 -168)")
    s.add("path", d=shield, fill=s.linear(160, 0, 360, 0, [(0, "#5a98d8"), (0.6, BLUE),
                                                            (1, "#2d64a8")]))
    s.end()
    s.flat("path", d="M178,84 Q230,70 262,72 L250,84 Q214,84 178,96 Z", fill=WHITE,
           opacity=0.35)
    tower(s, 260, 112, 232, 84, 10)
    ribbon(s, 520, 212, 260, -18, RED, RED_SHADE, "#bf3731", trim=GOLD)
    crown(s, 260, 74, 124, 62)
    for cx, cy, r in ((150, 40, 10), (372, 36, 12), (122, 84, 6), (400, 88, 6)):
        sparkle(s, cx, cy, r, GOLD_LIGHT)
    return s


def cloud(s, cx, cy, k, opacity=0.95):
    for dx, dy, r in ((-34, 6, 22), (-8, -8, 30), (24, 0, 24), (44, 10, 16)):
        s.flat("circle", cx=cx + dx * k, cy=cy + dy * k, r=r * k, fill=WHITE, opacity=opacity)
    s.flat("rect", x=cx - 52 * k, y=cy + 6 * k, width=110 * k, height=20 * k, rx=10 * k,
           fill=WHITE, opacity=opacity)


def sprite_titlebg():
    """The title backdrop: sky, clouds, rolling hills and the tower with the king on top."""
    s = Svg(640, 1136)
    s.flat("rect", x=0, y=0, width=640, height=1136,
           fill=s.linear(0, 0, 0, 900, [(0, SKY_TOP), (1, SKY_LOW)]))
    s.flat("circle", cx=540, cy=120, r=90, fill="#fff6c8", opacity=0.45)
    s.add("circle", cx=540, cy=120, r=52, fill=s.ballshade(540, 120, 52, "#fff2a0", "#ffd447"),
          stroke="none")
    for cx, cy, k in ((110, 170, 1.1), (420, 330, 0.8), (150, 520, 0.9), (520, 620, 1.0)):
        cloud(s, cx, cy, k, 0.9)
    # The hills' closing edges lie outside the canvas, so no outline runs along its border
    # where the title screen continues the grass below the picture.
    s.add("path", d="M-4,822 C120,760 220,790 320,800 C420,810 520,740 644,782 V1142 H-4 Z",
          fill=s.vshade(740, 1136, "#9fd68c", LEAF, 0.3), stroke="none")
    s.add("path", d="M-4,942 C110,900 200,920 320,930 C440,940 540,890 644,922 V1142 H-4 Z",
          fill=s.vshade(890, 1136, LEAF, LEAF_SHADE, 0.5))
    tower(s, 320, 640, 1000, 250, 26)
    king(s, 320, 634, 1.6)
    s.add("path", d="M150,1010 C200,986 260,992 320,994 C380,992 440,986 490,1010 Z",
          fill=LEAF_SHADE)
    for x, y in ((60, 1010), (560, 990), (130, 1080), (480, 1090)):
        s.add("path", d="M%s,%s q6,-18 12,0 q6,-14 12,0 Z" % (x, y), fill=LEAF_SHADE,
              stroke_width=1.5)
    return s


def sprite_privacypanel():
    """The privacy notice: a panel with a shield-and-check emblem and a well for the text."""
    s = Svg(580, 760)
    panel(s, 0, 0, 580, 760, r=30, border=9)
    shield = "M250,30 Q290,22 330,30 V74 C330,100 312,114 290,124 C268,114 250,100 250,74 Z"
    s.add("path", d=shield, fill=s.vshade(22, 124, GREEN, GREEN_LIP, 0.5))
    s.line_path("M272,72 L286,88 L310,56", WHITE, 8)
    s.highlight(266, 44, 8, 4, -15, opacity=0.45)
    well(s, 40, 146, 500, 410, 20)
    return s


# Arcade ----------------------------------------------------------------------------------------


def sprite_arcadeboard():
    """The prize board: wooden cabinet, deep-blue playfield, a marquee with bulbs on top."""
    s = Svg(600, 700)
    s.add("rect", x=1, y=1, width=598, height=698, rx=34,
          fill=s.vshade(1, 699, WOOD, WOOD_SHADE, 0.7))
    s.flat("rect", x=40, y=4, width=520, height=5, rx=2.5, fill="#e6b77a", opacity=0.8)
    s.add("rect", x=22, y=22, width=556, height=656, rx=22,
          fill=s.linear(0, 22, 0, 678, [(0, "#3a67a0"), (0.6, BOARD), (1, BOARD_SHADE)]))
    s.flat("circle", cx=300, cy=300, r=230, fill="#4a7bb8", opacity=0.25)
    s.add("rect", x=22, y=560, width=556, height=118, rx=0, fill=BOARD_SHADE, opacity=0.5,
          stroke="none")
    for i in range(13):
        x = 44 + i * 42.7
        s.add("circle", cx=x, cy=11.5, r=4.5, fill=GOLD_LIGHT, stroke_width=1.2)
    for i in range(14):
        y = 48 + i * 44
        for x in (11.5, 588.5):
            s.add("circle", cx=x, cy=y, r=4.5, fill=GOLD_LIGHT if i % 2 else GOLD,
                  stroke_width=1.2)
    for cx, cy, r in ((70, 70, 7), (530, 80, 8), (110, 140, 4), (490, 150, 4)):
        sparkle(s, cx, cy, r, GOLD_LIGHT)
    return s


def sprite_peg():
    s = Svg(18, 18, 1.5)
    s.add("circle", cx=9, cy=9, r=7.5, fill=s.ballshade(9, 9, 7.5, GOLD, GOLD_SHADE))
    s.highlight(6.5, 6, 2.4, 1.5, -35, opacity=0.8)
    return s


def sprite_slot():
    """A prize cup the ball drops into: open at the top."""
    s = Svg(70, 60)
    s.flat("rect", x=8, y=6, width=54, height=46, rx=8, fill="#12233b", opacity=0.55)
    cup = ("M3,4 H15 V38 Q15,44 21,44 H49 Q55,44 55,38 V4 H67 V44 Q67,57 54,57 H16 Q3,57 3,44 "
           "Z")
    s.add("path", d=cup, fill=s.vshade(4, 57, "#ffb23f", "#c97a12", 0.5))
    s.flat("rect", x=5.5, y=7, width=4, height=30, rx=2, fill=WHITE, opacity=0.45)
    return s


def sprite_slotdivider():
    s = Svg(8, 80, 1.5)
    s.add("rect", x=1, y=1, width=6, height=78, rx=3,
          fill=s.linear(1, 0, 7, 0, [(0, GOLD_LIGHT), (0.4, GOLD), (1, GOLD_SHADE)]))
    return s


def sprite_arcadeball():
    s = Svg(36, 36, 1.75)
    s.add("circle", cx=18, cy=18, r=16, fill=s.radial(13, 12, 22, [(0, WHITE), (0.35, "#dbe3ee"),
                                                                   (1, "#6f7d94")]))
    s.highlight(12.5, 11, 4.5, 2.8, -35, opacity=0.95)
    return s


def sprite_light(on):
    s = Svg(20, 20, 1.5)
    if on:
        s.flat("circle", cx=10, cy=10, r=9.8, fill="#fff3a8", opacity=0.55)
        s.add("circle", cx=10, cy=10, r=6.5, fill=s.radial(9, 9, 7, [(0, WHITE), (0.4, "#ffe45c"),
                                                                     (1, "#f2a300")]))
    else:
        s.add("circle", cx=10, cy=10, r=6.5, fill=s.ballshade(10, 10, 6.5, "#8c7f6a", "#5a4f40"))
    s.highlight(8, 7.5, 2, 1.2, -35, opacity=0.8 if on else 0.4)
    return s


def sprite_arcademenu():
    """The arcade menu: a header band for the title over room for the two buttons."""
    s = Svg(560, 220)
    panel(s, 0, 0, 560, 220, r=26, border=8)
    s.add("rect", x=24, y=20, width=512, height=52, rx=16,
          fill=s.vshade(20, 72, "#ffc96a", "#f29a1e", 0.5), stroke=BORDER_SHADE, stroke_width=1.5)
    s.flat("rect", x=40, y=24, width=480, height=6, rx=3, fill=WHITE, opacity=0.4)
    return s


def sprite_prizenotice():
    """The prize notice: golden rays behind a round well for the won icon."""
    s = Svg(440, 320)
    panel(s, 0, 0, 440, 320, r=26, border=8)
    cx, cy = 220, 120
    for i in range(12):
        s.begin("rotate(%d %d %d)" % (i * 30, cx, cy))
        s.flat("polygon", points="%d,%d %d,%d %d,%d" % (cx - 14, cy - 104, cx + 14, cy - 104,
                                                      cx, cy), fill=GOLD, opacity=0.35)
        s.end()
    s.add("circle", cx=cx, cy=cy, r=56, fill=s.radial(cx, cy, 56, [(0, "#fffdf6"), (0.7, "#fff3d6"),
                                                                   (1, "#fbe3b0")]),
          stroke=GOLD_SHADE, stroke_width=3)
    well(s, 60, 200, 320, 84, 18)
    return s


def sprite_playbutton():
    s = Svg(200, 80)
    button(s, 0, 0, 200, 80, GREEN, GREEN_LIGHT, GREEN_LIP, r=24)
    s.add("circle", cx=38, cy=36, r=20, fill=WHITE, stroke_width=1.75)
    s.add("polygon", points="32,25 49,36 32,47", fill=GREEN_LIP, stroke="none")
    return s


# Stand-in rewarded video -------------------------------------------------------------------


def sprite_videoscreen():
    """A full-screen 'advert': bold colour shapes, a big play card and a progress strip."""
    s = Svg(640, 1136)
    s.flat("rect", x=0, y=0, width=640, height=1136,
           fill=s.linear(0, 0, 640, 1136, [(0, "#3b2466"), (0.55, "#24306a"), (1, "#12294a")]))
    s.flat("circle", cx=80, cy=260, r=220, fill="#ff6fa8", opacity=0.35)
    s.flat("circle", cx=600, cy=560, r=260, fill=GEM, opacity=0.25)
    s.flat("circle", cx=180, cy=980, r=200, fill="#ffcc33", opacity=0.22)
    for i, colour in enumerate(("#ff6fa8", "#ffcc33", GEM)):
        s.begin("rotate(-24 320 568)")
        s.flat("rect", x=-200, y=180 + i * 300, width=1040, height=46, fill=colour, opacity=0.18)
        s.end()
    for x, y, r, colour in ((90, 160, 14, "#ffcc33"), (540, 210, 10, "#ff6fa8"),
                            (500, 900, 16, GEM), (120, 760, 10, WHITE), (580, 1000, 12, "#ffcc33"),
                            (320, 180, 8, GEM)):
        s.add("polygon", points=star_points(x, y, r, r * 0.45), fill=colour, stroke_width=1.5)
    s.flat("rect", x=0, y=0, width=640, height=120, fill="#000000", opacity=0.35)
    s.add("rect", x=70, y=320, width=500, height=500, rx=48,
          fill=s.linear(0, 320, 0, 820, [(0, "#ffffff"), (1, "#d8e6ff")]), opacity=0.95)
    s.add("rect", x=100, y=350, width=440, height=300, rx=30,
          fill=s.linear(0, 350, 0, 650, [(0, "#ff8fbd"), (1, "#9b6cf0")]))
    s.add("circle", cx=320, cy=500, r=90, fill=WHITE, stroke_width=3)
    s.add("polygon", points="292,446 384,500 292,554", fill="#9b6cf0", stroke_width=3)
    s.add("rect", x=150, y=690, width=340, height=86, rx=43,
          fill=s.vshade(690, 776, "#ffcc33", "#f29a1e", 0.5), stroke_width=3)
    s.flat("rect", x=180, y=698, width=280, height=14, rx=7, fill=WHITE, opacity=0.45)
    s.add("rect", x=60, y=1040, width=520, height=16, rx=8, fill="#0d1526", opacity=0.8,
          stroke=WHITE, stroke_width=2)
    s.flat("rect", x=62, y=1042, width=300, height=12, rx=6, fill="#ffcc33")
    return s


def sprite_countdownring():
    s = Svg(80, 80)
    s.add("circle", cx=40, cy=40, r=37, fill="#1a1410", opacity=0.7)
    s.flat("circle", cx=40, cy=40, r=29, fill="none", stroke="#5c5046", stroke_width=6)
    s.flat("path", d="M40,11 A29,29 0 1 1 11,40", fill="none", stroke=GOLD, stroke_width=6,
           stroke_linecap="round")
    s.add("circle", cx=40, cy=40, r=37, fill="none", stroke=BORDER, stroke_width=2)
    return s


def scene_sprites():
    yield "title", sprite_title()
    yield "titlebg", sprite_titlebg()
    yield "privacypanel", sprite_privacypanel()
    yield "arcadeboard", sprite_arcadeboard()
    yield "peg", sprite_peg()
    yield "slot", sprite_slot()
    yield "slotdivider", sprite_slotdivider()
    yield "arcadeball", sprite_arcadeball()
    yield "light_on", sprite_light(True)
    yield "light_off", sprite_light(False)
    yield "arcademenu", sprite_arcademenu()
    yield "prizenotice", sprite_prizenotice()
    yield "playbutton", sprite_playbutton()
    yield "videoscreen", sprite_videoscreen()
    yield "countdownring", sprite_countdownring()
