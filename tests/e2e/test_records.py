"""The record list and the replay: records on disk (written in the game's
format, or played by the game itself) listed, viewed, stepped, played
automatically and deleted; bad records never break the list; a replay ends
on the board the match ended on."""

import os
import unittest

from harness import GameTest
from menu_points import *  # noqa: F401,F403 (the screen's points by name)
from records import fen_to_engine, read_index, read_index_version, write_records

MENU = "until MenuScene 10\nwait 0.8\n"
FIRST_VISIT = MENU + tap(START_GRADE[4]) + "wait 0.3\n"
TO_LIST = tap(RECORDS) + "until GiboScene 5\nwait 0.8\n"

# A short game from the start position (cho at the bottom, arrangements 0 and
# 2): (from col, from row, to col, to row, captured).
OPENING = [
    (0, 6, 0, 5, 14),    # cho soldier forward
    (0, 3, 0, 4, 14),    # han soldier forward
    (1, 7, 1, 3, 14),    # cho cannon jumps
    (-1, -1, -1, -1, 14),  # han passes
    (1, 3, 1, 0, 10),    # cho cannon takes
]


class RecordsTest(GameTest):

    def test_empty_list_reads_0_of_250_and_nothing_opens(self):
        run = self.game.run(FIRST_VISIT + TO_LIST + "shot list_empty_en\n" + tap(LIST_VIEW) +
                            tap(LIST_DELETE) + "wait 0.3\n")
        self.assertRan(run)
        listing = run.first("gibo", action="list")
        self.assertEqual((listing["count"], listing["capacity"]), (0, 250), run.describe())
        self.assertIsNone(run.first("gibo", action="view"))
        self.assertIsNone(run.first("gibo", action="delete_ask"))

    def test_view_step_auto_first_last_then_delete_and_the_index_agrees(self):
        times = write_records(self.game.data_dir, {
            0: (OPENING, (0, 0, 1, 2)),
            1: (OPENING[:3], (0, 0, 1, 2)),
            4: (OPENING[:2], (0, 0, 1, 2)),
        }, last_saved=4)
        script = (FIRST_VISIT + TO_LIST + "shot list_records_en\n" + tap(LIST_VIEW) + "wait 0.5\n" +
                  tap(REPLAY_NEXT) + "wait 0.5\n" + tap(REPLAY_NEXT) + "wait 0.5\n"
                  "shot replay_mid_en\n" + tap(REPLAY_PREV) + "wait 0.3\n" +
                  tap(REPLAY_AUTO) + "wait 7\n" + tap(REPLAY_FIRST) + "wait 0.3\n" +
                  tap(REPLAY_LAST) + "wait 0.3\nshot replay_last_en\n" +
                  tap(REPLAY_PAUSE) + "wait 0.3\nshot replay_pause_en\n" + tap(PAUSE_LIST) +
                  "wait 0.3\n" + tap(list_item(1)) + "wait 0.3\n" + tap(LIST_DELETE) +
                  "wait 0.3\nshot delete_en\n" + tap(POPUP_YES) + "wait 0.5\nshot list_after_delete_en\n")
        run = self.game.run(script)
        self.assertRan(run)
        self.assertEqual(run.first("gibo", action="list")["count"], 3)
        view = run.first("gibo", action="view")
        self.assertEqual((view["slot"], view["turns"]), (0, 5), run.describe())
        steps = [(e["action"], e["turn"]) for e in run.events("replay")]
        self.assertEqual(steps[:4], [("start", 0), ("move", 1), ("move", 2), ("prev", 1)], steps)
        # Auto-play goes on by itself to the end (the pass shows, the board stays).
        auto = steps.index(("auto", 1))
        self.assertIn(("move", 3), steps[auto:])
        self.assertIn(("pass", 4), steps[auto:])
        self.assertIn(("auto_end", 5), steps[auto:])
        self.assertIn(("first", 0), steps)
        self.assertEqual(steps[steps.index(("first", 0)) + 1], ("last", 5))
        moves = [e for e in run.events("replay") if e["action"] in ("move", "last")]
        self.assertEqual(moves[-1]["board"], run.first("replay", action="auto_end")["board"])
        # A captured cannon's cell holds the cho cannon.
        self.assertEqual(fen_to_engine(moves[-1]["board"])[1], "C")

        deleted = run.first("gibo", action="delete")
        self.assertEqual((deleted["slot"], deleted["count"]), (1, 2), run.describe())
        count, used, last = read_index(self.game.data_dir)
        self.assertEqual((count, used), (2, [0, 4]))
        self.assertEqual(last, 4)
        self.assertTrue(os.path.exists(os.path.join(self.game.data_dir, "vkgibo1.sav")))
        self.assertEqual(len(times), 3)

    def test_bad_records_show_as_unreadable_and_the_others_stay(self):
        data = self.game.data_dir
        write_records(data, {0: (OPENING, (0, 0, 1, 2)), 1: (OPENING, (0, 0, 1, 2)),
                             2: (OPENING, (0, 0, 1, 2)), 3: (OPENING, (3, 9, 3, 9)),
                             5: (OPENING[:4], (0, 0, 1, 2))})
        with open(os.path.join(data, "vkgibo1.sav"), "r+b") as f:
            f.truncate(10)
        os.remove(os.path.join(data, "vkgibo2.sav"))
        script = (FIRST_VISIT + TO_LIST + "shot list_bad_en\n" +
                  tap(list_item(1)) + "wait 0.2\n" + tap(LIST_VIEW) + "wait 0.3\n"
                  "shot unreadable_en\n" + tap((360, 739.5)) + "wait 0.3\n" +
                  tap(list_item(3)) + "wait 0.2\n" + tap(LIST_VIEW) + "wait 0.3\n" +
                  tap((360, 739.5)) + "wait 0.3\n" +
                  tap(list_item(5)) + "wait 0.2\n" + tap(LIST_VIEW) + "wait 0.5\n" +
                  tap(REPLAY_LAST) + "wait 0.3\n")
        run = self.game.run(script)
        self.assertRan(run)
        listing = run.first("gibo", action="list")
        self.assertEqual((listing["count"], listing["unreadable"]), (5, 3), run.describe())
        self.assertEqual([e["slot"] for e in run.events("gibo") if e["action"] == "unreadable"],
                         [1, 3])
        self.assertEqual(run.first("gibo", action="view")["slot"], 5)
        self.assertEqual(run.first("replay", action="last")["turn"], 4)
        count, used, _ = read_index(data)
        self.assertEqual((count, used), (5, [0, 1, 2, 3, 5]))
        self.assertTrue(os.path.exists(os.path.join(data, "vkgibo1.sav")))

    def test_an_index_of_the_older_layout_lists_its_records_and_is_rewritten_current(self):
        write_records(self.game.data_dir, {0: (OPENING, (0, 0, 1, 2)), 3: (OPENING, (0, 0, 1, 2))},
                      version=0)
        run = self.game.run(FIRST_VISIT + TO_LIST + tap(list_item(3)) + "wait 0.2\n" +
                            tap(LIST_DELETE) + "wait 0.3\n" + tap(POPUP_YES) + "wait 0.5\n")
        self.assertRan(run)
        self.assertEqual(run.first("gibo", action="list")["count"], 2, run.describe())
        self.assertEqual(read_index_version(self.game.data_dir), (1, 1, [0], -1))

    def test_a_full_list_scrolls(self):
        write_records(self.game.data_dir,
                      {slot: (OPENING[: 1 + slot % 5], (0, 0, 1, 2)) for slot in range(14)},
                      last_saved=13)
        run = self.game.run(FIRST_VISIT + TO_LIST + "shot list_full_en\n"
                            "drag 360 900 360 400 0.3\nwait 0.2\nshot list_scrolling_en\n"
                            "wait 2\nshot list_scrolled_en\n" + tap(LIST_CLOSE) +
                            "until MenuScene 10\n")
        self.assertRan(run)
        self.assertEqual(run.first("gibo", action="list")["count"], 14)
        self.assertEqual(run.scenes()[-2:], ["GiboScene", "MenuScene"], run.describe())


    def test_back_key_toggles_the_replay_pause_then_leaves_the_list(self):
        write_records(self.game.data_dir, {0: (OPENING, (0, 0, 1, 2))})
        run = self.game.run(FIRST_VISIT + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n"
                            "key back\nwait 0.3\nkey back\nwait 0.3\n" + tap(REPLAY_PAUSE) +
                            "wait 0.3\n" + tap(PAUSE_LIST) + "wait 0.3\nkey back\n"
                            "until MenuScene 10\n")
        self.assertRan(run)
        pause = [e["kind"] for e in run.trace
                 if e.get("name") == "replay_pause" and e["kind"].startswith("popup")]
        self.assertEqual(pause, ["popup_open", "popup_close", "popup_open"], run.describe())
        self.assertIsNotNone(run.first("gibo", action="close"))
        self.assertEqual(run.scenes()[-2:], ["GiboScene", "MenuScene"])


