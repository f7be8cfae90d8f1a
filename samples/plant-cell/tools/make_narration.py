#!/usr/bin/env python3
"""Speaks the photosynthesis steps into audio/stepN_CODE.wav with espeak-ng
and records what it made in audio/narration.json.

The texts are the language files' "process.stepN" entries, so the clips say
what the step panels show. A clip is made again only when its text or its
voice settings changed (narration.json keeps a fingerprint of both), and its
length is measured with sox: build_scene.py reads the lengths from
narration.json, declares them in the scene and spaces the steps to fit them.

    make narration                            # from the repository root
    python3 samples/plant-cell/tools/make_narration.py [--force]

The clips are mono 11.025 kHz, 8-bit PCM WAV: every browser's WebAudio decodes
it, and speech stays clear at a small size. A recording can replace a clip:
see "Narration" in docs/authoring.md.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE = os.path.normpath(os.path.join(HERE, ".."))
AUDIO = os.path.join(MODULE, "audio")
MANIFEST = os.path.join(AUDIO, "narration.json")
STEPS = 4

# Language code -> language file and espeak-ng voice. -s: words per minute,
# a little slower than espeak-ng's 175 for learners.
LANGUAGES = {
    "01": {"file": "lang/plantcell_01.json", "voice": ["-v", "en-gb", "-s", "150"]},
    "30": {"file": "lang/plantcell_30.json", "voice": ["-v", "ar", "-s", "155"]},
}
RATE, BITS = 11025, 8
# What the conversion does, as part of each clip's fingerprint: full level
# (8 bits keep quiet speech noisy), then a quarter second of silence at each
# end so that the first and last word do not clip.
CONVERT = ["norm", "-1", "rate", str(RATE), "pad", "0.25", "0.25"]


def need(tool):
    if shutil.which(tool) is None:
        sys.exit("make_narration: '%s' is not installed (scripts/install-deps.sh --narration installs it)" % tool)


def fingerprint(text, voice):
    settings = json.dumps({"text": text, "voice": voice, "rate": RATE, "bits": BITS, "convert": CONVERT},
                      ensure_ascii=False, sort_keys=True)
    return hashlib.sha256(settings.encode("utf-8")).hexdigest()[:16]


def measure(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return round(float(out.strip()), 3)


def speak(text, voice, path):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "speech.wav")
        subprocess.run(["espeak-ng", *voice, "-w", raw, text], check=True)
        # -D: no dither noise on silence; 8-bit unsigned is what WAV uses for 8 bits.
        subprocess.run(["sox", "-D", raw, "-c", "1", "-b", str(BITS), "-e", "unsigned-integer", path, *CONVERT],
                       check=True)


def main():
    force = "--force" in sys.argv[1:]
    need("espeak-ng")
    need("sox")
    os.makedirs(AUDIO, exist_ok=True)
    try:
        with open(MANIFEST, encoding="utf-8") as f:
            old = json.load(f)["clips"]
    except (OSError, ValueError, KeyError):
        old = {}
    clips, made = {}, 0
    for code, lang in LANGUAGES.items():
        with open(os.path.join(MODULE, lang["file"]), encoding="utf-8") as f:
            texts = json.load(f)
        for step in range(1, STEPS + 1):
            name = "step%d_%s" % (step, code)
            key = "process.step%d" % step
            if key not in texts:
                sys.exit("make_narration: %s has no \"%s\"" % (lang["file"], key))
            text = texts[key]
            path = os.path.join(AUDIO, name + ".wav")
            mark = fingerprint(text, lang["voice"])
            if force or not os.path.isfile(path) or old.get(name, {}).get("fingerprint") != mark:
                speak(text, lang["voice"], path)
                made += 1
            clips[name] = {"file": "audio/%s.wav" % name, "length": measure(path), "fingerprint": mark, "text": text}
    with open(MANIFEST, "w", encoding="utf-8") as f:
        json.dump({"_about": "Written by tools/make_narration.py: each narration clip, its measured length in "
                             "seconds and the text it speaks. build_scene.py declares these lengths.",
                   "clips": clips}, f, ensure_ascii=False, indent=2)
        f.write("\n")
    print("narration: %d of %d clips made again, lengths in %s" % (made, len(clips), os.path.relpath(MANIFEST)))


if __name__ == "__main__":
    main()
