"""An independent sound meter: the figures the sound table prints, worked out another way.

It shares no code with the synthesiser or the sound table, and on purpose not their methods
either: the loudness weighting is the standard's analogue response applied to the whole
sound's spectrum (not a recursive filter), windows slide sample by sample, the true peak comes
from spectral zero-padding (not an interpolation kernel), and spectra are one transform of the
whole sound (not averaged frames). Where the two agree, neither has a fault of its own.
"""

import wave

import numpy as np

WINDOW_SECONDS = 0.1


def read_wav(path):
    """Samples in [-1, 1] (channels averaged) and the rate of a 16-bit PCM WAV file."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: not 16-bit PCM")
        channels, rate = w.getnchannels(), w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
    return data.reshape(-1, channels).mean(axis=1) / 32768.0, rate


def read_raw_stereo(path, rate):
    """A raw 16-bit little-endian stereo stream (what SDL's disk driver writes), as mono."""
    data = np.fromfile(str(path), dtype="<i2").astype(np.float64)
    data = data[: len(data) // 2 * 2].reshape(-1, 2)
    return data.mean(axis=1) / 32768.0, data


def _spectrum(samples, pad):
    n = len(samples) + pad
    size = 1 << int(np.ceil(np.log2(max(n, 2))))
    return np.fft.rfft(samples, size), size


def _analogue_k_weighting(freqs):
    """The magnitude of the standard's two weighting stages, from their analogue forms."""
    s = 1j * freqs / 1681.974450955533
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh**0.4996667741545416
    q = 0.7071752369554196
    shelf = (vh * s * s + vb * s / q + 1) / (s * s + s / q + 1)
    s = 1j * freqs / 38.13547087602444
    high_pass = s * s / (s * s + s / 0.5003270373238773 + 1)
    return np.abs(shelf * high_pass)


def _butterworth_high_pass(freqs, cut):
    s = 1j * np.maximum(freqs, 1e-9) / cut
    return np.abs(s * s / (s * s + np.sqrt(2) * s + 1))


def weighted(samples, rate, cut=None):
    """The sound through the loudness weighting (and a speaker's high-pass, when given), with
    room after it for what rings on."""
    pad = rate
    spectrum, size = _spectrum(samples, pad)
    freqs = np.fft.rfftfreq(size, 1 / rate)
    gain = _analogue_k_weighting(freqs)
    if cut:
        gain = gain * _butterworth_high_pass(freqs, cut)
    return np.fft.irfft(spectrum * gain, size)[: len(samples) + pad]


def window_loudness(weighted_samples, rate):
    """Loudness (LUFS) of every 100 ms window, one per sample position, silence around."""
    width = int(round(WINDOW_SECONDS * rate))
    squares = np.concatenate([np.zeros(width), weighted_samples**2, np.zeros(width)])
    sums = np.convolve(squares, np.ones(width), mode="valid")
    return -0.691 + 10 * np.log10(np.maximum(sums / width, 1e-20))


def loudness(samples, rate, cut=None):
    """The loudest 100 ms, K-weighted, in LUFS."""
    return float(window_loudness(weighted(samples, rate, cut), rate).max())


def true_peak(samples, factor=4):
    """The highest level between the samples too, by zero-padding the spectrum, in dBFS."""
    padded = np.concatenate([np.zeros(64), samples, np.zeros(64)])
    spectrum = np.fft.rfft(padded)
    up = np.fft.irfft(spectrum, len(padded) * factor) * factor
    return 20 * np.log10(max(np.abs(up).max(), np.abs(samples).max(), 1e-10))


def power_spectrum(samples, rate):
    """The whole sound's spectrum, zero-padded to a fine grid (under 0.4 Hz apart), so that
    even the narrow low bands hold many points."""
    size = max(1 << 16, 1 << int(np.ceil(np.log2(len(samples)))))
    spectrum = np.fft.rfft(samples, size)
    return np.fft.rfftfreq(size, 1 / rate), np.abs(spectrum) ** 2


def share(freqs, power, low, high):
    total = power.sum()
    return float(power[(freqs >= low) & (freqs < high)].sum() / total) if total > 0 else 0.0


def third_octaves(freqs, power):
    """Amplitudes of third-octave bands from 40 Hz up to half the rate."""
    bands, low, top = [], 40.0, freqs[-1]
    while low < top:
        high = low * 2 ** (1 / 3)
        bands.append(np.sqrt(power[(freqs >= low) & (freqs < high)].sum()))
        low = high
    return np.array(bands)


def likeness(bands_a, bands_b):
    n = min(len(bands_a), len(bands_b))
    a, b = bands_a[:n], bands_b[:n]
    norm = np.sqrt((a * a).sum() * (b * b).sum())
    return float((a * b).sum() / norm) if norm > 0 else 0.0
