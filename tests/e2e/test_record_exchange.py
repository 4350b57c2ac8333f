"""Records out and in, every mode saved, the move list and the computer's
review: a game against the computer saved from the result panel, exported
to .gib and PGN, deleted, imported back and replayed to the board the match
ended on; the move list and a jump by tap; a review run to its end, its
marks and graph, kept with the record (English and Korean)."""

import os
import subprocess

from harness import PROGRAM, GameTest
from menu_points import *  # noqa: F401,F403 (the screen's points by name)
from records import fen_to_engine, read_index, write_records

MENU = "until MenuScene 10\nwait 0.8\n"
FIRST_VISIT = MENU + tap(START_GRADE[4]) + "wait 0.3\n"
TO_LIST = tap(RECORDS) + "until GiboScene 5\nwait 0.8\n"
KOREAN_CONSENT = "until AgreeScene 5\nwait 0.5\ntap 360 600\ntap 360 740\n"
MATCH = ("--start", "computer:0:cho:1", "--autoplay", "0.5:20")

# The opening of a game the computer won (cho at the bottom, arrangements 1
# and 1): (from col, from row, to col, to row, captured). Cho's soldier move
# at turn 5 lets han's chariot take cho's at turn 6.
OPENING = [(6, 6, 6, 5, 14), (0, 3, 1, 3, 14), (4, 6, 3, 6, 14), (8, 3, 7, 3, 14),
           (0, 6, 1, 6, 14), (0, 0, 0, 9, 1), (3, 6, 3, 5, 14), (0, 9, 1, 9, 5),
           (1, 7, 1, 3, 13), (2, 3, 1, 3, 2), (6, 5, 7, 5, 14), (1, 9, 2, 9, 3),
           (7, 7, 7, 4, 14), (7, 3, 7, 4, 2)]

RESULT_SAVE = (360, 830)     # the result panel's save button (vs computer)
MOVES = (565, 190)           # the replay's move-list button
REVIEW = (140, 1075)         # the review button under the graph


def move_item(turns):
    """The move-list entry of the position after that many turns (list at its top)."""
    return (585, 282 + 40 * turns)


