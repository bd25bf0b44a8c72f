#!/usr/bin/env python3
"""Checks the #include lines of the game's folders against the ladder they are built in.

Each folder may include the platform, the folders on lower rungs and, without a cycle, the
folders on its own rung. No game folder includes a library header or the tools. Prints the
folder graph; exits 1 on any breach.
"""
import os
import re
import sys

RUNGS = [
    ["kinds"],
    ["data"],
    ["core"],
    ["enemies", "projectiles", "ads", "ui", "arcade"],
    ["scenes"],
]
RUNG = {folder: level for level, folders in enumerate(RUNGS) for folder in folders}
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
LIBRARY = re.compile(r"^(SDL|SDL2/|box2d/|sqlite3)")


def scan(root):
    """{folder: {included folder: [(file, line number), ...]}} and the breaches found."""
    graph = {folder: {} for folder in RUNG}
    breaches = []
    for folder in RUNG:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                where = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        angled = ANGLED.match(line)
                        if angled and LIBRARY.match(angled.group(1)):
                            breaches.append(f"{where}:{number}: library header <{angled.group(1)}>")
                        quoted = QUOTED.match(line)
                        if not quoted:
                            continue
                        target = quoted.group(1).split("/")[0]
                        if target == "tools":
                            breaches.append(f"{where}:{number}: reaches the tools")
                        elif target in RUNG and target != folder:
                            graph[folder].setdefault(target, []).append((where, number))
                            if RUNG[target] > RUNG[folder]:
                                breaches.append(
                                    f"{where}:{number}: {folder} includes {target}, a higher rung")
    return graph, breaches


def find_cycle(graph):
    """One cycle as a list of folders, or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        state[node] = "done"
        path.pop()
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    graph, breaches = scan(root)
    for level, folders in reversed(list(enumerate(RUNGS))):
        for folder in folders:
            uses = ", ".join(f"{t} ({len(graph[folder][t])})" for t in sorted(graph[folder]))
            print(f"rung {level}  {folder:12} -> {uses or '(platform only)'}")
    cycle = find_cycle(graph)
    if cycle:
        example = graph[cycle[0]][cycle[1]][0]
        breaches.append(f"cycle {' -> '.join(cycle)} (first edge at {example[0]}:{example[1]})")
    for breach in breaches:
        print("layering: " + breach, file=sys.stderr)
    print("layering: " + ("%d problem(s)" % len(breaches) if breaches else "no cycle, ladder kept"))
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
