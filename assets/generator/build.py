"""Builds the game's asset folder from the sources under assets/.

Output layout (the game's search paths: the size-class folder, then the
language folder, then English, then the asset root):

    gfx/game/small/<sheet>.plist + texture   sheets without words
    gfx/game/<lang>/lang.plist + texture      pictures with words, per language
    gfx/game/<lang>/help/help_img_page<n>.webp
    gfx/game/<lang>/raw/*.xml                 string tables of that language
    raw/SoundEffects.plist, raw/*.xml         sound table, default (English) strings
    mfx/*.wav                                 effects and music
    fonts/*.fnt + page PNGs                   bitmap fonts
    country/<code>.webp                       flags
    gfx/game/<lang>/spine/*.json, *.atlas     skeletal animations with words, per language
    spine/*.json, *.atlas                     skeletal animations without words

Usage: build.py --out DIR --work DIR [--review DIR] [--pack-tool EXE] [--font-tool EXE]
"""

import argparse
import json
import os
import sys

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "generator"

from generator import catalog, contact, flags, help_pages, languages, mockups, pack, render, sounds, spine, strings, svg, ui  # noqa: E402

LANGS = languages.LANGS
SMALL = "gfx/game/small"
SHEETS = ("common", "nopolygon", "lang", "bg", "menu", "menuui", "game", "gameui", "logo")


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def copy_if_changed(src, dst):
    with open(src, "rb") as f:
        write_if_changed(dst, f.read())


# Every fitted text of every picture: (frame, lang) -> its boxes.
TEXT_BOXES = {}


def written(name, lang, recipe):
    """The SVG text of a recipe, lettered in the language's face; the boxes
    its texts were fitted into are kept for the fit check."""
    svg.set_ui_family(languages.family(lang))
    del ui.FIT_LOG[:]
    try:
        text = recipe(lang)
    finally:
        svg.set_ui_family(languages.family("en"))
    if ui.FIT_LOG:
        TEXT_BOXES.setdefault(f"{name}@{lang}", []).extend(ui.FIT_LOG)
    del ui.FIT_LOG[:]
    return text


# Texts drawn at run time in the system font (the string tables): the box
# each must fit, as (font size, width, most lines); numbers the game puts in
# ("%d") are measured as two digits, the thinking dots as three. Popups are 584 wide with
# 55 on each side; the record captions sit 136 apart; the sound credit shares
# the options slide's foot with the version label.
RUNTIME_BOXES = {
    "error": (28, 474, 4),
    "versionerror_update": (28, 474, 4),
    "gameprotocolversionerror": (28, 474, 4),
    "oppout": (28, 474, 4),
    "roomdisconnected": (28, 474, 4),
    "gibo_unreadable": (28, 474, 4),
    "giftreceived": (28, 474, 2),
    "gibo_import_ok": (28, 474, 2),
    "gibo_import_failed": (28, 474, 2),
    "gibo_saved": (28, 474, 2),
    "playerme": (28, 200, 1),
    "menu_games": (22, 128, 1),
    "menu_wins": (22, 128, 1),
    "menu_losses": (22, 128, 1),
    "menu_draws": (22, 128, 1),
    "menu_winrate": (22, 128, 1),
    "soundsource": (15, 330, 1),
    "computer_master": (26, 140, 1),
    "computer_thinking": (28, 300, 1),
    "moves_list": (24, 84, 1),
    "review_start": (24, 210, 1),
    "review_stop": (24, 210, 1),
    "review_running": (24, 430, 1),
}


def write_text_boxes(args):
    """work/text_boxes.json: every fitted picture text and every run-time
    string with the box it must fit, for the asset check."""
    runtime = []
    for lang in LANGS:
        merged = {}
        for keys in languages.table(lang)["strings"].values():
            merged.update(keys)
        for key, (size, max_w, max_lines) in RUNTIME_BOXES.items():
            text = merged.get(key, "").replace("%d", "88") + ("..." if key == "computer_thinking" else "")
            runtime.append({"key": key, "lang": lang, "lines": text.split("|"), "size": size,
                            "max_w": max_w, "max_lines": max_lines, "family": languages.runtime_family(lang)})
    doc = {"pictures": TEXT_BOXES, "runtime": runtime, "min_share": ui.MIN_SHARE, "min_size": ui.MIN_SIZE}
    write_if_changed(os.path.join(args.work, "text_boxes.json"), json.dumps(doc, ensure_ascii=False, indent=0, sort_keys=True) + "\n")


