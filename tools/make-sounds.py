#!/usr/bin/env python3
"""Writes the portal's short interface sounds as WAV files (16-bit mono PCM) into assets/sounds.

Every sound is synthesised here; none is downloaded. "bo" is the focus sound: a 60 ms sine that
glides from 660 Hz to 520 Hz under a damped envelope, with 3 ms fades against clicks. The portal
synthesises the same sound itself (ToneSynth) when the file is missing.

    python3 tools/make-sounds.py [OUTPUT_DIR]
"""
import math
import struct
import sys
import wave
from pathlib import Path

SOUNDS = {
    # name: (start Hz, end Hz, milliseconds, decay per second, amplitude)
    "bo": (660.0, 520.0, 60.0, 55.0, 0.6),
}
RATE = 22050


def synthesise(f0, f1, ms, decay, amplitude):
    samples = max(1, round(ms / 1000.0 * RATE))
    attack = max(1, RATE // 1000 * 3)
    phase = 0.0
    frames = bytearray()
    for i in range(samples):
        t = i / RATE
        f = f0 + (f1 - f0) * (i / samples)
        phase += 2 * math.pi * f / RATE
        envelope = math.exp(-decay * t) * min(1.0, i / attack)
        release = min(1.0, (samples - i) / attack)
        v = math.sin(phase) * envelope * release * amplitude
        frames += struct.pack("<h", round(v * 32767))
    return bytes(frames)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, tone in SOUNDS.items():
        path = out / f"{name}.wav"
        with wave.open(str(path), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(synthesise(*tone))
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
