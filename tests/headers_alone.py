#!/usr/bin/env python3
"""Compiles every public header of the platform and of the game's folders on its own, with the
flags of a source of its folder (from the build's compile_commands.json): a header that leans
on what its includers happened to include before it fails here. No public platform header
names a library's types or functions either (a texture is a handle, the window a number),
comments aside. The platform's detail/ headers are private to their folder and are left out.

Usage: headers_alone.py BUILD_DIR SOURCE_DIR
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from library_headers_probe import compile_entries, folder_entry, probe_command  # noqa: E402

FOLDERS = ["platform", "kinds", "data", "core", "enemies", "projectiles", "ads", "ui", "arcade",
           "scenes"]
# Header-only folders borrow the flags of the folder just above them.
FLAGS_FROM = {"kinds": "data"}
# SDL2 and its image, font and mixer libraries, Box2D, SQLite.
LIBRARY_NAME = re.compile(r"\b(SDL_\w+|_?TTF_\w+|IMG_\w+|Mix_\w+|b2[A-Z]\w*|sqlite3\w*)")


def public_headers(source, folder):
    for base, dirs, names in os.walk(os.path.join(source, folder)):
        dirs[:] = sorted(d for d in dirs if d != "detail")
        for name in sorted(names):
            if name.endswith(".h"):
                yield os.path.relpath(os.path.join(base, name), source)


def library_names(source, header):
    """The library names a header's code (not its comments) holds: [(line number, name)]."""
    found = []
    with open(os.path.join(source, header), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//")[0]
            found += [(number, m.group(1)) for m in LIBRARY_NAME.finditer(code)]
    return found


def compile_alone(entry, header, scratch):
    probe = os.path.join(scratch, header.replace("/", "_") + ".cpp")
    with open(probe, "w", encoding="utf-8") as f:
        f.write(f'#include "{header}"\n')
    run = subprocess.run(probe_command(entry, probe), cwd=entry["directory"], capture_output=True,
                         text=True, timeout=300)
    return header, run.returncode, run.stderr


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, source = (os.path.realpath(p) for p in sys.argv[1:])
    entries = compile_entries(build)
    jobs, problems = [], []
    for folder in FOLDERS:
        entry = folder_entry(entries, source, FLAGS_FROM.get(folder, folder))
        if entry is None:
            problems.append(f"{folder}: no source of it in compile_commands.json")
            continue
        jobs += [(entry, header) for header in public_headers(source, folder)]
    for header in public_headers(source, "platform"):
        for number, name in library_names(source, header):
            problems.append(f"{header}:{number}: names {name}, which belongs to a library")
    workers = max(1, min(6, os.cpu_count() or 2))
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for header, status, errors in pool.map(lambda j: compile_alone(*j, scratch), jobs):
            if status != 0:
                problems.append(f"{header} does not compile alone:\n{errors}")
    for problem in problems:
        print("headers alone: " + problem, file=sys.stderr)
    print(f"headers alone: {len(jobs)} public headers, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
