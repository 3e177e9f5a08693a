#!/usr/bin/env python3
"""Re-deflates a PNG at the strongest level, each row filtered as suits it best, so the page's
home-screen icons stay a few KiB.

usage: pack_png.py IN.png OUT.png   (the icon maker stores its pixels uncompressed)"""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (length,) = struct.unpack('>I', data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def refilter(pixels, width, height, bpp):
    """Rows unfiltered, then each filtered by the one of PNG's five filters whose bytes look smallest
    (the usual least-sum-of-magnitudes guess): an enlarged picture's repeated rows and pixels become zeros."""
    stride = width * bpp
    rows = []
    at = 0
    prior = bytes(stride)
    for _ in range(height):
        kind, line = pixels[at], bytearray(pixels[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prior[i]
            corner = prior[i - bpp] if i >= bpp else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        prior = line
    out = bytearray()
    prior = bytes(stride)
    for line in rows:
        best = None
        for kind in range(5):
            filtered = bytearray(stride)
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up = prior[i]
                corner = prior[i - bpp] if i >= bpp else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]
                filtered[i] = (line[i] - predictor) & 0xFF
            cost = sum(b if b < 128 else 256 - b for b in filtered)
            if best is None or cost < best[0]:
                best = (cost, kind, filtered)
        out.append(best[1])
        out += best[2]
        prior = line
    return bytes(out)


def main(source, target):
    data = open(source, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{source}: not a PNG')
    parts = list(chunks(data))
    pixels = zlib.decompress(b''.join(body for kind, body in parts if kind == b'IDAT'))
    header = dict(parts)[b'IHDR']
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', header)
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth == 8 and channels and not interlace:
        filtered = refilter(pixels, width, height, channels)
        if len(zlib.compress(filtered, 9)) < len(zlib.compress(pixels, 9)):
            pixels = filtered
    out = [data[:8]]
    for kind, body in parts:
        if kind == b'IDAT':
            if pixels is not None:
                out.append(chunk(b'IDAT', zlib.compress(pixels, 9)))
                pixels = None
        else:
            out.append(chunk(kind, body))
    open(target, 'wb').write(b''.join(out))


if __name__ == '__main__':
    main(*sys.argv[1:3])
