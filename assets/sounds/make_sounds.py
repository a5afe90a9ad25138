#!/usr/bin/env python3
"""Synthesises the game's placeholder sounds into this folder (22.05 kHz mono 16-bit WAV).

Run from anywhere: python3 assets/sounds/make_sounds.py. Output is deterministic, so rerunning
gives identical files. Standard library only.
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


class Noise:
    """A small linear congruential generator: white noise in -1..1, the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def seconds(n):
    return int(round(n * RATE))


def envelope(i, total, attack=0.005, release=0.3):
    """Linear attack, exponential-ish decay to exactly zero at the end (no click)."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    remaining = (total - i) / total
    return a * (remaining ** (1.0 / max(release, 1e-3)) if remaining > 0 else 0.0)


def square(phase):
    return 1.0 if (phase % 1.0) < 0.5 else -1.0


def click():
    n = seconds(0.03)
    return [0.6 * math.sin(2 * math.pi * 2000 * i / RATE) * envelope(i, n, 0.001, 0.25) for i in range(n)]


def shoot():
    n = seconds(0.15)
    out, phase = [], 0.0
    for i in range(n):
        f = 900 * (200 / 900) ** (i / n)  # exponential sweep down
        phase += f / RATE
        out.append(0.35 * square(phase) * envelope(i, n, 0.002, 0.5))
    return out


def hit():
    n = seconds(0.12)
    noise, out, low = Noise(7), [], 0.0
    for i in range(n):
        low += 0.25 * (noise.next() - low)  # soften the noise
        thump = math.sin(2 * math.pi * 150 * i / RATE)
        out.append((0.5 * low + 0.5 * thump) * envelope(i, n, 0.001, 0.3))
    return out


def coin():
    n = seconds(0.25)
    split = seconds(0.07)
    out, phase = [], 0.0
    for i in range(n):
        f = 988 if i < split else 1319
        phase += f / RATE
        out.append(0.3 * square(phase) * envelope(i, n, 0.002, 0.6))
    return out


def level_up():
    notes = [523.25, 659.25, 783.99, 1046.5]
    each = seconds(0.12)
    last = seconds(0.24)
    out = []
    for k, f in enumerate(notes):
        n = last if k == len(notes) - 1 else each
        for i in range(n):
            t = i / RATE
            tone = 0.6 * math.sin(2 * math.pi * f * t) + 0.25 * math.sin(2 * math.pi * 2 * f * t)
            out.append(0.5 * tone * envelope(i, n, 0.004, 0.7))
    return out


def explosion():
    n = seconds(0.7)
    noise, out, low = Noise(99), [], 0.0
    for i in range(n):
        cutoff = 0.02 + 0.3 * (1 - i / n) ** 3  # darkens as it fades
        low += cutoff * (noise.next() - low)
        rumble = 0.4 * math.sin(2 * math.pi * (60 - 25 * i / n) * i / RATE)
        out.append(min(1.0, max(-1.0, 1.8 * low + rumble)) * envelope(i, n, 0.003, 0.35))
    return out


def boss_step():
    """A heavy footfall: a short low sine thump with a little soft noise on the attack."""
    n = seconds(0.35)
    noise, out, low, phase = Noise(31), [], 0.0, 0.0
    for i in range(n):
        f = 70 - 30 * i / n  # the pitch sags as it lands
        phase += f / RATE
        low += 0.08 * (noise.next() - low)
        dust = low * max(0.0, 1 - i / seconds(0.06))
        out.append((0.75 * math.sin(2 * math.pi * phase) + 0.6 * dust) * envelope(i, n, 0.002, 0.4))
    return out


def boss_death():
    """A long boom: dark rumbling noise over a falling sub tone, fading over two seconds."""
    n = seconds(2.0)
    noise, out, low, lower, phase = Noise(4242), [], 0.0, 0.0, 0.0
    for i in range(n):
        t = i / n
        low += (0.01 + 0.2 * (1 - t) ** 4) * (noise.next() - low)
        lower += 0.02 * (low - lower)
        phase += (55 - 30 * t) / RATE
        rumble = 0.5 * math.sin(2 * math.pi * phase)
        out.append(min(1.0, max(-1.0, 2.2 * low + 3.0 * lower + rumble)) * envelope(i, n, 0.004, 0.25))
    return out


def music_boss():
    """Two bars at 150 bpm (3.2 s) of a driving minor bass and stabs; loops like music_loop."""
    beat = seconds(0.4)
    total = 8 * beat
    out = [0.0] * total
    bass = [82.41, 82.41, 98.0, 98.0, 87.31, 87.31, 77.78, 82.41]  # E2 E2 G2 G2 F2 F2 D#2 E2
    stabs = [329.63, 0, 392.0, 0, 349.23, 0, 311.13, 329.63]
    half = beat // 2
    for k, f in enumerate(bass):
        for h in range(2):  # eighth notes
            start = k * beat + h * half
            for i in range(half):
                t = i / RATE
                tone = 0.6 * square(f * t) + 0.4 * math.sin(2 * math.pi * f * t)
                out[start + i] += 0.22 * tone * envelope(i, half, 0.004, 0.6)
    for k, f in enumerate(stabs):
        if not f:
            continue
        start = k * beat
        for i in range(half):
            t = i / RATE
            tone = math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * 1.5 * f * t)
            out[start + i] += 0.14 * tone * envelope(i, half, 0.003, 0.4)
    return out


def music_loop():
    """Two bars at 120 bpm (4 s) of bass and a plucked melody; every note ends at zero, so the
    loop point does not click."""
    beat = seconds(0.5)
    total = 8 * beat
    out = [0.0] * total
    bass = [110.0, 110.0, 146.83, 146.83, 130.81, 130.81, 98.0, 98.0]  # A2 A2 D3 D3 C3 C3 G2 G2
    melody = [440.0, 523.25, 659.25, 587.33, 523.25, 440.0, 392.0, 440.0,
              587.33, 523.25, 440.0, 392.0, 440.0, 523.25, 493.88, 440.0]
    for k, f in enumerate(bass):
        start = k * beat
        for i in range(beat):
            t = i / RATE
            tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
            out[start + i] += 0.28 * tone * envelope(i, beat, 0.01, 0.8)
    half = beat // 2
    for k, f in enumerate(melody):
        start = k * half
        for i in range(half):
            t = i / RATE
            tone = 0.7 * math.sin(2 * math.pi * f * t) + 0.3 * square(f * t)
            out[start + i] += 0.16 * tone * envelope(i, half, 0.003, 0.45)
    return out


# ---- tower weapons ----

def pluck(n, f, decay, harmonics=(1.0, 0.5, 0.25)):
    """A plucked string: a few harmonics that fade fast."""
    out = []
    for i in range(n):
        t = i / RATE
        tone = sum(a * math.sin(2 * math.pi * f * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(tone * math.exp(-t / decay))
    return out


def noise_burst(n, seed, smooth, attack=0.002, release=0.3):
    """Low-passed white noise under an envelope; `smooth` 0…1 (1 = untouched)."""
    noise, out, low = Noise(seed), [], 0.0
    for i in range(n):
        low += smooth * (noise.next() - low)
        out.append(low * envelope(i, n, attack, release))
    return out


def mix(*layers):
    n = max(len(layer) for _, layer in layers)
    out = [0.0] * n
    for gain, layer in layers:
        for i, v in enumerate(layer):
            out[i] += gain * v
    return [max(-1.0, min(1.0, v)) for v in out]


def faded(samples, seconds_in=0.004, seconds_out=0.01):
    """Short linear fades at both ends, so a clip that loops does not click."""
    n = len(samples)
    a, b = max(1, seconds(seconds_in)), max(1, seconds(seconds_out))
    return [v * min(1.0, i / a, (n - 1 - i) / b) for i, v in enumerate(samples)]


def bow_shot():
    n = seconds(0.18)
    return faded(mix((0.3, pluck(n, 196, 0.05)), (0.25, noise_burst(n, 11, 0.5, 0.001, 0.4))))


def bolt_shot():
    n = seconds(0.16)
    return faded(mix((0.35, pluck(n, 131, 0.04, (1.0, 0.7, 0.3))), (0.28, noise_burst(n, 12, 0.3, 0.001, 0.25))))


def scatter_shot():
    n = seconds(0.25)
    body = [math.sin(2 * math.pi * (180 - 120 * i / n) * i / RATE) * envelope(i, n, 0.001, 0.3) for i in range(n)]
    return faded(mix((0.5, noise_burst(n, 13, 0.6, 0.001, 0.25)), (0.25, body)))


def disc_throw():
    n = seconds(0.22)
    out, phase = [], 0.0
    for i in range(n):
        f = 300 + 500 * (i / n) + 40 * math.sin(2 * math.pi * 30 * i / RATE)
        phase += f / RATE
        out.append(0.3 * math.sin(2 * math.pi * phase) * envelope(i, n, 0.01, 0.6))
    return faded(mix((1.0, out), (0.2, noise_burst(n, 14, 0.2, 0.01, 0.6))))


def bounce_hit():
    n = seconds(0.15)
    out = []
    for i in range(n):
        t = i / RATE
        ring = math.sin(2 * math.pi * 1760 * t) + 0.6 * math.sin(2 * math.pi * 2710 * t)
        out.append(0.3 * ring * math.exp(-t / 0.04))
    return faded(mix((1.0, out), (0.3, noise_burst(n, 15, 0.8, 0.0005, 0.1))))


def owl_hoot():
    out = []
    for start_f, length in ((392, 0.16), (349, 0.26)):
        n = seconds(length)
        phase = 0.0
        for i in range(n):
            f = start_f * (1 + 0.04 * math.sin(math.pi * i / n))
            phase += f / RATE
            out.append(0.45 * math.sin(2 * math.pi * phase) * envelope(i, n, 0.03, 0.7))
        out.extend([0.0] * seconds(0.05))
    return faded(out)


def dark_charge():
    n = seconds(0.6)
    out, phase = [], 0.0
    for i in range(n):
        u = i / n
        f = 70 + 150 * u * u
        phase += f / RATE
        tremolo = 0.7 + 0.3 * math.sin(2 * math.pi * (6 + 20 * u) * i / RATE)
        tone = math.sin(2 * math.pi * phase) + 0.4 * math.sin(4 * math.pi * phase)
        out.append(0.35 * tone * tremolo * min(1.0, u * 4) * envelope(i, n, 0.01, 0.9))
    return faded(out)


def magic_shot():
    n = seconds(0.28)
    out, phase, mod = [], 0.0, 0.0
    for i in range(n):
        f = 1200 * (300 / 1200) ** (i / n)
        mod += 3.1 * f / RATE
        phase += f / RATE + 0.002 * math.sin(2 * math.pi * mod)
        out.append(0.35 * math.sin(2 * math.pi * phase) * envelope(i, n, 0.002, 0.5))
    return faded(out)


def cannon_shot():
    n = seconds(0.35)
    boom, phase = [], 0.0
    for i in range(n):
        phase += (110 - 70 * i / n) / RATE
        boom.append(math.sin(2 * math.pi * phase) * envelope(i, n, 0.001, 0.35))
    return faded(mix((0.7, boom), (0.6, noise_burst(n, 16, 0.15, 0.001, 0.25))))


def grenade_boom():
    n = seconds(0.8)
    noise, out, low, phase = Noise(17), [], 0.0, 0.0
    for i in range(n):
        u = i / n
        low += (0.015 + 0.35 * (1 - u) ** 4) * (noise.next() - low)
        phase += (70 - 40 * u) / RATE
        out.append(min(1.0, max(-1.0, 2.0 * low + 0.5 * math.sin(2 * math.pi * phase))) * envelope(i, n, 0.002, 0.3))
    return faded(out)


def mortar_shot():
    n = seconds(0.3)
    thump, phase = [], 0.0
    for i in range(n):
        phase += (140 * (55 / 140) ** (i / n)) / RATE
        thump.append(math.sin(2 * math.pi * phase) * envelope(i, n, 0.002, 0.5))
    return faded(mix((0.75, thump), (0.25, noise_burst(n, 18, 0.1, 0.002, 0.4))))


def frag_burst():
    n = seconds(0.6)
    crackle, noise = [], Noise(19)
    for i in range(n):
        v = noise.next()
        crackle.append((v if abs(v) > 0.93 else 0.0) * envelope(i, n, 0.001, 0.5))
    return faded(mix((0.8, grenade_boom()[:n]), (0.6, crackle)))


def flame_loop():
    """One second of soft roaring noise; several flame segments loop it at once, so it is quiet."""
    n = seconds(1.0)
    noise, out, low, lower = Noise(20), [], 0.0, 0.0
    for i in range(n):
        low += 0.12 * (noise.next() - low)
        lower += 0.03 * (low - lower)
        flicker = 0.8 + 0.2 * math.sin(2 * math.pi * 7 * i / RATE)
        out.append(0.5 * (low - 0.6 * lower) * flicker)
    return faded(out, 0.01, 0.01)


def flame_ignite():
    n = seconds(0.3)
    return faded(noise_burst(n, 21, 0.25, 0.08, 0.5))


def ray_hum():
    """An electric buzz over the ray's life: a low saw with crackles, fading in and out."""
    n = seconds(1.6)
    noise, out, phase = Noise(22), [], 0.0
    for i in range(n):
        phase += 110 / RATE
        saw = 2 * (phase % 1.0) - 1
        buzz = 0.5 * saw + 0.3 * math.sin(2 * math.pi * 3 * phase)
        v = noise.next()
        crack = v if abs(v) > 0.97 else 0.0
        swell = min(1.0, i / seconds(0.15), (n - i) / seconds(0.25))
        out.append(0.3 * (buzz + 0.8 * crack) * swell)
    return faded(out)


