#!/usr/bin/env python3
"""Makes the README's pictures of the program from the current build: each is a short run
played back from a record this script writes (a profile, frames and taps at the game's own
640x1136 size, or at a phone's size for the shots that name one), with the frame after its last
one written as a PNG. The moments a short script does not reach (a level-up, a match's cards) are
cut from a match the player in code plays headless and records: the record is cut at the frame
the game's log names, its taps moved onto the phone's screen, and played back there. The played
shots are matches the player in code plays in a window.

    python3 tools/screenshots/screenshots.py [BUILD [OUT]]   (default build/release, docs/screenshots)

The page's pictures come from the browser test, `node web/smoke/smoke.mjs --shots DIR`: its
web-title-privacy.png is web-privacy.png here, and web-match, web-paused and web-declined keep
their names.
"""
import json
import os
import sqlite3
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
RESULTS = {**AGREED, "BestRecord": "20"}
# Coins to spend and a few levels bought: a row at its top, rows part filled, one too dear.
UPGRADED = {**AGREED, "Coins": "350", "BonusLevel0": "2", "BonusLevel7": "3", "BonusLevel9": "1"}
# The larger-text setting on.
LARGE = {"LargerText": "1"}
# The day of every record this script writes: the free arcade play used on it.
DAY = "20270103"
VIDEO_DAY = {**AGREED, "TodayDate": DAY}
# A later match of a profile that agreed, the day's arcade play used: the player in code skips
# the arcade and plays.
MATCHED = {**VIDEO_DAY, "BestRecord": "-1"}



class TopRight(tuple):
    """A place on the 640x1136 screen of an element held to the screen's top-right corner
    (the title's gear), which stays in that corner on a screen of another shape."""


# Places on the 640x1136 screen, from its top-left corner.
AGREE, START, GEAR = (459, 852), (320, 737), TopRight((590, 48))
SKIP_ARCADE, PLAY_ARCADE, PAUSE = (435, 558), (205, 558), (596, 144)
# The video's close button, on its top band.
CLOSE_VIDEO = (584, 60)
UPGRADES = (320, 848)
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
    "settings": (AGREED, [2.0, GEAR, 1.0]),
    # Three throws at the first soldier, then the loss: the results, beating a 0:20 best.
    "results": (RESULTS, TO_THE_RULE + [FIELD, 0.5] + [(300, 900), 1.5] * 3 + [30.0]),
    "results-zh": ({**RESULTS, "Language": "2"},
                   TO_THE_RULE + [FIELD, 0.5] + [(300, 900), 1.5] * 3 + [30.0]),
    "upgrades": (UPGRADED, [2.0, UPGRADES, 1.0]),
    "upgrades-zh": ({**UPGRADED, "Language": "2"}, [2.0, UPGRADES, 1.0]),
    # The day's free arcade play: the ball drops and the prize shows.
    "arcade-prize": (AGREED, [2.0, START, 2.0, PLAY_ARCADE, 1.5, FIELD, 4.5]),
    # The free play used today: Play for a Weapon plays a video first.
    "rewarded-video": (VIDEO_DAY, [2.0, START, 2.0, PLAY_ARCADE, 2.5]),
    # ... closed before its end: the reward needs the whole video.
    "video-closed-early": (VIDEO_DAY, [2.0, START, 2.0, PLAY_ARCADE, 2.5, CLOSE_VIDEO, 0.6]),
    "video-closed-early-zh": ({**VIDEO_DAY, "Language": "2"},
                              [2.0, START, 2.0, PLAY_ARCADE, 2.5, CLOSE_VIDEO, 0.6]),
    "settings-zh": ({**AGREED, "Language": "2"}, [2.0, GEAR, 1.0]),
    # Larger text on.
    "title-large": ({**AGREED, **LARGE}, [2.5]),
    "settings-large": ({**AGREED, **LARGE}, [2.0, GEAR, 1.0]),
    "arcade-large": ({**AGREED, **LARGE}, [2.0, START, 2.0]),
    "results-large": ({**RESULTS, **LARGE},
                      TO_THE_RULE + [FIELD, 0.5] + [(300, 900), 1.5] * 3 + [30.0]),
    "results-zh-large": ({**RESULTS, "Language": "2", **LARGE},
                         TO_THE_RULE + [FIELD, 0.5] + [(300, 900), 1.5] * 3 + [30.0]),
}
# Moments of a match the player in code plays headless from a profile of these record values,
# cut from its record: (values, seed, seconds played, line of the log, which of those lines,
# where to cut). "before" cuts that many seconds before the frame the line was written;
# "next tap" cuts just before the player's next tap after it (the cards, settled, before the pick).
CUT_SHOTS = {
    # The match's HUD a moment before the first level-up: the experience bar nearly full.
    "hud": (MATCHED, 1, 60, "Level Up!", 1, ("before", 0.7)),
    "bonus-choice": (MATCHED, 1, 60, "Level Up!", 1, ("next tap", 0)),
}
# Each cut shot in Chinese and with larger text too, named NAME-zh, NAME-large, NAME-zh-large.
CUT_VARIANTS = {"": {}, "-zh": {"Language": "2"}, "-large": LARGE,
                "-zh-large": {"Language": "2", **LARGE}}
