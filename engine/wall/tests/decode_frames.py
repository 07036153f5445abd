#!/usr/bin/python3
"""Decodes the framed objects written by dastel_golden_writer with struct alone and checks
every byte: int32 and double little-endian, strings as int32 length plus UTF-8 bytes."""

import os
import struct
import subprocess
import sys
import tempfile

BEGIN = 0x01010101
END = 0x02020202


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise AssertionError(f"stream ends at {self.pos}, {size} more bytes wanted")
        (value,) = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value

    def int32(self):
        return self.take("<i")

    def double(self):
        return self.take("<d")

    def string(self):
        n = self.int32()
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        return raw.decode("utf-8")

    def frame(self, payload, version=1):
        assert self.int32() == BEGIN, "begin marker"
        assert self.int32() == version, "class version"
        value = payload(self)
        assert self.int32() == END, "end marker"
        return value


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "frames.bin")
        subprocess.run([writer, path], check=True)
        with open(path, "rb") as f:
            data = f.read()

    # xPoint2d{1.5, -2}: the whole frame byte for byte.
    point = bytes.fromhex("01010101" "01000000") + struct.pack("<dd", 1.5, -2.0) + bytes.fromhex("02020202")
    check(data[:len(point)] == point, f"xPoint2d frame: {data[:len(point)].hex()}")

    r = Reader(data)
    check(r.frame(lambda r: (r.double(), r.double())) == (1.5, -2.0), "xPoint2d values")
    # xObjectID: id (32-bit), name.
    check(r.frame(lambda r: (r.int32(), r.string())) == (-7, "Paratia"), "xObjectID payload")

    # xSheetpilingMaterial: the xElasticProps frame (name, E, G, nu), then the unit weight.
    def material(r):
        elastic = r.frame(lambda r: (r.string(), r.double(), r.double(), r.double()))
        return elastic, r.double()

    (name, e, g, nu), unit_weight = r.frame(material)
    check(name == "C25/30", "material name")
    check((e, nu, unit_weight) == (31000.0, 0.2, 2.5e-5), "material values")
    check(abs(g - 31000.0 / (2 * 1.2)) < 1e-9, f"shear modulus {g}")

    # unsigned int and 64-bit integer as raw little-endian bytes.
    check(data[r.pos:r.pos + 4] == bytes.fromhex("d4c3b2a1"), "unsigned int bytes")
    r.pos += 4
    check(r.take("<q") == -2, "64-bit integer")
    check(r.pos == len(data), f"{len(data) - r.pos} bytes left over")
    print(f"decoded {len(data)} bytes")


if __name__ == "__main__":
    main()
