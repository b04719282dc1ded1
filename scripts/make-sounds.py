#!/usr/bin/env python3
"""Synthesizes the game's short sound effects into assets/sounds/ as 16 kHz mono WAVs.

Run from anywhere: `python3 scripts/make-sounds.py`. Standard library only; the output is the
same on every run, so the committed files can be regenerated and compared.
"""
import math
import pathlib
import struct
import sys
import wave

RATE = 16000
# The assets folder may be given as the one argument (a scratch folder, to compare with what is
# committed); the repository's by default.
ASSETS = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
OUT = ASSETS / "sounds"


def write(name, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def tone(freqs, seconds, decay, volume=0.6):
    """Sum of sines at `freqs`, with a 5 ms attack and an exponential fade of `decay` per second."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * math.exp(-decay * t)
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def knock(seconds, start_freq, end_freq, decay):
    """A pitch-falling thud: wood hit by something rolling."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = start_freq + (end_freq - start_freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.002) * math.exp(-decay * t)
        out.append(0.8 * env * math.sin(phase))
    return out


def blip():
    """Two rising notes, the usual sound of picking something up."""
    return tone([988], 0.07, 20) + tone([1319, 2637], 0.16, 18)


def sweep(seconds, start_freq, end_freq, decay, volume):
    """A pitch glide with a soft attack: falling for a loss, rising for a return."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = start_freq * (end_freq / start_freq) ** (i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.01) * math.exp(-decay * t)
        out.append(volume * env * (math.sin(phase) + 0.3 * math.sin(2 * phase)) / 1.3)
    return out


def scaled(samples, volume):
    return [s * volume for s in samples]


def main():
    # Levels against each other: the finish fanfare loudest, a crate's or board's knock clear,
    # the frequent gem blip and the rise soft so that they never tire the ear.
    OUT.mkdir(parents=True, exist_ok=True)
    write("bedna.wav", scaled(knock(0.18, 420, 140, 28), 0.8))
    write("deska.wav", scaled(knock(0.2, 260, 90, 22), 0.9))
    write("gem.wav", scaled(blip(), 0.7))
    chime = [a + b + c for a, b, c in zip(tone([523, 1046], 1.3, 3), [0.0] * 2400 + tone([659, 1318], 1.15, 3),
                                         [0.0] * 4800 + tone([784, 1568], 1.0, 3))]
    write("final.wav", [s * 0.6 for s in chime])
    write("death.wav", sweep(0.45, 420, 110, 5, 0.55))
    write("rise.wav", sweep(0.35, 330, 880, 6, 0.35))
    write("checkpoint.wav", tone([784, 1568], 0.12, 14, 0.45) + tone([1046, 2093], 0.3, 9, 0.45))


if __name__ == "__main__":
    main()
