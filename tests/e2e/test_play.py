"""The play screen in the real program: matches started with --start, played
by taps (the script's, and the --autoplay helper's for long games), checked
through the trace; screenshots of every panel in English and Korean."""

import unittest

from harness import GameTest

# Design points (origin top left) of the vs-computer and two-player screens,
# whose layers are drawn 130 units lower than the design's.
PAUSE = (670, 190)
UNDO = (598, 1222)
PAUSE_EXIT = (353, 1030)
PAUSE_RESUME = (353, 1165)
EXIT_NO = (214, 1043)
HANDICAP_START = (583, 724)
RESULT_CLOSE = (655, 580)


def cell(row, col):
    """The centre of a board cell (row 0 at the top)."""
    return (36 + 81 * col, 312 + 86 * row)


def tap(point):
    return "tap %d %d\n" % point


def tap_cell(row, col):
    return tap(cell(row, col))


# A Korean player first agrees to the terms (both rows of the consent scene).
KOREAN_CONSENT = "until AgreeScene 5\nwait 0.5\ntap 360 600\ntap 360 740\n"


def states(run):
    return [e["state"] for e in run.events("match_state")]


# Two players: cho's horse walks to (3, 3) and checks; han's soldier comes
# down the right file, where the cho soldier can take it (selected first).
CHECK_SEQUENCE = (tap_cell(9, 2) + tap_cell(7, 3) + "wait 0.8\n" + tap_cell(3, 8) +
                  tap_cell(4, 8) + "wait 0.8\n" + tap_cell(7, 3) + tap_cell(5, 4) +
                  "wait 0.8\n" + tap_cell(4, 8) + tap_cell(5, 8) + "wait 0.8\n" +
                  tap_cell(6, 8) + "wait 0.3\nshot selected\n" + tap_cell(5, 4) +
                  tap_cell(3, 3) + "wait 0.6\nshot check\n")


