"""Online play between two real games: two `janggi` processes offscreen, each
with its own data folder, input script and trace, meet at a room service on a
loopback port, play, and leave, crash or lose the service; a raw client of
the service plays a hostile opponent. The games run in real time (no fixed
steps), since both sides' clocks meet over the network, but with a faster
clock (--time-scale): game time and the service's time-outs run several
times as fast as the wall clock on both sides alike. The scripts and the
tests wait on trace lines (until-trace, wait_for_event), never on fixed
sleeps, to coordinate the two sides.

Screens that are looked at: the matching panel, the online arrangement
screen, a running match on both sides, the opponent's pause notice and the
online result with the grade change (shots/<test>/...)."""

import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time
import unittest

from harness import (OUT, PROGRAM, Game, free_port, read_trace_partial, wait_for_event,
                     wait_for_trace)
from menu_points import (ONLINE, RECORDS, LIST_VIEW, REPLAY_NEXT, REPLAY_LAST, START_GRADE,
                         list_item, tap)
from records import fen_to_engine
from room_client import RoomClient, packet

SERVER = os.path.join(os.path.dirname(PROGRAM), "janggi-server") if PROGRAM else ""
VERSION_DOCUMENT = '{"APPS":{"com.velkor.hexaplay":12}}\n'

# Points of the online play screen (script pixels, origin top left).
ARRANGEMENT = [(186, 729), (521, 729), (186, 879), (521, 879)]
READY = (360, 1207)
PASS = (110, 1210)
RESIGN = (610, 1210)
CONFIRM_YES = (496, 726.5)
SAVE_RECORD = (134, 800)
REMATCH = (466, 800)
RESULT_CLOSE = (654, 379)
# Notices of the menu (the 584 x 413 popup, its one button in the middle).
NOTICE_OK = (360, 739.5)
CANCEL = (360, 1000)

# A first launch: the starting grade (0), then the online button.
SEARCH = ("until MenuScene 20\nwait 1.5\n" + tap(START_GRADE[0]) + "wait 1\n" + tap(ONLINE))


def mirror(cell):
    return [9 - cell[0], 8 - cell[1]]


class RoomService:
    """A janggi-server on a free loopback port, for one test."""

    def __init__(self, work):
        self.port = free_port()
        document = os.path.join(work, "version.json")
        with open(document, "w") as f:
            f.write(VERSION_DOCUMENT)
        self.log = open(os.path.join(work, "server.log"), "w")
        self.process = subprocess.Popen([SERVER, "--port", str(self.port), "--version-file",
                                         document], stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.5).close()
                break
            except OSError:
                time.sleep(0.05)
        self.address = "ws://127.0.0.1:%d" % self.port

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class OnlineGame(Game):
    """A game in real time, talking to the given room service; `scale` runs
    its clock that many times as fast as the wall clock."""

    def __init__(self, name, server, seed, autoplay=None, scale=1):
        super().__init__(name)
        self.server = server
        self.seed = seed
        self.autoplay = autoplay
        self.scale = scale

    def command(self, script_path, trace_path, shots, lang=None, version_server=None, extra=()):
        args = [PROGRAM, "--offscreen", "--seed", str(self.seed), "--server", self.server,
                "--data-dir", self.data_dir, "--script", script_path, "--trace", trace_path,
                "--shots", shots]
        if self.autoplay:
            args += ["--autoplay", self.autoplay]
        if self.scale != 1:
            args += ["--time-scale", str(self.scale)]
        return args + list(extra)

    def finish(self, started, timeout):
        run = super().finish(started, timeout)
        # The trace stays for review beside the shots.
        trace_path = started[1]
        kept = os.path.join(OUT, "traces", self.name)
        os.makedirs(kept, exist_ok=True)
        if os.path.exists(trace_path):
            shutil.copy(trace_path, os.path.join(kept, "%s-%d.jsonl" % (self.tag, self.runs)))
        return run


