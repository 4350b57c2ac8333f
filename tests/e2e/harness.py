"""Runs the real desktop game for end-to-end tests.

Every run is offscreen, with fixed 1/60 s steps, a fixed seed, its own room
service on a free port and, unless a test passes one, a fresh data folder.
The test gives an input script; the harness hands back the exit status, the
stderr text, the trace (one dict per line) and the screenshot folder.

    from harness import Game
    run = Game().run("until MenuScene 10\\nshot menu\\n")
    assert run.status == 0 and "MenuScene" in run.scenes()

A test that runs two games, or plays a peer of one, waits on what a running
game has written (never on fixed sleeps): wait_for_event(started, kind, s,
**fields) tails the trace of a run from start() with a bounded deadline.

Environment (set by CTest): JANGGI_PROGRAM, the program; JANGGI_E2E_OUT, where
screenshots are kept for review (shots/<test>/NAME.png).

Design points in scripts are pixels of the 720 x 1280 design area, origin at
the top left (as in a screenshot scaled to that size).
"""

import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = os.environ.get("JANGGI_PROGRAM", "")
OUT = os.environ.get("JANGGI_E2E_OUT", tempfile.gettempdir())

# The popup panel (584 x 413) sits in the middle of the design area; its
# buttons are placed at y = 107 of the panel, which is y = 739.5 from the top.
POPUP_BUTTON_Y = 739.5
POPUP_OK_X = 360
POPUP_YES_X = 68 + 584 * 3 / 4
POPUP_NO_X = 68 + 584 / 4

# A Korean first launch: both consent boxes ticked, on to the logo.
AGREE = "until AgreeScene 2\ntap 360 600\ntap 360 740\nuntil Logo 3\n"


class Run:
    """What one run of the game left behind."""

    def __init__(self, status, stderr, trace, shots, data_dir):
        self.status = status
        self.stderr = stderr
        self.trace = trace
        self.shots = shots
        self.data_dir = data_dir

    def events(self, kind):
        return [e for e in self.trace if e.get("kind") == kind]

    def scenes(self):
        """The scene names in the order they were entered."""
        return [e["name"] for e in self.events("scene")]

    def first(self, kind, **fields):
        """The first event of that kind whose fields match, or None."""
        for e in self.events(kind):
            if all(e.get(k) == v for k, v in fields.items()):
                return e
        return None

    def scene_time(self, name):
        e = self.first("scene", name=name)
        return None if e is None else e["t"]

    def describe(self):
        lines = [json.dumps(e, ensure_ascii=False) for e in self.trace]
        return "exit %s\nstderr:\n%s\ntrace:\n%s" % (self.status, self.stderr[-3000:],
                                                    "\n".join(lines))