def build_sheets(args, cache):
    frames = catalog.frames()
    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        dup = sorted({n for n in names if names.count(n) > 1})
        raise SystemExit(f"assets: frame names drawn twice: {dup}")
    jobs = []  # (folder, sheet, lang, frame)
    for fr in frames:
        if fr.localized:
            for lang in LANGS:
                jobs.append((f"gfx/game/{lang}", fr.sheet, lang, fr))
        else:
            jobs.append((SMALL, fr.sheet, "en", fr))
    texts = [written(fr.name, lang, fr.recipe) for (_, _, lang, fr) in jobs]
    pngs = render.render_all(texts, cache)
    groups = {}
    for (folder, sheet, _lang, fr), png in zip(jobs, pngs):
        groups.setdefault((folder, sheet), []).append((fr.name, png))
    index = {f"{folder}/{sheet}:{name}": png for (folder, sheet), items in groups.items() for name, png in items}
    write_if_changed(os.path.join(args.work, "frames.json"), json.dumps(index, indent=1, sort_keys=True) + "\n")
    for (folder, sheet), items in sorted(groups.items()):
        width, height, rects = pack.pack(items)
        by_name = dict(items)
        texture_png = pack.compose(width, height, rects, by_name, cache, None)
        if args.pack_tool:
            texture_name = sheet + ".etex"
            dst = os.path.join(args.out, folder, texture_name)
            pack_texture(args.pack_tool, texture_png, dst, cache, blocks=True)
        else:
            texture_name = sheet + ".png"
            copy_if_changed(texture_png, os.path.join(args.out, folder, texture_name))
        write_if_changed(os.path.join(args.out, folder, sheet + ".plist"), pack.plist_text(rects, texture_name, width, height))
        if args.review:
            tag = sheet if folder == SMALL else f"{sheet}-{os.path.basename(folder)}"
            ordered = sorted(items, key=lambda it: it[0])
            contact.write(f"{folder}/{sheet}.plist", ordered, cache, os.path.join(args.review, tag + ".png"))
    return groups


def pack_texture(tool, png, dst, cache, blocks=False):
    """Wraps a picture in the encrypted container, once per distinct picture.
    Sheets and atlas pages (blocks) are stored as BC3, which the GPU samples at
    a quarter of the memory of plain pixels; pictures opened by file name keep
    their PNG."""
    import subprocess

    import hashlib

    tool_id = hashlib.sha256(f"{os.path.abspath(tool)}:{os.path.getmtime(tool)}".encode()).hexdigest()[:12]
    mode = "--bc3" if blocks else "--png"
    stamp = os.path.join(cache, f"{os.path.basename(png)}.{tool_id}{mode[1:]}.etex")
    if not os.path.exists(stamp):
        subprocess.run([tool, mode, png, stamp + ".tmp"], check=True)
        os.replace(stamp + ".tmp", stamp)
    copy_if_changed(stamp, dst)


# Bitmap fonts: name, fontconfig pattern, size, outline, fill, outline colour, characters.
FONTS = [
    ("num1", "NanumSquareRound:bold", 41, 3, "ffffff", "3a2210", "0123456789:S./-% "),
    ("vkarial", "DejaVu Sans:bold", 32, 2, "ffffff", "2a1a0c", "".join(chr(c) for c in range(32, 127))),
]


def require_fonts():
    """The pictures name their faces by family; a missing face would silently be
    replaced by another one, so its absence stops the build instead."""
    import subprocess

    from generator import svg

    faces = {svg.HANJA_FONT, svg.UI_FONT, svg.UI_FONT_PLAIN, "DejaVu Sans"}
    for lang in LANGS:
        faces.update(f.strip() for f in (languages.family(lang) + "," + languages.runtime_family(lang)).split(","))
    for family in sorted(faces):
        found = subprocess.run(["fc-list", f"{family}:", "family"], check=True, capture_output=True, text=True).stdout
        if not found.strip():
            raise SystemExit(f"assets: the font family {family!r} is not installed (scripts/install-deps.sh)")