def after_play_screen(run, seconds_in, kind, **fields):
    """Events of that kind from `seconds_in` seconds into the first play screen."""
    start = run.scene_time("PlayScene")
    return [e for e in run.events(kind) if e["t"] >= start + seconds_in and
            all(e.get(k) == v for k, v in fields.items())]


def results(run):
    return [e["outcome"] for e in run.events("result")]


class OnlineTest(unittest.TestCase):
    # How many times as fast as the wall clock the games' clocks run.
    time_scale = 1

    def setUp(self):
        if not PROGRAM or not os.path.exists(SERVER):
            raise unittest.SkipTest("the game or janggi-server is not built")
        self.name = self.id().split(".", 1)[-1]
        self.games = []

    def tearDown(self):
        for g in self.games:
            g.cleanup()

    def service(self):
        work = os.path.join(OUT, "online-service-" + self.name.replace(".", "-"))
        os.makedirs(work, exist_ok=True)
        s = RoomService(work)
        self.addCleanup(s.stop)
        return s

    def game(self, tag, server, seed, autoplay=None, scale=None):
        g = OnlineGame(self.name, server, seed, autoplay,
                       self.time_scale if scale is None else scale)
        self.games.append(g)
        g.tag = tag
        return g

    def describe(self, *runs):
        return "\n\n".join(r.describe() for r in runs)

    def assertMirrored(self, a, b, in_flight=0):
        """Both traces hold the same moves, each in its own player's view
        (but for `in_flight` moves made as the other side quit)."""
        ma, mb = a.events("move"), b.events("move")
        self.assertLessEqual(abs(len(ma) - len(mb)), in_flight, self.describe(a, b))
        self.assertGreater(min(len(ma), len(mb)), 0, self.describe(a, b))
        for x, y in zip(ma, mb):
            self.assertEqual((x["ply"], x["by"]), (y["ply"], y["by"]))
            self.assertEqual(mirror(x["from"]), y["from"], (x, y))
            self.assertEqual(mirror(x["to"]), y["to"], (x, y))
            # The board of one is the other's turned by 180 degrees.
            self.assertEqual(x["board"][::-1], y["board"], (x, y))


def cell(row, col):
    """The centre of a board cell of the online play screen (row 0 at the top)."""
    return (36 + 81 * col, 182 + 86 * row)


def move(frm, to):
    return tap(cell(*frm)) + "wait 0.4\n" + tap(cell(*to))


# Passing and giving up: the button, then the confirmation's yes at once (a
# turn-change notice ending meanwhile would take the confirmation with it).
PASS_NOW = tap(PASS) + "wait 0.1\n" + tap(CONFIRM_YES)
GIVE_UP_NOW = tap(RESIGN) + "wait 0.1\n" + tap(CONFIRM_YES)


def my_turn(turn):
    """An until-trace line: the play state with that side to move (0 cho, 1 han)."""
    return "until-trace match_state state=10 turn=%d 60\n" % turn


