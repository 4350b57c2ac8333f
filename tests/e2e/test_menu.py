"""The main menu as a player uses it: the starting grade of the first visit,
the options slide, sound and skin options, both match set-ups, record reset,
help pages and the back key. Screenshots of every popup and slide are kept
under shots/ for review."""

import json
import os
import time
import unittest

from harness import AGREE, Game, GameTest
from pixels import mean_colour
from menu_points import *  # noqa: F401,F403 (the screen's points by name)

MENU = "until MenuScene 10\nwait 0.8\n"
# The first visit: grade 4, then the menu is free.
FIRST_VISIT = MENU + tap(START_GRADE[4]) + "wait 0.3\n"


SAVE_KEY = b"VKJ"


def read_save(data_dir):
    """The save data of slot 0 as the game wrote it (scrambled JSON)."""
    with open(os.path.join(data_dir, "vksave0.sav"), "rb") as f:
        data = f.read()
    return json.loads(bytes(b ^ SAVE_KEY[i % 3] for i, b in enumerate(data)).decode())


def write_save(data_dir, save):
    data = json.dumps(save).encode()
    with open(os.path.join(data_dir, "vksave0.sav"), "wb") as f:
        f.write(bytes(b ^ SAVE_KEY[i % 3] for i, b in enumerate(data)))


def read_slot_days(data_dir):
    """The slot directory's log-in day count and its first 28-day table."""
    with open(os.path.join(data_dir, "vksi.sav"), "rb") as f:
        data = f.read()
    info = json.loads(bytes(b ^ SAVE_KEY[i % 3] for i, b in enumerate(data)).decode())
    values = {(e["maincode"], e["subcode"]): e["value"] for e in info["appdatalist"]}
    return values[(1, 0)], [values.get((2, i), 0) for i in range(28)]


