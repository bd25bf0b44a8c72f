"""In-match screens: HUD, weapon panel, panels and buttons, game-over titles, small marks."""

import math

from ui_parts import (BLUE, BLUE_LIGHT, BLUE_LIP, BORDER, BORDER_SHADE, BUTTON, BUTTON_LIGHT,
                      BUTTON_LIP, DANGER, GEM, GOLD, GOLD_LIGHT, GOLD_SHADE, RED, RED_SHADE,
                      button, crown, laurel, panel, ribbon, sparkle, star, well)
from ui_svg import OUTLINE, WHITE, Svg, num

# Weapon panel geometry: slots of 80 px on a 90 px pitch inside a 100 px wide frame.
SLOT = 80
SLOT_PITCH = 90
SLOT_MARGIN = 10

# Top and bottom of the game-over ribbon band; captions are written over it.
TITLE_BAND = (72, 132)


def sprite_staricon(gray=False):
    s = Svg(36, 36, 1.75)
    if gray:
        star(s, 18, 19.5, 16.5, "#cfc8bb", "#a39b8e", WHITE)
    else:
        star(s, 18, 19.5, 16.5)
    return s


def sprite_admark():
    """A little red TV with antennae and a play sign: the rewarded-video mark."""
    s = Svg(40, 30, 1.5)
    s.line_path("M20,9 L13,2.5 M20,9 L27,2.5", OUTLINE, 1.6, outlined=False)
    s.add("circle", cx=13, cy=2.5, r=1.6, fill=GOLD, stroke_width=1)
    s.add("circle", cx=27, cy=2.5, r=1.6, fill=GOLD, stroke_width=1)
    s.add("rect", x=2, y=8, width=36, height=20.5, rx=5, fill=s.vshade(8, 28.5, DANGER,
                                                                       "#b0302a", 0.55))
    s.flat("rect", x=6, y=10, width=20, height=2.5, rx=1.2, fill=WHITE, opacity=0.45)
    s.add("polygon", points="16,12.5 27,18.2 16,24", fill=WHITE, stroke_width=1.2)
    return s


def sprite_expbar_bg():
    s = Svg(560, 28)
    s.add("rect", x=1, y=1, width=558, height=26, rx=13, fill=s.vshade(1, 27, BORDER,
                                                                        BORDER_SHADE, 0.6))
    s.add("rect", x=4, y=4, width=552, height=20, rx=10,
          fill=s.linear(0, 4, 0, 24, [(0, "#2e2419"), (0.35, "#4a3a2a"), (1, "#4a3a2a")]),
          stroke="#2e2419", stroke_width=1)
    s.flat("rect", x=16, y=2, width=528, height=1.5, rx=0.75, fill=WHITE, opacity=0.5)
    return s


def sprite_expbar_fill():
    """The inner bar: it sits on expbar_bg with a 4 px inset and is cut by the fill amount."""
    s = Svg(552, 20)
    s.flat("rect", x=0, y=0, width=552, height=20, rx=10,
           fill=s.linear(0, 0, 0, 20, [(0, "#9cecfa"), (0.4, GEM), (1, "#1f93bd")]))
    s.flat("rect", x=8, y=3, width=536, height=4, rx=2, fill=WHITE, opacity=0.5)
    return s


def sprite_hudpanel():
    s = Svg(200, 56)
    panel(s, 0, 0, 200, 56, r=20, border=4, studs=False)
    return s


def sprite_clockicon():
    s = Svg(36, 36, 1.75)
    s.add("rect", x=15, y=1.5, width=6, height=5, rx=1.5, fill=GOLD_SHADE)
    s.add("circle", cx=18, cy=20, r=14.5, fill=s.vshade(5, 34, GOLD, GOLD_SHADE, 0.5))
    s.add("circle", cx=18, cy=20, r=10.5, fill="#fff7e6", stroke_width=1.2)
    s.line_path("M18,20 L18,12.5 M18,20 L23,22.5", OUTLINE, 2.2, outlined=False)
    s.flat("circle", cx=18, cy=20, r=1.8, fill=DANGER)
    s.highlight(11, 11, 3.5, 2, -40, opacity=0.7)
    return s


