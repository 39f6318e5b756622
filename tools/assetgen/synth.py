"""Small synthesiser: band-limited oscillators, envelopes and a mixing buffer that can wrap
around, so that a loop's tails (echoes, releases) continue seamlessly into its start."""
import math
import random

RATE = 22050


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def note_number(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number (C4 = 60)."""
    steps = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = steps[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


def _blep(t, dt):
    # Polynomial band-limited step: smooths the jumps of saw and square waves.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(phase, dt):
    return 2.0 * phase - 1.0 - _blep(phase, dt)


def square(phase, dt, duty=0.5):
    v = 1.0 if phase < duty else -1.0
    v += _blep(phase, dt)
    v -= _blep((phase - duty) % 1.0, dt)
    return v - (2.0 * duty - 1.0)  # a narrow pulse is not centred: take its mean out


def triangle(phase, dt):
    return 4.0 * abs(phase - 0.5) - 1.0


def sine(phase, dt):
    return math.sin(2.0 * math.pi * phase)


class Buffer:
    def __init__(self, seconds=None, samples=None, wrap=False):
        self.n = samples if samples is not None else int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.wrap = wrap

    def add(self, start, values, gain=1.0):
        n = self.n
        data = self.data
        for k, v in enumerate(values):
            i = start + k
            if i >= n:
                if not self.wrap:
                    break
                i %= n
            data[i] += v * gain

    def echo(self, delay_samples, feedback, repeats=4):
        """Adds delayed, quieter copies (a wrapping buffer wraps them too)."""
        dry = list(self.data)
        g = feedback
        for r in range(1, repeats + 1):
            self.add(delay_samples * r, dry, g)
            g *= feedback

    def master(self, peak=0.89):
        """Centre, soft clip, then scale the loudest sample to `peak`."""
        mean = sum(self.data) / max(1, self.n)
        out = [math.tanh((v - mean) * 1.2) for v in self.data]
        top = max(1e-9, max(abs(v) for v in out))
        out = [v * peak / top for v in out]
        if not self.wrap:  # a one-shot ends at silence, without a click
            fade = min(len(out), 110)
            for k in range(fade):
                out[len(out) - 1 - k] *= k / fade
        return out


def tone(freq, seconds, wave=square, attack=0.005, decay=0.1, sustain=0.6, release=0.05,
         vibrato=0.0, vibrato_rate=5.5, glide_to=None, duty=0.5, lowpass=None):
    """One note: oscillator through an ADSR envelope (release after `seconds`)."""
    total = int((seconds + release) * RATE)
    held = int(seconds * RATE)
    out = [0.0] * total
    phase = 0.0
    lp = 0.0
    alpha = None
    if lowpass:
        alpha = 1.0 - math.exp(-2.0 * math.pi * lowpass / RATE)
    level_at_release = 0.0
    for i in range(total):
        t = i / RATE
        f = freq
        if glide_to is not None:
            f = freq + (glide_to - freq) * min(1.0, t / max(seconds, 1e-6))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vibrato_rate * t) * min(1.0, t / 0.15)
        dt = f / RATE
        phase = (phase + dt) % 1.0
        if wave is square:
            v = square(phase, dt, duty)
        else:
            v = wave(phase, dt)
        if alpha is not None:
            lp += alpha * (v - lp)
            v = lp
        if i < held:
            if t < attack:
                env = t / attack
            elif t < attack + decay:
                env = 1.0 - (1.0 - sustain) * (t - attack) / decay
            else:
                env = sustain
            level_at_release = env
        else:
            env = level_at_release * (1.0 - (i - held) / max(1, total - held))
        out[i] = v * env
    return out


def noise_burst(seconds, decay, seed, lowpass=None, highpass=None):
    rng = random.Random(seed)
    total = int(seconds * RATE)
    out = [0.0] * total
    lp = hp_in = hp_out = 0.0
    a_lp = 1.0 - math.exp(-2 * math.pi * lowpass / RATE) if lowpass else None
    a_hp = math.exp(-2 * math.pi * highpass / RATE) if highpass else None
    for i in range(total):
        v = rng.uniform(-1.0, 1.0)
        if a_lp is not None:
            lp += a_lp * (v - lp)
            v = lp
        if a_hp is not None:
            hp_out = a_hp * (hp_out + v - hp_in)
            hp_in = v
            v = hp_out
        out[i] = v * math.exp(-i / RATE / decay)
    return out


def kick(seconds=0.35):
    total = int(seconds * RATE)
    out = [0.0] * total
    phase = 0.0
    for i in range(total):
        t = i / RATE
        f = 45.0 + 110.0 * math.exp(-t / 0.03)
        phase += f / RATE
        out[i] = math.sin(2 * math.pi * phase) * math.exp(-t / 0.12)
    return out
