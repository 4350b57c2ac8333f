"""Files the game reads at start-up that it cannot read: each is kept aside
whole, as <name>.damaged, before a fresh one is written beside it."""

import os
import unittest

from harness import GameTest
from menu_points import START_GRADE, tap


class DamagedFilesTest(GameTest):

    def path(self, name):
        return os.path.join(self.game.data_dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def test_unreadable_saves_are_kept_aside_and_fresh_ones_written_beside_them(self):
        first = self.game.run("until MenuScene 10\n")
        self.assertRan(first)
        self.assertTrue(os.path.exists(self.path("vksave0.sav")))
        damaged = {
            "vksave0.sav": b"\x00\xff not a save",
            "vksi.sav": b"{",
            "vkgiboinfo.sav": b"\x01",
        }
        for name, data in damaged.items():
            self.write(name, data)

        run = self.game.run("until MenuScene 10\n")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["Logo", "MenuScene"], run.describe())
        for name, data in damaged.items():
            self.assertEqual(self.read(name + ".damaged"), data, name)
        self.assertIn("vksave0.sav cannot be read; kept aside as vksave0.sav.damaged", run.stderr)
        fresh = self.read("vksave0.sav")
        self.assertNotEqual(fresh, damaged["vksave0.sav"])
        self.assertGreater(len(fresh), 1000, "a whole save record")

        # The next launch reads the fresh save; the kept copies stay as they are.
        again = self.game.run("until MenuScene 10\n")
        self.assertRan(again)
        self.assertNotIn("cannot be read", again.stderr)
        for name, data in damaged.items():
            self.assertEqual(self.read(name + ".damaged"), data, name)

    def test_unreadable_settings_are_kept_aside(self):
        self.assertRan(self.game.run("until MenuScene 10\n"))
        self.write("settings.json", b'{"plcnt": 1, "music_on": tru')
        run = self.game.run("until MenuScene 10\n")
        self.assertRan(run)
        self.assertEqual(self.read("settings.json.damaged"), b'{"plcnt": 1, "music_on": tru')
        self.assertIn("kept the unreadable settings aside", run.stderr)

    def test_lost_settings_keep_the_players_save(self):
        # The launch counter lives in the settings: losing them alone must not
        # make the game start the player over.
        chosen = self.game.run("until MenuScene 10\nwait 0.8\n" + tap(START_GRADE[4]) +
                               "wait 0.5\n")
        self.assertRan(chosen)
        self.assertEqual(chosen.first("start_grade")["grade"], 4, chosen.describe())
        self.write("settings.json", b"{not settings")
        run = self.game.run("until MenuScene 10\nwait 0.8\n")
        self.assertRan(run)
        self.assertIsNone(run.first("popup_open", name="start_grade"), run.describe())
        self.assertEqual(run.events("grade_panel")[-1]["level"], 4, run.describe())


if __name__ == "__main__":
    unittest.main()
