"""Links from the menu: without a window (and under a script) they are only
traced, with the address that a window would open in the browser; the store
page names this app, so the review prompt's "rate now" opens a real page."""

import json
import os
import unittest

from harness import GameTest
from menu_points import OPTIONS, POPUP_YES, START_GRADE, SUPPORT, tap

MENU = "until MenuScene 10\nwait 0.8\n"
FIRST_VISIT = MENU + tap(START_GRADE[4]) + "wait 0.3\n"
STORE_PAGE = "https://play.google.com/store/apps/details?id=com.velkor.hexaplay"
# The options slide's store-page and share buttons (the slide open).
REVIEW = (459, 495)
SHARE = (459, 785)


class LinksTest(GameTest):

    def test_options_links_are_traced_not_opened_and_the_store_page_names_the_app(self):
        run = self.game.run(FIRST_VISIT + tap(OPTIONS) + "wait 0.5\n" + tap(REVIEW) +
                            "wait 0.2\n" + tap(SHARE) + "wait 0.2\n" + tap(SUPPORT) +
                            "wait 0.2\n")
        self.assertRan(run)
        links = run.events("link")
        self.assertEqual([e["url"] for e in links][:2], [STORE_PAGE, STORE_PAGE], run.describe())
        self.assertEqual(len(links), 3, run.describe())
        self.assertTrue(links[2]["url"].startswith("https://"), links[2])
        self.assertFalse(any(e["opened"] for e in links))

    def test_rate_now_opens_the_store_page_and_the_prompt_does_not_come_back(self):
        self.assertRan(self.game.run(FIRST_VISIT))
        path = os.path.join(self.game.data_dir, "settings.json")
        with open(path, encoding="utf-8") as f:
            values = json.load(f)
        values["reviewplay"] = 1
        with open(path, "w", encoding="utf-8") as f:
            json.dump(values, f)
        run = self.game.run(MENU + tap(POPUP_YES) + "wait 0.3\n")
        self.assertRan(run)
        self.assertIsNotNone(run.first("popup_open", name="review"), run.describe())
        self.assertEqual([e["url"] for e in run.events("link")], [STORE_PAGE], run.describe())
        again = self.game.run(MENU)
        self.assertRan(again)
        self.assertIsNone(again.first("popup_open", name="review"), again.describe())


if __name__ == "__main__":
    unittest.main()