class PlayTest(GameTest):

    def play(self, start, script, lang=None, autoplay=None, timeout=280):
        extra = ["--start", start]
        if autoplay is not None:
            extra += ["--autoplay", autoplay]
        return self.game.run("until PlayScene 20\nwait 0.5\n" + script, timeout=timeout,
                             lang=lang, extra=extra)

    def assertBoardsAgree(self, run):
        moves = run.events("move")
        self.assertTrue(moves, run.describe())
        for m in moves:
            self.assertEqual(m["board"], m["engine"], m)
        for u in run.events("undo"):
            self.assertEqual(u["board"], u["engine"], u)

    def test_vs_computer_match_by_taps_to_a_captured_general(self):
        script = ("shot ai_start\n" + tap_cell(6, 0) + "wait 0.3\nshot ai_selected\n" +
                  tap_cell(5, 0) + "wait 4\n" + tap(PAUSE) + "wait 0.5\nshot pause\n" +
                  tap(PAUSE_EXIT) + "wait 0.6\nshot exit_popup\n" + tap(EXIT_NO) +
                  "wait 0.5\n" + tap(PAUSE_RESUME) + "wait 0.5\n" + tap(UNDO) +
                  "wait 0.5\nshot after_undo\nwait 90\nshot ai_result\n" + tap(RESULT_CLOSE) +
                  "until MenuScene 10\n")
        run = self.play("computer:0:cho:0", script, autoplay="12")
        self.assertRan(run)
        self.assertEqual(run.scenes()[-2:], ["PlayScene", "MenuScene"], run.describe())
        seen = states(run)
        for s in (2, 3, 4, 5, 10, 11, 7, 13, 31):
            self.assertIn(s, seen, run.describe())
        self.assertTrue(26 in seen or 24 in seen, run.describe())
        self.assertEqual(run.events("move")[0]["from"], [6, 0])
        self.assertIsNotNone(run.first("pause"), run.describe())
        self.assertIsNotNone(run.first("resume"), run.describe())
        undo = run.first("undo")
        self.assertIsNotNone(undo, run.describe())
        self.assertEqual(undo["plies"], 0)
        self.assertIsNotNone(run.first("effect", call="check"), run.describe())
        result = run.first("result")
        self.assertIsNotNone(result, run.describe())
        last = run.events("move")[-1]
        self.assertEqual(last["captured"] % 7, 0, "the last move takes a general")
        self.assertEqual(result["outcome"], "win" if last["by"] != "computer" else "loss")
        self.assertIsNotNone(run.first("leave_match"), run.describe())
        self.assertBoardsAgree(run)

    def test_two_player_match_to_its_end(self):
        run = self.play("two-players", "wait 60\nshot two_result\n" + tap(RESULT_CLOSE) +
                        "until MenuScene 10\n", autoplay="0.5")
        self.assertRan(run)
        seen = states(run)
        self.assertIn(30, seen, run.describe())
        self.assertEqual(seen[-1], 31)
        result = run.first("result")
        last = run.events("move")[-1]
        self.assertEqual(last["captured"] % 7, 0)
        self.assertEqual(result["winner"], last["by"])
        # Every turn is a local one: both colours moved by taps.
        self.assertEqual({m["by"] for m in run.events("move")}, {"cho", "han"})
        self.assertBoardsAgree(run)

    def test_handicap_match_removing_a_chariot(self):
        run = self.play("computer:0:cho:0:handicap",
                        "shot handicap_editor\n" + tap_cell(0, 0) + tap_cell(1, 4) +
                        tap_cell(5, 4) + "wait 0.3\nshot handicap_marked\n" +
                        tap(HANDICAP_START) + "wait 1\nshot handicap_started\n")
        self.assertRan(run)
        self.assertEqual(run.first("handicap_marks")["count"], 1)
        self.assertEqual(len(run.events("handicap_marks")), 1, "general and empty cell ignored")
        started = run.first("handicap_start")
        self.assertIsNotNone(started, run.describe())
        self.assertEqual(started["removed"], 1)
        self.assertEqual(started["score_opp"], 72 + 1.5 - 13)
        self.assertEqual(started["score_me"], 72)
        icon = run.first("capture_icon")
        self.assertEqual((icon["side"], icon["code"], icon["slot"]), (0, 8, 0))
        self.assertIn(10, states(run))

    def test_taps_that_change_nothing(self):
        script = (tap_cell(5, 4) + tap_cell(3, 0) + tap((100, 40)) + tap((360, 1260)) +
                  "wait 0.3\n" + tap_cell(6, 0) + tap_cell(5, 0) + "wait 0.05\n" +
                  tap_cell(6, 2) + tap_cell(5, 2) + "wait 3\n")
        run = self.play("computer:0:cho:0", script)
        self.assertRan(run)
        selects = run.events("select")
        self.assertEqual([s["cell"] for s in selects][:1], [[6, 0]], run.describe())
        moves = run.events("move")
        self.assertEqual(moves[0]["from"], [6, 0])
        self.assertEqual(moves[1]["by"], "computer")
        self.assertGreaterEqual(len(run.events("tap_ignored")), 2, run.describe())
        self.assertNotIn([6, 2], [m["from"] for m in moves])

    def test_turn_is_lost_after_45_seconds_of_game_time(self):
        run = self.play("computer:0:cho:0", "wait 44\nshot turn_clock\nwait 1.6\nshot time_over\n")
        self.assertRan(run)
        play = next(e for e in run.events("match_state") if e["state"] == 10)
        over = next(e for e in run.events("match_state") if e["state"] == 16)
        self.assertAlmostEqual(over["t"] - play["t"], 45.0, delta=0.1)
        self.assertIsNotNone(run.first("effect", code=6), run.describe())
        self.assertEqual(over["turn"], 1)

    def test_self_play_of_300_plies_keeps_the_screen_on_the_engine_board(self):
        run = self.play("two-players", "wait 175\n", autoplay="0.5:300:0.05")
        self.assertRan(run)
        moves = run.events("move")
        self.assertGreaterEqual(len(moves), 300, run.describe()[-2000:])
        self.assertBoardsAgree(run)
        times = [m["t"] for m in moves[:300]]
        self.assertLess(max(b - a for a, b in zip(times, times[1:])), 2.0, "no stall")


