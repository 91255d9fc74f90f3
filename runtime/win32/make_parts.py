#!/usr/bin/env python3
"""Turns the desktop's pictures of controls (lines of: selector, custom property, PNG in base64, as the
browser page takes them) into a C++ table of 32-bit BGRA pixels for the Windows backend, packed in
runs (pack): the backend unpacks a picture when it is first drawn (runtime/win32/parts.cpp).
  make_parts.py OUTPUT.cpp PARTS@1x.txt PARTS@2x.txt"""
import base64
import struct
import sys
import zlib


def decode_png(data):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b, a)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) + ((line[x * channels + 3],) if channels == 4 else (255,))
                     for x in range(width)])
        previous = line
    return width, height, rows


def pack(pixels):
    """The pixels as words: a word (count << 1 | 1) and the pixel that repeats count times, or a word
    (count << 1) and count pixels as they are."""
    words, literal, i = [], [], 0
    while i < len(pixels):
        run = 1
        while i + run < len(pixels) and pixels[i + run] == pixels[i]:
            run += 1
        if run >= 3:
            if literal:
                words += [len(literal) << 1] + literal
                literal = []
            words += [run << 1 | 1, pixels[i]]
        else:
            literal += pixels[i:i + run]
        i += run
    if literal:
        words += [len(literal) << 1] + literal
    return words


def main():
    output, one, two = sys.argv[1:4]
    entries, arrays = [], []
    for scale, path in ((1, one), (2, two)):
        for number, line in enumerate(open(path, encoding="ascii")):
            selector, prop, data = line.split()
            width, height, rows = decode_png(base64.b64decode(data))
            name = "k%dx%d" % (scale, number)
            words = pack([(a << 24) | (r << 16) | (g << 8) | b for row in rows for r, g, b, a in row])
            arrays.append("constexpr std::uint32_t %s[] = {%s};" % (name, ",".join("0x%08x" % word for word in words)))
            entries.append('{"%s", "%s", %d, %d, %d, %s, %d},' % (selector.lstrip("#"), prop.lstrip("-"), scale, width, height,
                                                                  name, len(words)))
    with open(output, "w", encoding="ascii") as out:
        out.write("// Drawn by make_parts.py from the desktop's pictures of controls; not edited by hand.\n")
        out.write('#include "runtime/win32/parts.h"\n\nnamespace forms {\nnamespace {\n\n')
        out.write("\n".join(arrays))
        out.write("\n\nconstexpr PackedPart kParts[] = {\n" + "\n".join(entries) + "\n};\n\n} // namespace\n\n")
        out.write("Rows<PackedPart> packedParts() { return kParts; }\n\n} // namespace forms\n")


if __name__ == "__main__":
    main()
