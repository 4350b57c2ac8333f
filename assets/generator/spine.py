"""The skeletal animations: the check call-outs ("spine/checkmate": "jang",
"mung"), the result banners ("spine/result": "win", "lose", "two_win_cho",
"two_win_han") and the grade-change effects ("spine/grade": "upgrade",
"up_idle", "down_idle").

Each rig is a skeleton (bones, slots, attachments, animations) written as the
engine's skeleton JSON, and its pictures, packed into one atlas page. Rigs
whose pictures hold words are built once per language folder; the others once
at the asset root. Every slot starts hidden (alpha 0), so a node reset to its
set-up pose shows nothing until an animation plays. Times are seconds, y is up,
angles are degrees counter-clockwise.

[SECTION] rig builder  [SECTION] check  [SECTION] result  [SECTION] grade
[SECTION] files  [SECTION] review (poses evaluated like the engine does)
"""

import json
import math

from . import spine_art as art

HIDDEN = "ffffff00"


# [SECTION] rig builder


class Rig:
    def __init__(self, name, localized, width, height):
        self.name = name
        self.localized = localized
        self.size = (width, height)
        self.bones = [{"name": "root"}]
        self.slots = []
        self.pictures = {}  # attachment (= region) name -> recipe(lang) -> SVG
        self.skin = {}
        self.animations = {}
        self.underlay = None  # review only: (recipe, size) of what the rig is shown over

    def bone(self, name, parent="root", **setup):
        self.bones.append(dict(name=name, parent=parent, **setup))

    def slot(self, name, bone, pictures, attachment=None):
        """pictures: {attachment name: recipe(lang)}; the first is shown by default."""
        self.slots.append({"name": name, "bone": bone, "color": HIDDEN, "attachment": attachment or next(iter(pictures))})
        self.skin[name] = list(pictures)
        self.pictures.update(pictures)

    def anim(self, name):
        return self.animations.setdefault(name, {"bones": {}, "slots": {}})

    def keys(self, anim, bone, timeline, *keys):
        self.anim(anim)["bones"].setdefault(bone, {})[timeline] = list(keys)

    def colour(self, anim, slot, *keys):
        self.anim(anim)["slots"].setdefault(slot, {})["color"] = list(keys)

    def attach(self, anim, slot, *keys):
        self.anim(anim)["slots"].setdefault(slot, {})["attachment"] = list(keys)


def rot(t, angle, stepped=False):
    return _key(t, stepped, angle=angle)


def pos(t, x, y, stepped=False):
    return _key(t, stepped, x=x, y=y)


def scl(t, x, y=None, stepped=False):
    return _key(t, stepped, x=x, y=x if y is None else y)


def col(t, rgb, alpha, stepped=False):
    return _key(t, stepped, color=f"{rgb}{max(0, min(255, round(alpha * 255))):02x}")


def _key(t, stepped, **values):
    key = {"time": round(t, 4), **values}
    if stepped:
        key["curve"] = "stepped"
    return key


def pop(t0, peak, settle, rgb="ffffff", alpha=1.0, over=0.16):
    """A scale-in with an overshoot: scale keys and colour keys from t0."""
    scale = [scl(0, 0, stepped=True), scl(t0, 0.0), scl(t0 + over * 0.6, peak), scl(t0 + over, settle)]
    colour = [col(0, rgb, 0, stepped=True), col(t0, rgb, 0), col(t0 + over * 0.35, rgb, alpha)]
    return scale, colour


# [SECTION] check: "jang" and "mung" at the centre of the board


CHECK_TINT = {"jang": ("ffcf5a", "ff7a3a"), "mung": ("8fe6ff", "5aa8ff")}
CHECK_END = 1.45


