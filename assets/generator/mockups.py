"""Review mock-ups: the built frames placed where the screens put them, so the
art can be judged in context (sizes, contrast, how pieces sit on the board).
They are pictures for people, not part of the game's assets."""

import os

from . import contact, pieces, render

SCREEN_W, SCREEN_H = 720, 1280


class Mock:
    def __init__(self, frames):
        self.frames = frames  # frame name -> PNG path
        self.parts = []

    def put(self, name, x, y, scale=1.0, anchor=(0.5, 0.5), parent=(0, 0)):
        """Places a frame by design coordinates (origin bottom-left, y up)."""
        png = self.frames[name]
        w, h = render.png_size(png)
        w, h = w * scale, h * scale
        px, py = parent[0] + x, parent[1] + y
        left = px - anchor[0] * w
        top = SCREEN_H - (py + (1 - anchor[1]) * h)
        self.parts.append(
            f'<image x="{left:.1f}" y="{top:.1f}" width="{w:.1f}" height="{h:.1f}" xlink:href="{os.path.basename(png)}"/>'
        )
        return (left, SCREEN_H - top - h)  # lower-left corner in design coordinates

    def put_pose(self, posed, rig, anim, t, x, y, scale=1.0, parent=(0, 0)):
        """Places a skeletal animation posed at time t, its origin at (x, y)."""
        from . import spine

        skeleton, pngs, sizes = posed[rig]
        tag = f"s{len(self.parts)}_"
        self.parts.append(spine.pose_svg(skeleton, anim, t, pngs, sizes, parent[0] + x, SCREEN_H - (parent[1] + y), scale, tag))

    def dim(self, opacity):
        self.parts.append(f'<rect width="{SCREEN_W}" height="{SCREEN_H}" fill="#000" opacity="{opacity:.3f}"/>')

    def size(self, name):
        return render.png_size(self.frames[name])

    def svg(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{SCREEN_W}" height="{SCREEN_H}">' + "".join(self.parts) + "</svg>"
        )


def _initial_position():
    rank = [1, 4, 3, 5, None, 5, 4, 3, 1]  # file indices of the back rank (arrangement 0)
    out = []
    for side, rows in (("han", (0, 1, 2, 3)), ("cho", (9, 8, 7, 6))):
        back, gen, cannons, soldiers = rows
        out += [(back, c, f, side) for c, f in enumerate(rank) if f is not None]
        out.append((gen, 4, 0, side))
        out += [(cannons, c, 2, side) for c in (1, 7)]
        out += [(soldiers, c, 6, side) for c in (0, 2, 4, 6, 8)]
    return out


def play_screen(frames, skin, online, m=None):
    m = m or Mock(frames)
    folder = pieces.SKIN_FOLDERS[skin]
    dy = 0 if online else -130
    m.put("bg/bg.webp", 360, 640)
    for y in (1220, 190):
        corner = m.put("gameui/ingame_panel.webp", 360, y + dy)
        m.put("gameui/ingame_panel_frame.webp", 290, 59, parent=corner)
        gy = -7 if y == 1220 else 125
        g = m.put("gameui/ingame_time_gauge0.webp", 360, gy, parent=corner)
        m.put("nopolygon/ingame_time_gauge1.webp", 0, 8, anchor=(0, 0.5), parent=g)
    if online:
        for y in (1220, 190):
            f = m.put("gameui/ingame_panel_frame_player.webp", 598, y)
            m.put("common/ingame_txt_me.webp" if y == 190 else "common/ingame_txt_opponent.webp", 65, 22, parent=f)
            m.put("common/grade_img_05.webp", 168, 50, scale=0.6, parent=f)
        m.put("gameui/ingame_btn_turn.webp", 110, 70)
        m.put("gameui/ingame_btn_withdraw.webp", 610, 70)
        p = m.put("gameui/ingame_img_withdrawpanel.webp", 360, 70)
        m.put("gameui/ingame_img_timepanel.webp", 197, 48, parent=p)
    else:
        m.put("common/btn_pause.webp", 670, 1220 + dy)
        m.put("gameui/btn_undo.webp", 598, 188 + dy)
        f = m.put("gameui/ingame_panel_frame_ai.webp", 554, 1220 + dy)
        m.put("common/grade_img_09.webp", 73, 50, scale=0.7, parent=f)
    origin = (4, 278 + dy)
    m.put("gameui/board.webp", 0, 0, anchor=(0, 0), parent=origin)
    for row, col, f, side in _initial_position():
        x, y = 32 + 81 * col, 820 - 86 * row
        m.put(f"{folder}/ingame_{side}_{f}.webp", x, y, parent=origin)
    # A selected cannon with its destinations, and the last move of the other side.
    m.put(f"{folder}/ingame_cursor4.webp", 32 + 81 * 1, 820 - 86 * 7, parent=origin)
    for row in (6, 5, 4):
        m.put("gameui/ingame_movecursor0.webp", 32 + 81, 820 - 86 * row, parent=origin)
    m.put("gameui/ingame_movecursor1.webp", 32 + 81 * 1, 820 - 86 * 2, parent=origin)
    m.put(f"{folder}/ingame_cursor2.webp", 32 + 81 * 4, 820 - 86 * 1, parent=origin)
    return m.svg()


def check_screen(frames, posed, lang):
    """The check call-out over the board, a moment after it lands."""
    m = Mock(frames)
    play_screen(frames, 0, False, m)
    m.put_pose(posed, ("checkmate", lang), "jang", 0.35, 360, 705)
    return m.svg()