# Matches the player in code plays in a window at each of PHONES, from a profile of these
# stored values, taken after the given seconds: (values, options, seconds, seeds, pick). They play
# in real time, so a picture differs from one run to the next; the seeds are tried in turn until
# the match has taken the bonus named.
PLAYED_SHOTS = {
    # The novice takes a chest now and then: the weapon panel shows, on the right.
    "left-handed-match": ({"PrivacyAgreed": 1, "RoundCount": 3, "HintThrow": 1, "HintGem": 1,
                           "LeftHanded": 1}, ["--novice"], 110, [8, 4, 3, 8, 4, 3], "Chest"),
}


def on_screen(point, size):
    """A place on the 640x1136 screen, on a screen of another size: the game's interface
    keeps the reference whole and centred, scaled to fit."""
    w, h = size
    scale = min(w / 640, h / 1136)
    if isinstance(point, TopRight):
        return (w - (640 - point[0]) * scale, point[1] * scale)
    return (w / 2 + (point[0] - 320) * scale, h / 2 + (point[1] - 568) * scale)


def record(profile, steps, size=(640, 1136)):
    lines = ["crownkeep-record 1", "seed 1", f"date {DAY}"]
    lines += [f"profile {k} {profile[k]}".rstrip() if profile[k] else f"profile {k} "
              for k in KEYS]
    # The settings a record keeps when they are on (ReducedMotion, LeftHanded).
    lines += [f"profile {k} {v}" for k, v in profile.items() if k not in KEYS]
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


def run(command, size):
    """Runs the program; headless at 640x1136, in a window (under Xvfb) at a phone's size."""
    headless = ["--headless"] if size == (640, 1136) else []
    wrapper = [] if headless else [
        "xvfb-run", "-a", "-s", f"-screen 0 {max(size[0], 1080)}x{max(size[1], 1920)}x24"]
    done = subprocess.run(wrapper + command[:1] + headless + command[1:],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit(f"screenshots: {command} failed ({done.returncode}):\n{done.stdout}")


def play(program, folder, shot, size, png):
    """A played shot: its profile written into folder, then seed after seed until one takes
    the pick."""
    values, options, seconds, seeds, pick = shot
    for i, seed in enumerate(seeds):
        profile = os.path.join(folder, str(i))
        os.makedirs(profile)
        # The game makes its store; the values go in as the game keeps them.
        run([program, "--seconds", "0.1", "--profile-dir", profile], (640, 1136))
        with sqlite3.connect(os.path.join(profile, "profile.db")) as db:
            db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)", values.items())
        report = os.path.join(profile, "report.json")
        run([program, "--window", f"{size[0]}x{size[1]}", "--autoplay", *options, "--seed",
             str(seed), "--profile-dir", profile, "--seconds", str(seconds), "--report", report,
             "--screenshot", png], size)
        with open(report, encoding="utf-8") as f:
            if any(pick in m["bonuses"] for m in json.load(f)["matches"]):
                return
    sys.exit(f"screenshots: no seed of {png} took {pick}")


def replay(program, rec, text, size, extra):
    with open(rec, "w", encoding="utf-8") as f:
        f.write(text)
    run([program, "--replay", rec] + extra, size)


def cut(text, frame):
    """The record up to the given frame (its first frames), without the fingerprints a cut or
    moved record no longer matches."""
    out, at = [], 0
    for line in text.splitlines():
        word = line.split(" ", 1)[0]
        if word in ("digest", "data"):
            continue
        if word == "end" or (at >= frame and word in ("frames", "frame", "back")):
            break
        if word == "frames":
            n = min(int(line.split()[1]), frame - at)
            line = f"frames {n}"
            at += n
        elif word in ("frame", "back"):
            at += 1
        out.append(line)
    return "\n".join(out + [f"end {at}"]) + "\n"


def moved(text, size):
    """The record's taps where they land on a phone's screen: the game keeps its reference
    whole and centred there, interface and field alike (its taps count from the bottom)."""
    out = []
    for line in text.splitlines():
        words = line.split()
        if words and words[0] == "screen":
            line = f"screen {size[0]} {size[1]}"
        elif words and words[0] == "frame":
            for i, w in enumerate(words):
                if w in ("P", "R", "M"):
                    x, y = float.fromhex(words[i + 1]), float.fromhex(words[i + 2])
                    x, y = on_screen((x, y), size)
                    words[i + 1], words[i + 2] = float(x).hex(), float(y).hex()
            line = " ".join(words)
        out.append(line)
    return "\n".join(out) + "\n"


