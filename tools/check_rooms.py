#!/usr/bin/env python3
"""Checks that the rooms of src/ depend on each other only as the table below allows.

    tools/check_rooms.py [--root DIR] [--qt-widgets DIR]

Reads every #include in src/ and the CMakeLists.txt of every room, and reports
  - an include of another room that the table has no arrow for (upward or sideways);
  - a cycle between rooms;
  - a Qt Widgets header included in a room below ui, or Qt6::Widgets linked there;
  - an include of another room that the room's target does not link (a room's own links
    count, and what those link PUBLIC, transitively);
  - a link of one room's target to another room against the table.
Each violation is printed as file:line with its arrow; the last line is "rooms: ok" (status 0)
or the number of violations (status 1). Status 2: the tree or the Qt headers were not found.

--root is the source tree (default: the one this script is in). --qt-widgets is Qt's
QtWidgets include folder; every header in it that no other Qt module also has counts as a
Qt Widgets header (default: looked for under /usr/include).
"""

import argparse
import glob
import os
import re
import sys

# The room graph: room -> {room it may include: why}. An include of another room needs an
# arrow here; the table itself has no cycle. "main" is src/main.cpp, the program.
GRAPH = {
    "main": {
        "cli": "parses the command line and runs the headless decoder",
        "ui": "starts the window program",
    },
    "ui": {
        "cli": "the window program starts from the command line's options, signals and display check",
        "settings": "the instrument window loads and stores the settings",
        "media": "the media dialog and the window play the playlist",
        "places": "the place dialog and the touch menu store and look up places",
        "link": "the window shows the receiver, its health and the serial devices present",
        "trip": "the face, the odometer dialog and the chart show what the drive added up to",
        "journal": "the window keeps the journal of drives and shows it",
        "files": "the window finds the data folder and reads the list files",
        "nmea": "the face and the log show the decoded fix",
        "serial": "the window opens the serial port; its menu offers the baud rates",
    },
    "cli": {
        "link": "--decode reads a port, gpsd or a replay through the receiver link",
        "nmea": "--decode runs received text through the intake",
        "trip": "--decode prints the odometer's counters",
        "journal": "--journal and --gpx print the drives of a recording",
        "places": "--decode names the stored place of a fix",
        "files": "the command line finds the data folder and reads the places file",
        "serial": "--baud takes the port's baud rates; --decode --port opens the port",
        "settings": "on top, the command line may use the settings (no include yet)",
        "media": "on top, the command line may use the media room (no include yet)",
    },
    "settings": {
        "files": "a settings write reports its result as the list files do",
        "serial": "a stored baud rate must be one the port takes",
    },
    "media": {
        "files": "the playlist \"liste.txt\" is a line list in the data folder",
    },
    "places": {
        "files": "\"orte.rvn\" is a line list in the data folder",
    },
    "journal": {
        "trip": "the drive rule cuts the fixes into drives",
        "places": "a drive's start and end are named by the stored place",
        "files": "\"fahrtenbuch.csv\" is rewritten through the durable write",
        "nmea": "the journal learns of each fix through the intake's hooks",
    },
    "link": {
        "serial": "the link's serial source and the replay's pseudo-terminal run on the serial port",
        "nmea": "the link learns of each fix through the intake's hooks",
        "files": "the drive recorder writes through the durable write",
    },
    "trip": {
        "nmea": "the odometer counts the distance of a fix",
    },
    "files": {},
    "nmea": {},
    "serial": {},
}

# The rooms on top: nothing below them includes them.
TOP = ("ui", "cli")
# Only these may use Qt Widgets; every other room is below ui (cli links no Qt Widgets).
WIDGET_ROOMS = ("ui", "main")
# Plain C++ without any Qt: the fuzz build compiles nmea alone; trip is counters and history.
PURE_ROOMS = ("nmea", "trip")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def target_of(room):
    return "rovan" if room == "main" else "rovan_" + room


def cmake_of(room):
    return os.path.join("src", "CMakeLists.txt") if room == "main" else os.path.join("src", room, "CMakeLists.txt")


