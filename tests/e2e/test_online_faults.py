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
import sys
import time
import unittest

from harness import OUT, PROGRAM, free_port, wait_for_trace
from room_client import RoomClient, packet
from menu_points import tap
from test_online import (NOTICE_OK, READY, SEARCH, OnlineGame, OnlineTest, SilentService,
                         playing, results, start_second_after_first)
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


class RedisOutageTest(OnlineTest):
    """Two nodes over one Redis, and Redis going away."""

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



    def test_a_match_across_the_nodes_survives_a_redis_restart(self):
        # A and B meet on different nodes and play (the helpers move); Redis
        # is killed mid-match and started again OUTAGE seconds later. Both
        # matches go on: moves cross the nodes again afterwards and nobody
        # is told the other left.
        outage = float(os.environ.get("JANGGI_REDIS_OUTAGE", "4"))
        c = self.cluster
        a = self.game("a", c.address(0), 1, autoplay="13:200")
        b = self.game("b", c.address(1), 2, autoplay="14:200")
        play = "until PlayScene 40\nwait %d\nshot after_the_outage_%%s\n" % (30 + outage)
        started_a, started_b = start_second_after_first(
            a, b, SEARCH + play % "a", SEARCH + play % "b")
        self.assertIsNotNone(wait_for_trace(started_a, playing, 60), "A never played")
        self.assertIsNotNone(wait_for_trace(
            started_b, lambda e: e.get("kind") == "move" and e.get("by") == "han", 40),
            "no move crossed the nodes")
        c.redis.kill()
        c.redis.wait()
        killed = time.monotonic()
        time.sleep(outage)
        self.restart_redis()
        back = time.monotonic()
        back_wall = time.time()
        ra, rb = a.finish(started_a, 150), b.finish(started_b, 150)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        for r in (ra, rb):
            self.assertEqual(results(r), [], r.describe())
            self.assertIsNone(r.first("online_report", report="oppout"), r.describe())
            self.assertIsNone(r.first("online_report", report="disconroom"), r.describe())
        # Moves made after Redis came back crossed the nodes both ways.
        for r in (ra, rb):
            after = [e for e in r.events("online_recv")
                     if e.get("code") == 200 and e["wall_ms"] / 1000.0 > back_wall]
            self.assertTrue(after, r.describe())
        self.assertMirrored(ra, rb, in_flight=1)
        sys.stderr.write("a Redis outage of %.1f s survived (%d moves in all)\n" %
                         (back - killed, len(rb.events("move"))))


class RawPeer:
    """A raw client that makes a grade-0 room for the game to join."""

    def __init__(self, test, service):
        self.client = RoomClient("127.0.0.1", service.port)
        test.addCleanup(self.client.close)
        self.client.hello("raw")
        self.client.create_room(0)
        test.assertTrue(self.client.wait_for(lambda: self.client.room_results, 10))

    def wait_for_the_game(self, test):
        test.assertTrue(self.client.wait_for(lambda: self.client.events, 40),
                        "the game never joined")

    def records_received(self):
        return [c for _, c in self.client.events if b'"sendsavedata"' in c]

class HandshakeTest(OnlineTest):

    def test_an_opponent_that_never_acknowledges_ends_the_search_with_its_notice(self):
        service = self.service()
        peer = RawPeer(self, service)
        a = self.game("a", service.address, 1)
        started = a.start(SEARCH + "until-trace popup_open message=roomdisconnected 40\n" +
                          "wait 0.5\nshot handshake_never_completed\n" +
                          tap(NOTICE_OK) + "wait 0.5\n")
        peer.wait_for_the_game(self)
        # Its identity and its record, but never the acknowledgement of ours.
        peer.client.send_event(b'{"cmd":"sendmydata","realname":"x","name":"opponent",'
                               b'"parid":"p"}')
        peer.client.send_event(b'{"cmd":"sendsavedata","lv":0,"win":0,"lose":0,"ver":1,'
                               b'"country":"KR"}')
        events = wait_for_trace(started, lambda e: e.get("kind") == "popup_open" and
                                e.get("message") == "roomdisconnected", 30)
        self.assertIsNotNone(events, "the search never ended")
        run = a.finish(started, 60)
        self.assertEqual(run.status, 0, run.describe())
        self.assertIsNone(run.first("scene", name="PlayScene"), run.describe())
        notice = run.first("popup_open", message="roomdisconnected")
        joined = next(e for e in run.events("matching") if e.get("step") == "opponent")
        self.assertLess(notice["t"] - joined["t"], 12, run.describe())
        self.assertTrue(run.first("popup_close", name="matching"), run.describe())
        # The repetition of our record ended with the search.
        sent = len(peer.records_received())
        self.assertLessEqual(sent, 25, run.describe())


