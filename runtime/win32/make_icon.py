#!/usr/bin/env python3
"""Packs PNG pictures of one icon at several sizes into a Windows .ico file (PNG entries, which
Windows reads from Vista on).
  make_icon.py OUTPUT.ico PICTURE.png..."""
import struct
import sys


def main():
    output, pictures = sys.argv[1], sys.argv[2:]
    images = []
    for path in pictures:
        data = open(path, "rb").read()
        width, height = struct.unpack(">II", data[16:24])
        images.append((width, height, data))
    offset = 6 + 16 * len(images)
    header = struct.pack("<HHH", 0, 1, len(images))
    directory = b""
    for width, height, data in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(output, "wb") as out:
        out.write(header + directory + b"".join(data for _, _, data in images))


if __name__ == "__main__":
    main()
