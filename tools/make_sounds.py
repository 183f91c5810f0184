#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Sounds/.

One short clip per sound id of the game (the file name is the id's name, e.g. Nitro.wav), the two engine loops
of the race cars (CarMotor.wav, CarIdle.wav) and the music (Music.wav, an upbeat loop of eight bars that the game
plays for the whole run). Everything is made from sine waves, filtered noise and envelopes, with a fixed noise
seed, so running the script again gives the same files byte for byte.

Format: mono, 22050 Hz, 16-bit PCM WAV; every clip but the countdown and the music is under a second.

    python3 tools/make_sounds.py [--out DIR]
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 0.72  # of full scale, so clips that overlap in game do not clip at once

# The sound ids, in their enumeration order; their names are the clip names the game loads.
SOUND_TYPES = [
    "Pickup", "Back", "OpenBox", "CardFly", "CountDown", "Collision", "Nitro", "PropNitro", "LevelUp", "GetCar",
    "Respawn", "Searched", "LotteryRun", "LotteryStop", "LotteryUpgrade", "LotteryPopup", "Play",
]
ENGINE_LOOPS = ["CarMotor", "CarIdle"]
MUSIC = "Music"


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix(dst, src, at=0.0, gain=1.0):
    """Adds `src` into `dst` starting `at` seconds in, growing `dst` as needed."""
    start = samples(at)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def envelope(n, attack, release, hold_level=1.0):
    """Linear attack, then an exponential fall to about -60 dB at the end."""
    a = max(1, samples(attack))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append(hold_level * math.exp(-6.9 * t * (release if release > 0 else 1)))
    return out


def tone(freq_start, freq_end, seconds, attack=0.005, decay=1.0, harmonics=((1, 1.0),), vibrato=0.0):
    """A gliding tone with a few harmonics and a decaying envelope."""
    n = samples(seconds)
    env = envelope(n, attack, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq_start * (freq_end / freq_start) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        v = sum(amp * math.sin(k * phase) for k, amp in harmonics)
        out.append(v * env[i])
    return out


def noise(seconds, rng, attack=0.01, decay=1.0, lowpass=0.2, sweep=None):
    """Filtered white noise; `sweep` = (start, end) moves the one-pole filter's coefficient over the clip."""
    n = samples(seconds)
    env = envelope(n, attack, decay)
    out = []
    y = 0.0
    for i in range(n):
        k = lowpass
        if sweep:
            k = sweep[0] + (sweep[1] - sweep[0]) * i / max(1, n - 1)
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * env[i] * 2.5)
    return out


def normalise(buf, peak=PEAK):
    top = max((abs(v) for v in buf), default=0.0)
    if top <= 0:
        return buf
    return [v * peak / top for v in buf]


def fade_edges(buf, seconds=0.004):
    n = min(len(buf) // 2, samples(seconds))
    for i in range(n):
        g = i / n
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


BRIGHT = ((1, 1.0), (2, 0.35), (3, 0.15))
BELL = ((1, 1.0), (2.76, 0.4), (5.4, 0.15))


def arpeggio(freqs, step, note_len, harmonics=BRIGHT, decay=1.0):
    buf = []
    for i, f in enumerate(freqs):
        mix(buf, tone(f, f, note_len, decay=decay, harmonics=harmonics), at=i * step)
    return buf


def make_effects(rng):
    s = {}
    s["Pickup"] = tone(1250, 1500, 0.08, attack=0.002, decay=1.3, harmonics=BRIGHT)
    s["Back"] = tone(820, 460, 0.13, attack=0.002, decay=1.1, harmonics=BRIGHT)
    box = noise(0.55, rng, attack=0.05, decay=0.8, sweep=(0.03, 0.35))
    mix(box, tone(180, 520, 0.55, attack=0.03, decay=0.9, harmonics=BRIGHT), gain=0.5)
    mix(box, arpeggio([1046, 1318, 1568], 0.06, 0.25, harmonics=BELL), at=0.3, gain=0.35)
    s["OpenBox"] = box
    s["CardFly"] = noise(0.3, rng, attack=0.03, decay=1.0, sweep=(0.4, 0.05))
    count = []
    for i in range(3):
        mix(count, tone(660, 660, 0.22, attack=0.003, decay=0.9, harmonics=BRIGHT), at=float(i))
    mix(count, tone(1320, 1320, 0.45, attack=0.003, decay=0.7, harmonics=BRIGHT), at=3.0)
    s["CountDown"] = count
    crash = noise(0.4, rng, attack=0.002, decay=1.2, lowpass=0.5)
    mix(crash, tone(95, 45, 0.3, attack=0.002, decay=1.0), gain=0.9)
    mix(crash, tone(2400, 1800, 0.12, attack=0.001, decay=1.5, harmonics=BELL), gain=0.2)
    s["Collision"] = crash
    whoosh = noise(0.7, rng, attack=0.04, decay=0.7, sweep=(0.05, 0.6))
    mix(whoosh, tone(220, 660, 0.7, attack=0.03, decay=0.6, harmonics=((1, 1.0), (2, 0.5), (3, 0.3))), gain=0.45)
    s["Nitro"] = whoosh
    s["PropNitro"] = arpeggio([880, 1175, 1568, 2093], 0.045, 0.18, harmonics=BELL, decay=1.2)
    s["LevelUp"] = arpeggio([523, 659, 784, 1046], 0.09, 0.3)
    fanfare = arpeggio([392, 523, 659], 0.1, 0.25)
    mix(fanfare, tone(784, 784, 0.45, decay=0.7, harmonics=BRIGHT, vibrato=0.006), at=0.3)
    mix(fanfare, tone(1046, 1046, 0.45, decay=0.7, harmonics=BRIGHT), at=0.3, gain=0.6)
    s["GetCar"] = fanfare
    shimmer = tone(300, 1200, 0.5, attack=0.05, decay=0.8, harmonics=BELL, vibrato=0.01)
    mix(shimmer, noise(0.5, rng, attack=0.1, decay=0.9, lowpass=0.6), gain=0.15)
    s["Respawn"] = shimmer
    ding = tone(988, 988, 0.3, decay=1.0, harmonics=BELL)
    mix(ding, tone(1318, 1318, 0.3, decay=1.0, harmonics=BELL), at=0.08)
    s["Searched"] = ding
    s["LotteryRun"] = tone(1800, 1600, 0.045, attack=0.001, decay=1.6, harmonics=BELL)
    s["LotteryStop"] = tone(1318, 1318, 0.4, attack=0.002, decay=0.8, harmonics=BELL)
    s["LotteryUpgrade"] = arpeggio([659, 784, 988, 1318, 1568], 0.06, 0.25, harmonics=BELL)
    pop = tone(523, 523, 0.4, decay=0.9)
    mix(pop, tone(659, 659, 0.4, decay=0.9))
    mix(pop, tone(784, 784, 0.4, decay=0.9))
    mix(pop, tone(200, 600, 0.06, attack=0.001, decay=1.4), gain=0.6)
    s["LotteryPopup"] = pop
    go = arpeggio([523, 784], 0.07, 0.4)
    mix(go, tone(1046, 1046, 0.45, decay=0.8, harmonics=BRIGHT), at=0.14)
    s["Play"] = go
    return s


def engine_loop(base, pulse, seconds, rng, roughness):
    """A loop that repeats without a click: every frequency fits a whole number of cycles into the clip."""
    n = samples(seconds)
    cycles = max(1, round(base * seconds))
    f = cycles / seconds
    pulses = max(1, round(pulse * seconds))
    out = []
    y = 0.0
    grit = [rng.uniform(-1, 1) for _ in range(n)]
    # Run the rumble's filter over the loop once first, so it enters the loop where it leaves it.
    for g in grit:
        y += 0.3 * (g - y)
    for i in range(n):
        ph = 2 * math.pi * f * i / n * seconds
        v = (math.sin(ph) + 0.6 * math.sin(2 * ph) + 0.35 * math.sin(3 * ph) + 0.2 * math.sin(5 * ph))
        # The firing of the cylinders: a pulse train that shapes the loudness.
        fire = 0.65 + 0.35 * math.sin(2 * math.pi * pulses * i / n) ** 2
        y += 0.3 * (grit[i] - y)
        out.append(v * fire + roughness * y)
    return out


def make_loops(rng):
    return {
        "CarMotor": engine_loop(base=118, pulse=30, seconds=0.5, rng=rng, roughness=0.5),
        "CarIdle": engine_loop(base=56, pulse=12, seconds=0.5, rng=rng, roughness=0.35),
    }


# ---- music ----------------------------------------------------------------------------------------------------

BPM = 136
BEAT = 60.0 / BPM
# Two bars a chord, then a turn back home: C, G, Am, F, C, G, F, G (root, third, fifth as MIDI notes).
CHORDS = [(48, 52, 55), (43, 47, 50), (45, 48, 52), (41, 45, 48), (48, 52, 55), (43, 47, 50), (41, 45, 48),
          (43, 47, 50)]
SAW = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.2))
SOFT_SQUARE = ((1, 1.0), (3, 0.22), (5, 0.08))


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def kick():
    return tone(130, 42, 0.32, attack=0.001, decay=1.2)


