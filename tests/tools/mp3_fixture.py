#!/usr/bin/env python3
"""Writes the MP3 fixture of the decoder test: a quarter of a second of a 440 Hz sine at
half amplitude, 22050 Hz mono, encoded by Debian's lame (package "lame") at 32 kbit/s
without an info tag, so the file is plain MPEG-2 layer III frames.

Run: python3 tests/tools/mp3_fixture.py tests/data/audio/tone440.mp3"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
SECONDS = 0.25
FREQUENCY = 440.0


def write_wav(path):
    frames = int(RATE * SECONDS)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", round(16383 * math.sin(2 * math.pi * FREQUENCY * i / RATE)))
            for i in range(frames)))


def main():
    target = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "tone.wav")
        write_wav(wav)
        subprocess.run(["lame", "--quiet", "-t", "--noreplaygain", "--cbr", "-b", "32", "-m", "m",
                        wav, target], check=True)


if __name__ == "__main__":
    main()