def with_profile(text, values):
    """The record with some of its profile's values changed (the language, a setting)."""
    lines = [line for line in text.splitlines()
             if not any(line.startswith(f"profile {k} ") for k in values)]
    at = max(i for i, line in enumerate(lines) if line.startswith("profile "))
    return "\n".join(lines[:at + 1] + [f"profile {k} {v}" for k, v in values.items()] +
                     lines[at + 1:]) + "\n"


def recorded(program, folder, values, seed, seconds):
    """The record of a match the player in code plays headless from the record values."""
    rec, scratch = os.path.join(folder, "played.rec"), os.path.join(folder, "profile")
    os.makedirs(scratch)
    # The game makes its store; the values go in as the game keeps them.
    run([program, "--seconds", "0.1", "--profile-dir", scratch], (640, 1136))
    kept = {k: v if k == "TodayDate" else int(v) for k, v in values.items()}
    with sqlite3.connect(os.path.join(scratch, "profile.db")) as db:
        db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)", kept.items())
    run([program, "--autoplay", "--seed", str(seed), "--seconds", str(seconds), "--profile-dir",
         scratch, "--record", rec], (640, 1136))
    with open(rec, encoding="utf-8") as f:
        return f.read()


def logged(program, folder, text, frame):
    """The game's log of the record's first frames played back headless."""
    rec, log = os.path.join(folder, "cut.rec"), os.path.join(folder, "cut.log")
    replay(program, rec, cut(text, frame), (640, 1136), ["--log", log])
    with open(log, encoding="utf-8") as f:
        return f.read()


def frame_of(program, folder, text, line, count):
    """The first frame after which the log holds the line count times, found by halving."""
    lo, hi = 0, int(text.rsplit("end ", 1)[1])
    if logged(program, folder, text, hi).count(line) < count:
        sys.exit(f"screenshots: the played match never logs \"{line}\" {count} times")
    while lo + 1 < hi:
        mid = (lo + hi) // 2
        if logged(program, folder, text, mid).count(line) >= count:
            hi = mid
        else:
            lo = mid
    return hi


def next_tap(text, frame):
    """The frame of the first tap after the given frame."""
    at = 0
    for line in text.splitlines():
        words = line.split()
        if words and words[0] == "frames":
            at += int(words[1])
        elif words and words[0] in ("frame", "back"):
            if at >= frame and words[0] == "frame" and "P" in words:
                return at
            at += 1
    sys.exit("screenshots: no tap after the moment")


def cut_shots(program, scratch, out, only):
    """The shots cut from played matches, at each of PHONES, with their variants."""
    for name, (values, seed, seconds, line, count, (how, by)) in CUT_SHOTS.items():
        names = [(f"{name}{v}-{w}x{h}", v, (w, h)) for v in CUT_VARIANTS for w, h in PHONES]
        names = [n for n in names if not only or n[0] in only or name in only]
        if not names:
            continue
        folder = os.path.join(scratch, name)
        text = recorded(program, folder, values, seed, seconds)
        moment = frame_of(program, folder, text, line, count)
        frame = (moment - round(by / FRAME) if how == "before" else next_tap(text, moment))
        for shot, variant, size in names:
            png = os.path.join(out, shot + ".png")
            shown = with_profile(moved(cut(text, frame), size), CUT_VARIANTS[variant])
            replay(program, os.path.join(folder, shot + ".rec"), shown, size,
                   ["--screenshot", png])
            print(png)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    out = sys.argv[2] if len(sys.argv) > 2 else "docs/screenshots"
    program = os.path.join(build, "crownkeep")
    only = set(sys.argv[3:])
    os.makedirs(out, exist_ok=True)
    shots = [(name, profile, steps, (640, 1136)) for name, (profile, steps) in SHOTS.items()]
    shots += [(f"{name}-{w}x{h}", profile, steps, (w, h))
              for name, (profile, steps) in PHONE_SHOTS.items() for w, h in PHONES]
    shots += [(f"{name}-{w}x{h}", None, shot, (w, h))
              for name, shot in PLAYED_SHOTS.items() for w, h in PHONES]
    with tempfile.TemporaryDirectory() as scratch:
        for name, profile, steps, size in shots:
            if only and name not in only and name.rsplit("-", 1)[0] not in only:
                continue
            png = os.path.join(out, name + ".png")
            if profile is None:
                play(program, os.path.join(scratch, name), steps, size, png)
            else:
                rec = os.path.join(scratch, name + ".rec")
                with open(rec, "w", encoding="utf-8") as f:
                    f.write(record(profile, steps, size))
                run([program, "--replay", rec, "--screenshot", png], size)
            print(png)
        cut_shots(program, scratch, out, only)


if __name__ == "__main__":
    main()
