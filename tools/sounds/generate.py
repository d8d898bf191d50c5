#!/usr/bin/env python3
"""Generates the game's sound clips into assets/Sound/ (16-bit mono WAV, 22050 Hz).

    python3 tools/sounds/generate.py [--out DIR]

Everything is synthesised from sine partials, simple envelopes and seeded noise, so the output is
the same on every run. The clips:
  click    a short wooden tick (buttons, list items, switches)
  cost     a two-note coin chime (gold spent, rewards collected)
  up       a rising arpeggio (advertisement rewards, the tip window)
  cash     a bright register bell (the bank counter)
  warning  two soft low buzzes (a purchase that cannot be made)
  ADBtn    a rising "bloop" (a new advertisement offer)
  trainBGM an eight-second loop: C - Am - F - G with bass, pad, a plucked melody and a quiet
           clickety-clack of rails; note tails wrap round so the loop joins without a seam.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=None, release=0.02, sweep_to=None):
    """A tone of a few partials. decay: exponential time constant (None: flat until release)."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (t / seconds)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        rem = seconds - t
        if rem < release:
            env *= max(0.0, rem / release)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        out[i] = s * env
    return out


def noise(seconds, rng, decay, lowpass=0.3):
    n = int(round(seconds * RATE))
    out, prev = [0.0] * n, 0.0
    for i in range(n):
        prev += lowpass * (rng.uniform(-1, 1) - prev)
        out[i] = prev * math.exp(-(i / RATE) / decay)
    return out


def mix_into(buf, clip, at_seconds, gain=1.0, wrap=False):
    start = int(round(at_seconds * RATE))
    n = len(buf)
    for i, v in enumerate(clip):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def normalise(buf, peak):
    top = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / top for v in buf]


def write(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in buf:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
        w.writeframes(bytes(frames))


def click(rng):
    buf = tone(1800, 0.045, ((1, 1.0), (2.7, 0.3)), attack=0.001, decay=0.008, release=0.005)
    mix_into(buf, noise(0.02, rng, 0.004, 0.6), 0, 0.4)
    return normalise(buf, 0.6)


def cost(rng):
    bell = ((1, 1.0), (2, 0.35), (3.01, 0.15))
    buf = silence(0.42)
    mix_into(buf, tone(note_freq(83), 0.12, bell, decay=0.05), 0)       # B5
    mix_into(buf, tone(note_freq(88), 0.34, bell, decay=0.12), 0.07)    # E6
    return normalise(buf, 0.65)


def up(rng):
    buf = silence(0.5)
    for k, midi in enumerate((72, 76, 79, 84)):  # C5 E5 G5 C6
        mix_into(buf, tone(note_freq(midi), 0.22, ((1, 1.0), (3, 0.12)), decay=0.09), k * 0.07)
    return normalise(buf, 0.6)


def cash(rng):
    bell = ((1, 1.0), (2.76, 0.4), (5.4, 0.15))
    buf = silence(0.45)
    mix_into(buf, tone(1568, 0.3, bell, decay=0.1), 0)
    mix_into(buf, tone(2093, 0.38, bell, decay=0.14), 0.06)
    mix_into(buf, noise(0.05, rng, 0.01, 0.8), 0, 0.15)
    return normalise(buf, 0.6)


def warning(rng):
    buzz = ((1, 1.0), (3, 0.3), (5, 0.12))
    buf = silence(0.34)
    mix_into(buf, tone(220, 0.12, buzz, attack=0.01, release=0.03), 0)
    mix_into(buf, tone(196, 0.14, buzz, attack=0.01, release=0.04), 0.17)
    return normalise(buf, 0.55)


def adbtn(rng):
    buf = tone(420, 0.16, ((1, 1.0), (2, 0.2)), attack=0.004, release=0.05, sweep_to=900)
    return normalise(buf, 0.55)


def train_bgm(rng):
    bpm, beats = 120, 16
    beat = 60.0 / bpm
    length = beats * beat
    buf = silence(length)
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]  # C Am F G, one bar each
    pad = ((1, 1.0), (2, 0.25))
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        for midi in chord:
            mix_into(buf, tone(note_freq(midi), 4 * beat, pad, attack=0.4, release=0.5), t0, 0.12, wrap=True)
        root = chord[0] - 24
        for q in range(4):
            mix_into(buf, tone(note_freq(root if q % 2 == 0 else root + 7), beat * 0.9, ((1, 1.0), (2, 0.4)),
                               attack=0.005, decay=0.25), t0 + q * beat, 0.35, wrap=True)
    # A plucked pentatonic melody, two notes a beat at most; 0 = rest.
    melody = [76, 0, 79, 76, 74, 0, 72, 0, 72, 76, 74, 72, 69, 0, 72, 0,
              69, 0, 72, 74, 76, 0, 74, 72, 74, 0, 79, 76, 74, 0, 67, 0]
    pluck = ((1, 1.0), (2, 0.5), (3, 0.2))
    for k, midi in enumerate(melody):
        if midi:
            mix_into(buf, tone(note_freq(midi), beat * 0.9, pluck, attack=0.003, decay=0.18), k * beat / 2, 0.22,
                     wrap=True)
    # Rails: a soft double knock every half bar.
    for k in range(beats // 2):
        t = k * 2 * beat
        mix_into(buf, noise(0.06, rng, 0.015, 0.25), t, 0.18, wrap=True)
        mix_into(buf, noise(0.06, rng, 0.015, 0.25), t + beat * 0.25, 0.12, wrap=True)
    return normalise(buf, 0.5)


CLIPS = {
    "click": click,
    "cost": cost,
    "up": up,
    "cash": cash,
    "warning": warning,
    "ADBtn": adbtn,
    "trainBGM": train_bgm,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "Sound"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in CLIPS.items():
        rng = random.Random("zanbury-" + name)
        path = os.path.join(args.out, name + ".wav")
        write(path, make(rng))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