def font_file(pattern):
    import subprocess

    out = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True, capture_output=True, text=True).stdout
    family = pattern.split(":")[0].replace(" ", "")
    if not out or not os.path.exists(out) or family.lower() not in os.path.basename(out).replace(" ", "").lower():
        raise SystemExit(f"assets: no installed font file for {pattern} (got {out!r})")
    return out


def build_fonts(args, cache):
    import hashlib
    import subprocess

    if not args.font_tool:
        return
    fonts_dir = os.path.join(args.out, "fonts")
    os.makedirs(fonts_dir, exist_ok=True)
    tool_stamp = str(os.path.getmtime(args.font_tool))
    for name, pattern, size, outline, fill, edge, chars in FONTS:
        path = font_file(pattern)
        key = hashlib.sha256(repr((name, path, size, outline, fill, edge, chars, tool_stamp)).encode()).hexdigest()[:20]
        done = os.path.join(cache, f"font-{key}")
        if not os.path.isdir(done):
            os.makedirs(done + ".tmp", exist_ok=True)
            subprocess.run([args.font_tool, path, str(size), str(outline), fill, edge, chars, done + ".tmp", name], check=True)
            os.replace(done + ".tmp", done)
        for ext in (".fnt", ".png"):
            copy_if_changed(os.path.join(done, name + ext), os.path.join(fonts_dir, name + ext))


