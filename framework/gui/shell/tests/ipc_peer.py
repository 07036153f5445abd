"""The other end of the local-socket exchange in the tests, written from the block layout alone:
a big-endian 16-bit size (the bytes after it), the key as a 32-bit byte count and UTF-16BE code
units, then the payload.

  ipc_peer.py client PATH     reads commands from stdin, one a line, and answers each on stdout:
      block KEY [HEX]   appends a block with that key and payload to the bytes to send
      raw HEX           appends raw bytes
      part N            writes the first N of the bytes to send and keeps the rest
      flush             writes the bytes to send in one write
      eof               waits up to 3 s for the other side to close: "eof" or "open"
      close             closes the connection
    Every other answer is "ok"; a write to a connection the other side dropped is not an error.
  ipc_peer.py server PATH     accepts one connection and, when it ends, prints one line per block:
      <seconds since the first block> <key> <payload hex> <1 when the block's bytes equal the
      ones this script builds for that key and payload, else 0>
    then "rest <hex>" for bytes that do not make a whole block.
  ipc_peer.py refuse PATH     binds the name without listening, prints "ready", waits for stdin.
  ipc_peer.py hangup PATH     accepts one connection, closes it at once, prints "ready" first.
  ipc_peer.py lockblock       prints the hex of the "REQUEST_LOCK" block.
"""
import os
import select
import socket
import struct
import sys
import time


def block(key, payload=b""):
    text = key.encode("utf-16-be")
    content = struct.pack(">I", len(text)) + text + payload
    return struct.pack(">H", len(content)) + content


def parse(data):
    blocks = []
    while len(data) >= 2:
        (size,) = struct.unpack(">H", data[:2])
        if len(data) < 2 + size:
            break
        content = data[2:2 + size]
        raw = data[:2 + size]
        data = data[2 + size:]
        (count,) = struct.unpack(">I", content[:4])
        key = content[4:4 + count].decode("utf-16-be")
        blocks.append((key, content[4 + count:], raw))
    return blocks, data


def client(path):
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(path)
    pending = b""

    def write(data):
        try:
            sock.sendall(data)
        except OSError:
            pass

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        answer = "ok"
        if words[0] == "block":
            pending += block(words[1], bytes.fromhex(words[2]) if len(words) > 2 else b"")
        elif words[0] == "raw":
            pending += bytes.fromhex(words[1])
        elif words[0] == "part":
            count = int(words[1])
            write(pending[:count])
            pending = pending[count:]
        elif words[0] == "flush":
            write(pending)
            pending = b""
        elif words[0] == "eof":
            answer = "open"
            end = time.monotonic() + 3
            while time.monotonic() < end:
                ready, _, _ = select.select([sock], [], [], 0.05)
                if ready:
                    try:
                        if sock.recv(4096) == b"":
                            answer = "eof"
                            break
                    except OSError:
                        answer = "eof"
                        break
        elif words[0] == "close":
            sock.close()
        else:
            answer = "unknown command"
        print(answer, flush=True)


def server(path):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(1)
    print("ready", flush=True)
    connection, _ = listener.accept()
    data = b""
    times = []
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
        # The arrival time of every block completed by this chunk.
        blocks, _ = parse(data)
        times += [time.monotonic()] * (len(blocks) - len(times))
    blocks, rest = parse(data)
    for (key, payload, raw), arrived in zip(blocks, times):
        same = 1 if raw == block(key, payload) else 0
        print("%.3f %s %s %d" % (arrived - times[0], key, payload.hex() or "-", same))
    print("rest " + (rest.hex() or "-"), flush=True)


def main():
    mode = sys.argv[1]
    if mode == "lockblock":
        print(block("REQUEST_LOCK").hex())
        return
    path = sys.argv[2]
    if mode == "client":
        client(path)
    elif mode == "server":
        server(path)
    elif mode == "refuse":
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.bind(path)
        print("ready", flush=True)
        sys.stdin.read()
    elif mode == "hangup":
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(path)
        listener.listen(1)
        print("ready", flush=True)
        connection, _ = listener.accept()
        connection.close()
        sys.stdin.read()


main()
