"""Checks the sound table against the independent meter on every built sound.

    agree.py <soundtable> <recipe-dir> <wav-dir>

Runs the sound table, reads its rows and its likeness table, measures every sound again with
soundmeter.py and fails (exit 1) where they differ by more than 0.5 dB (loudness, true peak,
loss through the speaker's cut) or 3 percentage points (mid-band and high shares, likeness).
"""

import subprocess
import sys
from pathlib import Path

import soundmeter

MAX_DB = 0.5
MAX_POINTS = 3.0
SPEAKER_CUT_HZ = 400.0


def read_table(output):
    rows, likeness, names = {}, {}, []
    lines = output.splitlines()
    for line in lines[2:]:
        words = line.split()
        if len(words) < 10 or words[1] not in ("ui", "combat", "event", "music"):
            break
        rows[words[0]] = {
            "kind": words[1],
            "lufs": float(words[3]),
            "tpeak": float(words[4]),
            "mid": float(words[6]),
            "high": float(words[7]),
            "hp400": float(words[9]),
        }
    start = next((i for i, l in enumerate(lines) if l.startswith("likeness of contact")), None)
    if start is not None:
        for line in lines[start + 2 :]:
            words = line.split()
            if len(words) < 3:
                break
            names.append(words[1])
            likeness[words[1]] = [None if w == "-" else float(w) for w in words[2:]]
    return rows, {(a, names[j]): v for a, vs in likeness.items() for j, v in enumerate(vs) if v is not None}


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    table, recipes, wavs = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    run = subprocess.run([table, str(recipes), str(wavs)], capture_output=True, text=True)
    rows, pairs = read_table(run.stdout)
    if not rows:
        print("agree: the sound table printed no rows\n" + run.stdout + run.stderr, file=sys.stderr)
        return 1
    faults, worst, bands = [], {}, {}

    def compare(what, name, table_value, meter_value, limit):
        diff = abs(table_value - meter_value)
        if diff > worst.get(what, (0, ""))[0] or what not in worst:
            worst[what] = (diff, name, table_value, meter_value)
        if diff > limit:
            faults.append(f"{name}: {what} {table_value:.2f} in the table, {meter_value:.2f} measured")

    for name, row in sorted(rows.items()):
        samples, rate = soundmeter.read_wav(wavs / f"{name}.wav")
        lufs = soundmeter.loudness(samples, rate)
        compare("loudness dB", name, row["lufs"], lufs, MAX_DB)
        compare("true peak dB", name, row["tpeak"], soundmeter.true_peak(samples), MAX_DB)
        freqs, power = soundmeter.power_spectrum(samples, rate)
        compare("mid share %", name, row["mid"], 100 * soundmeter.share(freqs, power, 300, 3000), MAX_POINTS)
        compare("share >5k %", name, row["high"], 100 * soundmeter.share(freqs, power, 5000, 1e9), MAX_POINTS)
        if row["kind"] != "music":
            loss = lufs - soundmeter.loudness(samples, rate, SPEAKER_CUT_HZ)
            compare("400 Hz loss dB", name, row["hp400"], loss, MAX_DB)
        bands[name] = soundmeter.third_octaves(freqs, power)
    for (a, b), value in sorted(pairs.items()):
        compare("likeness %", f"{a}/{b}", value, 100 * soundmeter.likeness(bands[a], bands[b]), MAX_POINTS)

    print(f"agree: {len(rows)} sounds and {len(pairs) // 2} contact pairs measured twice")
    for what, (diff, name, table_value, meter_value) in sorted(worst.items()):
        print(f"  {what:15s} largest difference {diff:5.2f} ({name}: table {table_value:.2f}, meter {meter_value:.2f})")
    for fault in faults:
        print("agree: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
