"""Checks a match's recorded mix: what a player heard, sound by sound.

    mixcheck.py <mix.raw> <sounds.log> <sound-dir>

mix.raw is what SDL's disk driver wrote (16-bit stereo at 44.1 kHz); sounds.log the game's log
of every one-shot (CROWNKEEP_SOUND_LOG); sound-dir the built sounds and their kinds.txt. Each
cue, the bomb and the not-ready blip is put back at the frame and gain the log gives and taken
out of the mix again; its loudest 100 ms is set against what else played then. Fails (exit 1)
on a clipped sample, on the limiter working 2 % of the time or more, or on a sound whose
margin over the rest is under its floor (FLOORS).
"""

import sys
from pathlib import Path

import numpy as np

import soundmeter

RATE = 44100
MAX_LIMITED = 0.02
# The margin (dB, loudest 100 ms against the rest of the mix in that window) each must keep,
# every time: the leading cues well clear, the bomb over the battle, the not-ready blip never
# under the rest. The cues that yield (the gem chime, the fanfare) give way by design: a kill
# or a throw a moment after one may cover it now and then (one in ten or so in a busy minute),
# but none may sink more than 3 dB under the rest.
FLOORS = {"cue": 6.0, "yielding cue": -3.0, "bom": 3.0, "notready": 0.0}


def clip_at_rate(samples, rate):
    """A built sound at the mix's rate, as the game converts it (a plain 2x for 22050 Hz)."""
    if rate == RATE:
        return samples
    n = int(round(len(samples) * RATE / rate))
    return np.interp(np.arange(n) * rate / RATE, np.arange(len(samples)), samples)


def device_offset(mix, first, sounds, reach=8192):
    """Frames between the game mixer's count and the recording's, from the best match of the
    first logged sounds (the median of their offsets)."""
    offsets = []
    for frame, name, _, _ in first:
        samples, rate = soundmeter.read_wav(sounds / f"{name}.wav")
        own = clip_at_rate(samples, rate)[:8192]
        seg = mix[frame : frame + reach + len(own)]
        if len(seg) < reach + len(own):
            continue
        offsets.append(int(np.argmax(np.correlate(seg, own, "valid"))))
    return int(np.median(offsets)) if offsets else 0


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    raw, log, sounds = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    mix, stereo = soundmeter.read_raw_stereo(raw, RATE)
    groups = {}
    for line in (sounds / "kinds.txt").read_text().splitlines():
        words = line.split()
        if words[1] == "event":
            groups[words[0]] = "yielding cue" if "yields" in words[2:] else "cue"
    starts, limiter = [], None
    for line in log.read_text().splitlines():
        words = line.split()
        if words[0] == "limiter":
            limiter = (int(words[1]), int(words[3]), int(words[6]))
        elif len(words) == 4:
            frame, name, what = int(words[0]), words[1].removeprefix("sound/"), words[2]
            if what == "moved":
                # A waiting cue put off again: the latest of that name still to start.
                i = max(i for i, s in enumerate(starts) if s[1] == name and s[2] == "waits")
                starts[i] = (frame,) + starts[i][1:]
            else:
                starts.append((frame, name, what, float(words[3])))
    faults = []
    clipped = int(np.count_nonzero(np.abs(stereo) >= 32767))
    print(f"mixcheck: {len(mix) / RATE:.1f} s recorded, {len(starts)} one-shots logged, "
          f"{clipped} clipped samples")
    if clipped:
        faults.append(f"{clipped} clipped samples")
    if limiter is None:
        faults.append("the log has no limiter line: did the game end normally?")
    else:
        share = limiter[0] / max(limiter[1], 1)
        print(f"  limiter active {100 * share:.2f} % of the time (limit {100 * MAX_LIMITED:.0f} %)")
        if share >= MAX_LIMITED:
            faults.append(f"the limiter worked {100 * share:.2f} % of the time")

    # Every sound that played, put back where it played. The device may have played a buffer
    # or two of silence before the game's mixer was hooked up: found from the first sounds.
    played = [s for s in starts if s[2] in ("started", "waits")]
    offset = device_offset(mix, played[:8], sounds)
    print(f"  the device ran {offset} frames ahead of the game's mixer")
    played = [(frame + offset,) + tuple(rest) for frame, *rest in played]
    starts = [(frame + offset,) + tuple(rest) for frame, *rest in starts]
    cut = {(name, frame) for frame, name, what, _ in starts if what == "cut"}
    clips = {}
    margins = {}
    width = int(0.1 * RATE)
    for frame, name, _, gain in played:
        group = groups.get(name, name)
        if group not in FLOORS:
            continue
        if name not in clips:
            samples, rate = soundmeter.read_wav(sounds / f"{name}.wav")
            clips[name] = clip_at_rate(samples, rate)
        own = clips[name] * gain
        end = min(frame + len(own), len(mix))
        if end - frame < width or any(n == name and frame <= f < end for n, f in cut):
            continue  # the recording ended on it, or a leading cue cut it short
        own = own[: end - frame]
        heard = mix[frame:end]
        own_w = soundmeter.window_loudness(soundmeter.weighted(own, RATE), RATE)
        rest_w = soundmeter.window_loudness(soundmeter.weighted(heard - own, RATE), RATE)
        loudest = int(np.argmax(own_w))
        margins.setdefault((group, name), []).append(own_w[loudest] - rest_w[loudest])
    for (group, name), values in sorted(margins.items()):
        worst = min(values)
        print(f"  {name:12s} x{len(values):<3d} margin over the rest: worst {worst:5.1f} dB, "
              f"1 in 10 under {np.percentile(values, 10):5.1f}, median {np.median(values):5.1f} "
              f"(floor {FLOORS[group]:.0f}, {group})")
        if worst < FLOORS[group]:
            faults.append(f"{name} stood only {worst:.1f} dB over the rest of the mix")
    for fault in faults:
        print("mixcheck: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
