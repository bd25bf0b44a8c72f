"""Climbing soldiers, their armour and helmet overlays and the pieces that break off.

Every soldier pose is drawn on the same 50 x 70 canvas with the pivot in its centre, and the
head always sits at (25, 14) with radius 10, so the overlays line up with every pose and the
heavy helmet covers the top third of the sprite (its strike rule depends on that). Back-view
poses (rise, climb, rest) share one torso, side-view poses (walk, attack, jump) another, so
one overlay per view fits all of them. The fall pose is a front view turned by FALL_TURN
degrees about the canvas centre; its overlays are turned the same way.
"""

import math

from ui_svg import OUTLINE, WHITE, Svg, num, star_points

W, H = 50, 70
LINE = 1.6
FALL_TURN = -14

SKIN, SKIN_SHADE = "#ffd7ad", "#f0a878"
HAIR, HAIR_SHADE = "#6b4a2f", "#4e3522"
STEEL, STEEL_SHADE, STEEL_LIGHT = "#8e9bb0", "#5f6b80", "#c3ccd9"
IRON, IRON_SHADE = "#5f6b80", "#464f61"
CLOTH, CLOTH_SHADE = "#3f7fc4", "#2f6099"
WOOD, WOOD_SHADE, WOOD_DARK = "#c48a4a", "#9a6634", "#7a4f28"
GOLD = "#f2c230"
RED, RED_SHADE = "#d9413b", "#a82e2a"
GREEN, GREEN_SHADE = "#3e9b6e", "#2b7451"
ICE, ICE_SHADE, SNOW = "#9fd0f0", "#6fb3e0", "#e9f6ff"


def look(**kw):
    base = dict(cloth=CLOTH, cloth_shade=CLOTH_SHADE, legs=STEEL_SHADE, legs_shade="#4b5566",
                boots=WOOD_SHADE, belt=WOOD_SHADE, skin=SKIN, skin_shade=SKIN_SHADE,
                hair=HAIR, hair_shade=HAIR_SHADE, cap=(STEEL, STEEL_SHADE), band=None,
                scarf=None, spiky=False, bare_forearm=False)
    base.update(kw)
    return base


# The plain soldier: blue tunic, grey trousers, a small steel cap.
SOLDIER = look()
# The fast runner: lighter tunic, bare forearms, spiky hair and a red scarf.
FAST = look(cloth="#6fb1e6", cloth_shade=CLOTH, legs=STEEL, legs_shade=STEEL_SHADE,
            boots=WOOD, cap=None, spiky=True, bare_forearm=True, scarf=(RED, RED_SHADE))
# The leaper: the plain soldier's clothes with a green headband instead of the cap.
LEAP = look(cap=None, band=(GREEN, GREEN_SHADE), belt=GREEN_SHADE)


def iced(lk):
    """The same look turned to ice for the frozen pose."""
    out = dict(lk)
    out.update(cloth=ICE, cloth_shade=ICE_SHADE, legs="#8cc4ea", legs_shade="#6fa9d6",
               boots="#7fb8e0", belt="#7fb8e0", skin=SNOW, skin_shade="#bfe3f7",
               hair="#b9dcf2", hair_shade="#9fc9e6")
    if lk["cap"]:
        out["cap"] = (SNOW, ICE)
    if lk["band"]:
        out["band"] = ("#cfe9fa", ICE)
    if lk["scarf"]:
        out["scarf"] = ("#cfe9fa", ICE)
    return out


def P(*pts):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in pts)


def polyline_d(pts):
    return "M" + " L".join("%s,%s" % (num(x), num(y)) for x, y in pts)


def crescent(cx, cy, r, a1, a2, k=1.45):
    """A shade sickle along the rim of a circle, from angle a1 to a2 (degrees, clockwise)."""
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    p2 = (cx + r * math.cos(math.radians(a2)), cy + r * math.sin(math.radians(a2)))
    return "M%s A%s,%s 0 0 1 %s A%s,%s 0 0 0 %s Z" % (
        P(p1), num(r), num(r), P(p2), num(r * k), num(r * k), P(p1))


def mirror_pts(pts):
    return tuple((W - x, y) for x, y in pts)


def shaded(s, tag, shade_d, shade, hi=None, **geom):
    """A filled shape with one shade and one highlight inside, then its outline on top."""
    fill = geom.pop("fill")
    s.add(tag, fill=fill, stroke="none", **geom)
    if shade_d:
        s.flat("path", d=shade_d, fill=shade)
    if hi:
        s.highlight(*hi)
    s.add(tag, fill="none", **geom)


# Body parts -----------------------------------------------------------------------------------


def limb(s, pts, colour, width):
    s.line_path(polyline_d(pts), colour, width)


def arm(s, pts, lk, far=False):
    cloth = lk["cloth_shade"] if far else lk["cloth"]
    if lk["bare_forearm"]:
        limb(s, pts, lk["skin_shade"] if far else lk["skin"], 5.2)
        sx, sy = pts[0]
        ex, ey = pts[1]
        s.line_path(polyline_d((pts[0], (sx + (ex - sx) * 0.8, sy + (ey - sy) * 0.8))), cloth,
                    5.8, outlined=False)
    else:
        limb(s, pts, cloth, 5.6)
    hx, hy = pts[-1]
    s.add("circle", cx=hx, cy=hy, r=3.1, fill=lk["skin_shade"] if far else lk["skin"])


