#!/usr/bin/env python3
"""Every operation the game's code calls by name (CallLater("..."), Call("..."), ...) is listed
in the method table (CK_METHODS) of the calling class or of one of its bases: a misspelt
name would only log when the call comes due. The animation events are checked by
named_calls_test.cpp on the built templates.
"""
import os
import re
import sys
import tempfile
import unittest

FOLDERS = ["core", "enemies", "projectiles", "ads", "ui", "arcade", "scenes"]
BEHAVIOUR = re.compile(r"CK_BEHAVIOUR\(\s*(\w+)\s*,\s*(\w+)\s*\)")
TABLE = re.compile(r"CK_METHODS\(\s*(\w+)((?:[^()]|\([^()]*\))*)\)")
ENTRY = re.compile(r"CK_METHOD\(\s*\w+\s*,\s*(\w+)\s*\)")
BY_NAME = re.compile(r"\b(?:CallLater|CancelCallLater|IsCallPending|Call|CallByName)\(\s*\"(\w+)\"")
DEFINITION = re.compile(r"^[\w:<>*&, ]*?\b(\w+)::~?\w+\(")


def sources(root):
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, root), f.read()


def problems(root):
    """The by-name calls that reach no table, and how many calls were checked."""
    files = list(sources(root))
    bases, tables = {}, {}
    for _, text in files:
        bases.update(BEHAVIOUR.findall(text))
        for cls, body in TABLE.findall(text):
            tables[cls] = set(ENTRY.findall(body))
    found, checked = [], 0
    for where, text in files:
        cls = None
        for number, line in enumerate(text.splitlines(), 1):
            definition = DEFINITION.match(line)
            if definition:
                cls = definition.group(1)
            for name in BY_NAME.findall(line):
                checked += 1
                chain, c = [], cls
                while c and c not in chain:
                    chain.append(c)
                    c = bases.get(c)
                if not any(name in tables.get(c, ()) for c in chain):
                    found.append(f"{where}:{number}: {cls}: no table lists {name}")
    return found, checked


class NamedCallsTest(unittest.TestCase):
    def test_every_call_by_name_in_the_game_resolves(self):
        root = os.path.join(os.path.dirname(__file__), "..")
        found, checked = problems(root)
        self.assertEqual(found, [])
        self.assertGreaterEqual(checked, 5)  # the scan saw the game's delayed calls

    def test_a_name_no_table_lists_is_caught_through_the_bases(self):
        header = ("class Base : public Behaviour {\n CK_BEHAVIOUR(Base, Behaviour)\n};\n"
                  "class Child : public Base {\n CK_BEHAVIOUR(Child, Base)\n};\n")
        source = ("CK_METHODS(Base, CK_METHOD(Base, Over))\nCK_METHODS(Child)\n"
                  "void Child::Hit() {\n    CallLater(\"Over\", 5);\n"
                  "    CallLater(\"Ovr\", 5);\n}\n")
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "enemies"))
            for name, text in (("Child.h", header), ("Child.cpp", source)):
                with open(os.path.join(root, "enemies", name), "w", encoding="utf-8") as f:
                    f.write(text)
            found, checked = problems(root)
        self.assertEqual(checked, 2)
        self.assertEqual(found, ["enemies/Child.cpp:5: Child: no table lists Ovr"])


if __name__ == "__main__":
    sys.exit(unittest.main())