class TwoPlayersTest(OnlineTest):
    time_scale = 6

    def play_both(self, a, b, script_a, script_b, timeout=120):
        started_a, started_b = start_second_after_first(a, b, script_a, script_b)
        ra = a.finish(started_a, timeout)
        rb = b.finish(started_b, timeout)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        return ra, rb

    def assertLadder(self, game, wins, losses, started=None):
        """A relaunch reads the save file back: totals and the last results
        (at grade 0 a loss is not kept among them). `started`: the relaunch,
        already under way from relaunch()."""
        again = game.finish(started or self.relaunch(game), 60)
        self.assertEqual(again.status, 0, again.describe())
        panel = again.events("grade_panel")[-1]
        self.assertEqual((panel["wins"], panel["losses"], panel["winMarks"]),
                         (wins, losses, wins), again.describe())
        self.assertFalse([f for f in os.listdir(game.data_dir) if f.endswith(".damaged")])

    @staticmethod
    def relaunch(game):
        return game.start("until MenuScene 20\nwait 1\n")

    def assertLadders(self, a, b, ladder_a, ladder_b):
        """Both relaunches at once."""
        started_a, started_b = self.relaunch(a), self.relaunch(b)
        self.assertLadder(a, *ladder_a, started=started_a)
        self.assertLadder(b, *ladder_b, started=started_b)

    def test_meet_choose_play_twenty_moves_pass_give_up_and_rematch(self):
        service = self.service()
        a = self.game("a", service.address, 1, autoplay="13:300")
        b = self.game("b", service.address, 2, autoplay="20:300")
        # A searches first and makes the room; B finds it. A picks an
        # arrangement and confirms it, B's 10 s countdown confirms its own.
        # The helpers play; B passes its first turn by the button; A gives up
        # at its turn after some twenty moves; both ask for the rematch,
        # confirm their arrangements at once, and A's script ends in the
        # second game.
        script_a = (SEARCH + "wait 0.6\nshot matching_searching\n" +
                    "until PlayScene 40\nwait 1\n" + tap(ARRANGEMENT[1]) +
                    "wait 0.5\nshot online_arrangement_a\n" + tap(READY) +
                    "until-trace move ply=21 120\nshot online_match_a\n" + my_turn(0) +
                    GIVE_UP_NOW + "until-trace result 30\nwait 4\nshot online_result_a\n" +
                    tap(REMATCH) + "until-trace match_state state=3 60\nwait 1\n" + tap(READY) +
                    "until-trace match_state state=10 60\nwait 2\n")
        script_b = (SEARCH + "wait 1.5\nshot matching_met\n" +
                    "until PlayScene 40\nwait 2\nshot online_arrangement_b\n" + my_turn(1) +
                    PASS_NOW + "wait 9\nshot online_match_b\n" +
                    "until-trace result 120\nwait 4\nshot online_result_b\n" + tap(REMATCH) +
                    "until-trace match_state state=3 60\nwait 1\n" + tap(READY) +
                    "until-trace result 120\nwait 2\n")
        ra, rb = self.play_both(a, b, script_a, script_b)

        # Met, handshook, started: A made the room and plays cho.
        setup_a, setup_b = ra.first("match_setup"), rb.first("match_setup")
        self.assertIsNotNone(setup_a, ra.describe())
        self.assertIsNotNone(setup_b, rb.describe())
        self.assertEqual((setup_a["mode"], setup_a["me"]["host"]), (0, True))
        self.assertEqual((setup_b["mode"], setup_b["me"]["host"]), (0, False))
        steps_b = [e["step"] for e in rb.events("matching")]
        self.assertEqual(steps_b[:5], ["search", "connected", "opponent", "accepted", "start"])

        # The boards agree move for move (arrangements included); A quit in
        # the middle of the second game, maybe with a move on its way.
        self.assertMirrored(ra, rb, in_flight=1)
        self.assertTrue(ra.events("result") and rb.events("result"), self.describe(ra, rb))
        first_a, first_b = ra.events("result")[0], rb.events("result")[0]
        moves = [m for m in ra.events("move") if m["t"] < first_a["t"]]
        self.assertGreaterEqual(len(moves), 20, ra.describe())

        # B's pass by the button: state 15 on both sides.
        self.assertTrue(after_play_screen(rb, 10, "match_state", state=15), rb.describe())
        self.assertTrue(after_play_screen(ra, 10, "match_state", state=15), ra.describe())

        # A gave up: A's loss, B's win, both with the grade display.
        self.assertEqual((first_a["outcome"], first_b["outcome"]), ("loss", "win"))
        self.assertTrue(rb.first("online_recv", cmd="mg_gvup"), rb.describe())

        # The rematch: both asked, both went back to set-up and on to play.
        for r, first in ((ra, first_a), (rb, first_b)):
            later = [e["state"] for e in r.events("match_state") if e["t"] > first["t"]]
            self.assertIn(2, later, r.describe())
            self.assertIn(10, later[later.index(2):], r.describe())
        self.assertTrue(ra.first("online_recv", cmd="mg_rty"), ra.describe())

        # A's script ended in the second game: the game quit under a running
        # match, which counts as A's loss at its next launch; B saw A leave
        # and won.
        self.assertEqual(results(rb), ["win", "win"], rb.describe())
        self.assertTrue(rb.first("result_message", image="common/result_txt_opponentexit.webp"))
        self.assertLadders(a, b, (0, 2), (2, 0))
        report_figures(self, ra, rb, self.time_scale)

    def test_rematch_to_a_captured_general_then_save_and_replay_the_record(self):
        service = self.service()
        a = self.game("a", service.address, 1)
        b = self.game("b", service.address, 2)
        # Game one: both confirm at once, A gives up on its first turn. Game
        # two after the rematch: B passes every turn while A's chariot goes
        # up the left file and along the second row to the general. A saves
        # the record and replays it. Each side waits for its turn (a turn
        # notice has ended a moment later) and for the other's rematch
        # request to bring the arrangement screen back.
        ready = "until PlayScene 40\nwait 1\n" + tap(READY)
        rematch = (tap(REMATCH) + "until-trace match_state state=3 60\nwait 1\n" + tap(READY))
        a_turn = my_turn(0) + "wait 1.2\n"
        script_a = (SEARCH + ready + my_turn(0) + GIVE_UP_NOW +
                    "until-trace result 30\nwait 4\n" + rematch +
                    a_turn + move((6, 0), (6, 1)) + a_turn + move((9, 0), (3, 0)) + a_turn +
                    move((3, 0), (1, 0)) + "wait 0.5\nshot online_check_a\n" + a_turn +
                    move((1, 0), (1, 4)) + "until-trace result 30\nwait 4\nshot online_won_a\n" +
                    tap(SAVE_RECORD) + "wait 1\nshot online_saved_a\n" + tap(RESULT_CLOSE) +
                    "until MenuScene 30\nwait 1.5\n" +
                    # the review prompt after the second counted match: later
                    "key back\nwait 0.5\n" + tap(RECORDS) + "until GiboScene 10\n" +
                    "wait 0.8\n" + tap(list_item(0)) + tap(LIST_VIEW) + "wait 0.8\n" +
                    tap(REPLAY_NEXT) + "wait 0.5\n" + tap(REPLAY_LAST) +
                    "wait 0.5\nshot online_replay_a\n")
        b_pass = my_turn(1) + "wait 1.2\n" + PASS_NOW
        script_b = (SEARCH + ready + "until-trace result 60\nwait 4\n" + rematch +
                    b_pass + b_pass + b_pass +
                    "until-trace result 30\nwait 3\nshot online_lost_b\nwait 2\n")
        ra, rb = self.play_both(a, b, script_a, script_b)
        self.assertEqual(results(ra), ["loss", "win"], ra.describe())
        self.assertEqual(results(rb), ["win", "loss"], rb.describe())
        moves_a = ra.events("move")
        self.assertEqual(moves_a[-1]["captured"], 7, ra.describe())  # han's general
        self.assertMirrored(ra, rb)
        second = ra.events("result")[1]
        self.assertEqual(ra.first("record_saved")["slot"], 0, ra.describe())
        last = ra.first("replay", action="last")
        self.assertIsNotNone(last, ra.describe())
        self.assertEqual(last["turn"], second["plies"], ra.describe())
        self.assertEqual(fen_to_engine(last["board"]), moves_a[-1]["engine"])
        self.assertLadders(a, b, (1, 1), (1, 1))


