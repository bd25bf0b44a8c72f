#!/usr/bin/env python3
"""Balance check for Crown Keep: plays N seeds of headless autoplay and charts them.

Each seed is one match by the built-in autoplayer (or, with --novice, by its simple newcomer:
the lowest enemy at most once a second, the first bonus; or, with --newcomer, by its
first-time player: a human's reaction time and aim, knowing only what the screen has told it),
from a fresh profile, so each match is that player's first one, reading the data
files in assets/data as they are now (no rebuild needed after editing battleconfig.xml).
Writes balance.csv (one row per seed) and balance.svg (survival time and wave reached per
seed) to the output folder and prints a summary.

    tools/balance/balance.py --program build/release/crownkeep --seeds 16
    tools/balance/balance.py --program build/release/crownkeep --seeds 10 --novice
    tools/balance/balance.py --program build/release/crownkeep --seeds 20 --newcomer

With --upgrades N it plays a career instead: the skilled and the novice autoplayer each play
up to N matches on one profile of their own (match k with seed k), buying upgrades on the
title between matches (--buy-upgrades: the cheapest next level it can pay for, until none),
and it writes upgrades.csv (one row per match: coins earned and held, stars filled) and
upgrades.svg (stars filled against matches played, both players) and says after how many
matches each filled a third, two thirds and all of the stars.

    tools/balance/balance.py --program build/release/crownkeep --upgrades 80
"""

import argparse
import concurrent.futures
import csv
import json
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BATTLE_CONFIG = os.path.join(REPO, "assets", "data", "battleconfig.xml")
COLUMNS = ["seed", "outcome", "survival_seconds", "level", "wave", "enemies_defeated",
           "throws", "bonuses", "frames", "physics_steps"]


def wave_times(path):
    """The wave lengths of the battle table, in seconds (empty when it cannot be read)."""
    try:
        root = ET.parse(path).getroot()
        return [int(item.text) for item in root.find("WaveTime").findall("item")]
    except (ET.ParseError, OSError, AttributeError, TypeError, ValueError) as e:
        print(f"balance: cannot read the wave times of {path}: {e}", file=sys.stderr)
        return []


# A newcomer's first minutes: the share of seeds a novice survives this long is the figure.
NOVICE_SECONDS = 120
# A first-time player's first match should last this long: long enough to have learnt the rule.
FIRST_MATCH_SECONDS = 60


def run_program(command, report, what):
    """Runs the program to its report; answers the report, or raises RuntimeError."""
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors="replace")
    if result.returncode != 0 or not os.path.exists(report):
        tail = "\n".join(result.stderr.splitlines()[-5:])
        raise RuntimeError(f"{what}: exit {result.returncode}\n{tail}")
    with open(report, encoding="utf-8") as f:
        run = json.load(f)
    if not run["matches"]:
        raise RuntimeError(f"{what}: the run has no match")
    return run


def play(program, seed, folder, style=None):
    """One autoplay match; answers a CSV row, or raises RuntimeError."""
    report = os.path.join(folder, f"seed{seed}.json")
    command = [program, "--headless", "--autoplay", "--seed", str(seed), "--report", report]
    if style:
        command.append(f"--{style}")
    run = run_program(command, report, f"seed {seed}")
    match = run["matches"][0]
    return {
        "seed": seed,
        "outcome": match["outcome"],
        "survival_seconds": round(match["survivalSeconds"], 1),
        "level": match["level"],
        "wave": match["wave"],
        "enemies_defeated": match["enemiesDefeatedTotal"],
        "throws": sum(match["throws"].values()),
        "bonuses": " ".join(match["bonuses"]),
        "frames": run["frames"],
        "physics_steps": run["physicsSteps"],
    }


BONUS_CONFIG = os.path.join(REPO, "assets", "data", "bonusconfig.xml")
CAREER_COLUMNS = ["player", "match", "outcome", "survival_seconds", "wave", "level",
                  "coins_earned", "coins_spent", "coins_held", "stars"]
EARNED = re.compile(r"Coins earned: (\d+), (\d+) in all")
BOUGHT = re.compile(r"Upgrade bought: bonus \d+ to level \d+ for (\d+) coins")


def stars_to_fill(path):
    """Three stars for each bonus of the table whose level values differ (the others have
    nothing to buy)."""
    root = ET.parse(path).getroot()
    rows = root.iter("TQ7BonusDatas")
    return sum(3 for r in rows if len({i.text for i in r.find("levelVal").findall("item")}) > 1)