def checkmate(labels):
    rig = Rig("checkmate", True, 720, 300)
    for b in ("band", "burst", "ring", "word"):
        rig.bone(b)
    sparks = [(-210, 60), (220, 70), (-170, -70), (190, -60)]
    for i, (x, y) in enumerate(sparks):
        rig.bone(f"spark{i}", x=x, y=y)
    rig.slot("band", "band", {"band": lambda _l: art.band()})
    rig.slot("burst", "burst", {"burst": lambda _l: art.burst()})
    rig.slot("ring", "ring", {"ring": lambda _l: art.ring()})
    rig.slot("word", "word", {f"word_{k}": (lambda k: lambda lang: art.callout(labels[f"spine/checkmate_{k}"][lang], k))(k)
                              for k in ("jang", "mung")})
    for i in range(len(sparks)):
        rig.slot(f"spark{i}", f"spark{i}", {"spark": lambda _l: art.sparkle()})
    end, out = CHECK_END, CHECK_END - 0.3
    for kind in ("jang", "mung"):
        core, edge = CHECK_TINT[kind]
        rig.attach(kind, "word", _key(0, False, name=f"word_{kind}"))
        # The word slams in from large, overshoots, shakes once and settles.
        rig.keys(kind, "word", "scale", scl(0, 2.8), scl(0.13, 0.9), scl(0.21, 1.07), scl(0.29, 1.0), scl(out, 1.0), scl(end, 1.18))
        rig.keys(kind, "word", "rotate", rot(0, -9), rot(0.13, 3), rot(0.22, -1.5), rot(0.3, 0))
        rig.keys(kind, "word", "translate", pos(0, 0, 0), pos(0.13, 0, 0), pos(0.16, 7, -5), pos(0.19, -6, 4), pos(0.22, 4, -2),
                 pos(0.25, -2, 1), pos(0.28, 0, 0))
        rig.colour(kind, "word", col(0, "ffffff", 0), col(0.09, "ffffff", 1), col(out, "ffffff", 1), col(end, "ffffff", 0))
        # The band sweeps open behind it and closes as it leaves.
        rig.keys(kind, "band", "scale", scl(0, 0.05, 0.6), scl(0.16, 1.0, 1.0), scl(out, 1.0, 1.0), scl(end, 1.0, 0.2))
        rig.colour(kind, "band", col(0, "ffffff", 0), col(0.1, "ffffff", 1), col(out, "ffffff", 1), col(end, "ffffff", 0))
        # A burst of light turns slowly behind the word; a ring shoots out on impact.
        rig.keys(kind, "burst", "scale", scl(0, 0.3), scl(0.2, 1.25), scl(end, 1.45))
        rig.keys(kind, "burst", "rotate", rot(0, 0), rot(0.5, 15), rot(1.0, 30), rot(end, 44))
        rig.colour(kind, "burst", col(0, core, 0), col(0.13, core, 1), col(0.6, core, 0.7), col(end, core, 0))
        rig.keys(kind, "ring", "scale", scl(0, 0.4, stepped=True), scl(0.13, 0.4), scl(0.55, 2.3))
        rig.colour(kind, "ring", col(0, edge, 0, stepped=True), col(0.13, edge, 1), col(0.55, edge, 0))
        for i in range(len(sparks)):
            t0 = 0.2 + 0.09 * i
            rig.keys(kind, f"spark{i}", "scale", scl(0, 0, stepped=True), scl(t0, 0.2), scl(t0 + 0.14, 1.3), scl(t0 + 0.4, 0))
            rig.keys(kind, f"spark{i}", "rotate", rot(t0, 0), rot(t0 + 0.4, 90))
            rig.colour(kind, f"spark{i}", col(0, core, 0, stepped=True), col(t0, core, 1), col(t0 + 0.4, core, 0.2))
    return rig


# [SECTION] result: banners on the result panel