def start_second_after_first(a, b, script_a, script_b):
    """Starts A, and B once A's search has reached the service: A makes its
    room as it hears back, while B is still on its way through its own menu
    to the search."""
    started_a = a.start(script_a)
    wait_for_trace(started_a, lambda e: e.get("kind") == "matching" and
                   e.get("step") == "connected", 40)
    return started_a, b.start(script_b)


def playing(e):
    return e.get("kind") == "match_state" and e.get("state") == 10


class LeavingTest(OnlineTest):
    time_scale = 4

    def meet(self, service, script_a, script_b, autoplay=("13:200", "14:200")):
        a = self.game("a", service.address, 1, autoplay=autoplay[0])
        b = self.game("b", service.address, 2, autoplay=autoplay[1])
        started_a, started_b = start_second_after_first(
            a, b, SEARCH + "until PlayScene 40\n" + script_a,
            SEARCH + "until PlayScene 40\n" + script_b)
        return a, b, started_a, started_b

    def test_the_opponents_process_killed_mid_match_leaves_the_survivor_the_win(self):
        service = self.service()
        a, b, started_a, started_b = self.meet(
            service, "until-trace result 120\nwait 4\nshot opponent_killed_a\n", "wait 400\n")
        self.assertIsNotNone(wait_for_trace(started_b, playing, 60), "B never played")
        # B is killed once both sides have moved.
        self.assertIsNotNone(wait_for_event(started_b, "move", 60, ply=2), "B never moved")
        started_b[0].kill()
        started_b[0].wait()
        ra = a.finish(started_a, 120)
        self.assertEqual(ra.status, 0, ra.describe())
        self.assertEqual(results(ra), ["win"], ra.describe())
        self.assertTrue(ra.first("online_report", report="oppout"), ra.describe())
        self.assertTrue(ra.first("result_message", image="common/result_txt_opponentexit.webp"))
        again = a.run("until MenuScene 20\nwait 1\n", timeout=60)
        self.assertEqual(again.status, 0, again.describe())
        panel = again.events("grade_panel")[-1]
        self.assertEqual((panel["wins"], panel["losses"]), (1, 0), again.describe())
        self.assertFalse([f for f in os.listdir(a.data_dir) if f.endswith(".damaged")])

    def test_the_service_killed_mid_match_shows_both_the_disconnection(self):
        service = self.service()
        back = ("until-trace result 120\nwait 4\nshot disconnected_%s\n" + tap(RESULT_CLOSE) +
                "until MenuScene 30\nwait 1\n")
        a, b, started_a, started_b = self.meet(service, back % "a", back % "b")
        self.assertIsNotNone(wait_for_trace(started_a, playing, 60), "A never played")
        # The service goes once both sides have moved.
        self.assertIsNotNone(wait_for_event(started_a, "move", 60, ply=2), "A never moved")
        service.kill()
        ra = a.finish(started_a, 120)
        rb = b.finish(started_b, 120)
        for r in (ra, rb):
            self.assertEqual(r.status, 0, r.describe())
            self.assertTrue(r.first("online_report", report="disconroom"), r.describe())
            self.assertEqual(results(r), ["loss"], r.describe())
            self.assertEqual(r.scenes()[-1], "MenuScene", r.describe())