def leg(s, pts, lk, view, far=False):
    limb(s, pts, lk["legs_shade"] if far else lk["legs"], 6.4)
    fx, fy = pts[-1]
    if view == "side":
        s.add("path", d="M%s Q%s %s Q%s %s Z" % (
            P((fx - 3.6, fy + 3.2)), P((fx - 4.2, fy - 3.4)), P((fx + 1.2, fy - 3)),
            P((fx + 7.6, fy - 1)), P((fx + 6.4, fy + 3.2))), fill=lk["boots"])
    else:
        s.add("ellipse", cx=fx, cy=fy + 0.6, rx=4.3, ry=3.3, fill=lk["boots"])


T_BACK = ("M17,23 H33 Q37,23 37,27 L36,50 Q36,51.5 34.5,51.5 H15.5 Q14,51.5 14,50 L13,27 "
          "Q13,23 17,23 Z")
T_BACK_SHADE = "M31.6,23.8 H33 Q36.2,23.8 36.2,27 L35.2,50.7 H32.2 Z"
T_SIDE = ("M20,23 H30 Q34.5,23 34.6,28 L34,50 Q34,51.5 32.5,51.5 H17.5 Q16,51.5 16,50 L16,27 "
          "Q16,23 20,23 Z")
T_SIDE_SHADE = "M30.8,23.8 Q33.8,24.2 33.8,28 L33.2,50.7 H30.6 Z"


def torso(s, lk, view):
    if view == "side":
        shaded(s, "path", T_SIDE_SHADE, lk["cloth_shade"], (20, 29.5, 1.8, 3.6, 0, 0.4),
               d=T_SIDE, fill=lk["cloth"])
        s.add("rect", x=15.6, y=43, width=18.8, height=4, rx=1, fill=lk["belt"])
        s.add("rect", x=30.2, y=42.4, width=4, height=5.2, rx=0.8, fill=GOLD)
    else:
        shaded(s, "path", T_BACK_SHADE, lk["cloth_shade"], (18.4, 29.5, 2, 3.6, 0, 0.4),
               d=T_BACK, fill=lk["cloth"])
        s.add("rect", x=13.4, y=43, width=23.2, height=4, rx=1, fill=lk["belt"])
        if view == "front":
            s.flat("path", d="M21,23.6 L25,28.4 L29,23.6", fill="none", stroke=lk["cloth_shade"],
                   stroke_width=1.4, stroke_linecap="round", stroke_linejoin="round")
            s.add("rect", x=22.8, y=42.4, width=4.4, height=5.2, rx=0.8, fill=GOLD)
    scarf = lk["scarf"]
    if scarf:
        main, shade = scarf
        if view == "side":
            s.add("path", d="M19.5,23.5 Q12,21 4.5,24.5 L6,28.5 Q12.5,25.8 19,27.6 Z", fill=shade)
            s.add("path", d="M19,25 Q13,26.5 8,31.5 L11,33 Q14.5,29 19.5,27.8 Z", fill=shade)
        else:
            s.add("path", d="M29,25 Q35,27.5 41.5,24 L42.4,28.4 Q36,31.5 29.5,28.4 Z",
                  fill=shade)
        s.add("path", d="M16,21.4 Q25,25.4 34,21.4 L34.4,25.8 Q25,29.8 15.6,25.8 Z", fill=main)


def cap_dome(s, lk, y, r, brim):
    main, shade = lk["cap"]
    s.add("circle", cx=25, cy=y - r + 0.2, r=1.4, fill=main)
    dome = "M%s A%s,%s 0 0 1 %s Z" % (P((25 - r, y)), num(r), num(r), P((25 + r, y)))
    shaded(s, "path", crescent(25, y, r, -60, 0, 1.6) + " M%s L%s L%s Z" % (
        P((25 + r * 0.5, y - r * 0.866)), P((25 + r, y)), P((25 + r * 0.6, y))), shade,
        (20.5, y - r * 0.55, 3, 1.7, -30, 0.5), d=dome, fill=main)
    s.add("rect", fill=shade, rx=1.6, **brim)


def band_front(s, lk):
    main, shade = lk["band"]
    s.add("path", d="M15.2,10.4 Q25,6.4 34.8,10.4 L35,14 Q25,10.4 15,14 Z", fill=main)


def head_back(s, lk):
    if lk["spiky"]:
        s.add("path", d="M16,10 L16.6,2.8 L20.8,6.2 L24,0.6 L27.6,5.6 L31.8,2.2 L33.4,9.4 Z",
              fill=lk["hair"])
    for ex in (14.6, 35.4):
        s.add("ellipse", cx=ex, cy=15.6, rx=2.4, ry=3.1, fill=lk["skin"])
    shaded(s, "circle", crescent(25, 14, 10, -10, 120), lk["hair_shade"],
           (20.5, 8.5, 3, 1.8, -30, 0.35), cx=25, cy=14, r=10, fill=lk["hair"])
    if lk["cap"]:
        cap_dome(s, lk, 13.6, 11.2, dict(x=13, y=12.2, width=24, height=3.4))
    if lk["band"]:
        main, shade = lk["band"]
        s.add("path", d="M15.2,9.8 Q25,7 34.8,9.8 L35,13.6 Q25,10.8 15,13.6 Z", fill=main)
        s.add("path", d="M25,10.6 Q31,14 36.5,19.5 L34.4,21.6 Q29,16.4 24.4,12.6 Z",
              fill=shade)
        s.add("path", d="M25.4,11 Q28.6,17 30.4,23.6 L27.8,24 Q26.6,17.6 24.4,12.2 Z",
              fill=main)
        s.add("circle", cx=25, cy=11.2, r=2, fill=shade)