class RecordExchangeTest(GameTest):

    def play_and_save(self, lang=None):
        consent = KOREAN_CONSENT if lang == "ko" else ""
        match = self.game.run(consent + "until PlayScene 20\nwait 60\n" + tap(RESULT_SAVE) +
                              "wait 0.5\n", lang=lang, extra=MATCH)
        self.assertRan(match)
        saved = match.first("record_saved")
        self.assertIsNotNone(saved, match.describe())
        self.assertEqual((saved["ok"], saved["slot"], saved["mode"]), (True, 0, 1))
        moves = match.events("move")
        self.assertGreater(len(moves), 10, match.describe())
        return moves

    def program(self, *args):
        return subprocess.run([PROGRAM, "--data-dir", self.game.data_dir] + list(args),
                              capture_output=True, text=True, timeout=60)

    def test_a_saved_game_goes_out_comes_back_and_replays_to_the_same_board(self):
        moves = self.play_and_save()
        final = moves[-1]["engine"]
        with open(os.path.join(self.game.data_dir, "vkgibo0.info"), encoding="utf-8") as f:
            facts = f.read()
        self.assertIn("mode computer", facts)
        self.assertIn("winner ", facts)

        out = os.path.join(self.game.work, "out")
        os.makedirs(out)
        gib, pgn = os.path.join(out, "game.gib"), os.path.join(out, "game.pgn")
        for path in (gib, pgn):
            done = self.program("--export", "1", path)
            self.assertEqual(done.returncode, 0, done.stderr)
        with open(gib, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("[초차림", text)
        self.assertIn("1. ", text)
        with open(pgn, encoding="utf-8") as f:
            self.assertIn('[Variant "janggi"]', f.read())

        deleted = self.game.run(FIRST_VISIT + TO_LIST + tap(list_item(0)) + "wait 0.2\n" +
                                tap(LIST_DELETE) + "wait 0.3\n" + tap(POPUP_YES) + "wait 0.5\n")
        self.assertRan(deleted)
        self.assertEqual(deleted.first("gibo", action="delete")["count"], 0, deleted.describe())
        self.assertEqual(read_index(self.game.data_dir)[0], 0)

        bad = os.path.join(out, "bad.gib")
        with open(bad, "w", encoding="utf-8") as f:
            f.write('[초차림 "마상마상"]\n[한차림 "상마상마"]\n1. 71졸72\n2. 71졸72\n')
        imported = self.program("--import", gib, bad, pgn)
        self.assertEqual(imported.returncode, 1)
        self.assertIn("game.gib: %d moves saved as record 1" % len(moves), imported.stdout)
        self.assertIn("game.pgn: %d moves saved as record 2" % len(moves), imported.stdout)
        self.assertIn("bad.gib: not imported: line 4: turn 2", imported.stderr)
        self.assertEqual(read_index(self.game.data_dir)[:2], (2, [0, 1]))

        replay = self.game.run(MENU + TO_LIST + "shot imported_list_en\n" + tap(LIST_VIEW) +
                               "wait 0.5\n" + tap(REPLAY_LAST) + "wait 0.3\n" + tap(REPLAY_PAUSE) +
                               "wait 0.3\n" + tap(PAUSE_LIST) + "wait 0.3\n" + tap(list_item(1)) +
                               "wait 0.2\n" + tap(LIST_VIEW) + "wait 0.5\n" + tap(REPLAY_LAST) +
                               "wait 0.3\n")
        self.assertRan(replay)
        lasts = replay.events("replay")
        lasts = [e for e in lasts if e["action"] == "last"]
        self.assertEqual(len(lasts), 2, replay.describe())
        for last in lasts:
            self.assertEqual(last["turn"], len(moves))
            self.assertEqual(fen_to_engine(last["board"]), final)

    def test_a_game_between_two_players_is_saved_from_its_result_panel_too(self):
        match = self.game.run("until PlayScene 15\nwait 40\nshot two_players_result_en\n" +
                              tap(RESULT_SAVE) + "wait 0.5\n",
                              extra=("--start", "two-players", "--autoplay", "0.5:6"))
        self.assertRan(match)
        result = match.first("result")
        self.assertIsNotNone(result, match.describe())
        saved = match.first("record_saved")
        self.assertEqual((saved["ok"], saved["slot"], saved["mode"]), (True, 0, 2), match.describe())
        with open(os.path.join(self.game.data_dir, "vkgibo0.info"), encoding="utf-8") as f:
            facts = f.read()
        self.assertIn("mode two-players", facts)
        self.assertIn("winner %s" % result["winner"], facts)
        listed = self.game.run(FIRST_VISIT + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" +
                               tap(REPLAY_LAST) + "wait 0.3\n")
        self.assertRan(listed)
        self.assertEqual(listed.first("replay", action="last")["turn"], result["plies"])

    def test_the_move_list_shows_the_moves_and_a_tap_jumps_there(self):
        moves = self.play_and_save()
        run = self.game.run(FIRST_VISIT + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" + tap(MOVES) +
                            "wait 0.3\nshot moves_en\n" + tap(move_item(7)) + "wait 0.3\n"
                            "shot moves_jump_en\n" + tap(REPLAY_NEXT) + "wait 0.5\n" + tap(MOVES) +
                            "wait 0.3\nshot moves_hidden_en\n")
        self.assertRan(run)
        shown = run.first("moves", action="shown")
        self.assertEqual(shown["items"], len(moves) + 1, run.describe())
        jump = run.first("replay", action="jump")
        self.assertEqual(jump["turn"], 7, run.describe())
        self.assertEqual(fen_to_engine(jump["board"]), moves[6]["engine"])
        step = run.first("replay", action="move", turn=8)
        self.assertIsNotNone(step, run.describe())
        self.assertEqual(fen_to_engine(step["board"]), moves[7]["engine"])
        self.assertIsNotNone(run.first("moves", action="hidden"))

    def review(self, lang):
        write_records(self.game.data_dir, {0: (OPENING, (0, 1, 1, 1))})
        first = (KOREAN_CONSENT if lang == "ko" else "") + FIRST_VISIT
        run = self.game.run(first + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" + tap(MOVES) +
                            "wait 0.3\n" + tap(REVIEW) + "wait 0.1\nshot reviewing_%s\n" % lang +
                            "wait 3\n", lang=lang)
        self.assertRan(run)
        started = run.first("review", action="started")
        self.assertEqual(started["positions"], len(OPENING) + 1, run.describe())
        done = run.first("review", action="done")
        self.assertIsNotNone(done, run.describe())
        self.assertEqual(done["positions"], len(OPENING) + 1)
        self.assertIn(5, done["marked"], done)
        self.assertTrue(done["kept"])
        self.assertGreater(done["blunders"] + done["mistakes"], 0, done)
        self.assertEqual(len(done["marked"]), done["blunders"] + done["mistakes"])

        # Opened again, the review comes from the record: nothing is computed.
        marked = 5
        to_mark = tap(move_item(marked))
        again = self.game.run(MENU + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" + tap(MOVES) +
                              "wait 0.3\n" + to_mark + "wait 1\nshot review_done_%s\n" % lang,
                              lang=lang)
        self.assertRan(again)
        self.assertTrue(again.first("gibo", action="view")["reviewed"], again.describe())
        self.assertIsNone(again.first("review", action="started"))
        arrow = again.first("review", action="arrow", turn=marked)
        self.assertIsNotNone(arrow, again.describe())

    def test_a_review_runs_to_its_end_with_marks_graph_and_arrow_en(self):
        self.review("en")

    def test_a_review_runs_to_its_end_with_marks_graph_and_arrow_ko(self):
        self.review("ko")

    def test_a_running_review_stops_when_asked(self):
        moves = self.play_and_save()
        run = self.game.run(FIRST_VISIT + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" + tap(MOVES) +
                            "wait 0.3\n" + tap(REVIEW) + "wait 0.05\n" + tap(REVIEW) +
                            "wait 0.5\n" + tap(REPLAY_NEXT) + "wait 0.5\n")
        self.assertRan(run)
        stopped = run.first("review", action="stopped")
        self.assertIsNotNone(stopped, run.describe())
        self.assertLess(stopped["done"], len(moves) + 1)
        self.assertIsNone(run.first("review", action="done"))
        # The replay goes on while and after the review runs.
        self.assertIsNotNone(run.first("replay", action="move", turn=1))


if __name__ == "__main__":
    import unittest
    unittest.main()
