"""Reads a project file by the layout written down in framework/scene/design.md ("Project file and undo
snapshots") and prints what it holds, one line per layer, object, pair block, selection and
current layer. Every size field is checked against the bytes it covers.

With --parts, each object line is followed by one line per class part of the object record:
"part <class> <version> <payload bytes in hex>", base class first."""

import struct
import sys


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data = data
        self.pos = pos
        self.end = len(data) if end is None else end

    def take(self, n):
        if n < 0 or self.pos + n > self.end:
            raise ValueError("read past the end at %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int(self):
        return struct.unpack("<i", self.take(4))[0]

    def string(self):
        return self.take(self.int()).decode("utf-8")


def object_record(r):
    """Header and class parts of one object record: (class, id, name, {part: (version, bytes)})."""
    cls = r.string()
    uid = r.int()
    name = r.string()
    parts = {}
    for _ in range(r.int()):
        part = r.string()
        version = r.int()
        parts[part] = (version, r.take(r.int()))
    return cls, uid, name, parts


def layer_record(payload, out, parts_too=False):
    r = Reader(payload)
    for _ in range(r.int()):
        cls = r.string()
        size = r.int()
        start = r.pos
        ocls, uid, name, parts = object_record(r)
        parents = [r.int() for _ in range(r.int())]
        assert r.pos - start == size, "object record size"
        assert ocls == cls, "class name and object header differ"
        out.append("object %s id %d name %s parents %s" % (cls, uid, name, ",".join(map(str, parents))))
        if parts_too:
            for part, (version, data) in parts.items():
                out.append("part %s %d %s" % (part, version, data.hex()))
    pairs = [(r.int(), r.int()) for _ in range(r.int())]
    out.append("pairs " + " ".join("%d:%d" % p for p in pairs))
    selection = [r.int() for _ in range(r.int())]
    out.append("selection " + ",".join(map(str, selection)))
    assert r.pos == len(payload), "layer record length"


def main(path, parts_too=False):
    data = open(path, "rb").read()
    r = Reader(data)
    total = r.int()
    assert r.string() == "Korrin::iLayersManager::id::240608", "file id"
    assert r.int() == 2, "format version"
    r.int()
    out = []
    for _ in range(r.int()):
        layer = r.string()
        size = r.int()
        start = r.pos
        payload = Reader(data, start, start + size)
        cls, uid, name, parts = object_record(payload)
        assert payload.pos == start + size, "layer payload size"
        r.pos = start + size
        out.append("layer %s class %s" % (layer, cls))
        layer_record(parts["iNodeLayer"][1], out, parts_too)
    assert r.pos == total, "total size"
    out.append("current " + r.string())
    assert r.pos == len(data), "bytes after the current layer"
    print("\n".join(out))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    parts_too = "--parts" in arguments
    main([a for a in arguments if a != "--parts"][0], parts_too)
