#!/usr/bin/env python3
"""Compiles every public header of the platform and of the game's folders on its own, with the
flags of a source of its folder (from the build's compile_commands.json): a header that leans
on what its includers happened to include before it fails here. The platform's detail/
headers are private to their folder and are left out.

Usage: headers_alone.py BUILD_DIR SOURCE_DIR
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from library_headers_probe import compile_entries, folder_entry, probe_command  # noqa: E402

FOLDERS = ["platform", "kinds", "data", "core", "enemies", "projectiles", "ads", "ui", "arcade",
           "scenes"]
# Header-only folders borrow the flags of the folder just above them.
FLAGS_FROM = {"kinds": "data"}


def public_headers(source, folder):
    for base, dirs, names in os.walk(os.path.join(source, folder)):
        dirs[:] = sorted(d for d in dirs if d != "detail")
        for name in sorted(names):
            if name.endswith(".h"):
                yield os.path.relpath(os.path.join(base, name), source)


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
