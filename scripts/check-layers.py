#!/usr/bin/env python3
"""Layer guard: every library includes only the headers of its own folder and of the libraries it
links, and the document layers know nothing of what draws them.

It reads the build's link graph (<build>/layer-graph.txt, written when the build is configured)
and the real dependency list of every object of a library (`ninja -t deps`: every file the
compiler opened, however deep the include), and checks:

  - a library's object depends on no header of another library's folder unless it links that
    library (directly, or through the public links of what it links), and on no test header;
  - the files of engine/ include no Qt header, and its objects depend on no file of QtWidgets,
    QtPrintSupport, QtWebKit, QtWebKitWidgets, osgViewer or osgGA;
  - objects of framework/scene/document/, family/model/ (family/model/calculation/ among them)
    and product/model/ depend on no file of QtWidgets, QtPrintSupport, QtWebKit, QtWebKitWidgets, osgViewer or osgGA;
  - objects of framework/scene/document/ depend on no header of the entities, the viewer or the
    interaction (framework/scene/{entities,viewer,interaction}/), except the listed ones below;
  - the wall engine's layers run one way, model -> analysis -> checks -> driver: no object of a
    layer depends on a header of a layer after it;
  - a plug-in's tests (objects whose sources are in a tests/ folder of plugins/<P>/, P the folder
    of a MODULE library) depend on the files of their own plug-in, of the shared plug-in test
    code (plugins/tests/) and of the layers below, never on a file of another plug-in's folder:
    a test that needs two plug-ins is an integration test and lives in plugins/tests/integration/.

Each offence is printed as `file:line: ...` at the include that brings the forbidden file in
(with the chain of headers when it comes in through others); the exit status is 1 when there is
one. Other tests (objects of the tests/ folders and of executables) may use what they need.

A unity batch is one object of several sources. The rules of a folder, its listed exceptions and
the rule of a plug-in's tests are those of each source: a batch whose sources do not all have the
same ones is checked source by source, each against the files that its own includes reach (the
include lines of the source and of the headers it reaches, resolved against the batch's
dependency list), so that a rule holds the same in the unity and in the plain build. The rules of
the library (what it links, test headers) are the batch's. Such a batch is an offence of its own
as well: a source of it could use, without including it, what a neighbour includes under another
rule, which only the batch compiles. The build makes none (cmake/Vesk.cmake: a batch holds the
sources of one folder, and the sources with listed exceptions are compiled alone).

With --planted TREE, the sources under TREE (laid out as the source root) are checked instead of
the built objects: each is compiled for its dependency list only (`-M`), with the flags of the
library whose folder it stands in and TREE searched first. With --planted TREE --built, BUILD is
a build of sources laid out under TREE as in the source root (a unity build of planted sources,
see scripts/tests/check-layers-test.sh), whose objects are checked as the project's are, against
the link graph in BUILD.

Usage: check-layers.py --source ROOT --build BUILD [--planted TREE [--built]]
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from collections import deque

# Folders whose objects may not depend on some outside libraries (path prefix -> modules).
DRAWING_MODULES = ("QtWidgets", "QtPrintSupport", "QtWebKit", "QtWebKitWidgets", "osgViewer", "osgGA")
OUTSIDE_RULES = [
    ("engine/", DRAWING_MODULES, "the engine depends on"),
    ("framework/scene/document/", DRAWING_MODULES, "the document model depends on"),
    ("family/model/", DRAWING_MODULES, "the family's document model depends on"),
    ("product/model/", DRAWING_MODULES, "the product's document library depends on"),
]

# Folders whose own files include no header of some outside libraries themselves (what the
# libraries they link bring in is theirs): the engine names no Qt header.
DIRECT_RULES = [
    ("engine/", ("Qt*",), "the engine includes"),
]

# Folders of the same library that a folder may not include (object folder -> forbidden prefixes).
FOLDER_RULES = [
    ("framework/scene/document/",
     ("framework/scene/entities/", "framework/scene/viewer/", "framework/scene/interaction/"),
     "the document model depends on a drawing header"),
    ("engine/wall/model/", ("engine/wall/analysis/", "engine/wall/checks/", "engine/wall/driver/"),
     "the engine's model layer depends on a later layer"),
    ("engine/wall/analysis/", ("engine/wall/checks/", "engine/wall/driver/"),
     "the engine's analysis layer depends on a later layer"),
    ("engine/wall/checks/", ("engine/wall/driver/",), "the engine's checks layer depends on a later layer"),
    ("plugins/Tolvar/input/", ("framework/scene/interaction/", "plugins/Tolvar/pPileSP"),
     "the pile wall's engine input depends on the check manager"),
]

# Includes the document model had before the guard existed, each with its reason; none is to be
# added. (source file -> forbidden prefixes it may still reach)
KNOWN = {
    # A geometric group draws itself through the renderer its class registered: the group asks
    # the renderer manager for it when its geometry changes.
    "framework/scene/document/iGeometricGroup.cpp": ("framework/scene/entities/",),
    # A geometric layer switches the snap modes of its objects on and off.
    "framework/scene/document/iGeometricsLayer.cpp": ("framework/scene/interaction/",),
}

# The folder of the plug-ins' integration tests, the one place where a test may use two plug-ins.
INTEGRATION_TESTS = "plugins/tests/integration/"

LIBRARY_TYPES = {"SHARED_LIBRARY", "STATIC_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def is_test_path(path):
    return path.startswith("tests/") or "/tests/" in path


def plugin_folder(path):
    """The plug-in folder name of a tree path under plugins/ ("Quendo" for
    plugins/Quendo/tests/X.cpp), or None."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "plugins":
        return parts[1]
    return None


