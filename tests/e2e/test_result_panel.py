"""The online result panel's grade display after the win that promotes: once
the grade has changed, the panel shows the new grade with the arrows of the
results now on record (none; the promotion cleared them), not the three win
arrows of the grade left behind."""

import json
import os
import unittest

from harness import wait_for_trace
from menu_points import ONLINE, START_GRADE, tap
from room_client import RoomClient, packet
from test_online import READY, OnlineTest, playing

SAVE_KEY = b"VKJ"


def unscrambled(data):
    return bytes(b ^ SAVE_KEY[i % 3] for i, b in enumerate(data))


def give_save_two_wins(data_dir):
    """Rewrites the save so that its last results are two wins (app values
    2/1 and 2/2), one short of the next grade."""
    path = os.path.join(data_dir, "vksave0.sav")
    with open(path, "rb") as f:
        save = json.loads(unscrambled(f.read()))
    for entry in save["appdatalist"]:
        if entry["m"] == 2 and entry["s"] in (1, 2):
            entry["v"] = 1
    with open(path, "wb") as f:
        f.write(unscrambled(json.dumps(save, indent=3).encode()))


class ResultPanelTest(OnlineTest):
    time_scale = 4

    def test_the_win_that_promotes_leaves_the_new_grade_without_the_old_arrows(self):
        service = self.service()
        game = self.game("a", service.address, 1)
        first = game.run("until MenuScene 20\nwait 1.5\n" + tap(START_GRADE[0]) + "wait 1\n",
                         timeout=60)
        self.assertEqual(first.status, 0, first.describe())
        give_save_two_wins(game.data_dir)

        # A raw opponent makes a room of grade 0, meets the game, takes cho and
        # gives up once the match is running.
        peer = RoomClient("127.0.0.1", service.port)
        self.addCleanup(peer.close)
        peer.hello("raw")
        peer.create_room(0)
        self.assertTrue(peer.wait_for(lambda: peer.room_results, 10))
        started = game.start("until MenuScene 20\nwait 1.5\n" + tap(ONLINE) +
                             "until PlayScene 40\nwait 1\n" + tap(READY) + "wait 20\n"
                             "shot promoted\nwait 0.5\n")
        self.assertTrue(peer.wait_for(lambda: peer.events, 40), "the game never joined")
        peer.send_event(b'{"cmd":"sendmydata","realname":"x","name":"opponent","parid":"p"}')
        peer.send_event(b'{"cmd":"sendsavedata","lv":0,"win":0,"lose":0,"ver":1,'
                        b'"country":"KR"}')
        peer.send_event(b'{"cmd":"sendsavedata_a"}')
        self.assertIsNotNone(wait_for_trace(started, lambda e: e.get("kind") == "scene" and
                                            e.get("name") == "PlayScene", 30))
        peer.send_event(packet(300, 0))
        peer.send_event(packet(100, 0))
        self.assertIsNotNone(wait_for_trace(started, playing, 20), "the match never started")
        peer.send_event(b'{"cmd":"mg_gvup"}')
        run = game.finish(started, 90)
        self.assertEqual(run.status, 0, run.describe())

        shown = [(e["grade"], e["up_arrows"], e["down_arrows"]) for e in
                 run.events("grade_display")]
        # The result: the third win's arrow beside grade 0; then the grade
        # change: grade 1 with its results cleared.
        self.assertEqual(shown[0], (0, 3, 0), run.describe())
        self.assertEqual(shown[-1], (1, 0, 0), run.describe())
        panel = run.events("grade_display")[-1]
        self.assertLess(panel["t"], run.first("shot", file="promoted.png")["t"])


if __name__ == "__main__":
    unittest.main()
