"""Where the menu's and the record screen's buttons are, in script pixels
(720 x 1280 design area, origin at the top left), for the e2e tests."""

# Main screen.
ONLINE = (360, 690)
COMPUTER = (360, 940)
TWO_PLAYERS = (200, 1105)
RECORDS = (520, 1105)
INFO = (574, 615)
EXIT = (678, 135)
SKIN = (50, 135)
SERVICES = (36, 37)
OPTIONS = (685, 37)

# Starting grade popup: grade 0 and grade 4.
START_GRADE = {0: (240, 696.5), 4: (480, 696.5)}

# Vs-computer set-up.
EVEN, HANDICAP = (190, 213), (515, 213)
LEVEL = [(83 + 108 * k, 420) for k in range(6)]
CHO, HAN = (190, 623), (515, 623)
ARRANGEMENT = [(190, 846), (510, 846), (190, 986), (510, 986)]
COMPUTER_START = (360, 1183)
COMPUTER_CLOSE = (667, 65)

# Two-player set-up: the top (han) player's buttons, then the bottom (cho) one's.
TOP_ARRANGEMENT = [(190, 270), (510, 270), (190, 410), (510, 410)]
BOTTOM_ARRANGEMENT = [(190, 678), (510, 678), (190, 818), (510, 818)]
TWO_START = (360, 1015)

# Options slide (open).
OPTIONS_CLOSE = (684, 85)
EFFECT = (343, 195)
MUSIC = (573, 195)
LINK = (459, 345)
SUPPORT = (459, 635)
GUIDE = (459, 935)
RESET = (459, 1085)
CONSENT = (398, 85)
SLIDE_BACKDROP = (100, 640)

# Help popup.
HELP_PREV, HELP_NEXT, HELP_CLOSE = (267, 1097), (447, 1097), (667, 65)
# Skin popup: skins 0..5, close.
SKIN_BUTTON = [(140, 570), (360, 570), (580, 570), (140, 740), (360, 740), (580, 740)]
SKIN_CLOSE = (660, 405)
RECORD_INFO_CLOSE = (668, 364)

# 584 x 413 message popups in the middle of the screen.
POPUP_YES = (506, 739.5)
POPUP_NO = (214, 739.5)
EXIT_MORE_GAMES = (360, 510)
# The gift notice's button (panel 292, 90).
GIFT_YES = (360, 757)

# Record list (the screen is drawn 130 lower).
LIST_CLOSE = (662, 230)
LIST_VIEW = (185, 1145)
LIST_DELETE = (525, 1145)


def list_item(i):
    """Centre of the i-th item of the record list while it is scrolled to the top."""
    return (360, 347 + 102 * i)


# Replay.
REPLAY_FIRST, REPLAY_PREV, REPLAY_AUTO, REPLAY_NEXT, REPLAY_LAST = (
    (70, 1205), (205, 1205), (360, 1205), (515, 1205), (650, 1205))
REPLAY_PAUSE = (670, 190)
PAUSE_LIST, PAUSE_EXIT, PAUSE_RESUME = (353, 850), (353, 985), (353, 1120)


def tap(point):
    return "tap %g %g\n" % point