def head_side(s, lk):
    if lk["spiky"]:
        s.add("path", d="M16,12 L10,6.2 L16.6,6.6 L15.6,1.4 L21.6,4.6 L24.4,0.4 L27.4,4.6 "
                        "L32.6,3.8 L31,8.6 Z", fill=lk["hair"])
    shaded(s, "circle", crescent(25, 14, 10, 70, 200), lk["skin_shade"],
           (28.5, 8.5, 3, 1.8, -30, 0.45), cx=25, cy=14, r=10, fill=lk["skin"])
    s.add("path", d="M25,4 A10,10 0 0 0 15.6,17.4 Q18.6,19 21,17.4 Q19.6,12.4 23.4,9.4 "
                    "Q27.6,6.8 33.4,8.2 Q30.6,4.2 25,4 Z", fill=lk["hair"])
    s.add("ellipse", cx=21.2, cy=15.4, rx=2.2, ry=2.9, fill=lk["skin"])
    s.flat("ellipse", cx=30.6, cy=15.2, rx=1.25, ry=1.85, fill=OUTLINE)
    s.flat("circle", cx=30.9, cy=14.5, r=0.45, fill=WHITE)
    s.add("circle", cx=35, cy=17, r=2.3, fill=lk["skin"])
    s.flat("path", d="M28.6,20.6 Q30.8,21.6 32.6,20.4", fill="none", stroke=OUTLINE,
           stroke_width=1.1, stroke_linecap="round")
    if lk["cap"]:
        cap_dome(s, lk, 11.6, 10.8, dict(x=13.2, y=10.2, width=24.8, height=3.2))
    if lk["band"]:
        main, shade = lk["band"]
        s.add("path", d="M15.6,11.2 Q10,9 4,11.4 L5,14.6 Q10.6,12.6 15.6,13.8 Z", fill=shade)
        s.add("path", d="M15.6,12.6 Q11,15.2 6.2,19.2 L8.4,20.8 Q12.2,16.8 16.4,14.2 Z",
              fill=main)
        s.add("path", d="M15.4,10.2 Q25,6.4 34.8,10.2 L34.9,13.8 Q25,10.6 15.2,14 Z", fill=main)


def head_front(s, lk):
    if lk["spiky"]:
        s.add("path", d="M16,10 L16.6,2.8 L20.8,6.2 L24,0.6 L27.6,5.6 L31.8,2.2 L33.4,9.4 Z",
              fill=lk["hair"])
    for ex in (14.8, 35.2):
        s.add("ellipse", cx=ex, cy=15.4, rx=2.3, ry=3, fill=lk["skin"])
    shaded(s, "circle", crescent(25, 14, 10, 20, 150), lk["skin_shade"],
           (20, 9.5, 2.8, 1.7, -30, 0.45), cx=25, cy=14, r=10, fill=lk["skin"])
    s.add("path", d="M15.2,12 Q15.6,4 25,4 Q34.4,4 34.8,12 Q30,8.6 25,9.6 Q20,8.6 15.2,12 Z",
          fill=lk["hair"])
    for ex in (21, 29):
        s.flat("path", d="M%s L%s M%s L%s" % (P((ex - 1.7, 14)), P((ex + 1.7, 17.4)),
                                                P((ex + 1.7, 14)), P((ex - 1.7, 17.4))),
               fill="none", stroke=OUTLINE, stroke_width=1.3, stroke_linecap="round")
    s.add("ellipse", cx=25, cy=20.8, rx=1.7, ry=1.9, fill="#7a3a2a", stroke_width=1.1)
    if lk["cap"]:
        cap_dome(s, lk, 11.2, 11, dict(x=12.8, y=9.8, width=24.4, height=3.2))
    if lk["band"]:
        band_front(s, lk)


def club(s, x, y, angle, length=13.0):
    L = length
    s.begin("translate(%s %s) rotate(%s)" % (num(x), num(y), num(angle)))
    d = ("M-1.6,3.4 L-1.9,%s Q-3.9,%s -3.1,%s Q0,%s 3.1,%s Q3.9,%s 1.9,%s L1.6,3.4 Z"
         % tuple(num(v) for v in (-L * 0.45, -L * 0.8, -L, -L - 2.8, -L, -L * 0.8, -L * 0.45)))
    shade = ("M0.6,3.4 L0.7,%s Q2.6,%s 2,%s Q2.8,%s 3.1,%s Q3.9,%s 1.9,%s L1.6,3.4 Z"
             % tuple(num(v) for v in (-L * 0.45, -L * 0.78, -L, -L - 0.4, -L, -L * 0.8,
                                      -L * 0.45)))
    shaded(s, "path", shade, WOOD_SHADE, (-1.2, -L * 0.75, 0.9, 2.6, 0, 0.45), d=d, fill=WOOD)
    s.end()


