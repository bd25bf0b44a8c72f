#!/usr/bin/env python3
"""tools/layering.py on small trees: each fault it must catch, and a clean tree it must pass."""
import os
import subprocess
import sys
import tempfile
import unittest

LAYERING = os.path.join(os.path.dirname(__file__), "..", "tools", "layering.py")

LADDER = """# rung folder links
1 kinds
2 core kinds
3 enemies core
3 ads core
4 scenes enemies ads
"""
README = """| rung | folders | what |
|---|---|---|
| 0 | `platform/` | engine |
| 1 | `kinds/` | types |
| 2 | `core/` | rules |
| 3 | `enemies/`, `ads/` | driven |
| 4 | `scenes/` | scenes |
"""


def run(files):
    """layering.py's exit status and stderr on a tree of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        tree = {"cmake/ladder.txt": LADDER, "README.md": README,
                "kinds/Kind.h": "#pragma once\n",
                "core/Rule.h": '#include "kinds/Kind.h"\n#include "platform/core/Node.h"\n',
                "enemies/Foe.cpp": '#include "core/Rule.h"\n',
                "ads/Ad.cpp": '#include "kinds/Kind.h"\n',
                "scenes/Scene.cpp": '#include "enemies/Foe.h"\n#include "ads/Ad.h"\n'}
        tree.update(files)
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, LAYERING, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class LayeringTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_ladder_passes(self):
        self.assertEqual(run({}), (0, ""))

    def test_each_breach_fails_and_is_named(self):
        cases = [
            # beside it on the ladder, but not linked: it would link only by library order
            ({"ads/Ad.cpp": '#include "enemies/Foe.h"\n'}, "ads includes enemies, which it does not link"),
            ({"core/Rule.h": '#include "scenes/Scene.h"\n'}, "core includes scenes, which it does not link"),
            ({"enemies/Foe.cpp": '#include "platform/physics/detail/PhysicsBody.h"\n'},
             "is private to the platform"),
            ({"enemies/Foe.cpp": "#include <box2d/box2d.h>\n"}, "library header <box2d/box2d.h>"),
            ({"ads/Ad.cpp": '#include "tools/autoplay/AutoPlayer.h"\n'}, "reaches the tools"),
            ({"cmake/ladder.txt": LADDER + "2 data scenes\n"}, "data links scenes, a higher rung"),
            ({"cmake/ladder.txt": "1 kinds\n2 core kinds nothing\n"}, "no line above lists"),
            ({"README.md": README.replace("`enemies/`, `ads/`", "`enemies/`")}, "README.md: rung 3"),
        ]
        for files, message in cases:
            with self.subTest(message):
                status, errors = run(files)
                self.assertEqual(status, 1)
                self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main()
