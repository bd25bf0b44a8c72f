#!/usr/bin/env python3
"""Shows that the game's folders cannot reach the libraries nor the platform's private headers
(its detail/ folders): compiles a one-line probe that includes such a header with the exact flags of one source of each folder (from the build's
compile_commands.json) and expects the build to stop at that header. A control probe that
includes a platform header must compile.

Usage: library_headers_probe.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

FOLDERS = ["data", "core", "enemies", "projectiles", "ads", "ui", "arcade", "scenes", "app"]
LIBRARY_HEADERS = ["<SDL.h>", "<SDL2/SDL.h>", "<SDL_image.h>", "<box2d/box2d.h>", "<sqlite3.h>",
                   '"platform/physics/detail/PhysicsBody.h"']
GUARD_MESSAGE = "belongs to the platform"


def probe_command(entry, probe):
    """The entry's compile command, checking syntax of `probe` instead of building its file."""
    words = shlex.split(entry["command"])
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MT", "-MF"):
            skip = True
        elif word != "-MD":
            out.append(word)
    return out + ["-fsyntax-only", probe]


def compile_probe(entry, text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        run = subprocess.run(probe_command(entry, path), cwd=entry["directory"],
                             capture_output=True, text=True, timeout=120)
        return run.returncode, run.stderr
    finally:
        os.unlink(path)


def compile_entries(build):
    """The build's compile commands (compile_commands.json)."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return json.load(f)


def folder_entry(entries, source, folder):
    """The compile command of some source of `folder`, or None."""
    prefix = os.path.join(source, folder) + os.sep
    return next((e for e in entries if os.path.realpath(e["file"]).startswith(prefix)), None)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, source = (os.path.realpath(p) for p in sys.argv[1:])
    entries = compile_entries(build)
    problems = []
    for folder in FOLDERS:
        entry = folder_entry(entries, source, folder)
        if entry is None:
            problems.append(f"{folder}: no source of it in compile_commands.json")
            continue
        status, errors = compile_probe(entry, '#include "platform/core/Node.h"\n')
        if status != 0:
            problems.append(f"{folder}: the control probe does not compile:\n{errors}")
            continue
        for header in LIBRARY_HEADERS:
            status, errors = compile_probe(entry, f"#include {header}\n")
            if status == 0:
                problems.append(f"{folder}: {header} compiles")
            elif GUARD_MESSAGE not in errors:
                problems.append(f"{folder}: {header} fails, but not at the guard:\n{errors}")
        print(f"{folder}: the library and private platform headers stop the build")
    for problem in problems:
        print("library headers: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
