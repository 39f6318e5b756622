"""Minimal PNG writer (RGBA, 8 bits per channel) on zlib and struct.

No time stamp or other varying chunk is written, so the same pixels always give the same bytes.
"""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rgba):
    """rgba: bytes or bytearray of width * height * 4, rows top to bottom."""
    if len(rgba) != width * height * 4:
        raise ValueError("%s: expected %d bytes of pixels, got %d" % (path, width * height * 4, len(rgba)))
    stride = width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        # Filter "up" per row: gradients compress far better than unfiltered rows.
        raw.append(2)
        raw.extend((row[i] - previous[i]) & 0xFF for i in range(stride))
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(_chunk(b"IEND", b""))