def sprite_oilclock():
    """Oil time: a glossy oil drop carrying a small clock face."""
    s = Svg(36, 36, 1.75)
    s.add("path", d="M18,1.5 C21,9 31.5,15 31.5,23 A13.5,13.5 0 0 1 4.5,23 C4.5,15 15,9 18,1.5 Z",
          fill=s.ballshade(18, 22, 14, "#4a4258", "#2a2433"))
    s.add("circle", cx=18, cy=23, r=8, fill="#fff7e6", stroke_width=1.2)
    s.line_path("M18,23 L18,17.5 M18,23 L21.5,24.5", OUTLINE, 1.8, outlined=False)
    s.highlight(11.5, 15, 2, 4, 25, opacity=0.8, colour="#9fd0f0")
    return s


def sprite_skillpanel(slots):
    h = SLOT_MARGIN * 2 + SLOT + SLOT_PITCH * (slots - 1)
    s = Svg(100, h)
    panel(s, 0, 0, 100, h, r=18, border=6, studs=False)
    for i in range(slots):
        well(s, SLOT_MARGIN, SLOT_MARGIN + SLOT_PITCH * i, SLOT, SLOT, 14)
    return s


def sprite_slotempty():
    s = Svg(80, 80)
    s.add("rect", x=1, y=1, width=78, height=78, rx=14,
          fill=s.linear(0, 1, 0, 79, [(0, "#d6bd90"), (0.2, "#ead8b4"), (1, "#f2e4c7")]),
          stroke=BORDER_SHADE)
    s.flat("rect", x=14, y=74, width=52, height=2, rx=1, fill=WHITE, opacity=0.7)
    s.add("circle", cx=40, cy=41, r=15, fill="none", stroke=BORDER, stroke_width=3,
          opacity=0.6)
    return s


def sprite_panel(w, h):
    s = Svg(w, h)
    panel(s, 0, 0, w, h, r=28, border=9)
    return s


def sprite_button(face, light, lip):
    s = Svg(240, 80)
    button(s, 0, 0, 240, 80, face, light, lip, r=24)
    return s


def sprite_bonusbutton():
    """One bonus choice card: icon well on top, room for name and text, a band for stars."""
    s = Svg(170, 290)
    panel(s, 0, 0, 170, 290, r=20, border=6, studs=False)
    s.add("circle", cx=85, cy=72, r=56,
          fill=s.radial(85, 72, 56, [(0, "#fffdf6"), (0.7, "#fff3d6"), (1, "#fbe3b0")]),
          stroke=BORDER, stroke_width=2)
    s.flat("path", d="M40,58 A48,48 0 0 1 70,26", fill="none", stroke=WHITE, stroke_width=4,
           stroke_linecap="round", opacity=0.9)
    s.add("rect", x=22, y=248, width=126, height=30, rx=15, fill="#f1dfbd", stroke=BORDER,
          stroke_width=1.5)
    return s


def sprite_closebutton():
    s = Svg(64, 64)
    s.add("circle", cx=32, cy=33, r=29, fill="#a82e2a")
    s.add("circle", cx=32, cy=30, r=26, fill=s.vshade(4, 56, DANGER, "#c23a30", 0.5),
          stroke="none")
    s.highlight(22, 17, 9, 5, -30, opacity=0.45)
    s.line_path("M22,20 L42,40 M42,20 L22,40", WHITE, 7)
    s.add("circle", cx=32, cy=33, r=29, fill="none")
    return s


def round_button(s):
    """The orange round button face of the HUD's pause and gear buttons."""
    s.add("circle", cx=32, cy=33, r=29, fill=BUTTON_LIP)
    s.add("circle", cx=32, cy=30, r=26, fill=s.vshade(4, 56, BUTTON_LIGHT, "#f0a030", 0.5),
          stroke="none")
    s.highlight(22, 17, 9, 5, -30, opacity=0.45)


