"""A match against the master strength, set up by taps in the vs-computer
popup (its seventh choice), with the play screen's thinking indicator while
the computer searches; screenshots of both in English and Korean."""

import unittest

from harness import GameTest
from menu_points import COMPUTER, COMPUTER_START, HAN, START_GRADE, tap

MASTER = (360, 515)
KOREAN_CONSENT = "until AgreeScene 5\nwait 0.5\ntap 360 600\ntap 360 740\n"
FIRST_VISIT = "until MenuScene 10\nwait 0.8\n" + tap(START_GRADE[4]) + "wait 0.3\n"


def cell(row, col):
    """The centre of a board cell on the play screen (row 0 at the top)."""
    return (36 + 81 * col, 312 + 86 * row)


class MasterTest(GameTest):

    def master_match(self, lang):
        # Han for me, so the master (cho) moves first; then my soldier steps
        # forward and the shot falls inside the master's reply.
        script = ((KOREAN_CONSENT if lang == "ko" else "") + FIRST_VISIT + tap(COMPUTER) +
                  "wait 0.5\n" + tap(MASTER) + tap(HAN) + "wait 0.3\nshot setup_master_%s\n" % lang +
                  tap(COMPUTER_START) + "until PlayScene 15\nwait 1.5\n" +
                  tap(cell(6, 0)) + tap(cell(5, 0)) + "wait 0.35\nshot thinking_%s\n" % lang +
                  "wait 1\n")
        run = self.game.run(script, lang=lang)
        self.assertRan(run)
        choices = [(e["choice"], e["value"], e["oppLevel"]) for e in run.events("setup")]
        self.assertEqual(choices, [("level", 6, 17), ("colour", 1, 17)], run.describe())
        opp = run.first("match_setup")["opp"]
        self.assertEqual((opp["aiLevel"], opp["level"], opp["computer"], opp["team"]),
                         (6, 17, 1, 0))
        # The indicator comes on for each of the computer's two turns and goes
        # off when its move is played.
        thinking = [e["on"] for e in run.events("thinking")]
        self.assertEqual(thinking, [True, False, True, False], run.describe())
        moves = run.events("move")
        self.assertEqual([m["by"] for m in moves], ["computer", "han", "computer"],
                         run.describe())
        for m in moves:
            self.assertEqual(m["board"], m["engine"], m)
        on = [e["t"] for e in run.events("thinking") if e["on"]][1]
        off = [e["t"] for e in run.events("thinking") if not e["on"]][1]
        shot = [e["t"] for e in run.events("shot") if e["file"] == "thinking_%s.png" % lang]
        self.assertTrue(shot and on <= shot[0] <= off, "the shot missed the indicator: %s %s %s"
                        % (on, shot, off))

    def test_master_match_by_taps_en(self):
        self.master_match("en")

    def test_master_match_by_taps_ko(self):
        self.master_match("ko")


if __name__ == "__main__":
    unittest.main()
