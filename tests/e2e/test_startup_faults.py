"""Start-up faults from outside the game: a version document with a number no
integer type holds, a data folder where a helper file cannot be written, and
FIFOs where the game expects its small files. None may crash, stop or hang
the launch."""

import os
import unittest

from harness import GameTest, VersionServer


class StartUpFaultsTest(GameTest):

    def test_a_lowest_build_beyond_every_integer_type_is_a_bad_document(self):
        # A bad body leaves the check not done: the logo's error popup after 3 s.
        for minimum in (18446744073709551615, 1.5e19):
            with self.subTest(minimum=minimum):
                with VersionServer({"APPS": {"com.velkor.hexaplay": minimum}}) as server:
                    run = self.game.run("until Logo 1\nwait 3.7\n", version_server=server.url)
                self.assertRan(run)
                self.assertIsNotNone(run.first("popup_open", message="error"), run.describe())
                self.assertNotIn("MenuScene", run.scenes())

    def test_a_helper_file_that_cannot_be_written_does_not_stop_the_game(self):
        # A folder where the embedded service's version document once was written.
        os.makedirs(os.path.join(self.game.data_dir, "versioncheck.json"))
        run = self.game.run("until MenuScene 10\n")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["Logo", "MenuScene"], run.describe())

    def test_fifos_named_like_the_games_files_do_not_hang_start_up(self):
        names = ("config.json", "device_id", "analytics.log", "kdownlist.lst", "settings.json",
                 "vksave0.sav", "vksi.sav", "vkgiboinfo.sav")
        os.makedirs(self.game.data_dir)
        for name in names:
            os.mkfifo(os.path.join(self.game.data_dir, name))
        # A hang is killed by the timeout and fails the exit status.
        run = self.game.run("until MenuScene 10\n", timeout=60)
        self.assertRan(run)
        self.assertIn("MenuScene", run.scenes(), run.describe())
        self.assertIn("config.json is not a regular file; it is ignored", run.stderr)


if __name__ == "__main__":
    unittest.main()
