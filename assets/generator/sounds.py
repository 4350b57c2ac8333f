"""Sound effects and the menu music, synthesized with sox (and spoken with
eSpeak NG for the check calls). All mono 16-bit; effects at 22.05 kHz.

Each sound is a list of steps; a step is a sox command line whose first
argument is the output name (inside a scratch folder) or a call to espeak-ng.
A sound is made again only when its recipe changes.
"""

import hashlib
import os
import shutil
import subprocess

from .strings import escape

RATE = "22050"
FMT = ["-r", RATE, "-c", "1", "-b", "16"]

# Effect name -> file name in "mfx/".
EFFECTS = {
    "BTN_CLICK": "btn_click.wav",
    "POP_WARN": "pop_warn.wav",
    "SND_SLIDEPOP": "slide_pop.wav",
    "SND_PUTDOWN": "put_down.wav",
    "SND_UNDO": "undo.wav",
    "SND_GAMESTART": "game_start.wav",
    "SND_AIP2PSTART": "local_start.wav",
    "SND_JANG": "jang.wav",
    "SND_MUNG": "mung.wav",
    "SND_TURNTIMEWARN": "turn_time_warn.wav",
    "SND_TURNTIMEOVER": "turn_time_over.wav",
    "SND_WIN": "win.wav",
    "SND_LOSE_DRAW": "lose_draw.wav",
    "SND_LVDOWN": "level_down.wav",
}
MUSIC = "snd1.wav"


def _notes(seq, dur, kind="pluck", fade=None):
    """A melody as one sox effects chain: `synth` segments joined by ':'."""
    out = []
    for i, note in enumerate(seq):
        if i:
            out.append(":")
        out += ["synth", str(dur), kind, note]
        if fade:
            out += ["fade", "0", str(dur), str(fade)]
    return out


def _recipes():
    r = {}
    r["btn_click.wav"] = [
        ["a.wav", "synth", "0.045", "pluck", "1400", "fade", "0", "0.045", "0.035", "gain", "-4"],
    ]
    r["pop_warn.wav"] = [
        ["a.wav"] + _notes(["B5", "F#5"], 0.16, "sine", fade=0.12) + ["gain", "-8"],
    ]
    r["slide_pop.wav"] = [
        ["a.wav", "synth", "0.28", "pinknoise", "band", "-n", "1800", "1200", "fade", "q", "0.08", "0.28", "0.18", "norm", "-4"],
    ]
    r["put_down.wav"] = [
        ["a.wav", "synth", "0.11", "pluck", "196", "fade", "0", "0.11", "0.1"],
        ["b.wav", "synth", "0.05", "brownnoise", "lowpass", "3000", "fade", "0", "0.05", "0.045", "pad", "0", "0.06"],
        ["-m", "a.wav", "b.wav", "c.wav", "norm", "-2"],
    ]
    r["undo.wav"] = [
        ["a.wav", "synth", "0.22", "sine", "900-350", "fade", "0", "0.22", "0.08", "gain", "-6"],
    ]
    r["game_start.wav"] = [
        ["-c4", "synth", "1.8", "sine", "98", "sine", "197", "sine", "286", "sine", "431",
         "remix", "1-4", "fade", "q", "0.005", "1.8", "1.6", "norm", "-3"],
    ]
    r["local_start.wav"] = [
        ["a.wav"] + _notes(["C5", "E5", "G5", "C6"], 0.11, fade=0.1) + ["norm", "-3"],
    ]
    r["turn_time_warn.wav"] = [
        ["a.wav"] + _notes(["1760", "1320"], 0.07, "sine", fade=0.06) + ["pad", "0", "0.1", "gain", "-8"],
    ]
    r["turn_time_over.wav"] = [
        ["a.wav", "synth", "0.5", "square", "196", "lowpass", "1200", "fade", "0", "0.5", "0.2", "norm", "-8"],
    ]
    r["win.wav"] = [
        ["a.wav"] + _notes(["C5", "E5", "G5"], 0.13, fade=0.1) + [":", "synth", "0.6", "pluck", "C6", "fade", "0", "0.6", "0.5", "norm", "-3"],
    ]
    r["lose_draw.wav"] = [
        ["a.wav"] + _notes(["G4", "D#4"], 0.25, fade=0.2) + [":", "synth", "0.6", "pluck", "C4", "fade", "0", "0.6", "0.5", "norm", "-4"],
    ]
    r["level_down.wav"] = [
        ["a.wav", "synth", "0.7", "triangle", "660-220", "fade", "0", "0.7", "0.3", "gain", "-9"],
    ]
    for name, word in (("jang.wav", "장군"), ("mung.wav", "멍군")):
        r[name] = [
            ["@espeak", "ko", word, "v.wav"],
            ["v.wav", "s.wav", "highpass", "120", "reverb", "20", "pad", "0.06", "norm", "-3"],
            # A low drum stroke under the call.
            ["t.wav", "synth", "0.35", "sine", "90-45", "fade", "0", "0.35", "0.3", "gain", "-4"],
            ["-m", "s.wav", "t.wav", "a.wav", "norm", "-2"],
        ]
    # Menu music: a calm pentatonic line over a drone, 16 seconds, loops cleanly.
    melody = ["D5", "E5", "G5", "A5", "G5", "E5", "D5", "B4", "A4", "B4", "D5", "E5", "D5", "B4", "A4", "G4"] * 2
    r[MUSIC] = [
        ["m.wav"] + _notes(melody, 0.5, fade=0.45) + ["gain", "-6"],
        ["-c2", "synth", "16", "sine", "D3", "sine", "A3", "remix", "1-2", "tremolo", "0.25", "40", "gain", "-22", "d.wav"],
        ["-m", "m.wav", "d.wav", "a.wav", "fade", "0", "16", "0.02", "norm", "-4"],
    ]
    return r