def career(program, style, matches, all_stars, folder):
    """One player's first matches on a profile of its own, buying upgrades between them;
    stops once every star is filled. Answers a CSV row per match, or raises RuntimeError."""
    profile = os.path.join(folder, style)
    os.makedirs(profile)
    rows = []
    for match in range(1, matches + 1):
        report, log = (os.path.join(profile, f"match{match}.{ext}") for ext in ("json", "log"))
        command = [program, "--headless", "--autoplay", "--buy-upgrades", "--seed", str(match),
                   "--profile-dir", profile, "--report", report, "--log", log]
        if style != "skilled":
            command.append(f"--{style}")
        played = run_program(command, report, f"{style} match {match}")["matches"][0]
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        earned = EARNED.findall(text)
        if not earned:
            raise RuntimeError(f"{style} match {match}: no coins earned in its log")
        with sqlite3.connect(os.path.join(profile, "profile.db")) as db:
            levels = db.execute("SELECT value FROM prefs WHERE key LIKE 'BonusLevel%'").fetchall()
        stars = sum(min(max(int(v), 0), 3) for (v,) in levels if isinstance(v, int))
        rows.append({"player": style, "match": match, "outcome": played["outcome"],
                     "survival_seconds": round(played["survivalSeconds"], 1),
                     "wave": played["wave"], "level": played["level"],
                     "coins_earned": int(earned[-1][0]),
                     "coins_spent": sum(int(p) for p in BOUGHT.findall(text)),
                     "coins_held": int(earned[-1][1]), "stars": stars})
        if stars >= all_stars:
            break
    return rows


def first_match_with(rows, stars):
    """The match before which the player had bought that many stars, or None."""
    return next((r["match"] for r in rows if r["stars"] >= stars), None)


def svg_head(width, height, title_x, title):
    """An SVG chart's opening: the page and its title."""
    return [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
            f'<rect width="{width}" height="{height}" fill="#fff7e6"/>',
            f'<text x="{title_x}" y="24" text-anchor="middle" font-size="16" fill="#3a2a1a">'
            f'{title}</text>']


def svg_gridline(left, plot_w, y, label):
    """A light line across the plot at y, labelled on the left axis."""
    return [f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" stroke="#e3d3b5"/>',
            f'<text x="{left - 8}" y="{y + 4:.1f}" text-anchor="end" fill="#3a2a1a">{label}</text>']


def svg_axes(left, top, plot_w, plot_h, height, x_label, y_label):
    """The bottom axis and the labels of both axes."""
    return [f'<line x1="{left}" y1="{top + plot_h}" x2="{left + plot_w}" y2="{top + plot_h}" '
            f'stroke="#3a2a1a"/>',
            f'<text x="{left + plot_w / 2}" y="{height - 14}" text-anchor="middle" '
            f'fill="#3a2a1a">{x_label}</text>',
            f'<text x="18" y="{top + plot_h / 2}" text-anchor="middle" fill="#3a2a1a" '
            f'transform="rotate(-90 18 {top + plot_h / 2})">{y_label}</text>']


