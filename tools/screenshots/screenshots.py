#!/usr/bin/env python3
"""Makes the README's pictures of the program from the current build: each is a short run
played back from a record this script writes (a profile, frames and taps at the game's own
640x1136 size), with the frame after its last one written as a PNG.

    python3 tools/screenshots/screenshots.py [BUILD [OUT]]   (default build/release, docs/screenshots)

The page's pictures come from the browser test, `node web/smoke/smoke.mjs --shots DIR`: its
web-title-privacy.png is web-privacy.png here, and web-match, web-paused and web-declined keep
their names.
"""
import os
import subprocess
import sys
import tempfile

FRAME = 1 / 60
KEYS = ["RoundCount", "TodayDate", "Language", "PrivacyAgreed", "BestRecord"] + [
    f"BonusLevel{i}" for i in range(11)]
FRESH = {"RoundCount": "-1", "TodayDate": "", "Language": "-1", "PrivacyAgreed": "0",
         "BestRecord": "-1", **{f"BonusLevel{i}": "0" for i in range(11)}}
AGREED = {**FRESH, "PrivacyAgreed": "1", "RoundCount": "3", "BestRecord": "95"}
FIRST_MATCH = {**FRESH, "PrivacyAgreed": "1"}

# Places on the 640x1136 screen, from its top-left corner.
AGREE, START, GEAR = (459, 852), (320, 737), (590, 48)
SKIP_ARCADE, PAUSE = (435, 558), (596, 144)
MATCH = [2.0, START, 2.0, SKIP_ARCADE, 3.0] + [(300, 700), 1.5, (380, 820), 1.5] * 4

# name: (profile, steps); a step is a wait in seconds or a tap at (x, y).
SHOTS = {
    "title-privacy": (FRESH, [2.5]),
    "title-privacy-zh": ({**FRESH, "Language": "2"}, [2.5]),
    "title": (AGREED, [2.5]),
    "settings": (AGREED, [2.0, GEAR, 1.0]),
    "first-match-hint": (FIRST_MATCH, [2.0, START, 3.0]),
    "arcade": (AGREED, [2.0, START, 2.0]),
    "battlefield": (AGREED, MATCH),
    "pause-menu": (AGREED, MATCH + [PAUSE, 1.0]),
}


def record(profile, steps):
    lines = ["crownkeep-record 1", "seed 1", "date 20270103"]
    lines += [f"profile {k} {profile[k]}".rstrip() if profile[k] else f"profile {k} "
              for k in KEYS]
    lines += [f"dt {FRAME.hex()}", "screen 640 1136"]
    frames = 0
    for step in steps:
        if isinstance(step, tuple):
            # The record's pointer positions count from the bottom of the screen.
            x, y = float(step[0]).hex(), float(1136 - step[1]).hex()
            lines += [f"frame P {x} {y}", "frames 5", f"frame R {x} {y}"]
            frames += 7
        else:
            n = round(step / FRAME)
            lines.append(f"frames {n}")
            frames += n
    lines.append(f"end {frames}")
    return "\n".join(lines) + "\n"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    out = sys.argv[2] if len(sys.argv) > 2 else "docs/screenshots"
    program = os.path.join(build, "crownkeep")
    only = set(sys.argv[3:])
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, (profile, steps) in SHOTS.items():
            if only and name not in only:
                continue
            rec = os.path.join(scratch, name + ".rec")
            with open(rec, "w", encoding="utf-8") as f:
                f.write(record(profile, steps))
            png = os.path.join(out, name + ".png")
            run = subprocess.run([program, "--headless", "--replay", rec, "--screenshot", png],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                sys.exit(f"screenshots: {name} failed ({run.returncode}):\n{run.stdout}")
            print(png)


if __name__ == "__main__":
    main()
