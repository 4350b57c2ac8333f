"""Launch of the desktop game: logo, consent, loading, the version gate, the
back key, and a launch killed half-way."""

import json
import os
import signal
import time
import unittest

from harness import (AGREE, POPUP_BUTTON_Y, POPUP_NO_X, POPUP_OK_X, Game, GameTest, VersionServer,
                     free_port, read_trace)

# The consent rows, in design pixels from the top left.
TERMS_ROW = (360, 600)
PRIVACY_ROW = (360, 740)


def settings(run):
    with open(os.path.join(run.data_dir, "settings.json"), encoding="utf-8") as f:
        return json.load(f)


class LaunchTest(GameTest):

    def test_logo_is_held_then_the_loading_screen_leads_to_the_menu(self):
        run = self.game.run("wait 0.5\nshot logo_en\nuntil MenuScene 10\nwait 1\nshot menu_en\n")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["Logo", "MenuScene"], run.describe())
        logo = run.scene_time("Logo")
        loading = run.first("loading", target="MenuScene")
        self.assertIsNotNone(loading, run.describe())
        # The logo stays 3.1 s at least; its 0.5 s timer moves on at the seventh step.
        self.assertGreaterEqual(loading["t"] - logo, 3.1)
        self.assertLess(loading["t"] - logo, 3.7)
        self.assertGreater(run.scene_time("MenuScene"), loading["t"])
        # Only the menu's own starting-grade popup of a first visit.
        self.assertEqual([e.get("name") for e in run.events("popup_open")], ["start_grade"],
                         run.describe())
        self.assertEqual(settings(run).get("plcnt"), 1)

    def test_loading_screen_shows_over_the_logo(self):
        run = self.game.run("until Logo 1\nwait 3.55\nshot loading_en\nuntil MenuScene 10\n")
        self.assertRan(run)
        shot = run.first("shot", file="loading_en.png")
        loading = run.first("loading")
        self.assertIsNotNone(shot, run.describe())
        self.assertLess(loading["t"], shot["t"])
        self.assertLess(shot["t"], run.scene_time("MenuScene"))

    def test_korean_player_agrees_once_and_the_consent_is_kept(self):
        script = ("until AgreeScene 2\nwait 0.5\nshot agree_ko\n"
                  "tap %d %d\nwait 0.3\nshot agree_one_ko\ntap %d %d\n"
                  "until Logo 3\nwait 0.5\nshot logo_ko\nwait 3.05\nshot loading_ko\n"
                  "until MenuScene 10\n"
                  % (TERMS_ROW + PRIVACY_ROW))
        run = self.game.run(script, lang="ko")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["AgreeScene", "Logo", "MenuScene"], run.describe())
        boxes = [(e["box"], e["checked"]) for e in run.events("agree_box")]
        self.assertEqual(boxes, [("terms", True), ("privacy", True)])
        # Both marked: half a second, then a 0.5 s fade to the logo.
        self.assertGreaterEqual(run.scene_time("Logo") - run.events("agree_box")[1]["t"], 0.5)

        again = self.game.run("until MenuScene 10\n", lang="ko")
        self.assertRan(again)
        self.assertEqual(again.scenes(), ["Logo", "MenuScene"], again.describe())

    def test_one_box_is_not_enough(self):
        run = self.game.run("until AgreeScene 2\ntap %d %d\ntap %d %d\ntap %d %d\nwait 2\n"
                            % (TERMS_ROW + TERMS_ROW + PRIVACY_ROW), lang="ko")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["AgreeScene"], run.describe())
        self.assertEqual([e["checked"] for e in run.events("agree_box")], [True, False, True])

    def test_back_key_on_the_consent_scene_quits(self):
        run = self.game.run("until AgreeScene 2\nkey back\nwait 5\nshot never\n", lang="ko")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["AgreeScene"])
        # The game ended on the key: the rest of the script never ran.
        self.assertIsNone(run.first("shot"), run.describe())
        self.assertIsNotNone(run.first("quit"))

    def test_english_player_never_sees_the_consent_scene(self):
        run = self.game.run("until MenuScene 10\n", lang="en")
        self.assertRan(run)
        self.assertNotIn("AgreeScene", run.scenes())