def _run_steps(steps, scratch):
    for step in steps:
        if step[0] == "@espeak":
            _, voice, word, out = step
            subprocess.run(["espeak-ng", "-v", voice, "-s", "130", "-p", "35", "-a", "180", "-w", out, word], check=True, cwd=scratch)
            continue
        args = list(step)
        if args[0].startswith("-c"):  # a multi-channel synth: "-cN" then effects, output last
            channels = args.pop(0)[2:]
            out = args.pop() if args[-1].endswith(".wav") else "a.wav"
            cmd = ["sox", "-R", "-r", RATE, "-c", channels, "-n", *FMT, out] + args
        elif args[0] == "-m":  # mix: -m in1 in2 out effects...
            _, a, b, out = args[:4]
            cmd = ["sox", "-R", "-m", a, b, *FMT, out] + args[4:]
        elif args[0].endswith(".wav") and len(args) > 1 and args[1].endswith(".wav"):  # process in -> out
            cmd = ["sox", "-R", args[0], *FMT, args[1]] + args[2:]
        else:  # synthesize into args[0]
            cmd = ["sox", "-R", "-n", *FMT, args[0]] + args[1:]
        subprocess.run(cmd, check=True, cwd=scratch, stderr=subprocess.DEVNULL)
    return os.path.join(scratch, "a.wav")


def build(out_dir, cache_dir):
    """Writes every effect and the music into out_dir/mfx; returns the file names."""
    mfx = os.path.join(out_dir, "mfx")
    os.makedirs(mfx, exist_ok=True)
    made = []
    for name, steps in sorted(_recipes().items()):
        key = hashlib.sha256(repr(steps).encode()).hexdigest()[:20]
        cached = os.path.join(cache_dir, f"snd-{key}.wav")
        if not os.path.exists(cached):
            scratch = os.path.join(cache_dir, f"snd-{key}.d")
            shutil.rmtree(scratch, ignore_errors=True)
            os.makedirs(scratch)
            result = _run_steps(steps, scratch)
            os.replace(result, cached)
            shutil.rmtree(scratch, ignore_errors=True)
        dst = os.path.join(mfx, name)
        if not os.path.exists(dst) or open(dst, "rb").read() != open(cached, "rb").read():
            shutil.copyfile(cached, dst + ".tmp")
            os.replace(dst + ".tmp", dst)
        made.append(name)
    return made


def effects_plist():
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(EFFECTS):
        out.append(f"  <key>{escape(key)}</key>")
        out.append(f"  <string>{escape(EFFECTS[key])}</string>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)