class EmbeddedServiceTest(OnlineTest):
    time_scale = 4

    def test_two_copies_meet_with_no_set_up_and_either_may_quit_first(self):
        # Both games are left to the room service inside the game on one
        # port: A, first, serves it; B finds it. A quits in the middle of the
        # match; B sees the opponent leave, goes back to the menu and searches
        # again, and now serves the port itself.
        setting = "embedded:%d" % free_port()
        a = self.game("a", setting, 1, autoplay="13:200")
        b = self.game("b", setting, 2, autoplay="14:200")
        started_a, started_b = start_second_after_first(
            a, b, SEARCH + "until PlayScene 40\nuntil-trace move ply=4 120\n",
            SEARCH + "until PlayScene 40\n" + "until-trace result 120\nwait 4\n" +
            "shot survivor_result_b\n" + tap(RESULT_CLOSE) + "until MenuScene 30\nwait 1.5\n" +
            # the review prompt after the first counted match: later
            "key back\nwait 0.5\n" + tap(ONLINE) +
            "until-trace matching step=connected 60\nwait 0.5\nshot survivor_search_b\n" +
            tap(CANCEL) + "wait 1\n")
        ra = a.finish(started_a, 120)
        rb = b.finish(started_b, 150)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        self.assertTrue(ra.first("match_setup"), ra.describe())
        self.assertEqual(results(rb), ["win"], rb.describe())
        self.assertTrue(rb.first("online_report", report="oppout"), rb.describe())
        searches = [e for e in rb.events("matching") if e.get("step") == "connected"]
        self.assertEqual(len(searches), 2, rb.describe())