def frost_shot():
    n = seconds(0.2)
    out = []
    for i in range(n):
        t = i / RATE
        chime = math.sin(2 * math.pi * 1568 * t) + 0.5 * math.sin(2 * math.pi * 2349 * t)
        out.append(0.25 * chime * math.exp(-t / 0.06))
    return faded(mix((1.0, out), (0.2, noise_burst(n, 23, 0.9, 0.001, 0.2))))


def ice_hit():
    n = seconds(0.1)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(0.3 * (math.sin(2 * math.pi * 2637 * t) + 0.5 * math.sin(2 * math.pi * 3951 * t)) * math.exp(-t / 0.02))
    return faded(mix((1.0, out), (0.3, noise_burst(n, 24, 0.9, 0.0005, 0.15))))


def sweep_tone(n, f0, f1, gain, shape=math.sin, attack=0.005, release=0.4):
    """A tone gliding exponentially from f0 to f1 under an envelope."""
    out, phase = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        phase += f / RATE
        out.append(gain * shape(2 * math.pi * phase) * envelope(i, n, attack, release))
    return out


def card_open():
    """A soft upward shimmer as the card screen fades in."""
    n = seconds(0.45)
    notes = [pluck(n, f, 0.12, (1.0, 0.3)) for f in (523, 659, 784)]
    layers = [(0.22, [0.0] * seconds(0.06 * k) + notes[k]) for k in range(3)]
    return faded(mix(*layers, (0.12, noise_burst(n, 21, 0.08, 0.05, 0.6))))


