"""The game's sounds: a looping music track, short interface effects and the race's effects
(hits, break-downs, pickups, obstacles, gates, the finish and the podium), all synthesised.
Collecting has one clip that the game plays at a rising pitch over a quick run of pieces, so
it is tuned to sit well from its own pitch up to about an octave above.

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


def _thud(seconds, start_hz, end_hz, decay):
    """A falling sine: the body of an impact."""
    total = int(seconds * RATE)
    out = [0.0] * total
    phase = 0.0
    for i in range(total):
        t = i / RATE
        f = end_hz + (start_hz - end_hz) * sy.math.exp(-t / 0.04)
        phase += f / RATE
        out[i] = sy.math.sin(2 * sy.math.pi * phase) * sy.math.exp(-t / decay)
    return out


def hit():
    """Two vehicles crash: a low thud under a short metallic crunch."""
    buf = Buffer(seconds=0.4)
    buf.add(0, _thud(0.35, 220, 60, 0.09), 0.9)
    buf.add(0, sy.noise_burst(0.3, 0.06, seed=11, lowpass=5000, highpass=400), 0.6)
    for k, f in enumerate([820, 1230, 1710]):  # a struck sheet of metal rings a little
        buf.add(int(0.005 * RATE), sy.tone(f, 0.02, wave=sy.triangle, attack=0.001, decay=0.02, sustain=0.4,
                                           release=0.18), 0.12 / (k + 1))
    return buf.master(0.85)


def break_down():
    """A vehicle falls apart: a heavy crash, then rattling bits and a falling whine."""
    buf = Buffer(seconds=0.9)
    buf.add(0, _thud(0.5, 180, 40, 0.16), 1.0)
    buf.add(0, sy.noise_burst(0.5, 0.12, seed=23, lowpass=4000, highpass=200), 0.7)
    for k in range(7):
        at = int((0.08 + 0.07 * k) * RATE)
        buf.add(at, sy.noise_burst(0.05, 0.012, seed=40 + k, highpass=2500), 0.35 * (1 - k / 9.0))
    buf.add(int(0.05 * RATE), sy.tone(900, 0.5, wave=sy.saw, attack=0.01, decay=0.1, sustain=0.5, release=0.2,
                                      glide_to=150, lowpass=1800), 0.18)
    return buf.master(0.85)


def collect():
    """A piece snaps onto the vehicle: a short bright blip."""
    buf = Buffer(seconds=0.16)
    buf.add(0, sy.tone(sy.midi_hz(N("A5")), 0.04, wave=sy.square, duty=0.3, attack=0.002, decay=0.03,
                       sustain=0.6, release=0.08, glide_to=sy.midi_hz(N("E6")), lowpass=6000), 0.6)
    buf.add(0, sy.noise_burst(0.02, 0.005, seed=5, highpass=4000), 0.2)
    return buf.master(0.6)


def evolve():
    """The vehicle evolves: a rising sweep into a bright major chord."""
    buf = Buffer(seconds=1.2)
    buf.add(0, sy.tone(200, 0.35, wave=sy.saw, attack=0.02, decay=0.2, sustain=0.8, release=0.05,
                       glide_to=1200, lowpass=3000), 0.25)
    step = 0.06
    for i, name in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        buf.add(int((0.3 + i * step) * RATE), sy.tone(sy.midi_hz(N(name)), 0.08, wave=sy.square, duty=0.4,
                                                      attack=0.003, decay=0.05, sustain=0.6, release=0.05,
                                                      lowpass=6500), 0.22)
    for name in ["C5", "G5", "C6", "E6"]:
        buf.add(int(0.62 * RATE), sy.tone(sy.midi_hz(N(name)), 0.3, wave=sy.saw, attack=0.01, decay=0.2,
                                          sustain=0.5, release=0.25, vibrato=0.005, lowpass=4000), 0.12)
    buf.add(int(0.3 * RATE), sy.noise_burst(0.5, 0.2, seed=77, highpass=6000), 0.08)
    return buf.master(0.8)


def gate():
    """Through a vehicle gate: a quick two-note chime with an airy swish."""
    buf = Buffer(seconds=0.55)
    buf.add(0, sy.noise_burst(0.25, 0.08, seed=31, lowpass=7000, highpass=1500), 0.25)
    buf.add(int(0.02 * RATE), sy.tone(sy.midi_hz(N("G5")), 0.07, wave=sy.triangle, attack=0.002, decay=0.05,
                                      sustain=0.7, release=0.1), 0.5)
    buf.add(int(0.1 * RATE), sy.tone(sy.midi_hz(N("D6")), 0.12, wave=sy.triangle, attack=0.002, decay=0.1,
                                     sustain=0.5, release=0.25), 0.5)
    return buf.master(0.75)


def oil():
    """Skidding on oil: a wobbling squeal over a smear of noise."""
    buf = Buffer(seconds=0.7)
    buf.add(0, sy.tone(1100, 0.55, wave=sy.triangle, attack=0.02, decay=0.2, sustain=0.6, release=0.12,
                       vibrato=0.08, vibrato_rate=9, glide_to=700), 0.35)
    buf.add(0, sy.noise_burst(0.6, 0.25, seed=19, lowpass=2500, highpass=300), 0.4)
    return buf.master(0.7)


def wall():
    """Ploughing through a wall: a dull thump with crumbling grit."""
    buf = Buffer(seconds=0.5)
    buf.add(0, _thud(0.3, 140, 50, 0.08), 0.9)
    buf.add(0, sy.noise_burst(0.45, 0.12, seed=53, lowpass=1800, highpass=100), 0.7)
    return buf.master(0.8)


def brick():
    """A loose brick knocked away: a hard clack and a tumble."""
    buf = Buffer(seconds=0.45)
    buf.add(0, sy.noise_burst(0.05, 0.01, seed=61, lowpass=6000, highpass=900), 0.8)
    buf.add(0, _thud(0.12, 500, 260, 0.03), 0.5)
    buf.add(int(0.16 * RATE), sy.noise_burst(0.04, 0.008, seed=62, lowpass=5000, highpass=1200), 0.4)
    buf.add(int(0.27 * RATE), sy.noise_burst(0.03, 0.006, seed=63, lowpass=5000, highpass=1200), 0.25)
    return buf.master(0.75)


def speed():
    """Over a speed pad: a rising whoosh with a bright zip."""
    buf = Buffer(seconds=0.6)
    buf.add(0, sy.tone(300, 0.4, wave=sy.saw, attack=0.01, decay=0.2, sustain=0.7, release=0.15,
                       glide_to=1500, lowpass=2500), 0.25)
    buf.add(0, sy.noise_burst(0.5, 0.18, seed=71, lowpass=8000, highpass=2000), 0.35)
    return buf.master(0.75)


def finish():
    """Crossing the finish line: a whistle and a short fanfare hit."""
    buf = Buffer(seconds=0.9)
    for k in range(3):
        buf.add(int(k * 0.09 * RATE), sy.tone(2100, 0.06, wave=sy.sine, attack=0.003, decay=0.03, sustain=0.8,
                                              release=0.02, vibrato=0.03, vibrato_rate=30), 0.3)
    for name in ["G4", "C5", "E5", "G5"]:
        buf.add(int(0.3 * RATE), sy.tone(sy.midi_hz(N(name)), 0.3, wave=sy.square, duty=0.35, attack=0.005,
                                         decay=0.15, sustain=0.5, release=0.25, lowpass=4500), 0.14)
    return buf.master(0.8)


def podium():
    """The podium rises: a drum roll into a cymbal-like wash."""
    buf = Buffer(seconds=1.4)
    for k in range(16):
        at = int(k * 0.05 * RATE)
        buf.add(at, sy.noise_burst(0.05, 0.015, seed=90 + k, lowpass=3000, highpass=200), 0.25 + 0.03 * k)
    buf.add(int(0.8 * RATE), sy.kick(), 0.8)
    buf.add(int(0.8 * RATE), sy.noise_burst(0.6, 0.25, seed=120, highpass=5000), 0.35)
    return buf.master(0.8)


def lose():
    """The race is lost: a falling, wah-wah trombone line."""
    buf = Buffer(seconds=1.5)
    for i, name in enumerate(["G4", "F#4", "F4"]):
        buf.add(int(i * 0.28 * RATE), sy.tone(sy.midi_hz(N(name)), 0.22, wave=sy.saw, attack=0.02, decay=0.1,
                                              sustain=0.7, release=0.06, lowpass=1400), 0.3)
    buf.add(int(0.84 * RATE), sy.tone(sy.midi_hz(N("E4")), 0.5, wave=sy.saw, attack=0.02, decay=0.1, sustain=0.7,
                                      release=0.12, vibrato=0.02, vibrato_rate=6, lowpass=1400), 0.3)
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
    "lose.wav": lose,
    "hit.wav": hit,
    "break.wav": break_down,
    "collect.wav": collect,
    "evolve.wav": evolve,
    "gate.wav": gate,
    "oil.wav": oil,
    "wall.wav": wall,
    "brick.wav": brick,
    "speed.wav": speed,
    "finish.wav": finish,
    "podium.wav": podium,
}