def snare(rng):
    hit = noise(0.18, rng, attack=0.001, decay=1.4, lowpass=0.7)
    mix(hit, tone(220, 180, 0.12, attack=0.001, decay=1.3), gain=0.5)
    return hit


def hat(rng):
    """Bright noise: the noise less its own low-passed self."""
    n = samples(0.05)
    out, y = [], 0.0
    env = envelope(n, 0.001, 1.6)
    for i in range(n):
        x = rng.uniform(-1, 1)
        y += 0.35 * (x - y)
        out.append((x - y) * env[i])
    return out


def make_music(rng):
    """Eight bars in C at BPM, wrapped so the end runs into the start without a seam."""
    bar = 4 * BEAT
    length = samples(len(CHORDS) * bar)
    buf = []
    for b, chord in enumerate(CHORDS):
        start = b * bar
        # A soft pad holds the chord through the bar.
        for note in chord:
            mix(buf, tone(midi(note + 12), midi(note + 12), bar * 0.98, attack=0.08, decay=0.35,
                          harmonics=SOFT_SQUARE), at=start, gain=0.11)
        # The bass plucks the root on every eighth, up an octave on the offbeats.
        for e in range(8):
            note = chord[0] - 12 + (12 if e % 2 else 0)
            mix(buf, tone(midi(note), midi(note), BEAT * 0.45, attack=0.004, decay=1.1, harmonics=SAW),
                at=start + e * BEAT / 2, gain=0.34)
        # The lead runs up and down the chord in sixteenths.
        pattern = [0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1]
        tones = [chord[0] + 24, chord[1] + 24, chord[2] + 24, chord[0] + 36, chord[1] + 36]
        for sixteenth in range(16):
            note = tones[pattern[sixteenth]]
            mix(buf, tone(midi(note), midi(note), BEAT * 0.3, attack=0.003, decay=1.4, harmonics=BELL),
                at=start + sixteenth * BEAT / 4, gain=0.09)
        # Kick on one and three, snare on two and four, hats on the eighths.
        for beat in range(4):
            at = start + beat * BEAT
            mix(buf, kick() if beat % 2 == 0 else snare(rng), at=at, gain=0.55 if beat % 2 == 0 else 0.3)
            mix(buf, hat(rng), at=at + BEAT / 2, gain=0.16)
            mix(buf, hat(rng), at=at, gain=0.1)
    # What rings past the end sounds again over the start.
    for i in range(length, len(buf)):
        buf[i - length] += buf[i]
    return buf[:length]


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buf))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(20240611)
    effects = make_effects(rng)
    assert sorted(effects) == sorted(SOUND_TYPES), "one clip per sound id"
    for name in SOUND_TYPES:
        write_wav(os.path.join(args.out, name + ".wav"), fade_edges(normalise(effects[name])))
    for name, buf in make_loops(rng).items():
        # Loops keep their edges: fading them would click at every repeat.
        write_wav(os.path.join(args.out, name + ".wav"), normalise(buf, 0.6))
    # The music sits under the effects.
    write_wav(os.path.join(args.out, MUSIC + ".wav"), normalise(make_music(rng), 0.5))
    print("wrote %d clips to %s" % (len(SOUND_TYPES) + len(ENGINE_LOOPS) + 1, os.path.normpath(args.out)))


if __name__ == "__main__":
    main()