def speed_lines(s, lines):
    for d in lines:
        s.flat("path", d=d, fill="none", stroke=WHITE, stroke_width=1.8, stroke_linecap="round",
               opacity=0.8)


# Poses ----------------------------------------------------------------------------------------

BACK_POSES = {
    "rise": dict(arms=(((15, 27), (11, 17.5), (9.6, 8)), ((35, 27), (39, 17.5), (40.4, 8))),
                 legs=(((20.5, 49), (20, 57.5), (19.5, 64.6)), ((29.5, 49), (30, 57.5),
                                                                 (30.5, 64.6)))),
    "climb1": dict(arms=(((15, 27), (10.8, 17.5), (10.4, 6.6)), ((35, 27), (41.6, 31.2),
                                                                   (42, 39.6))),
                   legs=(((20.5, 49), (19.6, 57.5), (19, 64.6)), ((29.5, 49), (35.6, 53),
                                                                  (33.6, 60.6)))),
    "rest": dict(arms=(((15, 27), (9.4, 21), (9.6, 11.6)), ((35, 27), (40.6, 21), (40.4, 11.6))),
                 legs=(((20.5, 49), (15.4, 56.6), (17.4, 64.2)), ((29.5, 49), (34.6, 56.6),
                                                                  (32.6, 64.2)))),
}
BACK_POSES["climb2"] = dict(arms=tuple(mirror_pts(a) for a in BACK_POSES["climb1"]["arms"]),
                            legs=tuple(mirror_pts(l) for l in BACK_POSES["climb1"]["legs"]))

SIDE_POSES = {
    "walk1": dict(far_arm=((22, 28), (17.6, 35), (14, 40.6)),
                  near_arm=((30, 28), (36.4, 33.6), (41.4, 30.6)), club=(20, 13),
                  far_leg=((23, 49), (19, 56.6), (15.6, 64)),
                  near_leg=((27, 49), (31, 56.6), (33.4, 64.4))),
    "walk2": dict(far_arm=((22, 28), (18.4, 36), (17.6, 43)),
                  near_arm=((30, 28), (36, 35), (41.4, 34)), club=(32, 13),
                  far_leg=((23, 49), (18.6, 55.4), (13.6, 59.4)),
                  near_leg=((26.6, 49), (27, 57), (26.4, 64.8))),
    "attack": dict(far_arm=((22, 28), (16.4, 31.6), (11.6, 34.2)),
                   near_arm=((30, 28), (35.4, 33), (38.4, 30.6)), club=(46, 12),
                   far_leg=((23, 49), (17.6, 56), (12.6, 63.6)),
                   near_leg=((27, 49), (33, 55), (36.4, 64)),
                   lines=("M28,5.4 Q42,4.4 47.6,16", "M33.6,2.4 Q45.4,2.6 49,10.4")),
    "jump": dict(far_arm=((22, 28), (16, 22.6), (12.4, 16)),
                 near_arm=((30, 28), (36, 26), (40.6, 22.2)), club=(35, 12),
                 far_leg=((23, 49), (29.4, 54), (22.6, 60)),
                 near_leg=((27, 49), (34.6, 51.6), (31.6, 59.6)),
                 lines=("M17,63 V68.4", "M25,64.6 V69", "M33,63 V68.4")),
}

FRONT_FALL = dict(arms=(((15, 27), (10, 20), (9, 12)), ((35, 27), (41, 21.6), (43, 13.4))),
                  legs=(((20.5, 49), (16.4, 56.4), (14.6, 63.2)),
                        ((29.5, 49), (33.6, 56), (35.4, 62.6))))


def fall_group(s):
    s.begin("rotate(%s 25 35)" % num(FALL_TURN))


def draw_back(s, lk, pose):
    for l in pose["legs"]:
        leg(s, l, lk, "back")
    for a in pose["arms"]:
        arm(s, a, lk)
    torso(s, lk, "back")
    head_back(s, lk)


def draw_side(s, lk, pose):
    leg(s, pose["far_leg"], lk, "side", far=True)
    arm(s, pose["far_arm"], lk, far=True)
    leg(s, pose["near_leg"], lk, "side")
    torso(s, lk, "side")
    head_side(s, lk)
    hx, hy = pose["near_arm"][-1]
    angle, length = pose["club"]
    club(s, hx, hy, angle, length)
    arm(s, pose["near_arm"], lk)
    if "lines" in pose:
        speed_lines(s, pose["lines"])


def draw_fall(s, lk):
    fall_group(s)
    for l in FRONT_FALL["legs"]:
        leg(s, l, lk, "front")
    for a in FRONT_FALL["arms"]:
        arm(s, a, lk)
    torso(s, lk, "front")
    head_front(s, lk)
    for x, y in ((13.6, 4.6), (37.4, 3.4)):
        s.add("polygon", points=star_points(x, y, 3.2, 1.4), fill=GOLD, stroke_width=1.1)
    s.end()


