#!/usr/bin/env python3
"""Peak and loudness of mono 16-bit .wav files (roadfill sim --audio-out), one line each.

  loudness.py FILE.wav...

peak: the largest sample, in dBFS. loudness: integrated loudness after ITU-R BS.1770
(K-weighting, 400 ms blocks overlapping by 75 %, gated at -70 LUFS and 10 LU below the
blocks' mean), in LUFS. max momentary: the loudest 400 ms block, in LUFS. Plain Python
(no numpy): a few seconds a minute of sound.
"""
import array
import math
import sys
import wave


def biquad(samples, b0, b1, b2, a0, a1, a2):
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def k_weighted(samples, rate):
    # The two stages of BS.1770's K filter: a high shelf (+4 dB above ~1.7 kHz), a high pass.
    gain_db, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * fc / rate
    alpha = math.sin(w0) / (2 * q)
    cos = math.cos(w0)
    shelf = (a * ((a + 1) + (a - 1) * cos + 2 * math.sqrt(a) * alpha), -2 * a * ((a - 1) + (a + 1) * cos),
             a * ((a + 1) + (a - 1) * cos - 2 * math.sqrt(a) * alpha), (a + 1) - (a - 1) * cos + 2 * math.sqrt(a) * alpha,
             2 * ((a - 1) - (a + 1) * cos), (a + 1) - (a - 1) * cos - 2 * math.sqrt(a) * alpha)
    q, fc = 0.5003270373238773, 38.13547087602444
    w0 = 2 * math.pi * fc / rate
    alpha = math.sin(w0) / (2 * q)
    cos = math.cos(w0)
    high_pass = ((1 + cos) / 2, -(1 + cos), (1 + cos) / 2, 1 + alpha, -2 * cos, 1 - alpha)
    return biquad(biquad(samples, *shelf), *high_pass)


def measure(path):
    with wave.open(path, 'rb') as f:
        if f.getnchannels() != 1 or f.getsampwidth() != 2:
            raise SystemExit(path + ': expected mono 16-bit')
        rate = f.getframerate()
        raw = array.array('h', f.readframes(f.getnframes()))
    if sys.byteorder == 'big':
        raw.byteswap()
    samples = [s / 32768.0 for s in raw]
    peak = max((abs(s) for s in samples), default=0.0)
    weighted = k_weighted(samples, rate)
    squares = [0.0]
    for y in weighted:
        squares.append(squares[-1] + y * y)
    block, step = int(0.4 * rate), int(0.1 * rate)
    blocks = []
    for start in range(0, max(1, len(weighted) - block + 1), step):
        end = min(len(weighted), start + block)
        mean = (squares[end] - squares[start]) / max(1, end - start)
        blocks.append(mean)
    lufs = lambda mean: -0.691 + 10 * math.log10(mean) if mean > 0 else -float('inf')
    gated = [m for m in blocks if lufs(m) > -70]
    integrated = -float('inf')
    if gated:
        relative = lufs(sum(gated) / len(gated)) - 10
        kept = [m for m in gated if lufs(m) > relative]
        integrated = lufs(sum(kept) / len(kept))
    momentary = max((lufs(m) for m in blocks), default=-float('inf'))
    db = 20 * math.log10(peak) if peak > 0 else -float('inf')
    return len(samples) / rate, db, integrated, momentary


def main():
    for path in sys.argv[1:]:
        seconds, peak, integrated, momentary = measure(path)
        print('%-28s %6.1f s  peak %6.1f dBFS  loudness %6.1f LUFS  max momentary %6.1f LUFS' %
              (path.rsplit('/', 1)[-1], seconds, peak, integrated, momentary))


if __name__ == '__main__':
    main()
