#!/usr/bin/env python3
"""tools/check_rooms.py on copies of src/, each with one fault planted: the check must name
the fault with its file and line and fail, and must pass the unchanged copy.

    test_check_rooms.py SOURCE_DIR QT_WIDGETS_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, QT_WIDGETS = sys.argv[1], sys.argv[2]
CHECK = os.path.join(SOURCE, "tools", "check_rooms.py")


def add_line(path, text, after="#include"):
    """Puts `text` as a line after the first line that starts with `after`; returns its number."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    at = next(i for i, line in enumerate(lines) if line.startswith(after)) + 1
    lines.insert(at, text)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return at + 1


def replace(path, old, new):
    """Replaces the first `old` in the file; returns the number of the line it was on."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))
    return text[:text.index(old)].count("\n") + 1


def a_source(tree, room, suffix):
    """A file of the room with an #include in it, relative to the tree."""
    folder = os.path.join(tree, "src", room)
    for name in sorted(os.listdir(folder)):
        if name.endswith(suffix):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                if any(line.startswith("#include") for line in f):
                    return f"src/{room}/{name}"
    raise AssertionError(f"no {suffix} file with an include in src/{room}")


class CheckRooms(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="rovan-rooms-")
        shutil.copytree(os.path.join(SOURCE, "src"), os.path.join(self.tree, "src"),
                        ignore=shutil.ignore_patterns("resources"))

    def tearDown(self):
        shutil.rmtree(self.tree)

    def path(self, rel):
        return os.path.join(self.tree, rel)

    def check(self):
        run = subprocess.run([sys.executable, CHECK, "--root", self.tree, "--qt-widgets", QT_WIDGETS],
                             capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def test_the_tree_as_it_is_passes(self):
        status, out = self.check()
        self.assertEqual((status, out), (0, "rooms: ok\n"))

    def test_each_planted_fault_is_named_and_fails(self):
        # Each plant() makes one fault and returns patterns the report must hold.
        def plant_include(room, suffix, text):
            rel = a_source(self.tree, room, suffix)
            return rel, add_line(self.path(rel), text)

        def upward():
            rel, n = plant_include("nmea", ".h", '#include "trip/altitude_ring.h"')
            return [re.escape(f"{rel}:{n}: nmea -> trip (trip/altitude_ring.h): not in the room graph"),
                    re.escape(f"a cycle between rooms: nmea -> trip ({rel}:{n}), trip -> nmea (")]

        def sideways():
            rel, n = plant_include("media", ".cpp", '#include "places/place_entry.h"')
            return [re.escape(f"{rel}:{n}: media -> places (places/place_entry.h): not in the room graph")]

        def relative_path_into_ui():
            rel, n = plant_include("link", ".cpp", '#include "../ui/canvas.h"')
            return [re.escape(f"{rel}:{n}: link -> ui (../ui/canvas.h): nothing below includes ui or cli")]

        def cli_from_below():
            rel, n = plant_include("settings", ".cpp", '#include "cli/options.h"')
            return [re.escape(f"{rel}:{n}: settings -> cli (cli/options.h): nothing below includes ui or cli")]

        def widgets_header():
            a, m = plant_include("settings", ".cpp", "#include <QWidget>")
            b, n = plant_include("cli", ".h", "#include <QtWidgets/QLabel>")
            return [re.escape(f"{a}:{m}: settings includes <QWidget>: Qt Widgets belong to ui"),
                    re.escape(f"{b}:{n}: cli includes <QtWidgets/QLabel>: Qt Widgets belong to ui")]

        def qt_in_plain_cpp():
            rel, n = plant_include("nmea", ".cpp", "#include <QString>")
            return [re.escape(f"{rel}:{n}: nmea includes <QString>: nmea is plain C++, no Qt")]

        def include_without_its_link():
            # An arrow the graph allows, but rovan_cli does not link rovan_settings.
            rel, n = plant_include("cli", ".cpp", '#include "settings/lock_file.h"')
            return [re.escape(f"{rel}:{n}: cli -> settings (settings/lock_file.h): rovan_cli does not "
                              "link rovan::settings")]

        def private_link_is_not_passed_on():
            # rovan_link links rovan::files PRIVATE, so linking rovan::link does not give it.
            replace(self.path("src/cli/CMakeLists.txt"), "rovan::files", "")
            replace(self.path("src/cli/CMakeLists.txt"), "rovan::places", "")
            return [r"src/cli/\S+:\d+: cli -> files \(files/\S+\): rovan_cli does not link rovan::files"]

        def link_against_the_graph():
            n = replace(self.path("src/nmea/CMakeLists.txt"), "rovan::options)", "rovan::options rovan::trip)")
            return [re.escape(f"src/nmea/CMakeLists.txt:{n}: rovan_nmea links rovan::trip: "
                              "nmea -> trip is not in the room graph")]

        def widgets_linked_below_ui():
            n = replace(self.path("src/media/CMakeLists.txt"), "Qt6::Core", "Qt6::Core Qt6::Widgets")
            return [re.escape(f"src/media/CMakeLists.txt:{n}: rovan_media links Qt6::Widgets: "
                              "Qt Widgets belong to ui")]

        def folder_that_is_no_room():
            os.mkdir(self.path("src/misc"))
            with open(self.path("src/misc/helper.h"), "w") as f:
                f.write("#pragma once\n")
            return [re.escape("src/misc: a folder that is no room of the table"),
                    re.escape("src/misc/helper.h: a source file outside the rooms")]

        for plant in (upward, sideways, relative_path_into_ui, cli_from_below, widgets_header,
                      qt_in_plain_cpp, include_without_its_link, private_link_is_not_passed_on,
                      link_against_the_graph, widgets_linked_below_ui, folder_that_is_no_room):
            with self.subTest(plant.__name__):
                shutil.rmtree(self.path("src"))
                shutil.copytree(os.path.join(SOURCE, "src"), self.path("src"),
                                ignore=shutil.ignore_patterns("resources"))
                expected = plant()
                status, out = self.check()
                self.assertEqual(status, 1, out)
                for pattern in expected:
                    self.assertRegex(out, pattern)
                self.assertTrue(out.endswith(" violation(s)\n"), out)

    def test_a_public_link_passes_on(self):
        # cli includes nmea; without its own link it still gets rovan::nmea through rovan::trip
        # and rovan::link, which link it PUBLIC.
        replace(self.path("src/cli/CMakeLists.txt"), "rovan::nmea", "")
        status, out = self.check()
        self.assertEqual((status, out), (0, "rooms: ok\n"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