def no_room_at(port, seconds):
    """Whether a probe's random join at grade 0 finds no room, asking again
    for at most `seconds` while a room that is being left goes away."""
    deadline = time.monotonic() + seconds
    while True:
        peer = RoomClient("127.0.0.1", port)
        try:
            peer.hello("probe")
            peer.join_random(0)
            answered = peer.wait_for(lambda: peer.room_results, 10)
            if answered and peer.room_results[0] == (1, 32760):
                return True
            if answered:
                peer.leave()  # joined a room (or refused otherwise): ask again
        finally:
            peer.close()
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)


class SearchTest(OnlineTest):

    def test_two_players_searching_at_the_same_moment_meet(self):
        # Both press the online button together: whichever makes the room
        # first, the other's last request joins it rather than making a room
        # of its own beside it.
        service = self.service()
        a = self.game("a", service.address, 1, scale=4)
        b = self.game("b", service.address, 2, scale=4)
        script = SEARCH + "until PlayScene 40\nwait 2\n"
        started = [a.start(script), b.start(script)]
        ra, rb = a.finish(started[0], 120), b.finish(started[1], 120)
        self.assertEqual((ra.status, rb.status), (0, 0), self.describe(ra, rb))
        hosts = sorted([ra.first("match_setup")["me"]["host"], rb.first("match_setup")["me"]["host"]])
        self.assertEqual(hosts, [False, True])
        report_figures(self, ra, rb, 4)

    def test_a_cancelled_search_leaves_no_room_at_the_service(self):
        # In real time: the probe asks the service while the game still runs.
        service = self.service()
        a = self.game("a", service.address, 1)
        started = a.start(SEARCH + "until-trace matching step=connected 30\nwait 0.5\n" +
                          "shot matching_cancel_shown\n" + tap(CANCEL) +
                          "wait 0.5\nshot matching_cancelled\nwait 4\n")
        events = wait_for_trace(started, lambda e: e.get("kind") == "popup_close" and
                                e.get("name") == "matching", 40)
        self.assertIsNotNone(events, "the panel never closed")
        self.assertTrue(no_room_at(service.port, 2), "a room was left behind")
        self.assertIsNone(started[0].poll(), "the game ended before the probe")
        run = a.finish(started, 60)
        self.assertEqual(run.status, 0, run.describe())
        self.assertIsNone(run.first("scene", name="PlayScene"))

    def test_an_unreachable_service_ends_the_search_with_a_notice(self):
        # The version document still comes from a live service.
        version = self.service()
        a = self.game("a", "ws://127.0.0.1:%d" % free_port(), 1, scale=4)
        run = a.run(SEARCH + "until-trace popup_open message=roomdisconnected 60\nwait 0.5\n" +
                    "shot matching_unreachable\n" + tap(NOTICE_OK) + "wait 1\n", timeout=60,
                    extra=("--version-server", "http://127.0.0.1:%d" % version.port))
        self.assertEqual(run.status, 0, run.describe())
        notice = run.first("popup_open", message="roomdisconnected")
        self.assertIsNotNone(notice, run.describe())
        self.assertTrue(run.first("popup_close", name="matching"), run.describe())