def result(labels):
    rig = Rig("result", True, 600, 360)
    rig.bone("rays", y=30)
    rig.bone("medal", y=108)
    rig.bone("ribbon", y=-18)
    rig.bone("word", parent="ribbon", y=14)
    stars = [(-250, 70), (255, 60), (-160, 140), (170, 135), (0, -105)]
    for i, (x, y) in enumerate(stars):
        rig.bone(f"star{i}", x=x, y=y)
    rig.slot("rays", "rays", {"rays": lambda _l: art.burst(340, 22)})
    medals = {f"medal_{k}": (lambda k: lambda _l: art.medal(k))(k) for k in ("win", "lose", "cho", "han")}
    rig.slot("medal", "medal", medals)
    rig.slot("ribbon", "ribbon", {f"ribbon_{k}": (lambda k: lambda _l: art.ribbon(k))(k) for k in ("win", "lose", "cho", "han")})
    rig.slot("word", "word", {f"word_{k}": (lambda k: lambda lang: art.banner_word(labels[f"spine/result_{k}"][lang], k))(k)
                              for k in ("win", "lose", "cho", "han")})
    for i in range(len(stars)):
        rig.slot(f"star{i}", f"star{i}", {"star": lambda _l: art.sparkle(56)})
    tints = {"win": "ffd86a", "cho": "9cffc0", "han": "ffb08a"}
    for anim, kind in (("win", "win"), ("two_win_cho", "cho"), ("two_win_han", "han")):
        for slot in ("medal", "ribbon", "word"):
            rig.attach(anim, slot, _key(0, False, name=f"{slot}_{kind}"))
        # The banner bursts open, the words stamp onto it, the emblem drops in.
        rig.keys(anim, "ribbon", "scale", scl(0, 0.15, 0.3), scl(0.18, 1.1, 1.12), scl(0.27, 0.97, 0.96), scl(0.36, 1.0))
        rig.colour(anim, "ribbon", col(0, "ffffff", 0), col(0.1, "ffffff", 1))
        s, c = pop(0.24, 1.3, 1.0, over=0.18)
        rig.keys(anim, "word", "scale", *s)
        rig.colour(anim, "word", *c)
        rig.keys(anim, "medal", "translate", pos(0, 0, 90, stepped=True), pos(0.3, 0, 90), pos(0.5, 0, -6), pos(0.58, 0, 3), pos(0.64, 0, 0))
        rig.keys(anim, "medal", "scale", scl(0.3, 0.7), scl(0.5, 1.08, 0.94), scl(0.6, 1.0))
        rig.keys(anim, "medal", "rotate", rot(0.3, -25), rot(0.55, 4), rot(0.64, 0))
        rig.colour(anim, "medal", col(0, "ffffff", 0, stepped=True), col(0.3, "ffffff", 0), col(0.42, "ffffff", 1))
        # Light turns slowly behind everything and stays.
        rig.keys(anim, "rays", "scale", scl(0, 0.3), scl(0.45, 1.0), scl(2.0, 1.05))
        rig.keys(anim, "rays", "rotate", rot(0, 0), rot(0.7, 14), rot(1.4, 28), rot(2.0, 40))
        rig.colour(anim, "rays", col(0, tints[kind], 0), col(0.35, tints[kind], 0.9), col(2.0, tints[kind], 0.75))
        for i in range(len(stars)):
            t0 = 0.55 + 0.12 * i
            s, c = pop(t0, 1.4, 0.75, rgb="fff6c8", over=0.22)
            rig.keys(anim, f"star{i}", "scale", *s)
            rig.keys(anim, f"star{i}", "rotate", rot(t0, -45), rot(t0 + 0.3, 0))
            rig.colour(anim, f"star{i}", *c)
    # A loss: the grey banner drops from above, bounces and hangs a little askew.
    for slot in ("medal", "ribbon", "word"):
        rig.attach("lose", slot, _key(0, False, name=f"{slot}_lose"))
    rig.keys("lose", "ribbon", "translate", pos(0, 0, 140), pos(0.3, 0, -10), pos(0.4, 0, 5), pos(0.5, 0, 0))
    rig.keys("lose", "ribbon", "rotate", rot(0, 6), rot(0.3, -4), rot(0.45, -1.5), rot(0.7, -3))
    rig.colour("lose", "ribbon", col(0, "ffffff", 0), col(0.2, "ffffff", 1))
    rig.colour("lose", "word", col(0, "ffffff", 0), col(0.2, "ffffff", 1))
    rig.keys("lose", "medal", "translate", pos(0, 0, 40, stepped=True), pos(0.4, 0, 40), pos(0.75, 0, 0), pos(0.85, 0, 4), pos(0.95, 0, 0))
    rig.keys("lose", "medal", "rotate", rot(0.4, 8), rot(0.75, -6), rot(0.95, -4))
    rig.colour("lose", "medal", col(0, "ffffff", 0, stepped=True), col(0.4, "ffffff", 0), col(0.7, "ffffff", 1))
    return rig