class VersionGateTest(GameTest):

    def unreachable(self):
        return "http://127.0.0.1:%d" % free_port()

    def test_no_answer_shows_the_error_popup_whose_button_quits(self):
        for lang in ("en", "ko"):
            with self.subTest(lang=lang):
                game = Game("%s_%s" % (self.game.name, lang))
                self.addCleanup(game.cleanup)
                run = game.run((AGREE if lang == "ko" else "") +
                               "until Logo 1\nwait 3.7\nshot error_%s\ntap %d %d\nwait 5\n"
                               "shot never\n" % (lang, POPUP_OK_X, POPUP_BUTTON_Y),
                               lang=lang, version_server=self.unreachable())
                self.assertRan(run)
                popup = run.first("popup_open", message="error")
                self.assertIsNotNone(popup, run.describe())
                # 3 s of the logo's timer, which starts with the scene's first frame.
                self.assertGreaterEqual(popup["t"] - run.scene_time("Logo"), 2.95)
                self.assertNotIn("MenuScene", run.scenes())
                self.assertIsNone(run.first("shot", file="never.png"), run.describe())
                self.assertIsNotNone(run.first("sound", name="POP_WARN"), run.describe())
                self.assertIsNotNone(run.first("sound", name="BTN_CLICK"), run.describe())

    def test_outdated_build_shows_the_update_popup_once(self):
        with VersionServer({"APPS": {"com.velkor.hexaplay": 13}}) as server:
            for lang in ("en", "ko"):
                with self.subTest(lang=lang):
                    game = Game("%s_%s" % (self.game.name, lang))
                    self.addCleanup(game.cleanup)
                    run = game.run((AGREE if lang == "ko" else "") +
                                   "until Logo 1\nwait 1.2\nshot update_%s\nwait 6\n"
                                   "tap %d %d\nwait 5\nshot never\n"
                                   % (lang, POPUP_NO_X, POPUP_BUTTON_Y),
                                   lang=lang, version_server=server.url)
                    self.assertRan(run)
                    opened = [e for e in run.events("popup_open")]
                    self.assertEqual([e["message"] for e in opened], ["versionerror_update"],
                                     run.describe())
                    self.assertNotIn("MenuScene", run.scenes())
                    # "No" quits.
                    self.assertIsNone(run.first("shot", file="never.png"), run.describe())

    def test_the_config_file_names_the_version_server(self):
        with VersionServer({"APPS": {"com.velkor.hexaplay": 13}}) as server:
            os.makedirs(self.game.data_dir, exist_ok=True)
            with open(os.path.join(self.game.data_dir, "config.json"), "w") as f:
                json.dump({"version_server": server.url}, f)
            run = self.game.run("until Logo 1\nwait 2\n")
        self.assertRan(run)
        self.assertIsNotNone(run.first("popup_open", message="versionerror_update"),
                             run.describe())

    def test_a_bad_config_file_is_one_clear_line(self):
        os.makedirs(self.game.data_dir, exist_ok=True)
        with open(os.path.join(self.game.data_dir, "config.json"), "w") as f:
            f.write('{"version_server": "telnet://x"}')
        run = self.game.run("wait 1\n")
        self.assertRan(run, 2)
        self.assertIn("config.json", run.stderr)
        self.assertEqual(run.trace, [])

    def test_a_current_build_passes_the_gate_of_a_remote_service(self):
        with VersionServer({"APPS": {"com.velkor.hexaplay": 12}}) as server:
            run = self.game.run("until MenuScene 10\n", version_server=server.url)
        self.assertRan(run)
        self.assertEqual([e.get("name") for e in run.events("popup_open")], ["start_grade"])


class KilledLaunchTest(GameTest):

    def test_a_launch_killed_half_way_leaves_a_data_folder_the_next_launch_reads(self):
        process, trace_path, _ = self.game.start("until Logo 5\nwait 600\n")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if any(e.get("name") == "Logo" for e in read_trace(trace_path)):
                break
            time.sleep(0.01)
        process.send_signal(signal.SIGKILL)
        process.communicate()
        leftovers = [n for n in os.listdir(self.game.data_dir) if ".tmp" in n]
        # A killed write may leave a temporary file; the next launch clears it.
        run = self.game.run("until MenuScene 10\n")
        self.assertRan(run)
        self.assertEqual(run.scenes(), ["Logo", "MenuScene"], run.describe())
        self.assertEqual(settings(run).get("plcnt"), 2)
        after = [n for n in os.listdir(self.game.data_dir) if ".tmp" in n]
        self.assertEqual(after, [], "left before: %s" % leftovers)


if __name__ == "__main__":
    unittest.main()