class Graph:
    """The libraries of the build: folder, direct links and public links."""

    def __init__(self, path, source_root):
        self.libraries = {}
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                fields = line.rstrip("\n").split("\t")
                if len(fields) != 5 or fields[1] not in LIBRARY_TYPES:
                    continue
                name, kind, folder, links, interface = fields
                folder = os.path.relpath(folder, source_root)
                self.libraries[name] = {
                    "kind": kind,
                    "folder": "" if folder == "." else folder + "/",
                    # An interface library's links are all public.
                    "links": self._names(links or interface, keep_link_only=True),
                    "interface": self._names(interface, keep_link_only=False),
                }
        self._closure = {}
        self._owners = {}
        # The plug-ins: the folders plugins/<P>/ of the MODULE libraries that are no test's.
        self.plugins = set()
        for library in self.libraries.values():
            folder = library["folder"]
            if library["kind"] == "MODULE_LIBRARY" and not is_test_path(folder) and folder.count("/") == 2:
                name = plugin_folder(folder)
                if name:
                    self.plugins.add(name)

    @staticmethod
    def _names(value, keep_link_only):
        names = []
        for item in value.split(";"):
            match = re.fullmatch(r"\$<LINK_ONLY:([^>]+)>", item)
            if match:
                if keep_link_only:
                    names.append(match.group(1))
                continue
            if item and "$<" not in item:
                names.append(item)
        return names

    def _public(self, name, seen):
        for dependency in self.libraries.get(name, {}).get("interface", []):
            if dependency in self.libraries and dependency not in seen:
                seen.add(dependency)
                self._public(dependency, seen)

    def reachable(self, name):
        """The libraries whose headers an object of `name` may include: itself, what it links
        and what those link publicly."""
        if name not in self._closure:
            seen = {name}
            for dependency in self.libraries[name]["links"]:
                if dependency in self.libraries and dependency not in seen:
                    seen.add(dependency)
                    self._public(dependency, seen)
            self._closure[name] = seen
        return self._closure[name]

    def owners(self, path):
        """The libraries whose folder holds `path` (the deepest folder wins), or None."""
        if path not in self._owners:
            self._owners[path] = self._find_owners(path)
        return self._owners[path]

    def _find_owners(self, path):
        best, owners = -1, None
        for name, library in self.libraries.items():
            folder = library["folder"]
            if folder and path.startswith(folder) and len(folder) > best:
                best, owners = len(folder), {name}
            elif folder and path.startswith(folder) and len(folder) == best:
                owners.add(name)
        return owners


def outside_module(path):
    """The Qt or OpenSceneGraph module of a file outside the tree, or None."""
    parts = path.split("/")
    for part in parts[:-1]:
        if part.startswith("Qt") or part in ("osgViewer", "osgGA"):
            return part
    if "qt5" in parts:
        return "Qt"
    return None