# [SECTION] grade: effects over a grade badge (90 units across)


UP_IDLE = 1.6


def grade(_labels):
    from . import catalog

    rig = Rig("grade", False, 200, 200)
    rig.underlay = (lambda: catalog.grade_svg(7), 90)
    for b in ("rays", "glow", "veil", "flash", "halo"):
        rig.bone(b)
    rig.bone("arrow_up", y=10)
    rig.bone("arrow_down", x=34, y=-30)
    sparks = [(-40, 38), (42, 30), (34, -40), (-38, -30)]
    for i, (x, y) in enumerate(sparks):
        rig.bone(f"spark{i}", x=x, y=y)
    rig.slot("rays", "rays", {"grade_rays": lambda _l: art.burst(210, 14)})
    rig.slot("glow", "glow", {"grade_glow": lambda _l: art.glow(170, hollow=True)})
    rig.slot("veil", "veil", {"grade_veil": lambda _l: art.veil()})
    rig.slot("flash", "flash", {"grade_flash": lambda _l: art.octagon_fill()})
    rig.slot("halo", "halo", {"grade_halo": lambda _l: art.octagon_ring()})
    rig.slot("arrow_up", "arrow_up", {"grade_arrow_up": lambda _l: art.arrow(True)})
    rig.slot("arrow_down", "arrow_down", {"grade_arrow_down": lambda _l: art.arrow(False, 40)})
    for i in range(len(sparks)):
        rig.slot(f"spark{i}", f"spark{i}", {"grade_spark": lambda _l: art.sparkle(40)})
    gold = "ffe07a"
    # Upgrade: a white flash on the badge, rays and a halo burst out, an
    # arrow rises through it; it ends on the first pose of "up_idle".
    rig.colour("upgrade", "flash", col(0, "ffffff", 0), col(0.08, "ffffff", 0.95), col(0.5, "ffffff", 0))
    rig.keys("upgrade", "flash", "scale", scl(0, 0.85), scl(0.08, 1.12), scl(0.5, 1.0))
    rig.keys("upgrade", "rays", "scale", scl(0, 0.3), scl(0.35, 1.3), scl(1.5, 1.1))
    rig.keys("upgrade", "rays", "rotate", rot(0, 0), rot(0.75, 30), rot(1.5, 60))
    rig.colour("upgrade", "rays", col(0, gold, 0), col(0.12, gold, 1), col(0.9, gold, 0.6), col(1.5, gold, 0))
    rig.keys("upgrade", "halo", "scale", scl(0, 0.6), scl(0.2, 1.25), scl(0.4, 0.95), scl(0.55, 1.0))
    rig.colour("upgrade", "halo", col(0, gold, 0), col(0.12, gold, 1), col(1.5, gold, 0.6))
    rig.keys("upgrade", "glow", "scale", scl(0, 0.5), scl(0.3, 1.15), scl(1.5, 0.95))
    rig.colour("upgrade", "glow", col(0, gold, 0), col(0.2, gold, 1), col(1.5, gold, 0.35))
    rig.keys("upgrade", "arrow_up", "translate", pos(0, 0, -30), pos(0.3, 0, 10), pos(1.0, 0, 40))
    rig.keys("upgrade", "arrow_up", "scale", scl(0, 0.6), scl(0.3, 1.2), scl(1.0, 1.0))
    rig.colour("upgrade", "arrow_up", col(0, "ffffff", 0), col(0.2, "ffffff", 1), col(0.7, "ffffff", 1), col(1.0, "ffffff", 0))
    for i in range(len(sparks)):
        t0 = 0.25 + 0.1 * i
        rig.keys("upgrade", f"spark{i}", "scale", scl(0, 0, stepped=True), scl(t0, 0.2), scl(t0 + 0.15, 1.3), scl(t0 + 0.45, 0))
        rig.keys("upgrade", f"spark{i}", "rotate", rot(t0, 0), rot(t0 + 0.45, 90))
        rig.colour("upgrade", f"spark{i}", col(0, "fff6c8", 0, stepped=True), col(t0, "fff6c8", 1), col(t0 + 0.45, "fff6c8", 0.3))
    # Up idle: the new badge breathes a golden glow, a sparkle winks (a seamless loop).
    e = UP_IDLE
    rig.keys("up_idle", "glow", "scale", scl(0, 0.95), scl(e / 2, 1.08), scl(e, 0.95))
    rig.colour("up_idle", "glow", col(0, gold, 0.35), col(e / 2, gold, 0.8), col(e, gold, 0.35))
    rig.keys("up_idle", "halo", "scale", scl(0, 1.0), scl(e / 2, 1.05), scl(e, 1.0))
    rig.colour("up_idle", "halo", col(0, gold, 0.6), col(e / 2, gold, 1), col(e, gold, 0.6))
    rig.keys("up_idle", "spark1", "scale", scl(0, 0, stepped=True), scl(0.5, 0), scl(0.7, 1.1), scl(1.0, 0))
    rig.keys("up_idle", "spark1", "rotate", rot(0.5, 0), rot(1.0, 90))
    rig.colour("up_idle", "spark1", col(0, "fff6c8", 1), col(e, "fff6c8", 1))
    # Down idle: the lost badge is veiled, a red arrow sinks below it (a seamless loop).
    rig.colour("down_idle", "veil", col(0, "ffffff", 0.75), col(e / 2, "ffffff", 1), col(e, "ffffff", 0.75))
    rig.keys("down_idle", "arrow_down", "translate", pos(0, 0, 4), pos(e / 2, 0, -6), pos(e, 0, 4))
    rig.colour("down_idle", "arrow_down", col(0, "ffffff", 1), col(e / 2, "ffffff", 0.7), col(e, "ffffff", 1))
    return rig