class Checker:
    def __init__(self, root, widget_headers, qt_headers):
        self.root = root
        self.widget_headers = widget_headers
        self.qt_headers = qt_headers
        self.violations = []  # (path, line, text)
        self.arrows = {}  # (from, to) -> first (path, line) that includes across

    def report(self, path, line, text):
        self.violations.append((path, line, text))

    def room_of(self, rel):
        parts = rel.split(os.sep)
        if parts[0] != "src" or len(parts) < 2:
            return None
        if len(parts) == 2:
            return "main" if parts[1] == "main.cpp" else None
        return parts[1] if parts[1] in GRAPH else None

    # --- the table itself --------------------------------------------------------------

    def check_table(self):
        for room, arrows in GRAPH.items():
            for to in arrows:
                if to not in GRAPH:
                    self.report("tools/check_rooms.py", 0, f"the table names no room {to} ({room} -> {to})")
                elif to in TOP and room not in TOP + ("main",):
                    self.report("tools/check_rooms.py", 0, f"{room} -> {to}: nothing below includes ui or cli")
                elif to == "ui" and room != "main":
                    self.report("tools/check_rooms.py", 0, f"{room} -> ui: only the program itself uses ui")
        for cycle in cycles({r: set(a) for r, a in GRAPH.items()}):
            self.report("tools/check_rooms.py", 0, "the table has a cycle: " + " -> ".join(cycle + [cycle[0]]))
        src = os.path.join(self.root, "src")
        for name in sorted(os.listdir(src)):
            if os.path.isdir(os.path.join(src, name)) and name not in GRAPH:
                self.report("src/" + name, 0, "a folder that is no room of the table")

    # --- includes ----------------------------------------------------------------------

    def sources(self):
        src = os.path.join(self.root, "src")
        for folder, dirs, files in os.walk(src):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), self.root)

    def included_room(self, rel, name):
        # Includes are written from src/ ("nmea/line_framer.h"); one relative to the file
        # ("../nmea/x.h", "x.h") is followed to the room it lands in.
        first = name.split("/")[0]
        if first in GRAPH and first != "main":
            return first
        here = os.path.normpath(os.path.join(os.path.dirname(rel), name))
        if os.path.exists(os.path.join(self.root, here)):
            return self.room_of(here)
        return None

    def check_includes(self):
        for rel in self.sources():
            room = self.room_of(rel)
            if room is None:
                self.report(rel, 0, "a source file outside the rooms")
                continue
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    bracket, name = m.groups()
                    if bracket == "<" and room not in WIDGET_ROOMS:
                        header = name.split("/", 1)[1] if name.startswith("Qt") and "/" in name else name
                        if header in self.widget_headers:
                            self.report(rel, number, f"{room} includes <{name}>: Qt Widgets belong to ui")
                            continue
                        if room in PURE_ROOMS and (header in self.qt_headers or name.split("/")[0] in self.qt_headers):
                            self.report(rel, number, f"{room} includes <{name}>: {room} is plain C++, no Qt")
                            continue
                    to = self.included_room(rel, name)
                    if to is None or to == room:
                        continue
                    self.arrows.setdefault((room, to), (rel, number))
                    if to not in GRAPH[room]:
                        why = "nothing below includes ui or cli" if to in TOP else "not in the room graph"
                        self.report(rel, number, f"{room} -> {to} ({name}): {why}")
                    self.include_links.append((rel, number, room, to, name))

    # --- CMake -------------------------------------------------------------------------

    def read_cmake(self):
        self.links = {}  # target -> [(target, visibility, path, line)]
        self.aliases = {}
        for folder, dirs, files in os.walk(os.path.join(self.root, "src")):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            rel = os.path.relpath(path, self.root)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for command, args, line in cmake_commands(text):
                if command in ("add_library", "add_executable") and len(args) >= 3 and args[1] == "ALIAS":
                    self.aliases[args[0]] = args[2]
                elif command == "target_link_libraries" and args:
                    visibility = "PUBLIC"  # the plain form passes links on
                    for item in args[1:]:
                        if item in ("PUBLIC", "PRIVATE", "INTERFACE"):
                            visibility = item
                        elif item in ("LINK_PUBLIC", "LINK_PRIVATE"):
                            visibility = item[len("LINK_"):]
                        else:
                            self.links.setdefault(args[0], []).append((item, visibility, rel, line))

    def name(self, target):
        return self.aliases.get(target, target)

    def passed_on(self, target):
        # The target and what it passes on to those who link it: its PUBLIC and INTERFACE
        # links, transitively.
        seen, todo = set(), [self.name(target)]
        while todo:
            t = todo.pop()
            if t in seen:
                continue
            seen.add(t)
            for item, visibility, _, _ in self.links.get(t, []):
                if visibility != "PRIVATE":
                    todo.append(self.name(item))
        return seen

    def reach(self, target):
        # What a target's own sources may use: each of its links, with what that passes on.
        out = set()
        for item, _, _, _ in self.links.get(target, []):
            out |= self.passed_on(item)
        return out

    def check_cmake(self):
        rooms_by_target = {target_of(r): r for r in GRAPH}
        for room in GRAPH:
            target = target_of(room)
            cmake = cmake_of(room)
            if target not in self.links and not os.path.exists(os.path.join(self.root, cmake)):
                self.report(cmake, 0, f"no CMakeLists.txt for the room {room}")
                continue
            for item, _, rel, line in self.links.get(target, []):
                to = rooms_by_target.get(self.name(item))
                if to is not None and to != room and to not in GRAPH[room]:
                    self.report(rel, line, f"{target} links {item}: {room} -> {to} is not in the room graph")
            reach = self.reach(target)
            if room not in WIDGET_ROOMS and "Qt6::Widgets" in reach:
                where = next(((rel, line) for item, _, rel, line in self.links.get(target, [])
                              if "Qt6::Widgets" in self.passed_on(item)), (cmake, 0))
                self.report(where[0], where[1], f"{target} links Qt6::Widgets: Qt Widgets belong to ui")
        for rel, number, room, to, name in self.include_links:
            if to not in GRAPH[room]:
                continue  # already reported as against the graph
            target = target_of(room)
            if target_of(to) not in self.reach(target):
                self.report(rel, number,
                            f"{room} -> {to} ({name}): {target} does not link rovan::{to} "
                            f"(nor anything that links it PUBLIC) in {cmake_of(room)}")

    # --- cycles between rooms ----------------------------------------------------------

    def check_cycles(self):
        edges = {}
        for (a, b) in self.arrows:
            edges.setdefault(a, set()).add(b)
        for cycle in cycles(edges):
            steps = []
            for a, b in zip(cycle, cycle[1:] + cycle[:1]):
                rel, number = self.arrows[(a, b)]
                steps.append(f"{a} -> {b} ({rel}:{number})")
            rel, number = self.arrows[(cycle[0], cycle[1 % len(cycle)])]
            self.report(rel, number, "a cycle between rooms: " + ", ".join(steps))

    def run(self):
        self.include_links = []
        self.check_table()
        self.check_includes()
        self.read_cmake()
        self.check_cmake()
        self.check_cycles()
        return self.violations