def forbidden_module(module, modules):
    return any(module == m or (m.endswith("*") and module.startswith(m[:-1])) for m in modules)


class Object:
    """One compiled object: its library, its sources (tree paths) and its dependency list."""

    # Numbers each object once: the offences already reported are kept per object, and an
    # id() can be given again to a later object once an earlier one is gone.
    _count = 0

    def __init__(self, library, sources, files, source_paths):
        Object._count += 1
        self.serial = Object._count
        self.library = library
        self.sources = [path for path, _ in sources]  # tree-relative paths of the sources it compiles
        self.absolute = dict(sources)  # tree-relative path of a source -> its absolute path
        self.files = files  # [(absolute path, tree-relative path or None)]
        self.source_paths = source_paths  # absolute paths of those sources
        self.known = {absolute for absolute, _ in files}
        self.by_name = {}  # the file name of a dependency -> the dependencies of that name
        for absolute, _ in files:
            self.by_name.setdefault(os.path.basename(absolute), []).append(absolute)
        self.reached = {}  # the sources a reach was computed from -> the files they reach


class Guard:
    def __init__(self, source_root, build_dir, extra_root=None):
        self.root = os.path.realpath(source_root)
        self.build = os.path.realpath(build_dir)
        self.extra = os.path.realpath(extra_root) if extra_root else None
        self.graph = Graph(os.path.join(self.build, "layer-graph.txt"), self.root)
        self.offences = []
        self._includes = {}
        self._reported = set()
        self._direct = set()  # the direct includes reported, once each

    def tree_path(self, absolute):
        """The path of a file relative to the source root (a planted tree or the build folder
        counts as the root), or None for a file outside them."""
        for root in (self.build, self.extra, self.root):
            if root and (absolute == root or absolute.startswith(root + "/")):
                return os.path.relpath(absolute, root)
        return None

    def make_object(self, library, source_files, dependencies):
        files = []
        for dependency in dependencies:
            absolute = os.path.realpath(os.path.join(self.build, dependency))
            files.append((absolute, self.tree_path(absolute)))
        absolute = [os.path.realpath(s) for s in source_files]
        sources = [(self.tree_path(a), a) for a in absolute]
        return Object(library, [(p, a) for p, a in sources if p], files, absolute)

    # ---- where an offending file comes in ---------------------------------------------------------

    def includes(self, absolute):
        if absolute not in self._includes:
            found = []
            try:
                with open(absolute, encoding="utf-8", errors="replace") as stream:
                    for number, line in enumerate(stream, 1):
                        match = INCLUDE.match(line)
                        if match:
                            found.append((number, match.group(1)))
            except OSError:
                pass
            self._includes[absolute] = found
        return self._includes[absolute]

    def resolve(self, obj, current, name):
        """The dependencies of `obj` that the include of `name` in the file `current` may open:
        those whose path ends with the name, and the file beside `current` (for a name that
        climbs out of its folder)."""
        found = [a for a in obj.by_name.get(os.path.basename(name), ()) if a.endswith("/" + name)]
        beside = os.path.realpath(os.path.join(os.path.dirname(current), name))
        if beside in obj.known and beside not in found:
            found.append(beside)
        return found

    def reach(self, obj, sources):
        """The dependencies of `obj` that the include lines of the given sources (tree paths)
        reach, directly or through the headers they reach."""
        key = tuple(sources)
        if key not in obj.reached:
            starts = [obj.absolute[s] for s in sources]
            seen = set(starts)
            queue = deque(starts)
            while queue:
                current = queue.popleft()
                for _, name in self.includes(current):
                    for header in self.resolve(obj, current, name):
                        if header not in seen:
                            seen.add(header)
                            queue.append(header)
            obj.reached[key] = seen
        return obj.reached[key]

    def chain(self, obj, target, sources=None):
        """The include line that brings `target` in: [(file, line, header on the way)], from the
        first of the given sources (tree paths; all the object's when None) that reaches it."""
        if sources is not None:
            starts = [obj.absolute[s] for s in sources]
        else:
            starts = [s for s in obj.source_paths if not s.endswith((".cxx",))] or obj.source_paths
        for start in starts:
            queue = deque([start])
            seen = {start: None}
            while queue:
                current = queue.popleft()
                for number, name in self.includes(current):
                    for header in self.resolve(obj, current, name):
                        if header in seen:
                            continue
                        seen[header] = (current, number)
                        if header == target:
                            steps, cursor = [], header
                            while seen[cursor] is not None:
                                parent, line = seen[cursor]
                                steps.append((parent, line, cursor))
                                cursor = parent
                            steps.reverse()
                            return steps
                        queue.append(header)
        return None

    def report(self, obj, absolute, message, key, sources=None):
        # One offence per object and rule (and library or module, and the sources of a batch
        # checked apart): the first file that breaks it, which the dependency list names before
        # the files it brings in. The include is looked for from the given sources.
        if (obj.serial, key, sources) in self._reported:
            return
        self._reported.add((obj.serial, key, sources))
        steps = self.chain(obj, absolute, sources)
        shown = self.tree_path(absolute) or absolute
        if steps:
            first_file, first_line, _ = steps[0]
            where = "%s:%d" % (self.tree_path(first_file) or first_file, first_line)
            via = " -> ".join(self.tree_path(s[2]) or s[2] for s in steps)
            self.offences.append("%s: %s %s (%s)" % (where, message, shown, via))
        else:
            named = ", ".join(sources or obj.sources) or "?"
            self.offences.append("%s: %s %s" % (named, message, shown))

    # ---- the rules --------------------------------------------------------------------------------

    @staticmethod
    def source_rules(source):
        """The folder's rules of one source: (outside rules, folder rules, listed exceptions)."""
        return (tuple(r for r in OUTSIDE_RULES if source.startswith(r[0])),
                tuple(r for r in FOLDER_RULES if source.startswith(r[0])),
                tuple(sorted(KNOWN.get(source, ()))))

    @staticmethod
    def groups(obj, rule_of):
        """The object's sources with their rule: [(sources or None for all, rule)]. When every
        source has the same rule, the whole object is checked at once (None); else each source
        by itself, as in the plain build."""
        rules = [(source, rule_of(source)) for source in obj.sources]
        if len({rule for _, rule in rules}) == 1:
            return [(None, rules[0][1])]
        return [((source,), rule) for source, rule in rules]

    def scope(self, obj, sources):
        """The files the rule of the given sources applies to: all the object's for None."""
        return None if sources is None else self.reach(obj, sources)

    def check(self, obj):
        allowed = self.graph.reachable(obj.library)
        for prefix, modules, message in DIRECT_RULES:
            for absolute, path in obj.files:
                if path is None or not path.startswith(prefix) or is_test_path(path):
                    continue
                for number, name in self.includes(absolute):
                    for header, header_path in obj.files:
                        if header_path is None and header.endswith("/" + name):
                            module = outside_module(header)
                            if module and forbidden_module(module, modules) and (path, number) not in self._direct:
                                self._direct.add((path, number))
                                self.offences.append("%s:%d: %s %s: %s" % (path, number, message, module, name))
                            break
        # The library's rules: what it links, no test header.
        linked = []  # the files of the libraries it may use, for the folders' rules
        for absolute, path in obj.files:
            if path is None or path in obj.sources:
                continue
            if is_test_path(path):
                self.report(obj, absolute, "a library depends on a test header:", path)
                continue
            owners = self.graph.owners(path)
            if owners is None:
                # Generated files of the build folder that no library's folder holds (the export
                # headers in generated/) belong to every library.
                if self.tree_path(absolute) and absolute.startswith(self.build + "/"):
                    continue
                self.report(obj, absolute, "%s depends on a file of no library's folder:" % obj.library, path)
                continue
            if not owners & allowed:
                libraries = "/".join(sorted(owners))
                self.report(obj, absolute, "%s depends on %s, which it does not link:" % (obj.library, libraries),
                            libraries)
                continue
            linked.append((absolute, path))
        # The folders' rules, each source of a batch with its own.
        for sources, (outside_rules, folder_rules, exempt) in self.groups(obj, self.source_rules):
            if not outside_rules and not folder_rules:
                continue
            scope = self.scope(obj, sources)
            for absolute, path in obj.files:
                if path is not None or (scope is not None and absolute not in scope):
                    continue
                module = outside_module(absolute)
                if module:
                    for _, modules, message in outside_rules:
                        if forbidden_module(module, modules):
                            self.report(obj, absolute, "%s %s:" % (message, module), (message, module), sources)
            for absolute, path in linked:
                if scope is not None and absolute not in scope:
                    continue
                for _, prefixes, message in folder_rules:
                    for prefix in prefixes:
                        if path.startswith(prefix) and prefix not in exempt:
                            self.report(obj, absolute, message + ":", prefix, sources)

    def tested_plugin(self, source):
        """The plug-in whose tests a source is: it is in a tests/ folder under plugins/<P>/ of a
        plug-in P. None for any other source (the shared plug-in test code and the integration
        tests in plugins/tests/ among them)."""
        plugin = plugin_folder(source)
        return plugin if plugin in self.graph.plugins and is_test_path(source) else None

    def check_plugin_tests(self, obj):
        """The rule of a plug-in's tests over the object's sources that are such tests; whether
        there was one."""
        checked = False
        for sources, plugin in self.groups(obj, self.tested_plugin):
            if plugin:
                self.check_plugin_test(obj, plugin, sources)
                checked = True
        return checked

    def check_plugin_test(self, obj, plugin, sources=None):
        scope = self.scope(obj, sources)
        for absolute, path in obj.files:
            if path is None or path in obj.sources or (scope is not None and absolute not in scope):
                continue
            other = plugin_folder(path)
            if other and other != plugin and other in self.graph.plugins:
                self.report(obj, absolute,
                            "a test of the plug-in %s depends on a file of the plug-in %s (integration tests "
                            "belong in %s):" % (plugin, other, INTEGRATION_TESTS), ("plug-in test", other), sources)

    def check_batch(self, obj):
        """A unity batch of sources with different rules, of a library or of a plug-in's tests:
        a source may then use, without including it, what a neighbour includes under another
        rule, which compiles in the batch and nowhere else. The build cuts the batches at folder
        boundaries and compiles the listed exceptions alone (cmake/Vesk.cmake), so none has two."""
        plugin_tests = any(self.tested_plugin(s) for s in obj.sources)
        library = obj.library is not None and not all(is_test_path(s) for s in obj.sources)
        if not plugin_tests and not library:
            return  # other tests may use what they need
        rules = {}
        for source in obj.sources:
            rules.setdefault((self.source_rules(source), self.tested_plugin(source)), []).append(source)
        if len(rules) > 1:
            self.offences.append("%s: a unity batch mixes sources of different layer rules (%s): a batch "
                                 "holds one folder, and the guard's listed exceptions are compiled alone "
                                 "(VESK_UNITY_ALONE in cmake/Vesk.cmake)"
                                 % (obj.sources[0], " | ".join(", ".join(group) for group in rules.values())))

    # ---- the objects ------------------------------------------------------------------------------

    def built_objects(self):
        try:
            output = subprocess.run(["ninja", "-C", self.build, "-t", "deps"], check=True,
                                    capture_output=True, text=True).stdout
        except (OSError, subprocess.CalledProcessError) as error:
            raise SystemExit("the layer guard reads the dependency lists of a Ninja build (%s)" % error)
        current, dependencies = None, []
        for line in output.splitlines() + [""]:
            if line and not line.startswith(" "):
                if current:
                    yield current, dependencies
                current, dependencies = line.split(":", 1)[0], []
            elif line.strip():
                dependencies.append(line.strip())
            elif current:
                yield current, dependencies
                current = None

    def library_of(self, object_path):
        match = re.search(r"(?:^|/)CMakeFiles/([^/]+)\.dir/", object_path)
        if not match or match.group(1) not in self.graph.libraries:
            return None
        name = match.group(1)
        if is_test_path(self.graph.libraries[name]["folder"]):
            return None
        return name

    def is_unity_batch(self, source):
        """CMake's batches (.../Unity/unity_<n>_cxx.cxx) and the project's own
        (<build>/unity/<target>_<n>.cxx, see cmake/Vesk.cmake)."""
        return "/Unity/unity_" in source or (
            source.startswith(os.path.join(self.build, "unity") + "/") and source.endswith(".cxx"))

    def unity_members(self, unity_file):
        # CMake's batches include their sources by absolute path, the project's own from the
        # source root (a planted tree's from that tree).
        if "/Unity/unity_" in unity_file:
            bases = [os.path.dirname(unity_file)]
        else:
            bases = [b for b in (self.extra, self.root) if b]
        members = []
        for _, name in self.includes(unity_file):
            if os.path.isabs(name):
                members.append(name)
                continue
            found = [os.path.join(b, name) for b in bases if os.path.exists(os.path.join(b, name))]
            members.append(found[0] if found else os.path.join(bases[-1], name))
        return members

    def check_built(self):
        count = 0
        for object_path, dependencies in self.built_objects():
            if not dependencies:
                continue
            library = self.library_of(object_path)
            source = os.path.realpath(os.path.join(self.build, dependencies[0]))
            sources = self.unity_members(source) if self.is_unity_batch(source) else [source]
            obj = self.make_object(library, sources, dependencies)
            if len(obj.sources) > 1:
                self.check_batch(obj)
            if self.check_plugin_tests(obj):
                count += 1
            if library is None or (obj.sources and all(is_test_path(s) for s in obj.sources)):
                continue
            self.check(obj)
            count += 1
        return count

    def check_planted(self):
        commands = json.load(open(os.path.join(self.build, "compile_commands.json"), encoding="utf-8"))
        count = 0
        for folder, _, names in sorted(os.walk(self.extra)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h", ".hpp")):
                    continue
                absolute = os.path.join(folder, name)
                path = os.path.relpath(absolute, self.extra)
                if is_test_path(path):
                    # A plug-in's test, compiled with the flags of its plug-in's classes.
                    plugin = plugin_folder(path)
                    if plugin in self.graph.plugins and plugin + "Objects" in self.graph.libraries:
                        dependencies = self.planted_dependencies(commands, plugin + "Objects", absolute)
                        obj = self.make_object(None, [absolute], dependencies)
                        self.check_plugin_test(obj, plugin)
                        count += 1
                    continue
                owners = self.graph.owners(path)
                owners = sorted(o for o in owners or () if not is_test_path(self.graph.libraries[o]["folder"]))
                if not owners:
                    self.offences.append("%s: in no library's folder" % path)
                    continue
                library = owners[0]
                dependencies = self.planted_dependencies(commands, library, absolute)
                obj = self.make_object(library, [absolute], dependencies)
                self.check(obj)
                count += 1
        return count

    def planted_dependencies(self, commands, library, absolute):
        marker = "CMakeFiles/%s.dir/" % library
        entry = next((e for e in commands if marker in e.get("command", "")), None)
        if entry is None:
            raise SystemExit("no compile command of %s in compile_commands.json" % library)
        words = shlex.split(entry["command"])
        flags, skip = [], False
        for word in words[1:]:
            if skip:
                skip = False
                continue
            if word in ("-o", "-MF", "-MT", "-c"):
                skip = word != "-c"
                continue
            if word in ("-MD", "-MMD") or word == entry["file"]:
                continue
            flags.append(word)
        command = [words[0], "-I" + self.extra] + flags + ["-x", "c++", "-M", "-MF", "/dev/stdout", absolute]
        result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit("%s does not compile:\n%s" % (absolute, result.stderr))
        text = result.stdout.replace("\\\n", " ")
        dependencies = shlex.split(text.split(":", 1)[1])
        return [os.path.join(entry["directory"], d) for d in dependencies]


def main():
    parser = argparse.ArgumentParser(description="Layer guard over the real include lists of the build")
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--planted")
    parser.add_argument("--built", action="store_true")
    args = parser.parse_args()
    if args.built and not args.planted:
        parser.error("--built goes with --planted")
    guard = Guard(args.source, args.build, args.planted)
    count = guard.check_planted() if args.planted and not args.built else guard.check_built()
    if count == 0:
        print("no objects to check: build first")
        return 2
    for offence in guard.offences:
        print(offence)
    return 1 if guard.offences else 0


if __name__ == "__main__":
    sys.exit(main())