def draw_leap(s, lk):
    """Springing sideways along the wall, seen from behind, leaning into the leap."""
    speed_lines(s, ("M2.5,24 H8.5", "M1.5,31 H7", "M2.5,38 H8"))
    s.begin("rotate(14 25 35)")
    draw_back(s, lk, dict(arms=(((15, 27), (12.6, 18), (14.6, 9.4)),
                                ((35, 27), (40.6, 30), (44.6, 33.6))),
                          legs=(((20.5, 49), (14.6, 52.6), (11.4, 58.6)),
                                ((29.5, 49), (31, 57), (30.6, 64)))))
    s.end()


def ice_block(s, x0, y0, w, h):
    """A clear block of ice: pale, see-through, with a glint and a frosty rim."""
    r = min(w, h) * 0.12
    s.add("rect", x=x0, y=y0, width=w, height=h, rx=r, fill="#cfe9fa", fill_opacity=0.45,
          stroke=OUTLINE, stroke_width=LINE)
    s.flat("path", d="M%s L%s L%s L%s Z" % (P((x0 + w * 0.56, y0 + 1.5)),
                                            P((x0 + w - 1.5, y0 + 1.5)),
                                            P((x0 + w - 1.5, y0 + h * 0.6)),
                                            P((x0 + w * 0.72, y0 + h - 1.5))),
           fill=ICE, opacity=0.35)
    s.flat("path", d="M%s L%s M%s L%s" % (P((x0 + w * 0.14, y0 + h * 0.3)),
                                            P((x0 + w * 0.34, y0 + h * 0.1)),
                                            P((x0 + w * 0.14, y0 + h * 0.42)),
                                            P((x0 + w * 0.24, y0 + h * 0.32))),
           fill="none", stroke=WHITE, stroke_width=2, stroke_linecap="round", opacity=0.85)
    s.add("rect", x=x0, y=y0, width=w, height=h, rx=r, fill="none", stroke=SNOW,
          stroke_width=1, opacity=0.9)
    for i in range(4):
        ix = x0 + w * (0.2 + 0.2 * i)
        s.add("path", d="M%s L%s L%s Z" % (P((ix - 2.2, y0 + h - 0.8)), P((ix + 2.2, y0 + h - 0.8)),
                                           P((ix, y0 + h + 3.2 - 1.6 * (i % 2)))),
              fill=SNOW, stroke=ICE_SHADE, stroke_width=1)


def soldier_sprites(prefix, lk):
    for name, pose in BACK_POSES.items():
        s = Svg(W, H, LINE)
        draw_back(s, lk, pose)
        yield "%s_%s" % (prefix, name), s
    for name, pose in SIDE_POSES.items():
        s = Svg(W, H, LINE)
        draw_side(s, lk, pose)
        yield "%s_%s" % (prefix, name), s
    s = Svg(W, H, LINE)
    draw_fall(s, lk)
    yield prefix + "_fall", s
    s = Svg(W, H, LINE)
    draw_back(s, iced(lk), BACK_POSES["rest"])
    ice_block(s, 1.2, 1.2, 47.6, 64.6)
    yield prefix + "_frozen", s


# Overlays -------------------------------------------------------------------------------------


def rivets(s, pts, colour=STEEL_LIGHT, r=0.85):
    for x, y in pts:
        s.flat("circle", cx=x, cy=y, r=r, fill=colour)


def pauldron(s, x, y, full):
    """A shoulder plate; the full harness adds a second lame below it."""
    if full:
        s.add("ellipse", cx=x, cy=y + 4.6, rx=5.6, ry=3, fill=STEEL_SHADE)
        shaded(s, "ellipse", crescent(x, y, 5.6, 10, 150, 1.5), STEEL_SHADE,
               (x - 1.8, y - 2, 2, 1.2, -20, 0.55), cx=x, cy=y, rx=6.6, ry=5.4, fill=STEEL)
        rivets(s, ((x, y - 2.6),), GOLD, 1)
    else:
        shaded(s, "ellipse", crescent(x, y, 4.6, 10, 150, 1.5), STEEL_SHADE,
               (x - 1.6, y - 1.8, 1.8, 1.1, -20, 0.55), cx=x, cy=y, rx=5.2, ry=4.4, fill=STEEL)


def armor_back(s, full, front=False):
    bottom = 47.6 if full else 43.4
    if full:
        for x0 in (14.2, 25.4):
            s.add("path", d="M%s H%s L%s Q%s %s Z" % (
                P((x0, 45.6)), num(x0 + 10.4), P((x0 + 10, 54.4)), P((x0 + 5.2, 56)),
                P((x0 + 0.4, 54.4))), fill=STEEL_SHADE)
            s.flat("path", d="M%s H%s" % (P((x0 + 0.6, 50.4)), num(x0 + 9.8)), stroke=IRON_SHADE,
                   stroke_width=1, fill="none")
    plate = ("M16.6,23.6 H33.4 Q36.4,23.6 36.4,27.5 L35.7,%s H14.3 L13.6,27.5 Q13.6,23.6 "
             "16.6,23.6 Z" % num(bottom))
    shade = "M31,24.3 H33.4 Q35.7,24.3 35.7,27.5 L35,%s H31.6 Z" % num(bottom - 0.7)
    shaded(s, "path", shade, STEEL_SHADE, (19, 29.5, 2.2, 4, 0, 0.5), d=plate, fill=STEEL)
    s.flat("path", d="M25,24.6 V%s" % num(bottom - 1.4), fill="none", stroke=STEEL_SHADE,
           stroke_width=1.2, stroke_linecap="round")
    if front:
        s.flat("path", d="M18,24.2 Q25,29 32,24.2", fill="none", stroke=STEEL_SHADE,
               stroke_width=1.2)
    if full:
        s.flat("path", d="M14,39 H36", fill="none", stroke=STEEL_SHADE, stroke_width=1.2)
        rivets(s, ((17, 26.4), (33, 26.4), (17, 41.6), (33, 41.6), (21, 41.6), (29, 41.6)),
               GOLD, 0.9)
    pauldron(s, 14.2, 27.2, full)
    pauldron(s, 35.8, 27.2, full)


