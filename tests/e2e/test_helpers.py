"""The test helpers of the real program tell the truth: --autoplay moves in
its side's first turn, --fixed-step keeps every sound effect in the trace, and
a version server that never answers does not hold a fixed-step run for the
request's whole time-out."""

import time
import unittest

from harness import GameTest
from test_online import SilentService


class TestHelpersTest(GameTest):

    def test_autoplay_as_cho_moves_in_its_first_turn(self):
        # The match starts while the play screen still fades in.
        run = self.game.run("until PlayScene 20\nwait 3\n",
                            extra=["--start", "computer:0:cho:0", "--autoplay", "0"])
        self.assertRan(run)
        first = run.first("move")
        self.assertIsNotNone(first, run.describe())
        self.assertEqual(first["by"], "cho")
        self.assertLess(first["t"] - run.scene_time("PlayScene"), 2.0, run.describe())

    def test_a_fast_won_game_traces_every_sound_up_to_the_win(self):
        # Faster than the mixer plays: its channels are all busy by the end.
        run = self.game.run("until PlayScene 20\nwait 60\n",
                            extra=["--start", "two-players", "--autoplay", "0.5:0:0.05"])
        self.assertRan(run)
        result = run.first("result")
        self.assertIsNotNone(result, run.describe())
        self.assertIsNotNone(run.first("sound", name="SND_WIN", t=result["t"]), run.describe())
        self.assertGreaterEqual(len(run.events("sound")), result["plies"], run.describe())

    def test_a_version_server_that_never_answers_costs_seconds_not_its_time_out(self):
        silent = SilentService()
        self.addCleanup(silent.close)
        began = time.monotonic()
        run = self.game.run("until Logo 1\nwait 3.7\n",
                            version_server="http://127.0.0.1:%d" % silent.port)
        took = time.monotonic() - began
        self.assertRan(run)
        self.assertTrue(silent.accepted, "the game never asked")
        self.assertIsNotNone(run.first("popup_open", message="error"), run.describe())
        self.assertLess(took, 20.0, "the request's time-out is 60 s")


if __name__ == "__main__":
    unittest.main()