def store_picture(args, png, dst, cache):
    """A picture opened by file name: sealed like the sheet textures when the
    packer is in the build, else the PNG itself. The engine tells the two apart
    by their first bytes, so the names keep the ".webp" the game asks for."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if args.pack_tool:
        pack_texture(args.pack_tool, png, dst, cache)
    else:
        copy_if_changed(png, dst)


def build_files(args, cache):
    """Loose pictures loaded by file name: help pages and country flags."""
    help_jobs = [(lang, i) for lang in LANGS for i in range(len(help_pages.pages()))]
    help_pngs = render.render_all([written(f"help/help_img_page{i}.webp", lang, lambda lg, i=i: help_pages.page_svg(i, lg))
                                   for lang, i in help_jobs], cache)
    for (lang, i), png in zip(help_jobs, help_pngs):
        dst = os.path.join(args.out, f"gfx/game/{lang}/help/help_img_page{i}.webp")
        store_picture(args, png, dst, cache)
    flag_set = flags.flags()
    flag_pngs = render.render_all(list(flag_set.values()), cache)
    country = os.path.join(args.out, "country")
    os.makedirs(country, exist_ok=True)
    for code, png in zip(flag_set, flag_pngs):
        store_picture(args, png, os.path.join(country, code + ".webp"), cache)
    if args.review:
        for lang in LANGS:
            items = [(f"help_img_page{i}.webp", png) for (lg, i), png in zip(help_jobs, help_pngs) if lg == lang]
            contact.write(f"gfx/game/{lang}/help", items, cache, os.path.join(args.review, f"help-{lang}.png"))
        contact.write("country", [(f"country/{c}.webp", p) for c, p in zip(flag_set, flag_pngs)], cache,
                      os.path.join(args.review, "country.png"))


# Languages whose animations get a review strip of poses (a strip takes
# seconds to draw; every language's atlas pictures get a contact sheet).
REVIEW_STRIP_LANGS = ("kor", "en")

# Moments of each animation shown on its review strip.
SPINE_TIMES = (0.05, 0.12, 0.2, 0.3, 0.5, 0.8, 1.2, 1.5)


def build_spine(args, cache):
    """Skeletal animations: skeleton JSON, atlas and one atlas page per rig,
    in every language folder for rigs with words, else at the asset root.
    Returns {(rig name, lang): (rig, pictures, sizes)} for the mock-ups."""
    labels = catalog._labels()
    posed = {}
    for make in spine.RIGS:
        rig = make(labels)
        folders = [(f"gfx/game/{lang}", lang) for lang in LANGS] if rig.localized else [(".", "en")]
        for folder, lang in folders:
            names = sorted(rig.pictures)
            recipes = [written(f"spine/{rig.name}:{n}", lang, rig.pictures[n]) if rig.localized else rig.pictures[n](lang) for n in names]
            pngs = dict(zip(names, render.render_all(recipes, cache)))
            sizes = {n: render.png_size(p) for n, p in pngs.items()}
            for lg in (LANGS if not rig.localized else (lang,)):
                posed[(rig.name, lg)] = (rig, pngs, sizes)
            width, height, rects = pack.pack(list(pngs.items()))
            page_png = pack.compose(width, height, rects, pngs, cache, None)
            out = os.path.join(args.out, folder, "spine")
            page = rig.name + (".etex" if args.pack_tool else ".png")
            if args.pack_tool:
                pack_texture(args.pack_tool, page_png, os.path.join(out, page), cache, blocks=True)
            else:
                copy_if_changed(page_png, os.path.join(out, page))
            write_if_changed(os.path.join(out, rig.name + ".atlas"), spine.atlas_text(page, width, height, rects))
            write_if_changed(os.path.join(out, rig.name + ".json"), spine.skeleton_json(rig, sizes))
            if args.review:
                tag = f"spine-{rig.name}" + (f"-{lang}" if rig.localized else "")
                contact.write(f"{folder}/spine/{rig.name}.atlas", sorted(pngs.items()), cache, os.path.join(args.review, tag + ".png"))
                if lang not in REVIEW_STRIP_LANGS:
                    continue
                underlay = None
                if rig.underlay:
                    recipe, size = rig.underlay
                    underlay = (render.render_all([recipe()], cache)[0], size)
                strip = spine.filmstrip(rig, pngs, sizes, SPINE_TIMES, underlay)
                key = render.key_of(strip)
                cached = os.path.join(cache, f"strip-{key}.png")
                if not os.path.exists(cached):
                    src = os.path.join(cache, f"strip-{key}.svg")
                    with open(src, "w", encoding="utf-8") as f:
                        f.write(strip)
                    render.render_file(src, cached, cache)
                copy_if_changed(cached, os.path.join(args.review, tag + "-frames.png"))
    return posed


def build_text_and_sound(args, cache):
    for rel, text in strings.outputs(LANGS):
        write_if_changed(os.path.join(args.out, rel), text)
    write_if_changed(os.path.join(args.out, "raw/SoundEffects.plist"), sounds.effects_plist())
    # The grey shader of disabled buttons and captured-piece ghosts.
    raw = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "raw")
    for name in ("vertex.vsh", "gray.fsh"):
        copy_if_changed(os.path.join(raw, name), os.path.join(args.out, "raw", name))
    sounds.build(args.out, cache)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--review")
    ap.add_argument("--pack-tool")
    ap.add_argument("--font-tool")
    ap.add_argument("--stamp")
    args = ap.parse_args(argv)
    cache = os.path.join(args.work, "cache")
    os.makedirs(cache, exist_ok=True)
    require_fonts()
    incomplete = languages.missing()
    if incomplete:
        raise SystemExit("assets: language tables incomplete:\n  " + "\n  ".join(incomplete))
    groups = build_sheets(args, cache)
    posed = build_spine(args, cache)
    if args.review:
        per_lang = []
        for lang in LANGS:
            frames = {}
            for folder in ("gfx/game/en", f"gfx/game/{lang}", SMALL):  # later folders win, as on the search path
                for (fold, _sheet), items in groups.items():
                    if fold == folder:
                        frames.update(dict(items))
            per_lang.append(frames)
        mockups.write(per_lang[0], per_lang[1], cache, args.review, posed)
    build_files(args, cache)
    build_text_and_sound(args, cache)
    build_fonts(args, cache)
    write_text_boxes(args)
    if args.stamp:
        write_if_changed(args.stamp, "done\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