def armor_side(s, full):
    bottom = 47.6 if full else 43.4
    if full:
        s.add("path", d="M16.6,45.6 H34.2 L33.6,54.4 Q25,56 17,54.4 Z", fill=STEEL_SHADE)
        s.flat("path", d="M17.2,50.4 H33.6", stroke=IRON_SHADE, stroke_width=1, fill="none")
    plate = ("M19.6,23.6 H30 Q35.6,24 35.7,31 Q35.7,39 34.4,%s H16.3 L16.3,27.5 Q16.3,23.6 "
             "19.6,23.6 Z" % num(bottom))
    shade = "M31.4,24.4 Q35,25.4 35,31 Q35,39 33.8,%s H31.8 Z" % num(bottom - 0.7)
    shaded(s, "path", shade, STEEL_SHADE, (21, 30, 2.2, 4, 0, 0.5), d=plate, fill=STEEL)
    if full:
        s.flat("path", d="M16.6,39 H35.2", fill="none", stroke=STEEL_SHADE, stroke_width=1.2)
        rivets(s, ((19, 26.4), (19, 41.6), (25, 41.6), (31, 41.6)), GOLD, 0.9)
    pauldron(s, 29.6, 28, full)


def overlay_sprites(prefix, full):
    views = (("climb", "back"), ("rest", "back"), ("jump", "side"), ("walk", "side"),
             ("fall", "front"))
    for name, view in views:
        s = Svg(W, H, LINE)
        if view == "back":
            armor_back(s, full)
        elif view == "side":
            armor_side(s, full)
        else:
            fall_group(s)
            armor_back(s, full, front=True)
            s.end()
        yield "%s_%s" % (prefix, name), s


def helmet_dome(s, y, r):
    s.add("circle", cx=25, cy=y - r + 0.1, r=1.7, fill=STEEL)
    dome = "M%s A%s,%s 0 0 1 %s Z" % (P((25 - r, y)), num(r), num(r), P((25 + r, y)))
    shaded(s, "path", crescent(25, y, r, -62, 0, 1.6) + " M%s L%s L%s Z" % (
        P((25 + r * 0.47, y - r * 0.883)), P((25 + r, y)), P((25 + r * 0.55, y))), STEEL_SHADE,
        (19.6, y - r * 0.6, 3.4, 1.9, -30, 0.55), d=dome, fill=STEEL)
    s.flat("path", d="M25,%s V%s" % (num(y - r + 1.6), num(y - 0.6)), fill="none",
           stroke=STEEL_SHADE, stroke_width=1.3, stroke_linecap="round")


def helmet(s, view):
    """The full-armoured soldier's kettle helmet: a steel dome with a wide brim."""
    if view == "back":
        s.add("path", d="M13.4,13.5 L11.8,20.6 Q25,24.6 38.2,20.6 L36.6,13.5 Z", fill=STEEL_SHADE)
        helmet_dome(s, 14.6, 12)
        s.add("rect", x=12, y=12.8, width=26, height=3.8, rx=1.9, fill=STEEL)
        rivets(s, ((16, 14.7), (21, 14.7), (29, 14.7), (34, 14.7)), STEEL_SHADE)
    elif view == "side":
        s.add("path", d="M14.6,13.4 L10.6,20.8 Q15,21.8 19.6,19.6 L20.6,14 Z", fill=STEEL_SHADE)
        helmet_dome(s, 13.4, 11.8)
        s.add("path", d="M10,14.6 Q25,9.6 41.6,9.4 L41.8,12.4 Q25,13 10.6,17.6 Z", fill=STEEL)
        rivets(s, ((17, 14.2), (24, 12.6), (31, 11.8), (37, 11.4)), STEEL_SHADE)
    else:
        helmet_dome(s, 12.8, 12)
        s.add("path", d="M9.6,13.6 Q25,9.4 40.4,13.6 L39.8,16.2 Q25,12.4 10.2,16.2 Z",
              fill=STEEL)
        rivets(s, ((15, 14.1), (25, 12), (35, 14.1)), STEEL_SHADE)


def helmet_sprites():
    for name, view in (("climb", "back"), ("rest", "back"), ("jump", "side"), ("walk", "side"),
                       ("fall", "front")):
        s = Svg(W, H, LINE)
        if view == "front":
            fall_group(s)
            helmet(s, view)
            s.end()
        else:
            helmet(s, view)
        yield "helmet_" + name, s


