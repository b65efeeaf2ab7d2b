#!/usr/bin/env python3
"""Draws the preset library's artwork: one 256 x 256 image per factory pack and the 480 x 480
USER image (a white smiling face on a transparent background). Plain Python, no imaging library:
each pixel is the coverage of simple shapes, supersampled 3 x 3, written as an RGBA PNG.

Run from the repository root: scripts/make-preset-artwork.py
"""
import math
import struct
import zlib

BACKGROUND = (0x1D, 0x1D, 0x1D)
ACCENT = (0x00, 0xB8, 0xF8)
ORANGE = (0xFF, 0xA6, 0x00)
GREEN = (0x54, 0xBD, 0x61)
PURPLE = (0x97, 0x7B, 0xE4)
TEXT = (0xEE, 0xE2, 0xDF)


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def render(width, height, shade, samples=3):
    """shade(x, y) -> (r, g, b, a) with x, y in 0..1; averaged over samples x samples points."""
    pixels = bytearray(width * height * 4)
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade((px + (sx + 0.5) / samples) / width, (py + (sy + 0.5) / samples) / height)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            i = (py * width + px) * 4
            n = samples * samples
            alpha = acc[3] / n
            for c in range(3):
                pixels[i + c] = int(round(acc[c] / acc[3])) if acc[3] > 0 else 0
            pixels[i + 3] = int(round(alpha * 255))
    return pixels


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def over(base, colour, coverage):
    return mix(base, colour, max(0.0, min(1.0, coverage)))


def band(distance, half_width):
    return 1.0 if abs(distance) <= half_width else 0.0


def foundations(x, y):
    # Concentric rings around a single sine period: the instrument's basic shapes.
    c = mix(BACKGROUND, (0x10, 0x2A, 0x36), 1.0 - y)
    r = math.hypot(x - 0.5, y - 0.5)
    for k in range(1, 5):
        c = over(c, mix(BACKGROUND, ACCENT, 0.25 + 0.15 * k), band(r - 0.09 * k, 0.008))
    wave = 0.5 - 0.18 * math.sin(2 * math.pi * (x - 0.1) / 0.8)
    if 0.1 <= x <= 0.9:
        c = over(c, ACCENT, band(y - wave, 0.018))
    return (*c, 1.0)


def low_end(x, y):
    # A slow, heavy wave filled from below, with level bars.
    c = mix((0x2A, 0x1C, 0x08), BACKGROUND, y)
    wave = 0.62 - 0.14 * math.sin(2 * math.pi * x * 0.75 + 0.6)
    if y > wave:
        c = over(c, mix(ORANGE, BACKGROUND, 0.55), 1.0)
    c = over(c, ORANGE, band(y - wave, 0.012))
    for k in range(6):
        left = 0.12 + k * 0.13
        height = 0.08 + 0.05 * (5 - k)
        if left <= x <= left + 0.07 and 0.86 - height <= y <= 0.86:
            c = over(c, ORANGE, 0.85)
    return (*c, 1.0)


def motion(x, y):
    # An arpeggio climbing in steps on a grid.
    c = BACKGROUND
    if abs((x * 8) % 1.0) < 0.03 or abs((y * 8) % 1.0) < 0.03:
        c = over(c, (0x2C, 0x3A, 0x2E), 1.0)
    steps = [0.75, 0.62, 0.5, 0.37, 0.25, 0.37, 0.5, 0.62]
    for i, top in enumerate(steps):
        left = 0.06 + i * 0.11
        if left <= x <= left + 0.08 and top <= y <= top + 0.06:
            c = over(c, mix(GREEN, TEXT, i / 14), 1.0)
    return (*c, 1.0)


def atmosphere(x, y):
    # Soft overlapping glows.
    c = mix((0x22, 0x1A, 0x33), BACKGROUND, y * 0.8)
    for cx, cy, radius, strength in ((0.35, 0.4, 0.32, 0.55), (0.65, 0.58, 0.26, 0.45), (0.5, 0.3, 0.14, 0.35)):
        d = math.hypot(x - cx, y - cy) / radius
        if d < 1.0:
            c = over(c, PURPLE, strength * (1.0 - d * d) ** 2)
    return (*c, 1.0)


def user_face(x, y):
    # A white smiling face on transparent: a ring, two eyes and a smile.
    r = math.hypot(x - 0.5, y - 0.5)
    white = (0xFF, 0xFF, 0xFF)
    if abs(r - 0.40) <= 0.035:
        return (*white, 1.0)
    for ex in (0.37, 0.63):
        if math.hypot(x - ex, y - 0.40) <= 0.05:
            return (*white, 1.0)
    smile = math.hypot(x - 0.5, y - 0.47)
    if abs(smile - 0.2) <= 0.03 and y > 0.53:
        return (*white, 1.0)
    return (*white, 0.0)


if __name__ == "__main__":
    packs = {"FOUNDATIONS": foundations, "LOW END": low_end, "MOTION": motion, "ATMOSPHERE": atmosphere}
    for folder, shade in packs.items():
        write_png(f"resources/presets/{folder}/packImage.png", 256, 256, render(256, 256, shade))
    write_png("resources/images/UserPresets.png", 480, 480, render(480, 480, user_face, samples=2))
