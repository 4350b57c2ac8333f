"""Start-up faults from outside the game: a version document with a number no
integer type holds, a data folder where a helper file cannot be written, and
FIFOs where the game expects its small files. None may crash, stop or hang
the launch."""

import os
import shutil
import stat
import subprocess
import unittest

from harness import PROGRAM, Game, GameTest, VersionServer

NOBODY = 65534


class GameAsNobody(Game):
    """The same run under an unprivileged user, for whom a folder's
    permissions hold (root writes anywhere)."""

    PREFIX = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]

    def command(self, *args, **options):
        return self.PREFIX + super().command(*args, **options)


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

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"),
                         "needs root and setpriv to run the game as another user")
    def test_a_read_only_data_folder_does_not_stop_the_game(self):
        probe = subprocess.run(GameAsNobody.PREFIX + [PROGRAM, "--help"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("the other user cannot run the game from this checkout")
        self.assertRan(self.game.run("until MenuScene 10\n"))
        game = GameAsNobody(self.game.name)
        self.addCleanup(game.cleanup)
        game.data_dir = self.game.data_dir
        # The other user may write its script and trace, but only read the data.
        os.chmod(game.work, 0o777)
        os.chmod(self.game.work, 0o755)
        for name in os.listdir(game.data_dir):
            os.chmod(os.path.join(game.data_dir, name), 0o644)
        os.chmod(game.data_dir, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP |
                 stat.S_IROTH | stat.S_IXOTH)
        self.addCleanup(os.chmod, game.data_dir, 0o755)
        run = game.run("until MenuScene 10\nwait 1\n")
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