class PlayScreenshots(GameTest):
    """Screens a player sees, for review (shots/<test>/)."""

    def shots(self, start, script, lang, autoplay=None):
        extra = ["--start", start] + (["--autoplay", autoplay] if autoplay else [])
        # The consent is asked once per data folder.
        consent = KOREAN_CONSENT if lang == "ko" and self.game.runs == 0 else ""
        run = self.game.run(consent + "until PlayScene 20\nwait 1\n" + script, lang=lang,
                            extra=extra)
        self.assertRan(run)
        return run

    def skins(self, lang):
        for skin in range(6):
            self.shots("computer:0:cho:0:skin=%d" % skin, "shot start_skin%d_%s\n" % (skin, lang),
                       lang)

    def test_skins_en(self):
        self.skins("en")

    def test_skins_ko(self):
        self.skins("ko")

    def selection_and_check(self, lang):
        script = CHECK_SEQUENCE.replace("shot selected", "shot selected_" + lang).replace(
            "shot check", "shot check_" + lang)
        run = self.shots("two-players", script, lang)
        self.assertIsNotNone(run.first("effect", call="check"), run.describe())

    def test_selection_and_check_en(self):
        self.selection_and_check("en")

    def test_selection_and_check_ko(self):
        self.selection_and_check("ko")

    def panels(self, lang):
        self.shots("computer:0:cho:0", tap(PAUSE) + "wait 0.5\nshot pause_%s\n" % lang +
                   tap(PAUSE_EXIT) + "wait 0.6\nshot exit_popup_%s\n" % lang, lang)
        self.shots("computer:0:han:1:handicap", "shot handicap_%s\n" % lang + tap_cell(9, 0) +
                   tap_cell(6, 4) + "wait 0.3\nshot handicap_marked_%s\n" % lang, lang)

    def test_panels_en(self):
        self.panels("en")

    def test_panels_ko(self):
        self.panels("ko")

    # The result panels: each variant in its own run, so none is long.
    def result_computer_loss(self, lang):
        run = self.shots("computer:0:cho:0", "wait 80\nshot result_computer_loss_%s\n" % lang,
                         lang, autoplay="0.5")
        self.assertEqual(run.first("result")["outcome"], "loss", run.describe())

    def result_two_cho(self, lang):
        # The checking horse of the check sequence takes the general han left in check.
        script = (CHECK_SEQUENCE + "wait 1.2\n" + tap_cell(5, 8) + tap_cell(5, 7) + "wait 0.8\n" +
                  tap_cell(3, 3) + tap_cell(1, 4) + "wait 2.5\nshot result_two_cho_%s\n" % lang)
        run = self.shots("two-players", script, lang)
        self.assertEqual(run.first("result")["winner"], "cho", run.describe())

    def result_two_han(self, lang):
        run = self.shots("two-players", "wait 40\nshot result_two_han_%s\n" % lang, lang,
                         autoplay="0.5")
        self.assertEqual(run.first("result")["winner"], "han", run.describe())

    def test_result_computer_loss_en(self):
        self.result_computer_loss("en")

    def test_result_computer_loss_ko(self):
        self.result_computer_loss("ko")

    def test_result_two_cho_en(self):
        self.result_two_cho("en")

    def test_result_two_cho_ko(self):
        self.result_two_cho("ko")

    def test_result_two_han_en(self):
        self.result_two_han("en")

    def test_result_two_han_ko(self):
        self.result_two_han("ko")


if __name__ == "__main__":
    unittest.main()