def card_pick():
    """Two bright notes: the card is taken."""
    a = pluck(seconds(0.3), 880, 0.08, (1.0, 0.4, 0.2))
    b = [0.0] * seconds(0.07) + pluck(seconds(0.35), 1175, 0.1, (1.0, 0.4, 0.2))
    return faded(mix((0.3, a), (0.3, b)))


def card_reroll():
    """Cards swept away: a rising band of noise."""
    n = seconds(0.4)
    noise, out, low = Noise(22), [], 0.0
    for i in range(n):
        low += (0.05 + 0.5 * i / n) * (noise.next() - low)
        out.append(0.5 * low * envelope(i, n, 0.15, 0.5))
    return faded(out)


def nuke_blast():
    """A huge blast: a falling sub tone under long dark rumble."""
    n = seconds(1.8)
    return faded(mix((0.6, sweep_tone(n, 90, 28, 1.0, release=0.6)), (0.6, noise_burst(n, 23, 0.05, 0.003, 0.5))))


def meteor_impact():
    """A meteorite landing: a thump with a crackle."""
    n = seconds(0.6)
    return faded(mix((0.5, sweep_tone(n, 120, 45, 1.0, release=0.35)), (0.4, noise_burst(n, 24, 0.25, 0.001, 0.3))))


def shockwave():
    """The castle's ring: a deep whoomp that swells and falls away."""
    n = seconds(0.9)
    return faded(mix((0.55, sweep_tone(n, 160, 40, 1.0, attack=0.08, release=0.5)),
                     (0.25, noise_burst(n, 25, 0.04, 0.08, 0.5))))