RIGS = (checkmate, result, grade)


# [SECTION] files


def skeleton_json(rig, sizes):
    """sizes: attachment name -> (width, height) of its picture."""
    skin = {slot: {a: {"width": sizes[a][0], "height": sizes[a][1]} for a in atts} for slot, atts in rig.skin.items()}
    doc = {
        "skeleton": {"width": rig.size[0], "height": rig.size[1]},
        "bones": rig.bones,
        "slots": rig.slots,
        "skins": {"default": skin},
        "animations": rig.animations,
    }
    return json.dumps(doc, indent=1, sort_keys=False, ensure_ascii=False) + "\n"


def atlas_text(page_name, width, height, rects):
    out = ["", page_name, f"size: {width},{height}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        out += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}", "  offset: 0, 0", "  index: -1"]
    return "\n".join(out) + "\n"


# [SECTION] review: poses evaluated like the engine does


def _sample(keys, t, fields, rotation=False):
    if t <= keys[0]["time"]:
        return [keys[0][f] for f in fields]
    for a, b in zip(keys, keys[1:]):
        if t < b["time"]:
            if a.get("curve") == "stepped" or b["time"] <= a["time"]:
                return [a[f] for f in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            out = []
            for f in fields:
                d = b[f] - a[f]
                if rotation:
                    d = (d + 180) % 360 - 180
                out.append(a[f] + d * u)
            return out
    return [keys[-1][f] for f in fields]


def _hex(c):
    c = c + "ff" if len(c) == 6 else c
    return [int(c[i:i + 2], 16) / 255 for i in range(0, 8, 2)]


def pose(rig, anim, t):
    """[(attachment, world matrix (a, b, c, d, tx, ty), rgba)] in draw order at time t."""
    data = rig.animations[anim]
    local = {}
    for b in rig.bones:
        x, y, r = b.get("x", 0), b.get("y", 0), b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        tl = data["bones"].get(b["name"], {})
        if "rotate" in tl:
            r += _sample(tl["rotate"], t, ["angle"], True)[0]
        if "translate" in tl:
            dx, dy = _sample(tl["translate"], t, ["x", "y"])
            x, y = x + dx, y + dy
        if "scale" in tl:
            kx, ky = _sample(tl["scale"], t, ["x", "y"])
            sx, sy = sx * kx, sy * ky
        local[b["name"]] = _matrix(x, y, r, sx, sy)
    world = {}
    for b in rig.bones:
        m = local[b["name"]]
        world[b["name"]] = _mul(world[b["parent"]], m) if "parent" in b else m
    out = []
    for s in rig.slots:
        tl = data["slots"].get(s["name"], {})
        colour = _hex(s["color"])
        if "color" in tl:
            keys = [dict(k, **dict(zip("rgba", _hex(k["color"])))) for k in tl["color"]]
            colour = _sample(keys, t, list("rgba"))
        att = s.get("attachment")
        for k in tl.get("attachment", []):
            if k["time"] <= t:
                att = k["name"]
        if att and colour[3] > 0.002:
            out.append((att, world[s["bone"]], colour))
    return out


def _matrix(x, y, r, sx, sy):
    c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def _mul(p, q):
    a, b, c, d, tx, ty = p
    a2, b2, c2, d2, tx2, ty2 = q
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * tx2 + c * ty2 + tx, b * tx2 + d * ty2 + ty)