def cmake_commands(text):
    """(command, arguments, line) of each command in a CMakeLists.txt; comments dropped."""
    out = []
    i, line, n = 0, 1, len(text)
    word = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
    while i < n:
        c = text[i]
        if c == "#":
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "\n":
            line += 1
            i += 1
            continue
        m = word.match(text, i)
        if not m:
            i += 1
            continue
        j = m.end()
        while j < n and text[j] in " \t":
            j += 1
        if j >= n or text[j] != "(":
            i = m.end()
            continue
        start_line, depth, k, args, current = line, 1, j + 1, [], ""
        while k < n and depth:
            ch = text[k]
            if ch == "#" and not current:
                while k < n and text[k] != "\n":
                    k += 1
                continue
            if ch == '"':
                end = text.index('"', k + 1)
                current += text[k + 1:end]
                line += text.count("\n", k, end)
                k = end + 1
                continue
            if ch == "(":
                depth += 1
            elif ch == ")":
                depth -= 1
                if depth == 0:
                    break
            if ch.isspace():
                if ch == "\n":
                    line += 1
                if current:
                    args.append(current)
                    current = ""
            else:
                current += ch
            k += 1
        if current:
            args.append(current)
        out.append((m.group(0).lower(), args, start_line))
        i = k + 1
    return out


def cycles(edges):
    """Each strongly connected group of more than one room, as a path through it."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(set(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return [cycle_through(min(group), group, edges) for group in groups]


def cycle_through(start, group, edges):
    """The shortest path from `start` along arrows inside `group` back to `start`."""
    came_from, queue = {}, [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges.get(v, ())):
            if w == start:
                path = [v]
                while path[-1] != start:
                    path.append(came_from[path[-1]])
                return path[::-1]
            if w in group and w not in came_from:
                came_from[w] = v
                queue.append(w)
    return [start]


def qt_headers(folder):
    """(the Qt Widgets headers, every Qt header) from Qt's QtWidgets include folder. A Qt
    Widgets header is a file in QtWidgets/ that no other Qt module has too (qaction.h,
    qshortcut.h ... are Qt Gui's, forwarded); every header also counts the module folders
    themselves (<QtCore/QString>)."""
    folder = os.path.normpath(folder)
    qt = os.path.dirname(folder)
    modules = {m: set(os.listdir(os.path.join(qt, m)))
               for m in os.listdir(qt) if os.path.isdir(os.path.join(qt, m))}
    widgets = {f for f in modules.get(os.path.basename(folder), ()) if os.path.isfile(os.path.join(folder, f))}
    every = set(modules)
    for module, names in modules.items():
        every |= names
        if module != os.path.basename(folder):
            widgets -= names
    return widgets, every


def find_qt_widgets():
    for pattern in ("/usr/include/x86_64-linux-gnu/qt6/QtWidgets", "/usr/include/*/qt6/QtWidgets",
                    "/usr/include/qt6/QtWidgets", "/usr/local/include/qt6/QtWidgets"):
        for path in sorted(glob.glob(pattern)):
            if os.path.isdir(path):
                return path
    return None


def main():
    parser = argparse.ArgumentParser(description="Checks the arrows between the rooms of src/.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--qt-widgets", help="Qt's QtWidgets include folder")
    args = parser.parse_args()

    if not os.path.isdir(os.path.join(args.root, "src")):
        print(f"check_rooms: no src/ in {args.root}", file=sys.stderr)
        return 2
    folder = args.qt_widgets or find_qt_widgets()
    if not folder or not os.path.isdir(folder):
        print("check_rooms: Qt's QtWidgets headers not found; name them with --qt-widgets DIR",
              file=sys.stderr)
        return 2

    violations = Checker(args.root, *qt_headers(folder)).run()
    for path, line, text in sorted(set(violations)):
        print(f"{path}:{line}: {text}" if line else f"{path}: {text}")
    if violations:
        print(f"rooms: {len(set(violations))} violation(s)")
        return 1
    print("rooms: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
