"""Every language folder in the real program: one tour per language through
the menu, the options slide, a help page, the vs-computer set-up, a
two-player match to its check call and its result panel, with a screenshot of
each (shots/<test>/ for review); the language choice of the options slide,
applied at once and kept for the next launch; a Korean code in capitals."""

import unittest

from harness import AGREE, GameTest
from menu_points import COMPUTER, COMPUTER_CLOSE, GUIDE, HELP_CLOSE, HELP_NEXT, OPTIONS
from menu_points import START_GRADE, TWO_PLAYERS, TWO_START

# The code each language folder is chosen by (a device language).
CODES = {"kor": "ko", "en": "en", "de": "de", "es": "es", "fr": "fr", "it": "it", "ja": "ja",
         "pt": "pt_BR", "ru": "ru", "tr": "tr", "zh_tw": "zh-TW", "hi": "hi", "in": "id",
         "th": "th", "vi": "vi", "zh_cn": "zh_CN"}


def tap(point):
    return "tap %d %d\n" % point


def cell(row, col):
    """The centre of a board cell (row 0 at the top) on the play screen."""
    return (36 + 81 * col, 312 + 86 * row)


# Options slide (open): the language button; the language popup's buttons.
LANGUAGE_BUTTON = (598, 85)


def language_button(index):
    return ((200, 520)[index % 2], 1280 - (985 - 102 * (index // 2)))


# Two players: cho's horse walks to (3, 3) and checks; han's soldier walks on;
# cho's horse takes the general han left in check.
MOVES = [((9, 2), (7, 3)), ((3, 8), (4, 8)), ((7, 3), (5, 4)), ((4, 8), (5, 8)), ((5, 4), (3, 3))]
CHECK_AND_WIN = "wait 0.8\n".join(tap(cell(*a)) + tap(cell(*b)) for a, b in MOVES)
CHECK_AND_WIN += "wait 0.6\nshot check\nwait 1.2\n" + tap(cell(5, 8)) + tap(cell(5, 7))
CHECK_AND_WIN += "wait 0.8\n" + tap(cell(3, 3)) + tap(cell(1, 4)) + "wait 2.5\nshot result\n"

TOUR = ("until MenuScene 20\nwait 0.8\n" + tap(START_GRADE[0]) + "wait 0.5\nshot menu\n" +
        tap(OPTIONS) + "wait 0.6\nshot options\n" + tap(GUIDE) + "wait 0.5\n" +
        "".join(tap(HELP_NEXT) + "wait 0.1\n" for _ in range(8)) + "wait 0.3\nshot help\n" +
        tap(HELP_CLOSE) + "wait 0.3\n" + tap(COMPUTER) + "wait 0.5\nshot computer_setup\n" +
        tap(COMPUTER_CLOSE) + "wait 0.3\n" + tap(TWO_PLAYERS) + "wait 0.5\n" + tap(TWO_START) +
        "until PlayScene 20\nwait 1\n" + CHECK_AND_WIN)


class LanguageTour(GameTest):

    def tour(self, folder):
        consent = AGREE if folder == "kor" else ""
        run = self.game.run(consent + TOUR, lang=CODES[folder])
        self.assertRan(run)
        language = run.first("language")
        self.assertIsNotNone(language, run.describe())
        self.assertEqual(language["folder"], "gfx/game/" + folder)
        for pop in ("help", "computer_setup", "two_player_setup"):
            self.assertIsNotNone(run.first("popup_open", name=pop), run.describe())
        self.assertIsNotNone(run.first("help_page", page=8), run.describe())
        self.assertIsNotNone(run.first("effect", call="check"), run.describe())
        self.assertEqual(run.first("result")["winner"], "cho", run.describe())


def _add_tour(folder):
    setattr(LanguageTour, "test_tour_" + folder, lambda self: self.tour(folder))


for _folder in CODES:
    _add_tour(_folder)


class LanguageChoice(GameTest):

    def test_the_choice_applies_at_once_and_is_kept_for_the_next_launch(self):
        # An English player picks Japanese (third in the list).
        run = self.game.run("until MenuScene 20\nwait 0.8\n" + tap(START_GRADE[0]) +
                            "wait 0.5\n" + tap(OPTIONS) + "wait 0.6\n" + tap(LANGUAGE_BUTTON) +
                            "wait 0.5\nshot languages\n" + tap(language_button(2)) +
                            "wait 1.5\nshot menu_ja\n", lang="en")
        self.assertRan(run)
        self.assertEqual(run.first("language")["folder"], "gfx/game/en", run.describe())
        chosen = run.first("option", name="language")
        self.assertIsNotNone(chosen, run.describe())
        self.assertEqual(chosen["value"], "ja")
        switched = [e for e in run.events("language") if e["t"] >= chosen["t"]]
        self.assertEqual([e["folder"] for e in switched], ["gfx/game/ja"], run.describe())
        self.assertIn("CJK", switched[0]["font"])
        again = [e for e in run.events("scene_enter")
                 if e["name"] == "MenuScene" and e["t"] > chosen["t"]]
        self.assertTrue(again, "the menu is built again in Japanese: " + run.describe())

        # The choice replaces the device language at the next launch.
        relaunch = self.game.run("until MenuScene 20\nwait 0.5\nshot menu_relaunch\n", lang="en")
        self.assertRan(relaunch)
        self.assertEqual(relaunch.first("language")["folder"], "gfx/game/ja", relaunch.describe())

    def test_a_korean_code_in_capitals_shows_the_consent_and_korean(self):
        run = self.game.run(AGREE + "until MenuScene 20\nwait 0.5\nshot menu_KO\n", lang="KO")
        self.assertRan(run)
        self.assertEqual(run.scenes()[:2], ["AgreeScene", "Logo"], run.describe())
        self.assertEqual(run.first("language")["folder"], "gfx/game/kor")


if __name__ == "__main__":
    unittest.main()