def write_career_svg(careers, all_stars, path):
    """Stars filled against matches played, a line per player."""
    width, height = 900, 420
    left, right, top, bottom = 70, 150, 50, 60
    plot_w, plot_h = width - left - right, height - top - bottom
    most = max(len(rows) for rows in careers.values())
    colours = {"skilled": "#2d64a8", "novice": "#e0483c"}

    def x_of(match):
        return left + plot_w * match / most

    def y_of(stars):
        return top + plot_h * (1 - stars / all_stars)

    out = svg_head(width, height, left + plot_w / 2,
                   "Stars filled by upgrades bought between matches")
    for i in range(4):
        stars = all_stars * i / 3
        out += svg_gridline(left, plot_w, y_of(stars), f"{stars:.0f}")
    step = 10 if most > 30 else 5
    for match in range(0, most + 1, step):
        out.append(f'<text x="{x_of(match):.1f}" y="{top + plot_h + 16}" text-anchor="middle" '
                   f'fill="#3a2a1a">{match}</text>')
    for n, (player, rows) in enumerate(careers.items()):
        # Stars held after each match, from none before the first.
        points = [(x_of(0), y_of(0))] + [(x_of(r["match"]), y_of(r["stars"])) for r in rows]
        colour = colours.get(player, "#888")
        out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="2.5" points="' +
                   " ".join(f"{x:.1f},{y:.1f}" for x, y in points) + '"/>')
        out.append(f'<text x="{left + plot_w + 12}" y="{top + 20 + 18 * n}" fill="{colour}">'
                   f'{player}: {rows[-1]["stars"]} after {len(rows)}</text>')
    out += svg_axes(left, top, plot_w, plot_h, height, "matches played",
                    f"stars filled (of {all_stars})")
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def career_summary(careers, all_stars):
    lines = []
    for player, rows in careers.items():
        marks = ", ".join(f"{part} after {first_match_with(rows, stars) or 'more than ' + str(len(rows))}"
                          for part, stars in (("a third", all_stars // 3),
                                              ("two thirds", 2 * all_stars // 3),
                                              ("all", all_stars)))
        earned = [r["coins_earned"] for r in rows]
        lines.append(f"{player}: {len(rows)} matches, {rows[-1]['stars']} of {all_stars} stars "
                     f"({marks}); coins a match: median {statistics.median(earned)}, "
                     f"first {earned[0]}, last {earned[-1]}; survival median "
                     f"{statistics.median(r['survival_seconds'] for r in rows):.1f} s")
    return "\n".join(lines)


def upgrades_main(args):
    all_stars = stars_to_fill(BONUS_CONFIG)
    with tempfile.TemporaryDirectory(prefix="crownkeep-balance-") as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            futures = {p: pool.submit(career, args.program, p, args.upgrades, all_stars, folder)
                       for p in ("skilled", "novice")}
            try:
                careers = {p: f.result() for p, f in futures.items()}
            except RuntimeError as e:
                print(f"balance: {e}", file=sys.stderr)
                return 1
    csv_path = os.path.join(args.out, "upgrades.csv")
    svg_path = os.path.join(args.out, "upgrades.svg")
    write_csv([r for rows in careers.values() for r in rows], csv_path, CAREER_COLUMNS)
    write_career_svg(careers, all_stars, svg_path)
    print(career_summary(careers, all_stars))
    print(f"wrote {csv_path} and {svg_path}")
    return 0


def write_csv(rows, path, columns=None):
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=columns or COLUMNS)
        writer.writeheader()
        writer.writerows(rows)


def nice_ceiling(value):
    """A round axis maximum at or above value."""
    step = 60 if value > 300 else 30
    return max(step, int((value + step - 1) // step) * step)


def write_svg(rows, waves, path):
    """Bars of survival time per seed (left axis) and dots of the wave reached (right)."""
    width, height = 900, 420
    left, right, top, bottom = 70, 70, 50, 60
    plot_w, plot_h = width - left - right, height - top - bottom
    total = sum(waves)
    max_time = nice_ceiling(max([r["survival_seconds"] for r in rows] + [total or 60]))
    max_wave = max([len(waves)] + [r["wave"] for r in rows]) or 1
    slot = plot_w / len(rows)
    colours = {"won": "#3e9b6e", "lost": "#e0483c", "timeout": "#9c8a73"}

    def y_time(t):
        return top + plot_h * (1 - t / max_time)

    def y_wave(w):
        return top + plot_h * (1 - w / max_wave)

    out = svg_head(width, height, width / 2,
                   f"Autoplay survival time and wave reached, {len(rows)} seeds")
    for i in range(5):
        t = max_time * i / 4
        out += svg_gridline(left, plot_w, y_time(t), f"{int(t // 60)}:{int(t % 60):02d}")
    for w in range(0, max_wave + 1, max(1, max_wave // 7)):
        out.append(f'<text x="{left + plot_w + 8}" y="{y_wave(w) + 4:.1f}" fill="#2d64a8">'
                   f'{w}</text>')
    if total:
        y = y_time(min(total, max_time))
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" '
                   f'stroke="#3e9b6e" stroke-dasharray="6 4"/>')
        out.append(f'<text x="{left + 4}" y="{y - 5:.1f}" fill="#3e9b6e">all {len(waves)} '
                   f'waves: {total // 60}:{total % 60:02d}</text>')
    points = []
    for i, r in enumerate(rows):
        x = left + slot * i
        y = y_time(r["survival_seconds"])
        out.append(f'<rect x="{x + slot * 0.15:.1f}" y="{y:.1f}" width="{slot * 0.7:.1f}" '
                   f'height="{top + plot_h - y:.1f}" fill="{colours.get(r["outcome"], "#888")}"/>')
        out.append(f'<text x="{x + slot / 2:.1f}" y="{top + plot_h + 16}" text-anchor="middle" '
                   f'fill="#3a2a1a">{r["seed"]}</text>')
        points.append((x + slot / 2, y_wave(r["wave"])))
    out.append('<polyline fill="none" stroke="#2d64a8" stroke-width="2" points="' +
               " ".join(f"{x:.1f},{y:.1f}" for x, y in points) + '"/>')
    for x, y in points:
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4" fill="#2d64a8"/>')
    out += svg_axes(left, top, plot_w, plot_h, height,
                    "seed   (bars: survival time, red lost, green won, grey timeout; blue: wave "
                    "reached, right axis)", "survival (m:ss)")
    out.append(f'<text x="{width - 14}" y="{top + plot_h / 2}" text-anchor="middle" '
               f'fill="#2d64a8" transform="rotate(90 {width - 14} {top + plot_h / 2})">'
               f'wave reached</text>')
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def summary(rows, waves, style=None):
    times = [r["survival_seconds"] for r in rows]
    survived = sum(1 for t in times if t >= NOVICE_SECONDS)
    reached = [r["wave"] for r in rows]
    won = sum(1 for r in rows if r["outcome"] == "won")
    return (f"seeds {len(rows)}: won {won}, lost {sum(1 for r in rows if r['outcome'] == 'lost')}"
            f", timeout {sum(1 for r in rows if r['outcome'] == 'timeout')}\n"
            f"survival seconds: mean {statistics.mean(times):.1f}, median "
            f"{statistics.median(times):.1f}, min {min(times):.1f}, max {max(times):.1f}\n"
            f"wave reached (of {len(waves)}): mean {statistics.mean(reached):.1f}, median "
            f"{statistics.median(reached)}, min {min(reached)}, max {max(reached)}\n"
            f"level: mean {statistics.mean(r['level'] for r in rows):.1f}; enemies defeated: "
            f"mean {statistics.mean(r['enemies_defeated'] for r in rows):.1f}\n"
            f"survived the first {NOVICE_SECONDS // 60} minutes: {survived} of {len(rows)}"
            + (f"\nfirst match (fresh profile) over {FIRST_MATCH_SECONDS} s: "
               f"{sum(1 for t in times if t > FIRST_MATCH_SECONDS)} of {len(rows)}, median "
               f"{statistics.median(times):.1f} s" if style == "newcomer" else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built crownkeep program")
    parser.add_argument("--seeds", type=int, default=16, help="how many seeds (default 16)")
    parser.add_argument("--first-seed", type=int, default=1, help="the first seed (default 1)")
    parser.add_argument("--seed-step", type=int, default=1,
                        help="distance between seeds (default 1)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="matches played at once (default: one per core)")
    parser.add_argument("--out", default=".", help="folder for balance.csv and balance.svg")
    players = parser.add_mutually_exclusive_group()
    players.add_argument("--novice", dest="style", action="store_const", const="novice",
                         help="the autoplayer plays as a simple newcomer")
    players.add_argument("--newcomer", dest="style", action="store_const", const="newcomer",
                         help="the autoplayer plays as a first-time player")
    parser.add_argument("--upgrades", type=int, metavar="N",
                        help="play careers of up to N matches buying upgrades, and chart the "
                             "stars filled")
    args = parser.parse_args()
    if args.seeds < 1 or args.seed_step < 1:
        parser.error("--seeds and --seed-step must be at least 1")
    if args.upgrades is not None and (args.upgrades < 1 or args.style):
        parser.error("--upgrades takes a number of matches of at least 1, and plays both the "
                     "skilled and the novice player itself")
    if not os.access(args.program, os.X_OK):
        parser.error(f"not a program: {args.program}")
    os.makedirs(args.out, exist_ok=True)
    if args.upgrades is not None:
        return upgrades_main(args)

    seeds = [args.first_seed + i * args.seed_step for i in range(args.seeds)]
    with tempfile.TemporaryDirectory(prefix="crownkeep-balance-") as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(play, args.program, s, folder, args.style) for s in seeds]
            try:
                rows = [f.result() for f in futures]
            except RuntimeError as e:
                print(f"balance: {e}", file=sys.stderr)
                return 1
    waves = wave_times(BATTLE_CONFIG)
    csv_path = os.path.join(args.out, "balance.csv")
    svg_path = os.path.join(args.out, "balance.svg")
    write_csv(rows, csv_path)
    write_svg(rows, waves, svg_path)
    print(summary(rows, waves, args.style))
    print(f"wrote {csv_path} and {svg_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