def soldier_swing():
    """A sword swish with a light clank."""
    n = seconds(0.18)
    return faded(mix((0.35, noise_burst(n, 26, 0.6, 0.01, 0.35)), (0.12, pluck(n, 1568, 0.02))))


def revive():
    """A rising arpeggio: back on your feet."""
    out = []
    for k, f in enumerate((392, 494, 587, 784)):
        out = mix((1.0, out or [0.0]), (0.25, [0.0] * seconds(0.09 * k) + pluck(seconds(0.5), f, 0.15)))
    return faded(out)


def heartbeat():
    """Two soft low thumps."""
    beat = sweep_tone(seconds(0.14), 70, 45, 1.0, attack=0.004, release=0.3)
    second = [0.0] * seconds(0.22) + beat
    return faded(mix((0.55, beat), (0.4, second)))


def power_ready():
    """A small bell: a power has recharged."""
    return faded(mix((0.3, pluck(seconds(0.4), 1319, 0.12, (1.0, 0.2, 0.4)))))


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))
    return os.path.getsize(path)


def main():
    sounds = {
        "click": click,
        "shoot": shoot,
        "hit": hit,
        "coin": coin,
        "level_up": level_up,
        "explosion": explosion,
        "music_loop": music_loop,
        "boss_step": boss_step,
        "boss_death": boss_death,
        "music_boss": music_boss,
        "bow_shot": bow_shot,
        "bolt_shot": bolt_shot,
        "scatter_shot": scatter_shot,
        "disc_throw": disc_throw,
        "bounce_hit": bounce_hit,
        "owl_hoot": owl_hoot,
        "dark_charge": dark_charge,
        "magic_shot": magic_shot,
        "cannon_shot": cannon_shot,
        "grenade_boom": grenade_boom,
        "mortar_shot": mortar_shot,
        "frag_burst": frag_burst,
        "flame_loop": flame_loop,
        "flame_ignite": flame_ignite,
        "ray_hum": ray_hum,
        "frost_shot": frost_shot,
        "ice_hit": ice_hit,
        "card_open": card_open,
        "card_pick": card_pick,
        "card_reroll": card_reroll,
        "nuke_blast": nuke_blast,
        "meteor_impact": meteor_impact,
        "shockwave": shockwave,
        "soldier_swing": soldier_swing,
        "revive": revive,
        "heartbeat": heartbeat,
        "power_ready": power_ready,
    }
    total = 0
    for name, make in sounds.items():
        size = write(name, make())
        total += size
        print(f"{name}.wav  {size} bytes")
    print(f"total {total} bytes")


if __name__ == "__main__":
    main()