# The heavy helmet: an iron pot that sits over the whole head and reads from every side. Its
# outline is traced as a point list so the broken stages can bite pieces out of the rim.
HH_LEFT = [(12, 26.6), (12.4, 11)]
HH_TOP_L = [(16.4, 2.8)]
HH_TOP_R = [(33.6, 2.8)]
HH_RIGHT = [(37.6, 11), (38, 26.6)]
HH_LEFT_BITE = [(12, 26.6), (12.3, 15.4), (15.8, 13.2), (13.8, 9.6), (17.6, 7), (16.4, 2.8)]
HH_RIGHT_BITE = [(33.6, 2.8), (32.4, 6.6), (36.2, 8.4), (34.4, 12.2), (37.7, 14.8), (38, 26.6)]


def heavy_outline(left_bite, right_bite):
    left = HH_LEFT_BITE if left_bite else HH_LEFT + HH_TOP_L
    right = HH_RIGHT_BITE if right_bite else HH_TOP_R + HH_RIGHT
    d = "M" + " L".join(P(p) for p in left)
    d += " Q25,-0.6 %s" % P(right[0])
    d += "".join(" L" + P(p) for p in right[1:])
    d += " Q25,30 12,26.6 Z"
    return d


def heavy_helmet(s, stage):
    d = heavy_outline(stage >= 1, stage >= 2)
    s.add("path", d=d, fill=IRON, stroke="none")
    s.flat("path", d="M12.3,13 H37.7 L37.8,17.6 H12.2 Z" if stage < 1 else
           "M15.8,13.2 H37.7 L37.8,17.6 H12.2 L12.3,15.4 Z", fill=IRON_SHADE)
    s.flat("path", d="M12.1,23.2 H37.9 L38,26.6 Q25,30 12,26.6 Z", fill=IRON_SHADE)
    s.flat("rect", x=23.2, y=1 if stage < 2 else 1.2, width=3.6, height=12.2, fill=IRON_SHADE)
    s.flat("path", d="M33.4,3.8 Q36.6,6.2 37.2,11 L37.6,23 H34.2 L34,11 Q33.6,6.4 31.4,3.2 Z"
           if stage < 2 else "M36.6,15 L37.6,23 H34.2 L34.4,14.4 Z", fill=IRON_SHADE)
    if stage < 1:
        s.highlight(18, 7, 3.4, 2, -35, 0.45)
    else:
        s.highlight(21, 5, 2.4, 1.4, -25, 0.45)
    rivets(s, ((15, 15.3), (20, 15.3), (30, 15.3), (35, 15.3), (25, 7.2), (16, 24.9),
               (25, 26.2), (34, 24.9)))
    s.add("path", d=d, fill="none")
    s.add("circle", cx=25, cy=1.2, r=1.8, fill=IRON)
    cracks = []
    if stage >= 1:
        cracks += ["M17.6,7 L20.4,9.6 L19.2,12.4", "M15.8,13.2 L18.6,18.4 L17.2,21.6"]
        s.flat("path", d="M28.6,19.6 Q31.6,17.6 34.6,19.8", fill="none", stroke=IRON_SHADE,
               stroke_width=2.2, stroke_linecap="round")
        s.flat("path", d="M28.6,20.6 Q31.6,18.8 34.6,21", fill="none", stroke=STEEL,
               stroke_width=0.9, stroke_linecap="round")
    if stage >= 2:
        cracks += ["M32.4,6.6 L29.4,9.4 L30.6,12.6", "M34.4,12.2 L31.8,18.6",
                   "M24.6,17.6 L22.8,21.4 L24.2,24.6"]
        s.flat("path", d="M19.4,20 Q22,18.4 24.4,20.2", fill="none", stroke=IRON_SHADE,
               stroke_width=2.2, stroke_linecap="round")
    for c in cracks:
        s.flat("path", d=c, fill="none", stroke=OUTLINE, stroke_width=1.1, stroke_linecap="round",
               stroke_linejoin="round")


def heavy_helmet_sprites():
    for name, stage in (("heavyhelmet", 0), ("heavyhelmet1", 1), ("heavyhelmet2", 2)):
        s = Svg(W, H, LINE)
        heavy_helmet(s, stage)
        yield name, s


# Pieces that fly off (about 20 x 20) ----------------------------------------------------------


def piece(w, h, outline, fill, shade_d, shade, hi, extra=None):
    s = Svg(w, h, LINE)
    shaded(s, "path", shade_d, shade, hi, d=outline, fill=fill)
    if extra:
        extra(s)
    return s


