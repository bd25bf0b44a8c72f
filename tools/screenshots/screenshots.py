#!/usr/bin/env python3
"""Makes the README's pictures of the program from the current build: each is a short run
played back from a record this script writes (a profile, frames and taps at the game's own
640x1136 size, or at a phone's size for the shots that name one), with the frame after its last
one written as a PNG.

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
# A tap on the middle of the field.
FIELD = (320, 568)
# The phone sizes the first match's pictures are taken at: a small phone and a tall one.
PHONES = [(390, 844), (1080, 2400)]
# A first match from the title, the arcade skipped: up to the moment the first soldier climbs
# into view and the match stops for the rule.
TO_THE_RULE = [2.5, START, 2.5, SKIP_ARCADE, 6.0]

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
# Shots taken at each of PHONES, named NAME-WxH.
PHONE_SHOTS = {
    "arcade": (AGREED, [2.0, START, 2.0]),
    "first-match-rule": (AGREED, TO_THE_RULE),
    # Nobody throws: the first soldier climbs into the top fifth, and glows.
    "tower-danger": (AGREED, TO_THE_RULE + [FIELD, 21.0]),
    # ... and strikes the king: the moment, zoomed in, before the grave.
    "loss-moment": (AGREED, TO_THE_RULE + [FIELD, 24.2]),
}


def on_screen(point, size):
    """A place on the 640x1136 screen, on a screen of another size: the game's interface
    keeps the reference whole and centred, scaled to fit."""
    w, h = size
    scale = min(w / 640, h / 1136)
    return (w / 2 + (point[0] - 320) * scale, h / 2 + (point[1] - 568) * scale)


def record(profile, steps, size=(640, 1136)):
    lines = ["crownkeep-record 1", "seed 1", "date 20270103"]
    lines += [f"profile {k} {profile[k]}".rstrip() if profile[k] else f"profile {k} "
              for k in KEYS]
    lines += [f"dt {FRAME.hex()}", f"screen {size[0]} {size[1]}"]
    frames = 0
    for step in steps:
        if isinstance(step, tuple):
            # The record's pointer positions count from the bottom of the screen.
            at = on_screen(step, size)
            x, y = float(at[0]).hex(), float(size[1] - at[1]).hex()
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
    shots = [(name, profile, steps, (640, 1136)) for name, (profile, steps) in SHOTS.items()]
    shots += [(f"{name}-{w}x{h}", profile, steps, (w, h))
              for name, (profile, steps) in PHONE_SHOTS.items() for w, h in PHONES]
    with tempfile.TemporaryDirectory() as scratch:
        for name, profile, steps, size in shots:
            if only and name not in only and name.rsplit("-", 1)[0] not in only:
                continue
            rec = os.path.join(scratch, name + ".rec")
            with open(rec, "w", encoding="utf-8") as f:
                f.write(record(profile, steps, size))
            png = os.path.join(out, name + ".png")
            # A headless run draws at 640x1136; a phone's size needs a window (under Xvfb).
            window = [] if size == (640, 1136) else [
                "xvfb-run", "-a", "-s", f"-screen 0 {max(size[0], 1080)}x{max(size[1], 1920)}x24"]
            headless = ["--headless"] if not window else []
            run = subprocess.run(window + [program, *headless, "--replay", rec, "--screenshot", png],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                sys.exit(f"screenshots: {name} failed ({run.returncode}):\n{run.stdout}")
            print(png)


if __name__ == "__main__":
    main()
