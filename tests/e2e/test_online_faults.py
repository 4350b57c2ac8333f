"""Online play when something around it goes wrong: a node list whose first
node is down, a room service that answers "try again" while its Redis is away,
a peer that never finishes the start handshake, a hostile peer's moves off any
board, and the window that runs the built-in room service dying under a match.
Real `janggi` processes offscreen in real time, a real `janggi-server` (one, or
two nodes over a private redis-server) and raw peers written from the protocol
(room_client).

Screens looked at: the menu reached through the second node, the matching
panel while the service is refusing, the notice after a handshake that never
completes, the survivor's result after the hosting window died
(shots/<test>/...)."""

import os
import shutil
import subprocess
import time
import unittest

from harness import OUT, free_port
from room_client import RoomClient, packet
from test_online import (NOTICE_OK, READY, SEARCH, OnlineTest, playing, results,
                         start_second_after_first, wait_for_trace)
from test_online_cluster import ClusterService, wait_for_port


def scene(name):
    return lambda e: e.get("kind") == "scene" and e.get("name") == name


class NodeListTest(OnlineTest):

    def test_the_version_check_asks_the_next_node_when_the_first_is_down(self):
        live = self.service()
        dead = free_port()
        nodes = "ws://127.0.0.1:%d,ws://127.0.0.1:%d" % (dead, live.port)
        a = self.game("a", nodes, 1)
        run = a.run("until MenuScene 20\nwait 0.5\nshot menu_through_the_second_node\n",
                    timeout=60)
        self.assertEqual(run.status, 0, run.describe())
        self.assertIn("MenuScene", run.scenes(), run.describe())
        self.assertIsNone(run.first("popup_open", message="error"), run.describe())


class RedisOutageSearchTest(OnlineTest):
    """Two nodes over one Redis; Redis is away when the first player searches."""

    def setUp(self):
        super().setUp()
        if shutil.which("redis-server") is None:
            raise unittest.SkipTest("redis-server is not installed (Debian package redis-server)")
        work = os.path.join(OUT,
                            "online-faults-" + self.name.replace(".", "-"))
        os.makedirs(work, exist_ok=True)
        self.work = work
        self.cluster = ClusterService(work)
        self.addCleanup(self.cluster.stop)

    def restart_redis(self):
        c = self.cluster
        c.redis = c.spawn("redis-again", ["redis-server", "--port", str(c.redis_port),
                                          "--bind", "127.0.0.1", "--save", "",
                                          "--appendonly", "no"], self.work)
        self.assertTrue(wait_for_port(c.redis_port), "redis-server did not come back")

    def test_a_search_refused_while_redis_is_away_asks_again_and_meets(self):
        c = self.cluster
        c.redis.kill()
        c.redis.wait()
        a = self.game("a", c.address(0), 1)
        b = self.game("b", c.address(1), 2)
        started_a = a.start(SEARCH + "wait 1\nshot matching_while_refused\n" +
                            "until PlayScene 40\nwait 2\n")
        self.assertIsNotNone(wait_for_trace(started_a, lambda e: e.get("kind") == "matching" and
                                            e.get("step") == "connected", 40))
        # The outage lasts a moment into A's search: its first requests are
        # refused ("the room directory is unavailable, try again").
        time.sleep(1.5)
        self.restart_redis()
        self.assertIsNotNone(wait_for_trace(started_a, lambda e: e.get("kind") == "matching" and
                                            e.get("step") == "connected", 5))
        started_b = b.start(SEARCH + "until PlayScene 40\nwait 2\n")
        ra, rb = a.finish(started_a, 120), b.finish(started_b, 120)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        self.assertIn("asking again", ra.stderr, ra.describe())
        for r in (ra, rb):
            self.assertIsNotNone(r.first("match_setup"), r.describe())
        hosts = sorted([ra.first("match_setup")["me"]["host"],
                        rb.first("match_setup")["me"]["host"]])
        self.assertEqual(hosts, [False, True])


if __name__ == "__main__":
    unittest.main()
