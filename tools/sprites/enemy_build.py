#!/usr/bin/env python3
"""Writes the enemy and gem sprites into assets/sprites/ (run from anywhere)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from enemy_misc import misc_sprites  # noqa: E402
from enemy_soldiers import soldier_family_sprites  # noqa: E402

OUT_DIR = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites"))


def all_sprites():
    yield from soldier_family_sprites()
    yield from misc_sprites()


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    names = []
    for name, canvas in all_sprites():
        with open(os.path.join(OUT_DIR, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(canvas.text())
        names.append(name)
    if len(set(names)) != len(names):
        sys.exit("duplicate sprite names")
    print("wrote %d sprites to %s" % (len(names), OUT_DIR))
    if "-l" in sys.argv:
        print("\n".join(names))


if __name__ == "__main__":
    main()