def piece_sprites():
    yield "armorpiece1", piece(
        20, 20, "M3,2.5 H17 L16.2,12 L10,18 L3.8,12 Z", STEEL,
        "M12.4,3.2 H16.2 L15.5,11.7 L10.4,16.6 L12.6,8 Z", STEEL_SHADE, (6.6, 6.6, 1.6, 3, 10, 0.5),
        lambda s: s.flat("path", d="M10,3.4 V16.2", fill="none", stroke=STEEL_SHADE,
                         stroke_width=1.2))
    yield "armorpiece2", piece(
        20, 20, "M2,9 Q3,2.4 10,2.2 Q16.4,2.6 17.6,8 L15,11 L17,14.6 L9.6,17.8 L3.4,15.6 Z",
        STEEL, "M12.6,3.4 Q16.2,4.2 16.8,8 L14.2,11 L16,14.2 L11.4,16.4 Q13.6,9 12.6,3.4 Z",
        STEEL_SHADE, (7, 6, 2.6, 1.6, -20, 0.5))
    yield "armorpiece3", piece(
        20, 20, "M2.4,4 L9,2 L17.6,4.4 L16,16.6 L8,17.6 L10.4,11.6 L4.4,10.4 Z", STEEL,
        "M13.4,3.4 L16.8,4.8 L15.3,15.9 L10,16.7 L12.6,9.6 Z", STEEL_SHADE,
        (6.6, 5.6, 2, 1.2, -15, 0.5))
    yield "helmetpiece1", piece(
        24, 18, "M2,14.6 L3.2,11.4 Q4,3 12.6,2.2 L11.2,6.4 L13.4,9.2 L11.6,12.6 L13,15.6 Z",
        STEEL, "M9.4,4 Q11,3.2 11.8,2.8 L10.4,6.4 L12.6,9.2 L10.8,12.6 L12,15 H9 Z", STEEL_SHADE,
        (6.4, 6.6, 2, 1.2, -40, 0.55))
    yield "helmetpiece2", piece(
        24, 18, "M12.2,2.2 Q20.4,3 21.2,11.4 L22.4,14.6 L11.6,15.6 L13,12.6 L11,9.2 L13.4,6.4 Z",
        STEEL, "M17.4,4.6 Q20.2,7 20.6,11.6 L21.4,14.2 L17,14.8 Q18.6,9.6 17.4,4.6 Z",
        STEEL_SHADE, (15, 5.6, 1.8, 1.1, -30, 0.55))
    yield "heavyhelmetpiece1", piece(
        20, 20, "M3,17 L3.4,7.6 Q4.6,3 9.6,2.2 L11,6.4 L15.4,8.6 L12.6,12.4 L15.8,15 L8.6,18 Z",
        IRON, "M11.2,7.4 L15.4,8.6 L12.6,12.4 L15.8,15 L10,17.4 L11.8,12 Z", IRON_SHADE,
        (6.4, 7, 1.4, 2.4, 20, 0.45), lambda s: rivets(s, ((6.4, 13.4),)))
    yield "heavyhelmetpiece2", piece(
        20, 20, "M9.8,2.2 Q15.4,3 16.6,7.6 L17,17 L11.4,18 L4.2,15 L7.4,12.4 L4.6,8.6 L9,6.4 Z",
        IRON, "M13.6,4 Q16,5.6 16.2,8 L16.4,16.6 L12.6,17.4 Q14.8,10.6 13.6,4 Z", IRON_SHADE,
        (11.2, 6, 1.4, 2.2, -20, 0.45), lambda s: rivets(s, ((13.6, 13.4),)))
    yield "heavyhelmetpiece3", piece(
        20, 30, "M3,26.4 L3.4,10.4 Q4.2,3.6 14.6,1.6 L12.6,8.4 L16,12.2 L12.8,17.2 L16.4,21.6 "
                "L13.8,28.2 Q7,28.4 3,26.4 Z",
        IRON, "M3.2,20.6 H15.4 L13.8,28.2 Q7,28.4 3,26.4 Z", IRON_SHADE,
        (7, 8, 1.8, 3, 15, 0.45), lambda s: rivets(s, ((6.6, 15.4), (11, 15.4), (8, 24.6))))
    yield "heavyhelmetpiece4", piece(
        20, 30, "M5.4,1.6 Q15.8,3.6 16.6,10.4 L17,26.4 Q13,28.4 6.2,28.2 L3.6,21.6 L7.2,17.2 "
                "L4,12.2 L7.4,8.4 Z",
        IRON, "M4.6,20.6 H16.8 L17,26.4 Q13,28.4 6.2,28.2 Z", IRON_SHADE,
        (11, 7, 1.6, 2.6, -15, 0.45), lambda s: rivets(s, ((9, 15.4), (13.4, 15.4), (12, 24.6))))


def iceblock_sprite():
    s = Svg(60, 80, LINE)
    s.add("path", d="M6,7 L30,2 L54,7 L58,40 L54,72 L30,77 L6,72 L2,40 Z", fill="#cfe9fa",
          fill_opacity=0.5)
    s.flat("path", d="M30,3.4 L53,8 L56.6,40 L53,71 L42,73.4 L46,40 Z", fill=ICE, opacity=0.4)
    s.flat("path", d="M9,14 L19,7 M9,22 L14,18", fill="none", stroke=WHITE, stroke_width=2.4,
           stroke_linecap="round", opacity=0.9)
    s.flat("path", d="M6,7 L30,2 L54,7 L58,40 L54,72 L30,77 L6,72 L2,40 Z", fill="none",
           stroke=SNOW, stroke_width=1, opacity=0.9, transform="translate(30 40) scale(0.94) "
                                                              "translate(-30 -40)")
    return s


def soldier_family_sprites():
    yield from soldier_sprites("soldier", SOLDIER)
    yield from soldier_sprites("fastsoldier", FAST)
    yield from soldier_sprites("leapsoldier", LEAP)
    s = Svg(W, H, LINE)
    draw_leap(s, LEAP)
    yield "leapsoldier_leap", s
    yield from overlay_sprites("armor", False)
    yield from overlay_sprites("fullarmor", True)
    yield from helmet_sprites()
    yield from heavy_helmet_sprites()
    yield from piece_sprites()
    yield "iceblock", iceblock_sprite()