def result_screen(frames, posed, lang):
    """The vs-computer win panel: the banner's held last pose."""
    m = Mock(frames)
    play_screen(frames, 0, False, m)
    m.dim(196 / 255)
    p = m.put("gameui/result_img_panel1.webp", 360, 705)
    m.put_pose(posed, ("result", lang), "win", 2.0, 353, 187, parent=p)
    m.put("common/btn_close.webp", 645, 315, parent=p)
    m.put("gameui/result_btn_share.webp", 55, 315, parent=p)
    return m.svg()


def menu_screen(frames):
    m = Mock(frames)
    m.put("bg/bg.webp", 360, 640)
    corner = m.put("common/main_img_gradepanel_max.webp", 360, 900)
    m.put("common/grade_img_17.webp", 82, 66, parent=corner)
    m.put("menuui/main_btn_online.webp", 360, 590)
    m.put("menuui/main_btn_ai.webp", 360, 340)
    m.put("menuui/main_btn_2p.webp", 200, 175)
    m.put("menuui/main_btn_gibo.webp", 520, 175)
    m.put("menuui/main_btn_info.webp", 574, 665)
    m.put("menuui/main_btn_exit.webp", 678, 1200)
    m.put("menuui/main_btn_skinselect.webp", 50, 1200)
    for name, x in (("google", 36), ("achieve", 166), ("leader", 295), ("share", 426), ("more", 558), ("option", 685)):
        m.put(f"menuui/top_btn_{name}.webp", x, SCREEN_H - 37)
    return m.svg()


def popups_screen(frames, posed=None, lang="en"):
    """The exit confirmation over the menu, and an online result panel whose
    grade effects (when given) glow on the higher grade and veil the lower."""
    m = Mock(frames)
    m.put("bg/bg.webp", 360, 640)
    p = m.put("nopolygon/popup_panel.webp", 360, 900)
    m.put("common/popup_txt_exit.webp", 292, 280, parent=p)
    m.put("common/btn_yes.webp", 438, 107, parent=p)
    m.put("common/btn_no.webp", 146, 107, parent=p)
    m.put("common/btn_close.webp", 584 - 54, 413 - 54, anchor=(0, 0), parent=p)
    r = m.put("gameui/result_img_onlinebattle_panel.webp", 360, 360)
    m.put("gameui/result_txt_win.webp", 353, 511, parent=r)
    m.put("common/btn_close.webp", 645, 515, parent=r)
    m.put("gameui/result_btn_gibo.webp", 124, 95, parent=r)
    m.put("gameui/result_btn_retry.webp", 456, 95, parent=r)
    m.put("menuui/main_img_gradepanel_down.webp", 120, 325, parent=r)
    m.put("common/grade_img_04.webp", 62, 49, scale=0.75, parent=(r[0] + 120 - 70, r[1] + 325 - 60))
    m.put("menuui/main_img_gradepanel_normal.webp", 356, 325, parent=r)
    m.put("common/grade_img_05.webp", 82, 66, parent=(r[0] + 356 - 85, r[1] + 325 - 75))
    m.put("menuui/main_img_gradepanel_up.webp", 590, 325, parent=r)
    m.put("common/grade_img_06.webp", 62, 49, scale=0.75, parent=(r[0] + 590 - 70, r[1] + 325 - 60))
    for i, x in enumerate((256, 228, 200)):
        m.put("menuui/main_img_empty.webp", x, 325, parent=r)
        if i == 0:
            m.put("menuui/main_img_downarrow.webp", x, 325, parent=r)
    for i, x in enumerate((456, 484, 512)):
        m.put("menuui/main_img_empty.webp", x, 325, parent=r)
        if i < 2:
            m.put("menuui/main_img_uparrow.webp", x, 325, parent=r)
    if posed:
        m.put_pose(posed, ("grade", lang), "up_idle", 0.8, 62, 49, parent=(r[0] + 590 - 70, r[1] + 325 - 60))
        m.put_pose(posed, ("grade", lang), "down_idle", 0.4, 62, 49, parent=(r[0] + 120 - 70, r[1] + 325 - 60))
    return m.svg()


def write(frames_kor, frames_en, cache, review, posed=None):
    """frames_*: frame name -> PNG for the Korean and English search paths;
    posed: the skeletal animations by (name, lang), see build.build_spine."""
    jobs = []
    for lang, frames in (("kor", frames_kor), ("en", frames_en)):
        jobs.append((f"mock-play-online-{lang}", play_screen(frames, 0, True)))
        jobs.append((f"mock-menu-{lang}", menu_screen(frames)))
        jobs.append((f"mock-popups-{lang}", popups_screen(frames, posed, lang)))
        if posed:
            jobs.append((f"mock-check-{lang}", check_screen(frames, posed, lang)))
            jobs.append((f"mock-result-{lang}", result_screen(frames, posed, lang)))
    for skin in range(1, 6):
        jobs.append((f"mock-play-skin{skin}", play_screen(frames_en, skin, False)))
    jobs.append(("mock-play-computer-en", play_screen(frames_en, 0, False)))
    for name, doc in jobs:
        key = render.key_of(doc)
        cached = os.path.join(cache, f"mock-{key}.png")
        if not os.path.exists(cached):
            src = os.path.join(cache, f"mock-{key}.svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(doc)
            render.render_file(src, cached, cache)
        contact._copy_if_changed(cached, os.path.join(review, name + ".png"))

