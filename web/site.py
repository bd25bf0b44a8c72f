#!/usr/bin/env python3
"""Writes the page's site folder: only what is served, each file beside its gzip and brotli
copies, the app icons drawn from the SVG, the sounds the page fetches after the title, and a
service worker whose cache is named from the files' hashes.

    python3 web/site.py BUILD SITE

BUILD is the browser build folder (crownkeep.js, .wasm, .data, web-sound/); SITE is emptied
and written.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
# The page's own files, from the sources.
SOURCES = {
    "index.html": os.path.join(HERE, "index.html"),
    "manifest.webmanifest": os.path.join(HERE, "manifest.webmanifest"),
    "crownkeep.svg": os.path.join(REPO, "packaging", "crownkeep.svg"),
    "policy/privacy.html": os.path.join(REPO, "assets", "policy", "privacy.html"),
}
BUILT = ["crownkeep.js", "crownkeep.wasm", "crownkeep.data"]
BACKGROUND = "#2b2118"  # the manifest's background colour: the maskable icon's bleed
# Compressed copies are kept only where they save this much; the server falls back to the file.
MIN_SAVING = 0.05
# Played on the title: fetched first of the sounds.
TITLE_MUSIC = "login"


def sounds(folder):
    """The sounds' names in the order the page fetches them: the title's music, the effects
    (the buttons' first), then the other music, smallest first."""
    kinds = {}
    for line in open(os.path.join(folder, "kinds.txt"), encoding="utf-8"):
        words = line.split()
        if len(words) >= 2:
            kinds[words[0]] = words[1]
    names = [n[:-4] for n in os.listdir(folder) if n.endswith(".ogg")]
    rank = {"ui": 1, "event": 2, "combat": 2, "music": 3}

    def need(name):
        size = os.path.getsize(os.path.join(folder, name + ".ogg"))
        return (0 if name == TITLE_MUSIC else rank.get(kinds.get(name), 2), size, name)

    return sorted(names, key=need)


def icons(svg, site):
    """The PNG icons an install asks for: 192 and 512 pixels, and a maskable one whose picture
    keeps inside the middle 80 % circle a launcher may cut it to."""
    out = []
    for size in (192, 512):
        name = f"icon-{size}.png"
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(site, name), svg], check=True)
        out.append(name)
    size, inner = 512, 320
    offset = (size - inner) // 2
    name = "icon-maskable-512.png"
    subprocess.run(["rsvg-convert", "-w", str(inner), "-h", str(inner), "--page-width",
                    str(size), "--page-height", str(size), "--left", str(offset), "--top",
                    str(offset), "-b", BACKGROUND, "-o", os.path.join(site, name), svg],
                   check=True)
    out.append(name)
    return out


def compress(path):
    data = open(path, "rb").read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data) * (1 - MIN_SAVING):
        open(path + ".gz", "wb").write(packed)
    subprocess.run(["brotli", "--best", "--force", "--keep", "-o", path + ".br", path],
                   check=True)
    if os.path.getsize(path + ".br") >= len(data) * (1 - MIN_SAVING):
        os.remove(path + ".br")


def main():
    build, site = sys.argv[1], sys.argv[2]
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, "policy"))
    os.makedirs(os.path.join(site, "sound"))
    files = []
    for name, src in SOURCES.items():
        shutil.copyfile(src, os.path.join(site, name))
        files.append(name)
    for name in BUILT:
        shutil.copyfile(os.path.join(build, name), os.path.join(site, name))
        files.append(name)
    files += icons(SOURCES["crownkeep.svg"], site)
    later = sounds(os.path.join(build, "web-sound"))
    for name in later:
        shutil.copyfile(os.path.join(build, "web-sound", name + ".ogg"),
                        os.path.join(site, "sound", name + ".ogg"))
        files.append(f"sound/{name}.ogg")
    # The page counts the two large downloads against their sizes.
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in ("crownkeep.wasm", "crownkeep.data")}
    page = os.path.join(site, "index.html")
    text = open(page, encoding="utf-8").read()
    text = text.replace("'@SIZES@'", json.dumps(sizes)).replace("'@SOUNDS@'", json.dumps(later))
    open(page, "w", encoding="utf-8").write(text)
    # The version is every served file's bytes: a new build's worker caches under a new name.
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b"\0" + open(os.path.join(site, name), "rb").read())
    version = digest.hexdigest()[:16]
    worker = open(os.path.join(HERE, "sw.js"), encoding="utf-8").read()
    worker = worker.replace("'@VERSION@'", json.dumps(version)).replace(
        "'@FILES@'", json.dumps(["./"] + sorted(files)))
    open(os.path.join(site, "sw.js"), "w", encoding="utf-8").write(worker)
    for name in files + ["sw.js"]:
        if not name.endswith((".png", ".ogg")):  # compressed already
            compress(os.path.join(site, name))
    print(f"site: {len(files) + 1} files in {site}, version {version}")


if __name__ == "__main__":
    main()