class SilentService:
    """A loopback port that takes connections and never says a word."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.accepted = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        try:
            while True:
                conn, _ = self.sock.accept()
                self.accepted.append(conn)
        except OSError:
            pass

    def close(self):
        self.sock.close()
        for c in self.accepted:
            c.close()


class SearchTimeOutTest(OnlineTest):
    # The game's 10 s wait for the service's answer passes in 2.5 s.
    time_scale = 4

    def test_a_service_that_never_answers_times_the_search_out(self):
        version = self.service()
        silent = SilentService()
        self.addCleanup(silent.close)
        a = self.game("a", "ws://127.0.0.1:%d" % silent.port, 1)
        run = a.run(SEARCH + "wait 3\nshot matching_waiting_for_service\n" +
                    "until-trace popup_open message=roomdisconnected 120\nwait 0.5\n" +
                    "shot matching_timed_out\n" + tap(NOTICE_OK) + "wait 1\n", timeout=90,
                    extra=("--version-server", "http://127.0.0.1:%d" % version.port))
        self.assertEqual(run.status, 0, run.describe())
        self.assertTrue(silent.accepted, "the game never tried the service")
        steps = [e["step"] for e in run.events("matching")]
        self.assertNotIn("connected", steps)  # the cancel button never showed
        self.assertIn("notice", steps, run.describe())
        self.assertTrue(run.first("popup_open", message="roomdisconnected"), run.describe())


class HostilePeerTest(OnlineTest):
    time_scale = 4

    def meet_raw_peer(self, service, game, script):
        """A raw client makes a room; the game's search joins it, the client
        answers the handshake as a peer would, takes cho and confirms its
        arrangement once the game shows its own; returns once the match is
        being played."""
        peer = RoomClient("127.0.0.1", service.port)
        self.addCleanup(peer.close)
        peer.hello("raw")
        peer.create_room(0)
        self.assertTrue(peer.wait_for(lambda: peer.room_results, 10))
        started = game.start(script)
        self.assertTrue(peer.wait_for(lambda: peer.events, 40), "the game never joined")
        peer.send_event(b'{"cmd":"sendmydata","realname":"x","name":"opponent","parid":"p"}')
        peer.send_event(b'{"cmd":"sendsavedata","lv":0,"win":0,"lose":0,"ver":1,'
                        b'"country":"KR"}')
        peer.send_event(b'{"cmd":"sendsavedata_a"}')
        self.assertIsNotNone(wait_for_event(started, "match_state", 30, state=3),
                             "the arrangement never showed")
        peer.send_event(packet(300, 0))
        peer.send_event(packet(100, 0))
        self.assertIsNotNone(wait_for_trace(started, playing, 40), "the match never started")
        return peer, started

    def test_an_opponent_paused_for_a_minute_loses(self):
        service = self.service()
        # The minute passes in six seconds.
        a = self.game("a", service.address, 1, scale=10)
        peer, started = self.meet_raw_peer(
            service, a, SEARCH + "until PlayScene 40\nwait 1\n" + tap(READY) +
            "until-trace online_recv code=500 120\nwait 40\nshot opponent_paused_long\n" +
            "until-trace result 120\nwait 2\nshot opponent_paused_out\n")
        peer.send_event(packet(500))
        run = a.finish(started, 60)
        self.assertEqual(run.status, 0, run.describe())
        self.assertEqual(results(run), ["win"], run.describe())
        pause = run.first("online_recv", code=500)
        out = run.first("online_send", code=520)
        self.assertIsNotNone(out, run.describe())
        self.assertGreaterEqual(out["t"] - pause["t"], 59.5)
        # The peer heard that its pauses ran out.
        self.assertTrue(peer.wait_for(lambda: any(c[4:8] == b"\x00\x00\x02\x08"
                                                  for _, c in peer.events), 5))

    def test_garbage_floods_oversized_texts_and_illegal_moves_never_break_the_game(self):
        service = self.service()
        a = self.game("a", service.address, 1, autoplay="12:200")
        peer, started = self.meet_raw_peer(
            service, a, SEARCH + "until PlayScene 40\nwait 1\n" + tap(READY) +
            "until-trace effect code=13 120\nwait 1\nshot opponent_paused\n" +
            "until-trace result 120\nwait 2\nshot hostile_after\nwait 1\n")
        # Garbage of every kind, an oversized text and a flood, then a word
        # the game traces, so the test knows it has read all that came.
        hostile = [b"", b"\x00\xff\xfe", b"mbtd", b"mbtd\x00\x00\x03\xe7",
                   b"mbtd\x00\x00\x00\xc8\x00\x00", b"not json", b"{\"cmd\":",
                   b"[" * 5000, b'{"cmd":"sendsavedata","lv":99999,"ver":1,"country":"../x"}',
                   b'{"cmd":"' + b"x" * 60000 + b'"}']
        for content in hostile:
            peer.send_event(content)
        for i in range(90):
            peer.send_event(b"flood %d" % i)
        # The service lets a burst of 100 through, then 50 a second: the
        # word goes again until the game has read it.
        read = None
        for _ in range(40):
            peer.send_event(b'{"cmd":"floodread"}')
            read = wait_for_event(started, "online_recv", 0.25, cmd="floodread")
            if read:
                break
        self.assertIsNotNone(read, "the flood was never read through")
        # The opponent pauses (the notice shows), comes back, makes a legal
        # move, then one off the board once the reply is on the board.
        peer.send_event(packet(500))
        self.assertIsNotNone(wait_for_event(started, "shot", 60, file="opponent_paused.png"),
                             "the pause notice was never shown")
        peer.send_event(packet(510))
        peer.send_event(packet(200, 6, 0, 5, 0, 20000))
        reply = wait_for_event(started, "move", 20, by="han")
        self.assertIsNotNone(reply, "no reply was played")
        at = read_trace_partial(started[1]).index(reply)
        self.assertIsNotNone(wait_for_event(started, "match_state", 20, after=at, state=10,
                                            turn=0), "the turn never came back")
        peer.send_event(packet(200, 5, 0, 12, 0, 22000))
        run = a.finish(started, 120)
        self.assertEqual(run.status, 0, run.describe())
        refused = run.events("online_refused")
        self.assertGreaterEqual(len(refused), 6, run.describe())
        self.assertTrue(run.first("effect", code=13), run.describe())
        self.assertEqual(results(run), ["win"], run.describe())
        setup = run.first("match_setup")
        self.assertEqual(setup["opp"]["country"], "kr")
        # The opponent's record shown in the match is kept in range.
        again = a.run("until MenuScene 20\nwait 1\n", timeout=60)
        self.assertEqual(again.status, 0, again.describe())
        self.assertFalse([f for f in os.listdir(a.data_dir) if f.endswith(".damaged")])


def report_figures(test, ra, rb, scale=1):
    """Prints the search-to-start times and the tap-to-move round trip (game
    seconds of a run with a faster clock are turned back into wall seconds)."""
    lines = []
    for tag, r in (("a", ra), ("b", rb)):
        tapped = r.first("menu", action="online")
        setup = r.first("match_setup")
        if tapped and setup:
            lines.append("search to start %s: %.2f s" % (tag, (setup["t"] - tapped["t"]) / scale))
    trips = []
    for sender, receiver in ((ra, rb), (rb, ra)):
        sends = [e for e in sender.trace if e["kind"] in ("online_send",) and e.get("code") == 200]
        recvs = [e for e in receiver.trace if e["kind"] == "online_recv" and e.get("code") == 200]
        events = sender.trace
        for s, r in zip(sends, recvs):
            # From the tap that chose the destination (the animation's start)
            # to the first frame of the move on the other side.
            i = events.index(s)
            start = next((e for e in reversed(events[:i]) if e["kind"] == "match_state" and
                          e["state"] == 11), None)
            if start is None:
                continue
            trips.append((s["t"] - start["t"]) * 1000 / scale + (r["wall_ms"] - s["wall_ms"]))
    if trips:
        sample = trips[:20]
        lines.append("move round trip over %d moves: median %.0f ms, worst %.0f ms" %
                     (len(sample), statistics.median(sample), max(sample)))
    sys.stderr.write("\n".join(lines) + "\n")
    with open(os.path.join(OUT, "online-figures.txt"), "a") as f:
        f.write(test.id() + "\n" + "\n".join(lines) + "\n")


if __name__ == "__main__":
    unittest.main()