def pose_svg(rig, anim, t, pngs, sizes, cx, cy, scale=1.0, tag="p"):
    """SVG of the rig posed at time t with its origin at (cx, cy) in picture
    coordinates (y down), each picture tinted by its slot colour as the engine
    does. Ids start with `tag`, so several poses can share a document."""
    import os

    defs, body = [], []
    for i, (att, (a, b, c, d, tx, ty), (r, g, bl, al)) in enumerate(pose(rig, anim, t)):
        w, h = sizes[att]
        fid = f"{tag}{i}"
        defs.append(f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="'
                    f'{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 0 0 {bl:.3f} 0 0 0 0 0 {al:.3f} 0"/></filter>')
        # Skeleton space has y up; the picture's own rows run down.
        m = f"matrix({a * scale:.4f} {-b * scale:.4f} {-c * scale:.4f} {d * scale:.4f} {cx + tx * scale:.2f} {cy - ty * scale:.2f})"
        body.append(f'<g transform="{m}"><image x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" '
                    f'xlink:href="{os.path.basename(pngs[att])}" filter="url(#{fid})"/></g>')
    return f"<defs>{''.join(defs)}</defs>" + "".join(body)


def filmstrip(rig, pngs, sizes, times, underlay=None, backdrop="#3b2a1c"):
    """An SVG showing every animation of the rig at the given times, one row
    per animation, over `underlay` (PNG, size) when given."""
    import os

    cw, ch = rig.size
    names = sorted(rig.animations)
    width, height = len(times) * (cw + 10) + 160, len(names) * (ch + 40) + 50
    parts = [f'<rect width="{width}" height="{height}" fill="#202020"/>',
             f'<text x="12" y="32" font-family="DejaVu Sans" font-size="22" font-weight="bold" fill="#fff">spine/{rig.name}</text>']
    for row, anim in enumerate(names):
        y0 = 50 + row * (ch + 40)
        parts.append(f'<text x="12" y="{y0 + ch / 2}" font-family="DejaVu Sans" font-size="16" fill="#fff">{anim}</text>')
        for col_i, t in enumerate(times):
            x0 = 150 + col_i * (cw + 10)
            clip = f"c{row}_{col_i}"
            parts.append(f'<clipPath id="{clip}"><rect x="{x0}" y="{y0}" width="{cw}" height="{ch}"/></clipPath>')
            parts.append(f'<rect x="{x0}" y="{y0}" width="{cw}" height="{ch}" fill="{backdrop}"/>')
            parts.append(f'<text x="{x0 + 4}" y="{y0 + ch + 16}" font-family="DejaVu Sans" font-size="12" fill="#aaa">{t:.2f} s</text>')
            inner = ""
            if underlay:
                png, size = underlay
                inner = (f'<image x="{x0 + (cw - size) / 2}" y="{y0 + (ch - size) / 2}" width="{size}" height="{size}" '
                         f'xlink:href="{os.path.basename(png)}"/>')
            inner += pose_svg(rig, anim, t, pngs, sizes, x0 + cw / 2, y0 + ch / 2, tag=f"f{row}_{col_i}_")
            parts.append(f'<g clip-path="url(#{clip})">{inner}</g>')
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}">' + "".join(parts) + "</svg>"
    )
