"""The game's sounds: a looping music track and short interface effects, all synthesised.

The music is 8 bars at 140 beats per minute, so one beat is exactly 9450 samples at 22050 Hz
and the loop has no rounding seam; echoes and releases that run past the end wrap to the start.
"""
import struct
import wave

from . import synth as sy
from .synth import RATE, Buffer, note_number as N

BPM = 140
BEAT = RATE * 60 // BPM  # 9450 samples
BARS = 8
EIGHTH = BEAT // 2

CHORDS = [  # root of the bass, then the chord notes
    ("C3", ["C4", "E4", "G4"]),
    ("G2", ["B3", "D4", "G4"]),
    ("A2", ["C4", "E4", "A4"]),
    ("F2", ["C4", "F4", "A4"]),
    ("C3", ["C4", "E4", "G4"]),
    ("G2", ["B3", "D4", "G4"]),
    ("F2", ["C4", "F4", "A4"]),
    ("G2", ["B3", "D4", "G4"]),
]

# One token per eighth: a note, "-" to hold the previous one, "." for a rest.
MELODY = [
    "E5 - G5 - C6 - G5 E5",
    "D5 - G5 - B5 - G5 D5",
    "C5 - E5 - A5 - G5 E5",
    "F5 - E5 - D5 - C5 -",
    "E5 - G5 - C6 - D6 C6",
    "B5 - G5 - D5 - G5 B5",
    "A5 - F5 - C5 - F5 A5",
    "G5 - - - D5 - B4 -",
]


def _melody_notes():
    tokens = " ".join(MELODY).split()
    notes = []  # (start eighth, length in eighths, name)
    for i, tok in enumerate(tokens):
        if tok == "-":
            if notes:
                start, length, name = notes[-1]
                notes[-1] = (start, length + 1, name)
        elif tok != ".":
            notes.append((i, 1, tok))
    return notes


def music():
    buf = Buffer(samples=BEAT * 4 * BARS, wrap=True)
    lead = Buffer(samples=buf.n, wrap=True)
    eighth_s = EIGHTH / RATE
    for bar, (root, chord) in enumerate(CHORDS):
        bar_start = bar * 4 * BEAT
        for beat in range(4):
            at = bar_start + beat * BEAT
            buf.add(at, sy.kick(), 0.9 if beat % 2 == 0 else 0.6)
            if beat % 2 == 1:
                buf.add(at, sy.noise_burst(0.18, 0.05, seed=bar * 4 + beat, lowpass=6000, highpass=900), 0.45)
            buf.add(at + EIGHTH, sy.noise_burst(0.05, 0.012, seed=100 + bar * 4 + beat, highpass=6000), 0.22)
            # Chord stabs on the off-beats.
            for name in chord:
                stab = sy.tone(sy.midi_hz(N(name)), eighth_s * 0.6, wave=sy.saw, attack=0.004, decay=0.12,
                               sustain=0.3, release=0.08, lowpass=2400)
                buf.add(at + EIGHTH, stab, 0.11)
        # Bass: root, root, octave, root in eighths.
        r = N(root)
        for step, note in enumerate([r, r, r + 12, r, r, r + 7, r + 12, r]):
            b = sy.tone(sy.midi_hz(note), eighth_s * 0.8, wave=sy.square, duty=0.35, attack=0.003, decay=0.08,
                        sustain=0.7, release=0.03, lowpass=900)
            buf.add(bar_start + step * EIGHTH, b, 0.38)
    for start, length, name in _melody_notes():
        n = sy.tone(sy.midi_hz(N(name)), eighth_s * length * 0.92, wave=sy.square, duty=0.25, attack=0.006,
                    decay=0.15, sustain=0.55, release=0.06, vibrato=0.006, lowpass=5000)
        lead.add(start * EIGHTH, n, 0.2)
    lead.echo(EIGHTH * 3, 0.3, repeats=3)
    buf.add(0, lead.data)
    return buf.master(0.8)


def click():
    buf = Buffer(seconds=0.09)
    buf.add(0, sy.tone(1400, 0.02, wave=sy.sine, attack=0.001, decay=0.02, sustain=0.3, release=0.05,
                       glide_to=700), 0.8)
    buf.add(0, sy.noise_burst(0.02, 0.004, seed=7, highpass=3000), 0.3)
    return buf.master(0.7)


def coin():
    buf = Buffer(seconds=0.45)
    buf.add(0, sy.tone(sy.midi_hz(N("B5")), 0.06, wave=sy.square, duty=0.5, attack=0.002, decay=0.03,
                       sustain=0.8, release=0.01, lowpass=7000), 0.5)
    buf.add(int(0.065 * RATE), sy.tone(sy.midi_hz(N("E6")), 0.12, wave=sy.square, duty=0.5, attack=0.002,
                                       decay=0.25, sustain=0.2, release=0.22, lowpass=7000), 0.5)
    return buf.master(0.7)


def win():
    buf = Buffer(seconds=1.4)
    step = 0.1
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        buf.add(int(i * step * RATE), sy.tone(sy.midi_hz(N(name)), step * 0.9, wave=sy.square, duty=0.3,
                                              attack=0.004, decay=0.05, sustain=0.7, release=0.04,
                                              lowpass=6000), 0.35)
    for name in ["C5", "E5", "G5", "C6"]:
        buf.add(int(4 * step * RATE), sy.tone(sy.midi_hz(N(name)), 0.5, wave=sy.saw, attack=0.01, decay=0.3,
                                              sustain=0.5, release=0.45, vibrato=0.004, lowpass=3500), 0.18)
    return buf.master(0.75)


def write_wav(path, samples):
    """16-bit mono PCM at RATE."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


# File name (under assets/sounds/) -> maker of samples in -1..1.
SOUNDS = {
    "music_loop.wav": music,
    "click.wav": click,
    "coin.wav": coin,
    "win.wav": win,
}
