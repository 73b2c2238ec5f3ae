#!/usr/bin/env python3
# Writes the tif-*-2gib and tif-lzw-100000-square fixtures of this folder:
# TIFF files of 145-216 bytes whose strips or tiles claim 2 GiB each
# (strips and tiles, samples interleaved and in separate planes, each
# compression whose expansion the decoder bounds), which no decode may
# answer with more memory than their bytes can decode to.
#   python3 tests/data/tif-claims.py tests/data
import struct, sys, os, zlib

SHORT, LONG = 3, 4
TWO_GIB = 2**31 - 1

def tiff(entries, data):
    """entries: list of (tag, type, values); data: bytes placed at offset 8."""
    n = len(entries)
    ifd = 8 + len(data)
    # No padding to an even offset: libtiff reads a directory at an odd
    # offset too.
    extra_at = ifd + 2 + 12 * n + 4
    extra = b""
    body = struct.pack("<H", n)
    for tag, typ, vals in entries:
        if isinstance(vals, int):
            vals = [vals]
        fmt = "<%d%s" % (len(vals), "H" if typ == SHORT else "I")
        raw = struct.pack(fmt, *vals)
        if len(raw) <= 4:
            body += struct.pack("<HHI", tag, typ, len(vals)) + raw.ljust(4, b"\0")
        else:
            body += struct.pack("<HHII", tag, typ, len(vals), extra_at + len(extra))
            extra += raw
    head = b"II*\0" + struct.pack("<I", ifd)
    out = head + data
    out += b"\0" * (ifd - len(out))
    return out + body + b"\0\0\0\0" + extra

def lzw_bytes(n):
    # A clear code, then literal codes (9 bits each), packed high bit first.
    bits, count, out = 0, 0, bytearray()
    codes = [256] + [(i * 37) & 0xff for i in range(n)]
    for c in codes:
        bits = (bits << 9) | c
        count += 9
        while count >= 8:
            count -= 8
            out.append((bits >> count) & 0xff)
    if count:
        out.append((bits << (8 - count)) & 0xff)
    return bytes(out)

def data_for(compression, n):
    if compression == 5:
        d = lzw_bytes(n)
    elif compression == 8:
        d = zlib.compress(bytes(4096))[:n]
    elif compression == 32773:
        d = bytes([0x81, 0x11] * (n // 2))
    else:
        d = bytes((i * 7) & 0xff for i in range(n))
    return d[:n]

def strips(w, h, spp, bps, compression, planes, photometric, n=35, spp_twice=None):
    e = [(256, LONG, w), (257, LONG, h), (258, SHORT, [bps] * spp if spp <= 4 else bps),
         (259, SHORT, compression), (262, SHORT, photometric)]
    count = planes == 2 and spp or 1
    e.append((273, LONG, [8] * count))
    if spp_twice:
        e += [(277, SHORT, spp_twice[0]), (277, LONG, spp_twice[1])]
    else:
        e.append((277, SHORT, spp))
    e.append((279, LONG, [TWO_GIB] * count))
    if planes == 2:
        e.append((284, SHORT, 2))
    return tiff(e, data_for(compression, n))

def tiles(w, h, tw, th, spp, bps, compression, planes, photometric, n=40):
    across, down = (w + tw - 1) // tw, (h + th - 1) // th
    count = across * down * (spp if planes == 2 else 1)
    e = [(256, LONG, w), (257, LONG, h), (258, SHORT, [bps] * spp), (259, SHORT, compression),
         (262, SHORT, photometric), (277, SHORT, spp)]
    if planes == 2:
        e.append((284, SHORT, 2))
    e += [(322, LONG, tw), (323, LONG, th), (324, LONG, [8] * count), (325, LONG, [TWO_GIB] * count)]
    return tiff(e, data_for(compression, n))

files = {
    # The picture of the first SamplesPerPixel entry (65529; libtiff passes
    # over the second, 4000): a row of 262 MB from 149 bytes of LZW.
    "lzw-strip-2gib-samples-twice": strips(4000, 36768, 1, 8, 5, 1, 1, spp_twice=(65529, 4000)),
    "deflate-strip-planes-2gib": strips(4000, 36768, 3, 8, 8, 2, 2),
    "lzw-100000-square": strips(100000, 100000, 1, 8, 5, 1, 1),
    "lzw-tile-rgb-2gib": tiles(9216, 9216, 9216, 9216, 3, 8, 5, 1, 2),
    "packbits-tile-2gib": tiles(16000, 16000, 16000, 16000, 1, 8, 32773, 1, 1),
    "raw-tile-2gib": tiles(16000, 16000, 16000, 16000, 1, 8, 1, 1, 1),
    "lzw-tile-planes-2gib": tiles(9216, 9216, 9216, 9216, 3, 8, 5, 2, 2),
    "deflate-tile-planes-2gib": tiles(9216, 9216, 9216, 9216, 3, 8, 8, 2, 2),
}
for name, b in files.items():
    with open(os.path.join(sys.argv[1], "tif-" + name + ".tif"), "wb") as f:
        f.write(b)