def sprite_gearbutton():
    """The settings button: a white gear on the round orange button."""
    s = Svg(64, 64)
    round_button(s)
    teeth = []
    for i in range(16):
        a = math.pi * 2 * i / 16 - math.pi / 16
        r = 17 if i % 2 == 0 else 12.5
        for da in (-0.09, 0.09) if i % 2 == 0 else (0,):
            teeth.append("%s,%s" % (num(32 + r * math.cos(a + da)), num(30 + r * math.sin(a + da))))
    s.add("polygon", points=" ".join(teeth), fill=WHITE)
    s.add("circle", cx=32, cy=30, r=5.5, fill=BUTTON)
    s.add("circle", cx=32, cy=33, r=29, fill="none")
    return s


def sprite_handpointer():
    """The first-match hint: a white-gloved hand pointing up with one finger, tap rings above."""
    s = Svg(96, 120)
    for r, o in ((16, 0.9), (26, 0.5)):
        s.add("circle", cx=40, cy=22, r=r, fill="none", stroke=WHITE, stroke_width=4,
              opacity=o)
    hand = ("M34,24 Q34,16 41,16 Q48,16 48,24 V52 Q52,46 58,48 Q63,50 62,57 Q67,53 72,57 "
            "Q76,61 74,67 Q79,66 81,72 Q83,80 80,92 Q76,108 60,112 H46 Q34,110 28,98 "
            "L16,76 Q12,68 18,64 Q24,61 30,68 L34,74 Z")
    s.add("path", d=hand, fill=s.vshade(16, 112, WHITE, "#d9e2ee", 0.6))
    s.line_path("M48,52 V64 M62,57 V68 M74,67 V74", "#b8c4d6", 2.2, outlined=False)
    s.flat("rect", x=37, y=22, width=4, height=22, rx=2, fill="#eef3f9", opacity=0.9)
    return s


def sprite_windarrow():
    """The HUD's wind mark: an arrow blowing right with streaks behind it (mirrored for left)."""
    s = Svg(96, 48)
    for y, x0, x1 in ((12, 4, 34), (36, 10, 38)):
        s.line_path("M%d,%d H%d" % (x0, y, x1), WHITE, 5)
    # A wide white halo under the dark outline, then a warm fill: it reads on any sky.
    head = "M28,16 H60 V6 L90,24 L60,42 V32 H28 Z"
    s.flat("path", d=head, fill="none", stroke=WHITE, stroke_width=7, stroke_linejoin="round")
    s.add("path", d=head, fill=s.vshade(6, 42, "#fff3b0", "#f2b53a", 0.5), stroke_width=3)
    s.flat("rect", x=32, y=19, width=24, height=3, rx=1.5, fill=WHITE, opacity=0.8)
    return s


def sprite_cover():
    s = Svg(64, 64)
    s.flat("rect", x=0, y=0, width=64, height=64, fill="#000000")
    return s


def win_title():
    """Victory ribbon: red band with gold trim, laurels round a shining crown."""
    s = Svg(520, 160)
    laurel(s, 260, 118, 100, 196, 248, 5, 17)
    laurel(s, 260, 118, 100, 344, 292, 5, 17)
    for cx, cy, r in ((132, 30, 8), (390, 26, 9), (104, 58, 5), (418, 58, 5)):
        sparkle(s, cx, cy, r, GOLD_LIGHT)
    ribbon(s, 520, TITLE_BAND[0], TITLE_BAND[1], 24, RED, RED_SHADE, "#bf3731", trim=GOLD)
    crown(s, 260, 68, 100, 58)
    return s


