"""Online play across two nodes of one room service: a private redis-server
on a free loopback port and two `janggi-server` nodes sharing it. Each game
is given both addresses, its own node first, so the two games are connected
to different nodes; they meet by the usual search, play a short match with
the helpers moving, and one leaves. A node killed mid-match leaves the
player on the other node the win, with the opponent-left notice."""

import os
import shutil
import socket
import subprocess
import time
import unittest

from harness import OUT, free_port, wait_for_event
from test_online import (SEARCH, SERVER, VERSION_DOCUMENT, OnlineTest,
                         playing, results, start_second_after_first, wait_for_trace)

HEARTBEAT_MS = 1500


def wait_for_port(port, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


class ClusterService:
    """redis-server and two janggi-server nodes on free loopback ports."""

    def __init__(self, work):
        document = os.path.join(work, "version.json")
        with open(document, "w") as f:
            f.write(VERSION_DOCUMENT)
        self.logs = []
        self.redis_port = free_port()
        self.redis = self.spawn("redis", ["redis-server", "--port", str(self.redis_port),
                                          "--bind", "127.0.0.1", "--save", "",
                                          "--appendonly", "no"], work)
        if not wait_for_port(self.redis_port):
            raise RuntimeError("redis-server does not answer")
        self.ports = []
        self.nodes = []
        for node in ("one", "two"):
            port = free_port()
            self.nodes.append(self.spawn(node, [
                SERVER, "--port", str(port), "--version-file", document,
                "--redis", "redis://127.0.0.1:%d" % self.redis_port, "--node-id", node,
                "--heartbeat-ms", str(HEARTBEAT_MS)], work))
            if not wait_for_port(port):
                raise RuntimeError("node %s does not answer" % node)
            self.ports.append(port)

    def spawn(self, name, args, work):
        log = open(os.path.join(work, name + ".log"), "w")
        self.logs.append(log)
        return subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT)

    def address(self, first):
        """Both nodes, node `first` before the other."""
        order = [self.ports[first], self.ports[1 - first]]
        return ",".join("ws://127.0.0.1:%d" % p for p in order)

    def kill_node(self, index):
        self.nodes[index].kill()
        self.nodes[index].wait()

    def stop(self):
        for p in self.nodes + [self.redis]:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        for log in self.logs:
            log.close()


class ClusterTest(OnlineTest):
    # The games' clocks run faster; the nodes' heartbeats stay in wall time.
    time_scale = 6

    def setUp(self):
        super().setUp()
        if shutil.which("redis-server") is None:
            raise unittest.SkipTest("redis-server is not installed (Debian package redis-server)")
        work = os.path.join(OUT, "online-cluster-" + self.name.replace(".", "-"))
        os.makedirs(work, exist_ok=True)
        self.cluster = ClusterService(work)
        self.addCleanup(self.cluster.stop)

    def meet(self, script_a, script_b):
        a = self.game("a", self.cluster.address(0), 1, autoplay="13:200")
        b = self.game("b", self.cluster.address(1), 2, autoplay="14:200")
        started_a, started_b = start_second_after_first(
            a, b, SEARCH + "until PlayScene 40\n" + script_a,
            SEARCH + "until PlayScene 40\n" + script_b)
        return a, b, started_a, started_b

    def test_players_on_two_nodes_meet_play_and_one_leaves(self):
        # A plays for a while and quits the game; B, on the other node, sees
        # the opponent leave and wins.
        a, b, started_a, started_b = self.meet(
            "until-trace move ply=6 120\nshot cluster_match_a\n",
            "until-trace result 120\nwait 4\nshot cluster_result_b\n")
        ra = a.finish(started_a, 120)
        rb = b.finish(started_b, 120)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        setup_a, setup_b = ra.first("match_setup"), rb.first("match_setup")
        self.assertIsNotNone(setup_a, ra.describe())
        self.assertIsNotNone(setup_b, rb.describe())
        self.assertEqual((setup_a["me"]["host"], setup_b["me"]["host"]), (True, False))
        # The moves crossed the nodes both ways, each once and in order.
        self.assertMirrored(ra, rb, in_flight=1)
        self.assertGreaterEqual(len(rb.events("move")), 4, rb.describe())
        self.assertEqual(results(rb), ["win"], rb.describe())
        self.assertTrue(rb.first("online_report", report="oppout"), rb.describe())

    def test_a_node_killed_mid_match_leaves_the_player_on_the_other_the_win(self):
        a, b, started_a, started_b = self.meet(
            "until-trace result 120\nwait 4\nshot cluster_node_lost_a\n", "wait 600\n")
        self.assertIsNotNone(wait_for_trace(started_a, playing, 60), "A never played")
        self.assertIsNotNone(wait_for_event(started_a, "move", 60, ply=2), "A never moved")
        # B's node goes; B's game loses its connection, A's opponent vanishes.
        self.cluster.kill_node(1)
        ra = a.finish(started_a, 120)
        started_b[0].kill()
        started_b[0].wait()
        self.assertEqual(ra.status, 0, ra.describe())
        self.assertEqual(results(ra), ["win"], ra.describe())
        self.assertTrue(ra.first("online_report", report="oppout"), ra.describe())


if __name__ == "__main__":
    unittest.main()
