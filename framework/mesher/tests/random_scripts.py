#!/usr/bin/python3
"""Runs the script runner on scripts of random tokens and bytes (a fixed seed) and fails when a
run does not end normally: a crash, a sanitizer report or a hang."""
import os
import random
import subprocess
import sys
import tempfile

program = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
tokens = ["show", "print", "echo", "getgparm", "setgparm", "include", "spawn", "$", "$a", "$1", "=", "(", ")",
          "+", "-", "*", "/", ",", ";", "%", "\"", "\n", " ", "1", "2.5", "1e", ".e", ".", "9999999999999",
          "sqrt", "atan2", "pi", "PI", "s", "kermit", "dom", "exit", "hsize", "subname", "title", "writegeo",
          "showstatus", "statistics", "help", "initialize", "clear", "testmesh", "settags", "-", "x" * 200,
          "(" * 50, "\xff", "\t", "mesh", "stretch", "denspoint", "far", "near", "hmin", "enddenspoint",
          "domain", "enddomain", "subdomain", "endsubdomain", "piece", "tract", "newcomp", "newrestrain",
          "faced", "segment", "arc", "circle", "type", "splinebegin", "spline", "splineend", "cleardomain",
          "0, 0", "1, 0", "1, 1", "0, 1", "0.5", "-1"]
rng = random.Random(114)
failures = 0
with tempfile.TemporaryDirectory() as folder:
    for run in range(runs):
        parts = []
        for _ in range(rng.randint(1, 80)):
            if rng.random() < 0.1:
                parts.append(bytes(rng.randrange(256) for _ in range(rng.randint(1, 8))))
            else:
                parts.append(rng.choice(tokens).encode("latin-1"))
            if rng.random() < 0.5:
                parts.append(b" ")
        text = b"".join(parts)
        if b"include" in text:
            text = text.replace(b"include", b"print")  # no file system walks
        if b"writegeo" in text:
            text = text.replace(b"writegeo", b"print")
        path = os.path.join(folder, "random.ryx")
        with open(path, "wb") as f:
            f.write(text)
        try:
            result = subprocess.run([program, "random.ryx"], cwd=folder, capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            print(f"run {run}: no end after 30 s; script {text!r}")
            failures += 1
            continue
        if result.returncode != 0 or b"Sanitizer" in result.stderr or b"runtime error" in result.stderr:
            print(f"run {run}: status {result.returncode}; script {text!r}")
            print(result.stderr.decode("latin-1")[:2000])
            failures += 1
print(f"{runs} random scripts, {failures} failures")
sys.exit(1 if failures else 0)