def free_port():
    """A port nothing listens on (bound and released at once)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class VersionServer:
    """A small HTTP service answering the version document, for one test."""

    def __init__(self, document):
        body = json.dumps(document).encode()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path != "/versioncheck/version.json":
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class Game:
    """Runs `janggi` with a script. Each Game has its own data folder, kept
    across its runs (a relaunch), removed by cleanup()."""

    def __init__(self, name="run"):
        if not PROGRAM:
            raise unittest.SkipTest("JANGGI_PROGRAM is not set")
        self.name = name
        self.work = tempfile.mkdtemp(prefix="janggi-e2e-")
        self.data_dir = os.path.join(self.work, "data")
        self.runs = 0

    def cleanup(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def command(self, script_path, trace_path, shots, lang=None, version_server=None, extra=()):
        args = [PROGRAM, "--offscreen", "--fixed-step", "--seed", "1",
                "--server", "embedded:0", "--data-dir", self.data_dir,
                "--script", script_path, "--trace", trace_path, "--shots", shots]
        if lang:
            args += ["--lang", lang]
        if version_server:
            args += ["--version-server", version_server]
        return args + list(extra)

    def start(self, script, **options):
        """Starts a run without waiting; returns (process, trace path, shots)."""
        self.runs += 1
        script_path = os.path.join(self.work, "script%d.txt" % self.runs)
        trace_path = os.path.join(self.work, "trace%d.jsonl" % self.runs)
        shots = os.path.join(OUT, "shots", self.name)
        os.makedirs(shots, exist_ok=True)
        with open(script_path, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.setdefault("JANGGI_LOG", "warn")
        # No sound card in test machines: SDL's dummy driver, without probing ALSA.
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        process = subprocess.Popen(self.command(script_path, trace_path, shots, **options),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                   text=True)
        return process, trace_path, shots

    def run(self, script, timeout=280, **options):
        return self.finish(self.start(script, **options), timeout)

    def finish(self, started, timeout):
        """Waits for a run from start() (killed after `timeout` seconds) and
        reads what it left."""
        process, trace_path, shots = started
        try:
            _, stderr = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            _, stderr = process.communicate()
            stderr += "\n(killed after %s s)" % timeout
        return Run(process.returncode, stderr, read_trace(trace_path), shots, self.data_dir)


def read_trace(path):
    """The events of a finished run's trace. A last line cut short (the game
    died while writing it, or the disk was full) becomes a "torn_line" event
    holding its text, so the test's own checks and description show it; any
    other line that does not parse is an error."""
    events = []
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
    except FileNotFoundError:
        return events
    for i, line in enumerate(lines):
        text = line.strip()
        if not text:
            continue
        if i == len(lines) - 1 and not line.endswith("\n"):
            try:
                events.append(json.loads(text))
            except ValueError:
                events.append({"kind": "torn_line", "text": text[:300]})
            continue
        events.append(json.loads(text))
    return events


def read_trace_partial(path):
    """The whole lines of a trace that may still be being written."""
    events = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.endswith("\n") and line.strip():
                    try:
                        events.append(json.loads(line))
                    except ValueError:
                        pass
    except FileNotFoundError:
        pass
    return events


def matches(event, kind, fields):
    return event.get("kind") == kind and all(event.get(k) == v for k, v in fields.items())


def wait_for_trace(started, predicate, seconds):
    """Waits until an event of a running game's trace (a run from
    Game.start()) matches `predicate`; the events so far, or None when
    `seconds` passed or the game ended first."""
    process, trace_path, _ = started
    deadline = time.monotonic() + seconds
    while True:
        events = read_trace_partial(trace_path)
        if any(predicate(e) for e in events):
            return events
        if process.poll() is not None or time.monotonic() >= deadline:
            # One last read: the line may have come with the exit.
            events = read_trace_partial(trace_path)
            return events if any(predicate(e) for e in events) else None
        time.sleep(0.02)


def wait_for_event(started, kind, seconds, after=0, **fields):
    """The first event of that kind with those fields among a running game's
    events from index `after` on, waiting at most `seconds`; None if none
    came. (The index lets a test wait for the next such event.)"""
    deadline = time.monotonic() + seconds
    process, trace_path, _ = started
    while True:
        events = read_trace_partial(trace_path)
        for i in range(after, len(events)):
            if matches(events[i], kind, fields):
                return events[i]
        if process.poll() is not None or time.monotonic() >= deadline:
            events = read_trace_partial(trace_path)
            return next((e for e in events[after:] if matches(e, kind, fields)), None)
        time.sleep(0.02)


def trace_length(started):
    """How many events a running game has written so far."""
    return len(read_trace_partial(started[1]))


class GameTest(unittest.TestCase):
    """A test case with one Game per test, cleaned up afterwards."""

    def setUp(self):
        self.game = Game(self.id().split(".", 1)[-1])
        self.addCleanup(self.game.cleanup)

    def assertRan(self, run, status=0):
        self.assertEqual(run.status, status, run.describe())


def _list_cases(path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    name = os.path.splitext(os.path.basename(path))[0]
    module = __import__(name)
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)

    def walk(s):
        for t in s:
            if isinstance(t, unittest.TestSuite):
                yield from walk(t)
            else:
                yield t

    for test in walk(suite):
        print(test.id().split(".", 1)[1])


if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--list":
    _list_cases(sys.argv[2])
