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
"""

import argparse
import concurrent.futures
import csv
import json
import os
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


def play(program, seed, folder, style=None):
    """One autoplay match; answers a CSV row, or raises RuntimeError."""
    report = os.path.join(folder, f"seed{seed}.json")
    command = [program, "--headless", "--autoplay", "--seed", str(seed), "--report", report]
    if style:
        command.append(f"--{style}")
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors="replace")
    if result.returncode != 0 or not os.path.exists(report):
        tail = "\n".join(result.stderr.splitlines()[-5:])
        raise RuntimeError(f"seed {seed}: exit {result.returncode}\n{tail}")
    with open(report, encoding="utf-8") as f:
        run = json.load(f)
    if not run["matches"]:
        raise RuntimeError(f"seed {seed}: the run has no match")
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


def write_csv(rows, path):
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=COLUMNS)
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

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="#fff7e6"/>',
           f'<text x="{width / 2}" y="24" text-anchor="middle" font-size="16" fill="#3a2a1a">'
           f'Autoplay survival time and wave reached, {len(rows)} seeds</text>']
    for i in range(5):
        t = max_time * i / 4
        y = y_time(t)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" '
                   f'stroke="#e3d3b5"/>')
        out.append(f'<text x="{left - 8}" y="{y + 4:.1f}" text-anchor="end" fill="#3a2a1a">'
                   f'{int(t // 60)}:{int(t % 60):02d}</text>')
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
    out.append(f'<line x1="{left}" y1="{top + plot_h}" x2="{left + plot_w}" '
               f'y2="{top + plot_h}" stroke="#3a2a1a"/>')
    out.append(f'<text x="{left + plot_w / 2}" y="{height - 14}" text-anchor="middle" '
               f'fill="#3a2a1a">seed   (bars: survival time, red lost, green won, grey '
               f'timeout; blue: wave reached, right axis)</text>')
    out.append(f'<text x="18" y="{top + plot_h / 2}" text-anchor="middle" fill="#3a2a1a" '
               f'transform="rotate(-90 18 {top + plot_h / 2})">survival (m:ss)</text>')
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
    args = parser.parse_args()
    if args.seeds < 1 or args.seed_step < 1:
        parser.error("--seeds and --seed-step must be at least 1")
    if not os.access(args.program, os.X_OK):
        parser.error(f"not a program: {args.program}")
    os.makedirs(args.out, exist_ok=True)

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