def settings_of(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def settings(run):
    return settings_of(os.path.join(run.data_dir, "settings.json"))


class MenuTest(GameTest):

    def last(self, run, kind, **fields):
        found = [e for e in run.events(kind) if all(e.get(k) == v for k, v in fields.items())]
        self.assertTrue(found, "no %s %s\n%s" % (kind, fields, run.describe()))
        return found[-1]

    def test_first_visit_chooses_the_starting_grade_and_the_panel_keeps_it(self):
        run = self.game.run(MENU + "shot start_grade_en\n" + tap(START_GRADE[4]) +
                            "wait 0.5\nshot menu_grade4_en\n")
        self.assertRan(run)
        self.assertIsNotNone(run.first("popup_open", name="start_grade"), run.describe())
        self.assertEqual(run.first("start_grade")["grade"], 4)
        self.assertEqual(self.last(run, "grade_panel")["level"], 4)
        self.assertIsNotNone(run.first("popup_close", name="start_grade"))

        again = self.game.run(MENU + "shot menu_again_en\n")
        self.assertRan(again)
        self.assertIsNone(again.first("popup_open", name="start_grade"), again.describe())
        self.assertEqual(self.last(again, "grade_panel")["level"], 4)
        self.assertEqual(self.last(again, "grade_panel")["rate"], "0%")

    def test_the_back_key_does_not_skip_the_starting_grade(self):
        run = self.game.run(MENU + "key back\nwait 0.3\n" + tap(COMPUTER) + "wait 0.3\n")
        self.assertRan(run)
        self.assertIsNone(run.first("popup_close", name="start_grade"), run.describe())
        self.assertIsNone(run.first("popup_open", name="exit"))
        self.assertIsNone(run.first("popup_open", name="computer_setup"))

    def test_options_slide_opens_and_closes_by_button_swipe_and_backdrop(self):
        script = (FIRST_VISIT +
                  tap(OPTIONS) + "wait 0.5\nshot options_en\n" + tap(OPTIONS_CLOSE) + "wait 0.5\n" +
                  tap(OPTIONS) + "wait 0.5\ndrag 300 640 520 640 0.2\nwait 0.5\n" +
                  tap(OPTIONS) + "wait 0.5\ndrag 300 640 520 640 0.8\nwait 0.5\n" +
                  # Still open after the slow drag: the skin button beside it only
                  # hits the backdrop, which closes the slide.
                  tap(SKIN) + "wait 0.5\n" +
                  tap(SERVICES) + "wait 0.5\nshot services_en\n" +
                  "drag 400 640 200 640 0.2\nwait 0.5\n")
        run = self.game.run(script)
        self.assertRan(run)
        states = [(e["name"], e["state"]) for e in run.events("slide")
                  if e["state"] in ("open", "closed")]
        self.assertEqual(states, [("options", "open"), ("options", "closed"),
                                  ("options", "open"), ("options", "closed"),
                                  ("options", "open"), ("options", "closed"),
                                  ("services", "open"), ("services", "closed")], run.describe())
        self.assertIsNone(run.first("popup_open", name="skin"), run.describe())
        # The slow drag let it spring back: it closed only on the backdrop tap.
        skin_tap = [e for e in run.events("input") if (e.get("x"), e.get("y")) == SKIN]
        closes = [e["t"] for e in run.events("slide") if e["state"] == "closed"]
        self.assertGreater(closes[2], skin_tap[0]["t"])
        slide_sounds = [e for e in run.events("sound") if e["name"] == "SND_SLIDEPOP"]
        self.assertGreaterEqual(len(slide_sounds), 8, run.describe())

    def test_the_link_button_alternates_between_social_page_and_video_channel(self):
        one_open = tap(OPTIONS) + "wait 0.5\n" + tap(LINK) + "wait 0.2\n" + tap(OPTIONS_CLOSE) + "wait 0.5\n"
        run = self.game.run(FIRST_VISIT + one_open + one_open + one_open)
        self.assertRan(run)
        links = [e["action"] for e in run.events("menu")
                 if e["action"] in ("social_page", "video_channel")]
        self.assertEqual(len(links), 3, run.describe())
        self.assertNotEqual(links[0], links[1])
        self.assertEqual(links[0], links[2])

    def test_sound_off_silences_effects_and_survives_a_restart(self):
        run = self.game.run(FIRST_VISIT + tap(OPTIONS) + "wait 0.5\n" + tap(EFFECT) +
                            "wait 0.3\nshot options_sound_off_en\n" + tap(OPTIONS_CLOSE) +
                            "wait 0.5\n" + tap(COMPUTER) + "wait 0.3\n" + tap(COMPUTER_CLOSE) +
                            "wait 0.3\n")
        self.assertRan(run)
        off = run.first("option", name="sound", value=False)
        self.assertIsNotNone(off, run.describe())
        after = [e for e in run.events("sound") if e["t"] > off["t"]]
        self.assertEqual(after, [], run.describe())
        self.assertIsNotNone(run.first("popup_open", name="computer_setup"))
        self.assertFalse(settings(run).get("snd_on", True))

        again = self.game.run(MENU + tap(COMPUTER) + "wait 0.3\n" + tap(COMPUTER_CLOSE) +
                              "wait 0.3\n" + tap(OPTIONS) + "wait 0.5\nshot options_after_restart_en\n")
        self.assertRan(again)
        self.assertIsNotNone(again.first("popup_open", name="computer_setup"), again.describe())
        self.assertEqual(again.events("sound"), [], again.describe())

    def test_vs_computer_setup_starts_the_match_with_exactly_those_settings(self):
        script = (FIRST_VISIT + tap(COMPUTER) + "wait 0.3\n" + tap(LEVEL[3]) + tap(HAN) +
                  tap(ARRANGEMENT[2]) + tap(HANDICAP) + "wait 0.3\nshot computer_setup_en\n" +
                  tap(COMPUTER_START) + "until PlayScene 10\nwait 1\nshot computer_match_en\n")
        run = self.game.run(script)
        self.assertRan(run)
        choices = [(e["choice"], e["value"]) for e in run.events("setup")]
        self.assertEqual(choices, [("level", 3), ("colour", 1), ("arrangement", 2),
                                   ("handicap", 1)], run.describe())
        setup = run.first("match_setup")
        self.assertEqual(setup["mode"], 1)
        me, opp = setup["me"], setup["opp"]
        self.assertEqual((me["team"], me["arrangement"], me["handicap"], me["computer"]),
                         (1, 2, 1, 0))
        self.assertEqual((opp["team"], opp["arrangement"], opp["handicap"], opp["computer"],
                          opp["aiLevel"], opp["level"]), (0, 0, 1, 1, 3, 9))
        self.assertIn("PlayScene", run.scenes())
        self.assertGreater(run.scene_time("PlayScene"), setup["t"])

    def test_the_start_shortcut_sets_up_the_same_match_as_the_menu(self):
        run = self.game.run(FIRST_VISIT + tap(COMPUTER) + "wait 0.3\n" + tap(LEVEL[3]) +
                            tap(HAN) + tap(ARRANGEMENT[2]) + tap(HANDICAP) +
                            tap(COMPUTER_START) + "until PlayScene 10\nwait 1\n")
        self.assertRan(run)
        shortcut = self.game.run("until PlayScene 15\nwait 1\n",
                                 extra=("--start", "computer:3:han:2:handicap"))
        self.assertRan(shortcut)
        self.assertEqual(shortcut.first("match_setup")["me"], run.first("match_setup")["me"],
                         shortcut.describe())
        self.assertEqual(shortcut.first("match_setup")["opp"], run.first("match_setup")["opp"])

    def test_two_player_setup_starts_a_two_player_match(self):
        script = (FIRST_VISIT + tap(TWO_PLAYERS) + "wait 0.3\n" + tap(TOP_ARRANGEMENT[1]) +
                  tap(BOTTOM_ARRANGEMENT[3]) + "wait 0.3\nshot two_player_setup_en\n" +
                  tap(TWO_START) + "until PlayScene 10\nwait 1\n")
        run = self.game.run(script)
        self.assertRan(run)
        setup = run.first("match_setup")
        self.assertEqual(setup["mode"], 2, run.describe())
        self.assertEqual((setup["me"]["team"], setup["me"]["arrangement"]), (0, 3))
        self.assertEqual((setup["opp"]["team"], setup["opp"]["arrangement"]), (1, 1))
        self.assertEqual(setup["opp"]["level"], setup["me"]["level"])
        self.assertIn("PlayScene", run.scenes())

    def test_skin_change_shows_on_the_next_match(self):
        match = tap(COMPUTER) + "wait 0.3\n" + tap(COMPUTER_START) + "until PlayScene 10\nwait 1.5\n"
        plain = self.game.run(FIRST_VISIT + match + "shot skin0_match_en\n")
        self.assertRan(plain)
        skinned = Game(self.game.name + "_skin3")
        self.addCleanup(skinned.cleanup)
        run = skinned.run(FIRST_VISIT + tap(SKIN) + "wait 0.3\nshot skin_en\n" +
                          tap(SKIN_BUTTON[3]) + "wait 0.2\nshot skin3_chosen_en\n" +
                          tap(SKIN_CLOSE) + "wait 0.3\n" + match + "shot skin3_match_en\n")
        self.assertRan(run)
        self.assertIsNotNone(run.first("option", name="skin", value=3), run.describe())
        self.assertIn("PlayScene", run.scenes())
        # The face of the bottom-left chariot, beside its letter.
        face = (54, 1086)
        before = mean_colour(os.path.join(plain.shots, "skin0_match_en.png"), *face)
        after = mean_colour(os.path.join(run.shots, "skin3_match_en.png"), *face)
        self.assertGreater(max(abs(a - b) for a, b in zip(before, after)), 25, (before, after))

    def test_record_reset_clears_the_counts_only_after_its_confirmation(self):
        script = (FIRST_VISIT + tap(OPTIONS) + "wait 0.5\n" + tap(RESET) + "wait 0.3\n"
                  "shot reset_en\n" + tap(POPUP_NO) + "wait 0.5\n" + tap(RESET) + "wait 0.3\n" +
                  tap(POPUP_YES) + "wait 1\nshot after_reset_en\n")
        run = self.game.run(script)
        self.assertRan(run)
        resets = run.events("popup_open")
        self.assertEqual(len([e for e in resets if e.get("name") == "reset"]), 2, run.describe())
        first_no = run.first("popup_close", name="reset")
        before_yes = [e for e in run.events("grade_panel") if e["t"] <= first_no["t"] + 0.4]
        self.assertEqual(before_yes[-1]["level"], 4)
        reset = run.first("menu", action="record_reset")
        self.assertIsNotNone(reset, run.describe())
        self.assertGreater(reset["t"], first_no["t"] + 0.4)
        self.assertEqual(self.last(run, "grade_panel")["level"], 0)
        grade_popups = [e for e in run.events("popup_open") if e.get("name") == "start_grade"]
        self.assertEqual(len(grade_popups), 2, run.describe())
        self.assertGreater(grade_popups[-1]["t"], reset["t"] - 0.01)

    def test_back_key_closes_the_top_popup_first_then_asks_to_exit(self):
        script = (FIRST_VISIT + tap(COMPUTER) + "wait 0.3\nkey back\nwait 0.3\n" +
                  tap(OPTIONS) + "wait 0.5\nkey back\nwait 0.5\n"
                  "key back\nwait 0.3\nshot exit_en\n" + tap(POPUP_NO) + "wait 0.3\n"
                  "key back\nwait 0.3\n" + tap(POPUP_YES) + "wait 5\nshot never\n")
        run = self.game.run(script)
        self.assertRan(run)
        seen = [(e["kind"], e.get("name")) for e in run.trace
                if e["kind"] in ("popup_open", "popup_close", "slide") and e.get("name")
                and e.get("state", "closed") in ("open", "closed")]
        self.assertEqual(seen, [
            ("popup_open", "start_grade"), ("popup_close", "start_grade"),
            ("popup_open", "computer_setup"), ("popup_close", "computer_setup"),
            ("slide", "options"), ("slide", "options"),
            ("popup_open", "exit"), ("popup_close", "exit"),
            ("popup_open", "exit"), ("popup_close", "exit")], run.describe())
        self.assertIsNotNone(run.first("menu", action="quit"))
        self.assertIsNone(run.first("shot", file="never.png"))

    def test_help_pages_step_and_stop_at_both_ends(self):
        script = FIRST_VISIT + tap(OPTIONS) + "wait 0.5\n" + tap(GUIDE) + "wait 0.3\n"
        script += tap(HELP_PREV) + "wait 0.1\n"
        for page in range(9):
            script += "shot help_%d_en\n" % page + tap(HELP_NEXT) + "wait 0.1\n"
        script += tap(HELP_CLOSE) + "wait 0.3\n"
        run = self.game.run(script)
        self.assertRan(run)
        pages = [e["page"] for e in run.events("help_page")]
        self.assertEqual(pages, [0, 0] + list(range(1, 9)) + [8], run.describe())
        # The arrow that leads nowhere is dimmed on the first and the last page.
        arrows = {e["page"]: (e["prev"], e["next"]) for e in run.events("help_page")}
        self.assertEqual((arrows[0], arrows[4], arrows[8]),
                         ((False, True), (True, True), (True, False)))
        self.assertIsNotNone(run.first("popup_close", name="help"))

    def test_every_popup_and_slide_on_screen(self):
        script = (FIRST_VISIT + "shot menu_en\n" + tap(INFO) + "wait 0.3\nshot record_info_en\n" +
                  tap(RECORD_INFO_CLOSE) + "wait 0.3\n" + tap(EXIT) + "wait 0.3\nshot exit_popup_en\n" +
                  tap(POPUP_NO) + "wait 0.3\n" + tap(OPTIONS) + "wait 0.5\n" + tap(CONSENT) +
                  "wait 0.3\nshot consent_en\nkey back\nwait 0.3\n")
        run = self.game.run(script)
        self.assertRan(run)
        for name in ("record_info", "exit", "consent"):
            self.assertIsNotNone(run.first("popup_open", name=name), run.describe())

    def test_review_prompt_after_the_first_counted_match_then_not_again(self):
        self.assertRan(self.game.run(FIRST_VISIT))
        path = os.path.join(self.game.data_dir, "settings.json")
        values = settings_of(path)
        values["reviewplay"] = 1
        with open(path, "w", encoding="utf-8") as f:
            json.dump(values, f)
        run = self.game.run(MENU + "shot review_en\n" + tap(POPUP_NO) + "wait 0.3\n")
        self.assertRan(run)
        self.assertIsNotNone(run.first("popup_open", name="review"), run.describe())
        self.assertIsNotNone(run.first("popup_close", name="review"))
        again = self.game.run(MENU)
        self.assertRan(again)
        self.assertIsNone(again.first("popup_open", name="review"), again.describe())

    def test_a_notice_gift_is_shown_once_and_goes_into_the_gold(self):
        self.assertRan(self.game.run(FIRST_VISIT))
        save = read_save(self.game.data_dir)
        gold = save["gold"]
        save["notigold"] = 50
        save["m_saveIdx"] += 1
        write_save(self.game.data_dir, save)
        run = self.game.run(MENU + "shot gift_en\n" + tap(GIFT_YES) + "wait 0.3\n")
        self.assertRan(run)
        gift = run.first("popup_open", name="gift")
        self.assertIsNotNone(gift, run.describe())
        self.assertEqual(gift["amount"], 50)
        self.assertIsNotNone(run.first("popup_close", name="gift"))
        self.assertEqual(read_save(self.game.data_dir)["gold"], gold + 50)
        self.assertEqual(read_save(self.game.data_dir)["notigold"], 0)
        again = self.game.run(MENU)
        self.assertRan(again)
        self.assertIsNone(again.first("popup_open", name="gift"), again.describe())

    def test_the_top_grade_gauge_keeps_its_width_over_every_refresh(self):
        self.assertRan(self.game.run(FIRST_VISIT))
        save = read_save(self.game.data_dir)
        save["m_level"] = 17
        for entry in save["appdatalist"]:
            if (entry["m"], entry["s"]) == (2, 6):
                entry["v"] = 2
        save["m_saveIdx"] += 1
        write_save(self.game.data_dir, save)
        run = self.game.run(MENU + tap(SKIN) + "wait 0.3\n" + tap(SKIN_CLOSE) + "wait 0.3\n" +
                            tap(SKIN) + "wait 0.3\n" + tap(SKIN_CLOSE) + "wait 0.3\n"
                            "shot top_grade_en\n")
        self.assertRan(run)
        panels = run.events("grade_panel")
        self.assertGreaterEqual(len(panels), 3, run.describe())
        # Two steps of the counter above the base: 57 + 2 x 19.
        self.assertEqual({p.get("gauge") for p in panels}, {95}, run.describe())

    def test_a_launch_on_a_new_day_counts_one_more_log_in_day_and_marks_it(self):
        self.assertRan(self.game.run(FIRST_VISIT))
        self.assertRan(self.game.run(MENU))
        days, table = read_slot_days(self.game.data_dir)
        self.assertEqual((days, table[:3]), (1, [1, 0, 0]))
        # The last log-in a day earlier: the next launch is on a new day.
        save = read_save(self.game.data_dir)
        save["logtime"] -= 86400000
        save["m_saveIdx"] += 1
        write_save(self.game.data_dir, save)
        self.assertRan(self.game.run(MENU))
        days, table = read_slot_days(self.game.data_dir)
        if time.localtime().tm_mday == 1:
            # A new month starts the count again.
            self.assertEqual((days, table[:3]), (1, [1, 0, 0]))
        else:
            self.assertEqual((days, table[:3]), (2, [1, 1, 0]))

    def test_korean_menu(self):
        run = self.game.run(AGREE + MENU + "shot start_grade_ko\n" + tap(START_GRADE[0]) +
                            "wait 0.5\nshot menu_ko\n" + tap(COMPUTER) + "wait 0.3\n"
                            "shot computer_setup_ko\n" + tap(COMPUTER_CLOSE) + "wait 0.3\n" +
                            tap(OPTIONS) + "wait 0.5\nshot options_ko\n", lang="ko")
        self.assertRan(run)
        self.assertEqual(self.last(run, "grade_panel")["level"], 0)


if __name__ == "__main__":
    unittest.main()
