"""Small SVG writer for the interface sprites.

Everything it emits stays inside what SDL2_image's SVG loader draws: basic shapes and paths,
solid #rrggbb paint, userSpaceOnUse gradients, opacity and transforms.
"""

import math

OUTLINE = "#2b2118"
WHITE = "#ffffff"


def num(v):
    """Compact number text: 12, 12.5, -0.25."""
    if isinstance(v, int):
        return str(v)
    text = "%.2f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def attrs(kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (name, num(value) if isinstance(value, (int, float)) else value))
    return " ".join(parts)


class Svg:
    """One sprite canvas. `line` is the outline width in the current drawing units."""

    def __init__(self, width, height, line=2.0):
        self.width = width
        self.height = height
        self.line = line
        self._defs = []
        self._body = []
        self._ids = 0

    # Paint servers -------------------------------------------------------------------------

    def _stops(self, stops):
        out = []
        for offset, colour, *rest in stops:
            opacity = ' stop-opacity="%s"' % num(rest[0]) if rest else ""
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(offset), colour, opacity))
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        self._ids += 1
        gid = "g%d" % self._ids
        self._defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</linearGradient>'
            % (gid, attrs(dict(x1=x1, y1=y1, x2=x2, y2=y2)), self._stops(stops)))
        return "url(#%s)" % gid

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        self._ids += 1
        gid = "g%d" % self._ids
        self._defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</radialGradient>'
            % (gid, attrs(dict(cx=cx, cy=cy, r=r, fx=fx, fy=fy)), self._stops(stops)))
        return "url(#%s)" % gid

    def vshade(self, y1, y2, base, shade, split=0.55):
        """Vertical fill: flat base colour over the top, easing into the shade at the bottom."""
        return self.linear(0, y1, 0, y2, [(0, base), (split, base), (1, shade)])

    def ballshade(self, cx, cy, r, base, shade):
        """Round fill lit from the top left, shaded towards the lower right rim."""
        return self.radial(cx - r * 0.3, cy - r * 0.3, r * 1.35,
                           [(0, base), (0.5, base), (1, shade)])

    # Elements ------------------------------------------------------------------------------

    def add(self, tag, outline=True, **kw):
        """Appends a shape; outlined shapes get the dark outline unless a stroke is given."""
        if outline and "stroke" not in kw:
            kw["stroke"] = OUTLINE
        if kw.get("stroke") and kw["stroke"] != "none":
            kw.setdefault("stroke_width", self.line)
            kw.setdefault("stroke_linejoin", "round")
        self._body.append("<%s %s/>" % (tag, attrs(kw)))

    def flat(self, tag, **kw):
        """Appends a shape without outline (highlights, shades, details)."""
        self.add(tag, outline=False, **kw)

    def line_path(self, d, colour, width, cap="round", outlined=True, opacity=None):
        """An open stroke, optionally with the outline drawn as a wider stroke beneath it."""
        if outlined:
            self._body.append('<path %s/>' % attrs(dict(
                d=d, fill="none", stroke=OUTLINE, stroke_width=width + 2 * self.line,
                stroke_linecap=cap, stroke_linejoin="round", opacity=opacity)))
        self._body.append('<path %s/>' % attrs(dict(
            d=d, fill="none", stroke=colour, stroke_width=width, stroke_linecap=cap,
            stroke_linejoin="round", opacity=opacity)))

    def highlight(self, cx, cy, rx, ry, angle=0, opacity=0.5, colour=WHITE):
        rot = "rotate(%s %s %s)" % (num(angle), num(cx), num(cy)) if angle else None
        self.flat("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=colour, opacity=opacity,
                  transform=rot)

    def begin(self, transform, **kw):
        self._body.append("<g %s>" % attrs(dict(transform=transform, **kw)))

    def end(self):
        self._body.append("</g>")

    # Output --------------------------------------------------------------------------------

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">' % (self.width, self.height, self.width, self.height))
        defs = "<defs>\n%s\n</defs>\n" % "\n".join(self._defs) if self._defs else ""
        return "%s\n%s%s\n</svg>\n" % (head, defs, "\n".join(self._body))


def star_points(cx, cy, outer, inner, points=5, angle=-90.0):
    """Polygon points of a star, first tip at `angle` degrees."""
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(angle + i * 180.0 / points)
        out.append("%s,%s" % (num(cx + r * math.cos(a)), num(cy + r * math.sin(a))))
    return " ".join(out)
