#!/usr/bin/env python3
"""Writes the interface sprites into assets/sprites/ (run from anywhere)."""

import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ui_icons import icon_sprites  # noqa: E402
from ui_scenes import scene_sprites  # noqa: E402
from ui_screens import screen_sprites  # noqa: E402

OUT_DIR = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites"))


def all_sprites():
    yield from icon_sprites()
    yield from screen_sprites()
    yield from scene_sprites()


ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "polygon", "line",
                "polyline", "linearGradient", "radialGradient", "stop"}
PAINT = re.compile(r"^(none|#[0-9a-f]{6}|url\(#g\d+\))$")


def check(name, text):
    """Keeps every sprite inside what SDL2_image's SVG loader draws."""
    root = ET.fromstring(text)
    width, height = root.get("width"), root.get("height")
    if root.get("viewBox") != "0 0 %s %s" % (width, height):
        raise ValueError("%s: viewBox does not match its size" % name)
    for node in root.iter():
        tag = node.tag.split("}")[-1]
        if tag not in ALLOWED_TAGS:
            raise ValueError("%s: element <%s> is not drawn by the loader" % (name, tag))
        if tag.endswith("Gradient") and node.get("gradientUnits") != "userSpaceOnUse":
            raise ValueError("%s: gradient without userSpaceOnUse" % name)
        for key in ("fill", "stroke", "stop-color"):
            value = node.get(key)
            if value is not None and not PAINT.match(value):
                raise ValueError("%s: paint %s=%s" % (name, key, value))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    count = 0
    for name, canvas in all_sprites():
        text = canvas.text()
        check(name, text)
        with open(os.path.join(OUT_DIR, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(text)
        count += 1
    print("wrote %d sprites to %s" % (count, OUT_DIR))


if __name__ == "__main__":
    main()