def lose_title():
    """Loss ribbon: a slate band under a grey crown, cracked, tipped over, one point off."""
    s = Svg(520, 160)
    ribbon(s, 520, TITLE_BAND[0], TITLE_BAND[1], 24, "#6a7890", "#465064", "#58637a")
    grey, grey_shade, socket = "#bdb5a8", "#8d8578", "#6b6358"
    s.begin("rotate(-14 250 66)")
    crown(s, 250, 66, 100, 54, grey, grey_shade, gems=(socket,) * 4)
    s.line_path("M252,14 L244,30 L256,40 L246,54 L252,66", OUTLINE, 3, outlined=False)
    s.end()
    s.add("polygon", points="318,60 326,44 334,60", fill=s.vshade(44, 60, grey, grey_shade))
    s.add("polygon", points="300,62 306,56 310,63", fill=grey_shade, stroke_width=1.5)
    return s


def sprite_resultpanel():
    """Results: a panel with a well for the match time and one for the best record."""
    s = Svg(540, 520)
    panel(s, 0, 0, 540, 520, r=28, border=9)
    well(s, 44, 48, 452, 150, 20)
    well(s, 44, 222, 452, 150, 20)
    return s


def sprite_recordbadge():
    s = Svg(80, 80, 1.75)
    s.add("polygon", points="26,52 18,76 29,71 35,78 40,58", fill=RED)
    s.add("polygon", points="54,52 62,76 51,71 45,78 40,58", fill=RED_SHADE)
    laurel(s, 40, 38, 30, 120, 235, 5, 10)
    laurel(s, 40, 38, 30, 60, -55, 5, 10)
    s.add("circle", cx=40, cy=38, r=20, fill=s.vshade(18, 58, GOLD, GOLD_SHADE, 0.5))
    s.add("circle", cx=40, cy=38, r=14.5, fill="none", stroke=GOLD_SHADE, stroke_width=2)
    star(s, 40, 39, 10, WHITE, "#fff0c0", WHITE)
    s.highlight(31, 27, 5, 3, -35, opacity=0.6)
    return s


def sprite_coin():
    """The coin that play earns and upgrades cost: a gold piece stamped with a crown."""
    s = Svg(48, 48, 1.75)
    s.add("circle", cx=24, cy=24, r=21.5, fill=s.vshade(2, 46, GOLD, GOLD_SHADE, 0.5))
    s.add("circle", cx=24, cy=24, r=16, fill="none", stroke=GOLD_SHADE, stroke_width=2)
    crown(s, 24, 31, 18, 13, GOLD_LIGHT, GOLD_SHADE, (RED, GEM, RED, GEM))
    s.highlight(15, 13, 5, 2.6, -35, opacity=0.7)
    return s


def screen_sprites():
    yield "staricon", sprite_staricon()
    yield "graystaricon", sprite_staricon(gray=True)
    yield "admark", sprite_admark()
    yield "expbar_bg", sprite_expbar_bg()
    yield "expbar_fill", sprite_expbar_fill()
    yield "hudpanel", sprite_hudpanel()
    yield "clockicon", sprite_clockicon()
    yield "oilclock", sprite_oilclock()
    for slots in (1, 2, 3):
        yield "skillpanel%d" % slots, sprite_skillpanel(slots)
    yield "slotempty", sprite_slotempty()
    yield "panel", sprite_panel(560, 700)
    yield "panel_small", sprite_panel(520, 360)
    yield "button", sprite_button(BUTTON, BUTTON_LIGHT, BUTTON_LIP)
    yield "button_blue", sprite_button(BLUE, BLUE_LIGHT, BLUE_LIP)
    yield "bonusbutton", sprite_bonusbutton()
    yield "closebutton", sprite_closebutton()
    yield "gearbutton", sprite_gearbutton()
    yield "panel_menu", sprite_panel(520, 600)
    yield "handpointer", sprite_handpointer()
    yield "windarrow", sprite_windarrow()
    yield "cover", sprite_cover()
    yield "wintitle", win_title()
    yield "losetitle", lose_title()
    yield "resultpanel", sprite_resultpanel()
    yield "recordbadge", sprite_recordbadge()
    yield "coin", sprite_coin()

