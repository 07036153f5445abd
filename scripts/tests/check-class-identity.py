#!/usr/bin/env python3
"""The class-identity macro refuses a registered parent that is not a C++ base of the class.

Compiles two small sources with the document library's own compile command (syntax only): a
class whose registered parent is its base must compile, and one whose registered parent is
another document class must fail with the macro's message.

Usage: check-class-identity.py <build folder>
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

build = sys.argv[1]
with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)
entry = next((e for e in commands if "CMakeFiles/Korrin.dir" in e["command"]), None)
if entry is None:
    sys.exit("check-class-identity: no compile command of the document library in " + build)
args = shlex.split(entry["command"])
kept = []
skip = False
for a in args:
    if skip:
        skip = False
        continue
    if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
        skip = True
        continue
    if a in ("-MD", "-MMD") or a == entry["file"] or a.endswith(".cpp"):
        continue
    kept.append(a)

SOURCE = """#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iNodeGroup.h"
class Planted : public iNodeGroup {
    KORRIN_CLASS(Planted, %s, 1)
public:
    Planted() = default;
    Planted(const Planted& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iNodeGroup(s, c) {}
};
"""
MESSAGE = "the registered parent class must be a C++ base class of Planted"


def compile_with(parent):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "planted.cpp")
        with open(path, "w") as f:
            f.write(SOURCE % parent)
        return subprocess.run(kept + ["-fsyntax-only", path], cwd=entry["directory"],
                              capture_output=True, text=True)


right = compile_with("iNodeGroup")
if right.returncode != 0:
    sys.exit("check-class-identity: the class with its real base does not compile:\n" + right.stderr[-3000:])
wrong = compile_with("iGeometricGroup")
if wrong.returncode == 0:
    sys.exit("check-class-identity: a class registered under a parent that is not its base compiled")
if MESSAGE not in wrong.stderr:
    sys.exit("check-class-identity: the refusal does not give the macro's message:\n" + wrong.stderr[-3000:])
print("check-class-identity: the real base compiles; a parent that is no base is refused")
