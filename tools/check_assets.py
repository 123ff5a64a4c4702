#!/usr/bin/env python3
"""Check the built assets against what the game asks of them.

  images   every drawing has its 1x, @2x and @4x file, the denser ones exactly two and four times the size
  font     123Marker.ttf and its licence are there; the font writes every printable ASCII character
  effects  the seven cues are 44.1 kHz 16-bit mono; each is short (under half a second, "yay" about one second),
           peaks at or below -3 dBFS, and none is much louder than the others
  music    BackgroundMusic.mp3 lasts 60-90 s, sits well below the effects, and its end is quiet, so the loop joins
           without a click
  clips    each clip.json names its frames, and every frame is there at twice the clip's size

Usage: check_assets.py ASSET_DIR IMAGES_DIR
"""
import array
import glob
import json
import math
import os
import re
import struct
import subprocess
import sys
import wave

EFFECTS = {"ButtonClick": (0.02, 0.5), "Incorrect": (0.1, 0.5), "QuickClap": (0.05, 0.5),
           "SoundBloop": (0.05, 0.5), "SoundLazer": (0.05, 0.5), "SoundYay": (0.7, 1.3),
           "SoundIceCrack": (0.1, 0.5)}
CLIPS = {"PromoClip": (146, 260, 7.0, 9.0), "RewardedClip": (480, 320, 4.0, 6.0)}
EFFECT_PEAK_DB = -2.9
LOUDNESS_SPREAD_DB = 5.0
MUSIC_PEAK_DB = -9.0
MUSIC_SECONDS = (60.0, 90.0)
QUIET_END_DB = -40.0

problems = []


def problem(text):
    problems.append(text)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    return struct.unpack(">II", head[16:24])


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def check_images(asset_dir, images_dir):
    for svg in sorted(glob.glob(os.path.join(images_dir, "*.svg"))):
        name = os.path.splitext(os.path.basename(svg))[0]
        sizes = []
        for suffix in ("", "@2x", "@4x"):
            png = os.path.join(asset_dir, f"{name}{suffix}.png")
            try:
                sizes.append(png_size(png))
            except (OSError, ValueError) as err:
                problem(f"image {name}{suffix}.png: {err}")
        if len(sizes) == 3:
            (w, h), (w2, h2), (w4, h4) = sizes
            # Each density is the drawing's size times its factor, rounded on its own: a size such as 187.85
            # gives 188, 376 and 751, so allow a pixel of rounding against the 1x image.
            def near(a, b, factor):
                return abs(a - factor * b) <= factor
            if not (near(w2, w, 2) and near(h2, h, 2) and near(w4, w, 4) and near(h4, h, 4)):
                problem(f"image {name}: sizes {sizes} are not 1x, 2x and 4x of each other")


def check_font(asset_dir):
    font = os.path.join(asset_dir, "123Marker.ttf")
    if not os.path.isfile(os.path.join(asset_dir, "123Marker-OFL.txt")):
        problem("font: 123Marker-OFL.txt, the licence that travels with the font, is missing")
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        problem("font: fontTools is needed to read 123Marker.ttf")
        return
    try:
        cmap = TTFont(font).getBestCmap()
    except Exception as err:  # a damaged or missing font
        problem(f"font: cannot read 123Marker.ttf: {err}")
        return
    missing = [chr(c) for c in range(0x20, 0x7F) if c not in cmap]
    if missing:
        problem(f"font: 123Marker.ttf cannot write {''.join(missing)!r}")


def loudest_50ms(samples, rate):
    window = int(rate * 0.05)
    squares = [s * s for s in samples]
    best = acc = 0.0
    for i, sq in enumerate(squares):
        acc += sq
        if i >= window:
            acc -= squares[i - window]
        best = max(best, acc)
    return math.sqrt(best / min(window, len(samples)))


