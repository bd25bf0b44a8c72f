#!/usr/bin/env python3
"""Checks the #include lines of the game's folders against the ladder they are built in.

The ladder is cmake/ladder.txt, which CMake links the folders by: each folder may include
the platform and the folders it links, directly or through them. No game folder includes a
library header, a platform header kept in a `detail/` folder, or the tools. The README's
table of rungs must list the same folders on the same rungs. Prints the folder graph; exits 1
on any breach.
"""
import os
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
LIBRARY = re.compile(r"^(SDL|SDL2/|box2d/|sqlite3)")
PRIVATE = re.compile(r"^platform/(.+/)?detail/")
README_ROW = re.compile(r"^\s*\|\s*(\d+)\s*\|(.*?)\|")
README_FOLDER = re.compile(r"`([a-z]+)/`")


def read_ladder(path):
    """[(rung, folder, [links])] in the file's order, and the faults of the file itself."""
    ladder, faults = [], []
    rungs = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#")[0].split()
            if not words:
                continue
            where = f"{os.path.basename(path)}:{number}"
            if len(words) < 2 or not words[0].isdigit():
                faults.append(f"{where}: expected 'rung folder links...'")
                continue
            rung, folder, links = int(words[0]), words[1], words[2:]
            for link in links:
                if link not in rungs:
                    faults.append(f"{where}: {folder} links {link}, which no line above lists")
                elif rungs[link] > rung:
                    faults.append(f"{where}: {folder} links {link}, a higher rung")
            rungs[folder] = rung
            ladder.append((rung, folder, links))
    return ladder, faults


def reachable(ladder):
    """{folder: the folders it links, directly or through them}."""
    reach = {}
    for _, folder, links in ladder:
        reach[folder] = set(links)
        for link in links:
            reach[folder] |= reach.get(link, set())
    return reach


def scan(root, folders, reach):
    """{folder: {included folder: [(file, line number), ...]}} and the breaches found."""
    graph = {folder: {} for folder in folders}
    breaches = []
    for folder in folders:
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
                        included = quoted.group(1)
                        target = included.split("/")[0]
                        if target == "tools":
                            breaches.append(f"{where}:{number}: reaches the tools")
                        elif PRIVATE.match(included):
                            breaches.append(f"{where}:{number}: {included} is private to the platform")
                        elif target in graph and target != folder:
                            graph[folder].setdefault(target, []).append((where, number))
                            if target not in reach[folder]:
                                breaches.append(
                                    f"{where}:{number}: {folder} includes {target}, which it does not link")
    return graph, breaches


def readme_rungs(path):
    """{rung: set of folders} from the README's table of rungs (platform is rung 0)."""
    rungs = {}
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if re.match(r"^\s*\|\s*rung\s*\|", line):
                inside = True
            elif inside and not line.strip().startswith("|"):
                break
            elif inside and (row := README_ROW.match(line)):
                rungs[int(row.group(1))] = set(README_FOLDER.findall(row.group(2)))
    return rungs


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    ladder, breaches = read_ladder(os.path.join(root, "cmake", "ladder.txt"))
    folders = [folder for _, folder, _ in ladder]
    reach = reachable(ladder)
    graph, found = scan(root, folders, reach)
    breaches += found
    for rung, folder, links in reversed(ladder):
        uses = ", ".join(f"{t} ({len(graph[folder][t])})" for t in sorted(graph[folder]))
        print(f"rung {rung}  {folder:12} links {' '.join(links) or '(platform)':20} "
              f"-> {uses or '(platform only)'}")
    wanted = {0: {"platform"}}
    for rung, folder, _ in ladder:
        wanted.setdefault(rung, set()).add(folder)
    told = readme_rungs(os.path.join(root, "README.md"))
    if told != wanted:
        for rung in sorted(set(told) | set(wanted)):
            if told.get(rung) != wanted.get(rung):
                breaches.append(f"README.md: rung {rung} lists {sorted(told.get(rung, []))}, "
                                f"the ladder {sorted(wanted.get(rung, []))}")
    for breach in breaches:
        print("layering: " + breach, file=sys.stderr)
    print("layering: " + ("%d problem(s)" % len(breaches) if breaches else "ladder kept"))
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
