#!/usr/bin/env python3
"""Tests of scripts/check-includes.py over small trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes.py")

RULES = """
generated janggi/ProductKeys.h
group core = platform/engine2d/scene
platform/base ->
platform/engine2d/scene -> platform/base
platform/engine2d/sdl -> platform/base @core
tests-of platform/engine2d -> platform/engine2d/sdl
src/engine -> platform/base
src/play -> platform/base src/engine @core
forbid src/engine -> <json/
system SDL -> platform/engine2d/sdl
"""


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, files, rules=RULES):
        with tempfile.TemporaryDirectory() as repo:
            for path, text in files.items():
                full = os.path.join(repo, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as handle:
                    handle.write(text)
            rules_path = os.path.join(repo, "rules.txt")
            with open(rules_path, "w", encoding="utf-8") as handle:
                handle.write(rules)
            done = subprocess.run([sys.executable, CHECK, "--rules", rules_path, repo],
                                  capture_output=True, text=True, check=False)
            lines = [l for l in done.stdout.splitlines()
                     if not l.startswith("includes:") and " include problems (rules:" not in l]
            return done.returncode, lines

    def base_tree(self):
        return {
            "platform/base/Log.h": "#pragma once\n",
            "platform/engine2d/scene/Node.h": '#include "base/Log.h"\n',
            "platform/engine2d/sdl/View.h": '#include <SDL.h>\n#include "engine2d/scene/Node.h"\n',
            "src/engine/Rules.h": '#include "base/Log.h"\n',
            "src/play/Board.h": '#include "engine/Rules.h"\n#include "engine2d/scene/Node.h"\n'
                                '#include "janggi/ProductKeys.h"\n#include <vector>\n',
        }

    def test_a_tree_that_follows_the_rules_passes(self):
        status, lines = self.run_check(self.base_tree())
        self.assertEqual((status, lines), (0, []))

    def test_each_kind_of_wrong_include_is_named_with_its_line(self):
        cases = [
            ("src/engine/Bad.cpp", '#include "play/Board.h"\n',
             "src/engine/Bad.cpp:1: src/engine -> src/play"),
            ("src/engine/Bad.cpp", '\n#include "Rules.h"\n',
             'src/engine/Bad.cpp:2: "Rules.h" is not written with its layer path: "engine/Rules.h"'),
            ("src/engine/Bad.cpp", '#include "src/engine/Rules.h"\n',
             'src/engine/Bad.cpp:1: "src/engine/Rules.h" is not written with its layer path: '
             '"engine/Rules.h"'),
            ("src/engine/Bad.cpp", '#include "engine/Missing.h"\n',
             'src/engine/Bad.cpp:1: "engine/Missing.h" names no file of the tree'),
            ("src/play/Bad.cpp", '#include <SDL.h>\n', "src/play/Bad.cpp:1: src/play -> <SDL.h>"),
            ("src/play/Bad.cpp", '#include "engine2d/sdl/View.h"\n',
             "src/play/Bad.cpp:1: src/play -> platform/engine2d/sdl"),
            ("src/engine/Bad.cpp", '#include <json/json.h>\n',
             "src/engine/Bad.cpp:1: src/engine -> <json/json.h>"),
            ("platform/engine2d/scene/Bad.cpp", '#include "engine/Rules.h"\n',
             "platform/engine2d/scene/Bad.cpp:1: platform/engine2d/scene -> src/engine"),
        ]
        for path, text, expected in cases:
            with self.subTest(expected=expected):
                tree = self.base_tree()
                tree[path] = text
                status, lines = self.run_check(tree)
                self.assertEqual(status, 1)
                self.assertEqual(lines, [expected])

    def test_a_test_file_may_use_its_extra_arrows_and_other_files_may_not(self):
        tree = self.base_tree()
        tree["platform/engine2d/scene/Node_test.cpp"] = '#include "engine2d/sdl/View.h"\n'
        self.assertEqual(self.run_check(tree), (0, []))
        tree["platform/engine2d/scene/Node.cpp"] = '#include "engine2d/sdl/View.h"\n'
        self.assertEqual(self.run_check(tree), (1, [
            "platform/engine2d/scene/Node.cpp:1: platform/engine2d/scene -> platform/engine2d/sdl"
        ]))

    def test_a_known_exception_passes_until_it_is_no_longer_needed(self):
        rules = RULES + "except src/engine/Old.cpp -> play/Board.h\n"
        tree = self.base_tree()
        tree["src/engine/Old.cpp"] = '#include "play/Board.h"\n'
        self.assertEqual(self.run_check(tree, rules), (0, []))
        tree["src/engine/Old.cpp"] = '#include "engine/Rules.h"\n'
        status, lines = self.run_check(tree, rules)
        self.assertEqual(status, 1)
        self.assertEqual(lines, ["rules.txt: the exception `src/engine/Old.cpp -> play/Board.h` "
                                 "matches no include any more; remove it"])


if __name__ == "__main__":
    unittest.main()
