#!/usr/bin/env python3
"""Writes the lesson's answer sounds into audio/: small 8 kHz, 8-bit mono WAV
files made of sine tones (the standard library only, so anyone can
regenerate them). The narration is speech: tools/make_narration.py makes it.

    python3 tools/make_audio.py      # run from samples/plant-cell/
"""
import math
import os
import struct
import wave

RATE = 8000


def tone(parts, path):
    """parts: (frequency Hz or 0 for silence, seconds) in order."""
    frames = bytearray()
    for freq, seconds in parts:
        n = int(RATE * seconds)
        for i in range(n):
            # A short fade at both ends keeps the tone from clicking.
            fade = min(1.0, i / 80.0, (n - i) / 80.0)
            v = math.sin(2 * math.pi * freq * i / RATE) * 0.5 * fade if freq else 0.0
            frames.append(int(128 + 127 * v))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def main():
    os.makedirs("audio", exist_ok=True)
    tone([(660, 0.08), (880, 0.12)], "audio/yes.wav")
    tone([(220, 0.25)], "audio/no.wav")
    tone([(1200, 0.05)], "audio/click.wav")


if __name__ == "__main__":
    main()