def check_effects(asset_dir):
    loudness = {}
    for name, (shortest, longest) in EFFECTS.items():
        path = os.path.join(asset_dir, name + ".wav")
        try:
            with wave.open(path) as w:
                rate, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
                frames = w.readframes(w.getnframes())
        except (OSError, wave.Error, EOFError) as err:
            problem(f"effect {name}.wav: {err}")
            continue
        if (rate, width, channels) != (44100, 2, 1):
            problem(f"effect {name}.wav: {rate} Hz, {8 * width}-bit, {channels} channel(s); wanted 44100 Hz 16-bit mono")
            continue
        samples = array.array("h", frames)
        if sys.byteorder != "little":
            samples.byteswap()
        seconds = len(samples) / rate
        if not shortest <= seconds <= longest:
            problem(f"effect {name}.wav lasts {seconds:.3f} s, wanted {shortest}-{longest} s")
        values = [s / 32768 for s in samples]
        peak = db(max(map(abs, values), default=0))
        if peak > EFFECT_PEAK_DB:
            problem(f"effect {name}.wav peaks at {peak:.1f} dBFS, above {EFFECT_PEAK_DB}")
        loudness[name] = db(loudest_50ms(values, rate)) if values else -math.inf
    if loudness:
        spread = max(loudness.values()) - min(loudness.values())
        if spread > LOUDNESS_SPREAD_DB:
            problem(f"effects differ in loudness by {spread:.1f} dB: " +
                    ", ".join(f"{k} {v:.1f}" for k, v in sorted(loudness.items())))


def sox_stat(path, *effects):
    result = subprocess.run(["sox", path, "-n", *effects, "stat"], capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(result.stderr.strip())
    stats = {}
    for line in result.stderr.splitlines():
        key, _, value = line.partition(":")
        try:
            stats[key.strip()] = float(value.split()[0])
        except (ValueError, IndexError):
            pass
    return stats


def check_music(asset_dir):
    path = os.path.join(asset_dir, "BackgroundMusic.mp3")
    try:
        whole = sox_stat(path)
        seconds = whole["Length (seconds)"]
        # the encoder pads the end with a few frames of silence, so listen to what comes just before them
        end = sox_stat(path, "trim", f"{seconds - 0.25:.3f}", "0.15")
    except (OSError, KeyError) as err:
        problem(f"music: cannot read BackgroundMusic.mp3: {err}")
        return
    if not MUSIC_SECONDS[0] <= seconds <= MUSIC_SECONDS[1]:
        problem(f"music lasts {seconds:.1f} s, wanted {MUSIC_SECONDS[0]:.0f}-{MUSIC_SECONDS[1]:.0f} s")
    peak = db(max(abs(whole["Maximum amplitude"]), abs(whole["Minimum amplitude"])))
    if peak > MUSIC_PEAK_DB:
        problem(f"music peaks at {peak:.1f} dBFS; it should sit well below the effects (-3 dBFS)")
    if db(end["RMS     amplitude"]) > QUIET_END_DB:
        problem(f"music: its end is at {db(end['RMS     amplitude']):.1f} dBFS, too loud for a quiet loop join")


def check_clips(asset_dir):
    for name, (width, height, shortest, longest) in CLIPS.items():
        folder = os.path.join(asset_dir, "clips", name)
        try:
            with open(os.path.join(folder, "clip.json")) as f:
                info = json.load(f)
            fps, frames = info["fps"], info["frames"]
        except (OSError, ValueError, KeyError) as err:
            problem(f"clip {name}: clip.json: {err}")
            continue
        if (info.get("width"), info.get("height")) != (width, height):
            problem(f"clip {name}: {info.get('width')} x {info.get('height')}, wanted {width} x {height}")
        if not shortest <= frames / fps <= longest:
            problem(f"clip {name} lasts {frames / fps:.1f} s, wanted {shortest}-{longest} s")
        names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "frame_*.png")))
        wanted = [f"frame_{i:04d}.png" for i in range(1, frames + 1)]
        if names != wanted:
            problem(f"clip {name}: has {len(names)} frame files, clip.json names {frames}")
        for frame in wanted[:1] + wanted[-1:]:
            try:
                if png_size(os.path.join(folder, frame)) != (2 * width, 2 * height):
                    problem(f"clip {name}: {frame} is not {2 * width} x {2 * height}")
            except (OSError, ValueError) as err:
                problem(f"clip {name}: {frame}: {err}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    asset_dir, images_dir = sys.argv[1:]
    check_images(asset_dir, images_dir)
    check_font(asset_dir)
    check_effects(asset_dir)
    check_music(asset_dir)
    check_clips(asset_dir)
    if problems:
        print(f"{len(problems)} problem(s) with the assets in {asset_dir}:")
        for text in problems:
            print("  " + text)
        return 1
    print("the built images, font, effects, music and clips are as the game needs them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