class SanitizedPeerTest(unittest.TestCase):
    """A hostile peer against the game's own built-in service, so that it
    needs no janggi-server: the sanitizer build runs this case too (with the
    assets of the dev build, JANGGI_ASSETS)."""

    def setUp(self):
        if not PROGRAM:
            raise unittest.SkipTest("JANGGI_PROGRAM is not set")
        self.name = self.id().split(".", 1)[-1]

    def test_a_move_at_the_edge_of_the_integers_is_refused_and_the_game_goes_on(self):
        port = free_port()
        a = OnlineGame(self.name, "embedded:%d" % port, 1)
        a.tag = "a"
        self.addCleanup(a.cleanup)
        assets = os.environ.get("JANGGI_ASSETS")
        started = a.start(SEARCH + "until PlayScene 60\nwait 1\n" + tap(READY) +
                          "until-trace result 60\nwait 4\nshot edge_of_the_integers\n",
                          extra=("--assets", assets) if assets else ())
        self.assertTrue(wait_for_port(port, 60), "the built-in service never answered")
        # The raw peer makes its room before the game's search looks.
        peer = RoomClient("127.0.0.1", port)
        self.addCleanup(peer.close)
        peer.hello("raw")
        peer.create_room(0)
        self.assertTrue(peer.wait_for(lambda: peer.room_results, 10))
        self.assertTrue(peer.wait_for(lambda: peer.events, 90), "the game never joined")
        peer.send_event(b'{"cmd":"sendmydata","realname":"x","name":"opponent","parid":"p"}')
        peer.send_event(b'{"cmd":"sendsavedata","lv":0,"win":0,"lose":0,"ver":1,'
                        b'"country":"KR"}')
        peer.send_event(b'{"cmd":"sendsavedata_a"}')
        self.assertIsNotNone(wait_for_trace(started, scene("PlayScene"), 60))
        # The peer plays cho, confirms its arrangement and moves first: a row
        # of INT_MIN, then (were the first taken) a column of INT_MAX.
        peer.send_event(packet(300, 0))
        peer.send_event(packet(100, 0))
        self.assertIsNotNone(wait_for_trace(started, playing, 60), "the match never started")
        peer.send_event(packet(200, -2**31, 0, 5, 0, 1000))
        peer.send_event(packet(200, 6, 2**31 - 1, 5, 0, 1000))
        run = a.finish(started, 120)
        self.assertEqual(run.status, 0, run.describe())
        self.assertNotIn("runtime error", run.stderr, run.describe())
        self.assertNotIn("AddressSanitizer", run.stderr, run.describe())
        self.assertEqual(results(run), ["win"], run.describe())
        self.assertTrue(run.first("result_message", image="common/result_txt_opponentexit.webp"),
                        run.describe())


class HostingWindowDiesTest(OnlineTest):
    time_scale = 4

    def test_the_window_that_runs_the_service_killed_mid_match_is_the_opponent_leaving(self):
        # A, first, serves the port inside its own window; B finds it there.
        setting = "embedded:%d" % free_port()
        a = self.game("a", setting, 1, autoplay="13:200")
        b = self.game("b", setting, 2, autoplay="14:200")
        started_a, started_b = start_second_after_first(
            a, b, SEARCH + "until PlayScene 40\nwait 120\n",
            SEARCH + "until PlayScene 40\nuntil-trace result 60\nwait 4\n" +
            "shot survivor_of_the_host_b\n")
        self.assertIsNotNone(wait_for_trace(started_b, playing, 60), "B never played")
        self.assertIsNotNone(wait_for_trace(started_b, lambda e: e.get("kind") == "move", 30),
                             "no move was played")
        started_a[0].kill()
        a.finish(started_a, 10)
        rb = b.finish(started_b, 120)
        self.assertEqual(rb.status, 0, rb.describe())
        self.assertEqual(results(rb), ["win"], rb.describe())
        self.assertTrue(rb.first("online_report", report="oppout"), rb.describe())
        self.assertTrue(rb.first("result_message", image="common/result_txt_opponentexit.webp"),
                        rb.describe())



class ForeignProgramOnThePortTest(OnlineTest):

    def test_two_copies_pass_over_a_port_held_by_another_program_and_meet(self):
        # Something that takes connections and never speaks holds the port.
        silent = SilentService()
        self.addCleanup(silent.close)
        setting = "embedded:%d" % silent.port
        a = self.game("a", setting, 1)
        b = self.game("b", setting, 2)
        script = SEARCH + "until PlayScene 40\nwait 1\nshot met_past_the_other_program\n"
        started_a, started_b = start_second_after_first(a, b, script, script)
        ra, rb = a.finish(started_a, 120), b.finish(started_b, 120)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        for r in (ra, rb):
            self.assertIsNotNone(r.first("match_setup"), r.describe())
            self.assertIsNone(r.first("popup_open", message="roomdisconnected"), r.describe())


if __name__ == "__main__":
    unittest.main()
