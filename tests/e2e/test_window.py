"""The game's window at sizes of other shapes than the design's: the frame
keeps the 720 x 1280 shape with bars beside it, and taps, which the script
sends as mouse clicks at window points, land on what they aim at."""

import unittest

from harness import GameTest


def cell(row, col):
    """The centre of a board cell (row 0 at the top) on the two-player screen."""
    return (36 + 81 * col, 312 + 86 * row)


class WindowTest(GameTest):

    def test_a_tap_on_a_board_cell_selects_that_cell_at_every_window_size(self):
        # The design's own shape, a landscape laptop screen (bars left and
        # right) and a tall one (bars above and below).
        sizes = {(504, 896): [0, 0, 504, 896],
                 (1366, 768): [467, 0, 432, 768],
                 (900, 1800): [0, 100, 900, 1600]}
        for (width, height), frame in sizes.items():
            with self.subTest(size="%dx%d" % (width, height)):
                script = "until PlayScene 20\nwait 0.5\n"
                for row, col in ((6, 0), (9, 1), (6, 8)):
                    script += "tap %d %d\nwait 0.3\n" % cell(row, col)
                script += "shot board\n"
                run = self.game.run(script, extra=["--start", "two-players",
                                                   "--size", "%dx%d" % (width, height)])
                self.assertRan(run)
                window = run.first("window")
                self.assertEqual(window["surface"], [width, height], run.describe())
                self.assertEqual(window["frame"], frame, run.describe())
                cells = [s["cell"] for s in run.events("select")]
                self.assertEqual(cells, [[6, 0], [9, 1], [6, 8]], run.describe())


if __name__ == "__main__":
    unittest.main()