class ReplayOfAMatchTest(GameTest):

    def test_the_replay_ends_on_the_board_the_match_ended_on(self):
        match = self.game.run("until PlayScene 15\nwait 60\n",
                              extra=("--start", "computer:0:cho:1", "--autoplay", "0.5:20"))
        self.assertRan(match)
        moves = match.events("move")
        self.assertGreater(len(moves), 20, match.describe())
        turns = [(m["from"][1], m["from"][0], m["to"][1], m["to"][0], m["captured"])
                 for m in moves]
        setup = match.first("match_setup")
        base = (setup["me"]["team"], setup["me"]["arrangement"], setup["opp"]["team"],
                setup["opp"]["arrangement"])
        write_records(self.game.data_dir, {0: (turns, base)})
        replay = self.game.run(FIRST_VISIT + TO_LIST + tap(LIST_VIEW) + "wait 0.5\n" +
                               tap(REPLAY_NEXT) + "wait 0.5\n" + tap(REPLAY_LAST) + "wait 0.3\n")
        self.assertRan(replay)
        last = replay.first("replay", action="last")
        self.assertEqual(last["turn"], len(turns), replay.describe())
        self.assertEqual(fen_to_engine(last["board"]), moves[-1]["engine"])


if __name__ == "__main__":
    unittest.main()
