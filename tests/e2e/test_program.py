"""The desktop program's own contract: its exit statuses and one-line
messages for bad scripts, timed-out waits and a missing display."""

import os
import subprocess
import unittest

from harness import PROGRAM, GameTest


class ProgramTest(GameTest):

    def test_a_bad_script_line_names_the_file_and_line_and_nothing_runs(self):
        run = self.game.run("wait 1\ntap 10\n")
        self.assertRan(run, 2)
        lines = [l for l in run.stderr.splitlines() if "script" in l]
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertRegex(lines[0], r"script\d+\.txt:2: tap wants X Y")
        self.assertEqual(run.trace, [])

    def test_an_until_that_times_out_exits_3_with_one_line(self):
        run = self.game.run("until GiboScene 2\n")
        self.assertRan(run, 3)
        self.assertRegex(run.stderr, r"script\d+\.txt:1: until GiboScene: still Logo after 2 s")
        self.assertIsNotNone(run.first("quit"), run.describe())

    def test_the_script_ends_with_quit_implied(self):
        run = self.game.run("until Logo 2\n")
        self.assertRan(run)
        self.assertEqual(run.events("quit")[-1]["t"], run.trace[-1]["t"])

    def test_without_a_display_and_without_offscreen_it_says_so_and_exits_2(self):
        if not PROGRAM:
            self.skipTest("JANGGI_PROGRAM is not set")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([PROGRAM, "--data-dir", self.game.data_dir], env=env,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
        self.assertIn("--offscreen", done.stderr)
        self.assertFalse(os.path.exists(self.game.data_dir))

    def test_help_lists_every_option(self):
        if not PROGRAM:
            self.skipTest("JANGGI_PROGRAM is not set")
        done = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0)
        for option in ("--offscreen", "--size", "--data-dir", "--lang", "--server", "--seed",
                       "--fixed-step", "--script", "--shots", "--trace"):
            self.assertIn(option, done.stdout)


if __name__ == "__main__":
    unittest.main()
