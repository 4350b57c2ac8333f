"""Checks the built asset folder against the inventory of names the game asks for.

    check_assets.py --root ASSET_ROOT --inventory DIR [--work WORK_DIR] [--sources SRC]

For each of the sixteen language folders, every frame name must be found in a sheet on the
language's search path (size-class folder, language folder, English folder);
every skin folder must hold every piece and cursor frame; the sheet files,
textures, fonts, string keys, sound effects, help pages and flags must exist
and be well formed; every skeletal animation must hold the animations the
game plays and draw only regions of its atlas. With --work, the board picture and the pieces are also
checked pixel by pixel (intersections, piece classes, six distinct skins),
and every text is measured against the box it must fit (check_fit).
With --sources, every asset name, effect name and string key written in the
game's code must exist too (names listed in inventory/pending.txt excepted).
Prints one line per problem; exit status 0 when there is none.
"""

import argparse
import hashlib
import json
import os
import plistlib
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from generator import languages, measure  # noqa: E402

LANGS = languages.LANGS
SMALL = "gfx/game/small"


class Report:
    def __init__(self):
        self.problems = []
        self.checks = 0

    def expect(self, ok, message):
        self.checks += 1
        if not ok:
            self.problems.append(message)
        return ok


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [ln.strip() for ln in f if ln.strip() and not ln.lstrip().startswith("#")]


def load_plist(path):
    try:
        with open(path, "rb") as f:
            return plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as err:
        return err


def search_path(lang):
    return [SMALL, f"gfx/game/{lang}", "gfx/game/en", "."]


def resolve(root, lang, rel):
    for folder in search_path(lang):
        p = os.path.join(root, folder, rel)
        if os.path.exists(p):
            return p
    return None


def brace_numbers(text):
    return [int(float(v)) for v in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]


def texture_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
        return struct.unpack(">II", head[16:24])
    if head[:4] == b"NFTX" and len(head) >= 16:
        return struct.unpack(">II", head[8:16])
    return None


# [SECTION] sheets and frames


def check_sheet(report, root, plist_path):
    data = load_plist(plist_path)
    if not report.expect(isinstance(data, dict) and isinstance(data.get("frames"), dict), f"{plist_path}: not a frame file ({data})"):
        return {}
    meta = data.get("metadata", {})
    tex_name = meta.get("textureFileName", os.path.basename(plist_path)[:-6] + ".etex")
    tex = os.path.join(os.path.dirname(plist_path), tex_name)
    size = texture_size(tex) if os.path.exists(tex) else None
    report.expect(size is not None, f"{plist_path}: texture {tex_name} missing or unreadable")
    # 2048 is the largest texture side every phone of the target range accepts.
    report.expect(size is None or max(size) <= 2048, f"{plist_path}: texture {size} is larger than 2048 pixels")
    if size and "size" in meta:
        report.expect(tuple(brace_numbers(meta["size"])) == tuple(size), f"{plist_path}: texture is {size}, frame file says {meta['size']}")
    for name, fr in data["frames"].items():
        x, y, w, h = brace_numbers(fr.get("frame", "{{0,0},{0,0}}"))
        if fr.get("rotated"):
            w, h = h, w
        if size:
            report.expect(x >= 0 and y >= 0 and w > 0 and h > 0 and x + w <= size[0] and y + h <= size[1],
                          f"{plist_path}: frame {name} lies outside the texture")
    return data["frames"]


def check_frames(report, root, inv):
    sets = {}
    localized = set()
    for line in read_lines(os.path.join(inv, "sheets.txt")):
        key, files = line.split(":", 1)
        if key == "localized":
            localized.update(files.split())
        else:
            sets[key] = files.split()
    all_sheets = sorted({f for files in sets.values() for f in files})
    wanted = read_lines(os.path.join(inv, "frames.txt"))
    skin_lines = read_lines(os.path.join(inv, "skin_frames.txt"))
    folders = skin_lines[0].split(":", 1)[1].split()
    skin_names = [f"{folder}/{base}" for folder in folders for base in skin_lines[1:]]
    per_lang = {}
    for lang in LANGS:
        frames = {}
        for sheet in all_sheets:
            path = resolve(root, lang, sheet)
            if not report.expect(path is not None, f"{lang}: sheet {sheet} not found on the search path"):
                continue
            for name in check_sheet(report, root, path):
                report.expect(name not in frames, f"{lang}: frame {name} is in {sheet} and {frames.get(name)}")
                frames.setdefault(name, sheet)
        for name in wanted + skin_names:
            report.expect(name in frames, f"{lang}: frame {name} missing")
        per_lang[lang] = frames
    for sheet in sorted(localized):
        names = {}
        for lang in LANGS:
            path = os.path.join(root, f"gfx/game/{lang}", sheet)
            report.expect(os.path.exists(path), f"{lang}: localized sheet {sheet} missing from gfx/game/{lang}")
            data = load_plist(path) if os.path.exists(path) else {}
            names[lang] = set(data.get("frames", {})) if isinstance(data, dict) else set()
        for lang in LANGS:
            report.expect(names[lang] == names["en"], f"{sheet}: {lang} and English frames differ: {sorted(names[lang] ^ names['en'])}")
    # The size-class folder must not hold a localized sheet: it is searched first.
    for sheet in localized:
        report.expect(not os.path.exists(os.path.join(root, SMALL, sheet)), f"{SMALL}/{sheet} would hide the language folders")


# [SECTION] strings, sounds, files, fonts


def check_strings(report, root, inv):
    keys = read_lines(os.path.join(inv, "strings.txt"))
    for folder in [f"gfx/game/{lang}" for lang in LANGS] + ["."]:
        table = {}
        for rel in ("raw/gm_string_k.xml", "raw/string_k.xml"):
            path = os.path.join(root, folder, rel)
            data = load_plist(path) if os.path.exists(path) else None
            if report.expect(isinstance(data, dict), f"{folder}/{rel}: missing or not a dictionary"):
                for k, v in data.items():
                    table.setdefault(k, v)
        for k in keys:
            report.expect(isinstance(table.get(k), str) and table[k].strip(), f"{folder}: string {k} missing or empty")


def is_riff(path, kind):
    try:
        with open(path, "rb") as f:
            head = f.read(12)
    except OSError:
        return False
    return head[:4] == b"RIFF" and head[8:12] == kind and os.path.getsize(path) == struct.unpack("<I", head[4:8])[0] + 8


def check_sounds(report, root, inv):
    names = read_lines(os.path.join(inv, "sounds.txt"))
    table = load_plist(os.path.join(root, "raw/SoundEffects.plist"))
    if not report.expect(isinstance(table, dict), "raw/SoundEffects.plist: missing or not a dictionary"):
        return
    for n in names:
        if report.expect(n in table, f"sound {n} has no entry in raw/SoundEffects.plist"):
            report.expect(is_riff(os.path.join(root, "mfx", table[n]), b"WAVE"), f"sound {n}: mfx/{table[n]} missing or not a WAV file")
    report.expect(is_riff(os.path.join(root, "mfx/snd1.wav"), b"WAVE"), "music mfx/snd1.wav missing or not a WAV file")


def expand(rel, rng):
    if "%d" not in rel:
        return [rel]
    lo, hi = (int(v) for v in rng.split("-"))
    return [rel.replace("%d", str(i)) for i in range(lo, hi + 1)]


def check_files(report, root, inv):
    for line in read_lines(os.path.join(inv, "files.txt")):
        where, spec = line.split(":", 1)
        parts = spec.split()
        rels = expand(parts[0], parts[1] if len(parts) > 1 else "")
        folders = ["."] if where == "root" else [f"gfx/game/{lang}" for lang in LANGS]
        for folder in folders:
            for rel in rels:
                path = os.path.join(root, folder, rel)
                ok = os.path.exists(path)
                if ok and rel.endswith(".webp"):
                    ok = texture_size(path) is not None
                report.expect(ok, f"{folder}/{rel} missing or malformed")
    flags = [f for f in os.listdir(os.path.join(root, "country"))] if os.path.isdir(os.path.join(root, "country")) else []
    codes = [f[:-5] for f in flags if f.endswith(".webp") and f != "none.webp"]
    report.expect(len(codes) >= 40, f"only {len(codes)} country flags")
    report.expect(all(len(c) == 2 and c.islower() for c in codes), "flag names must be two lower-case letters")
    report.expect("kr" in codes, "the Korean flag is missing")


def atlas_regions(text):
    """Page names and {region: (page index, x, y, w, h)} of an atlas file;
    page sizes as {page index: (w, h)}."""
    pages, sizes, regions = [], {}, {}
    region, blank = None, True
    for raw in text.split("\n"):
        line = raw.strip()
        if not line:
            blank, region = True, None
            continue
        if ":" not in line:
            if blank or not pages:
                pages.append(line)
                region = None
            else:
                region = line
                regions[region] = [len(pages) - 1, None, None, None, None]
            blank = False
            continue
        blank = False
        key, value = (v.strip() for v in line.split(":", 1))
        nums = [int(v) for v in value.split(",")] if key in ("xy", "size") else None
        if region is None and key == "size":
            sizes[len(pages) - 1] = tuple(nums)
        elif region is not None and key == "xy":
            regions[region][1:3] = nums
        elif region is not None and key == "size":
            regions[region][3:5] = nums
    return pages, sizes, regions


def check_spine(report, root, inv):
    """Every skeletal animation the game plays: skeleton and atlas on each
    language's search path, the named animations in the skeleton, every
    attachment's region inside its atlas page, and the page picture itself."""
    for line in read_lines(os.path.join(inv, "spine.txt")):
        skeleton, atlas, *animations = line.split()
        for lang in LANGS:
            sk_path, at_path = resolve(root, lang, skeleton), resolve(root, lang, atlas)
            report.expect(sk_path is not None and at_path is not None, f"{lang}: {skeleton} or {atlas} missing")
            if sk_path is None or at_path is None:
                continue
            try:
                with open(sk_path, encoding="utf-8") as f:
                    doc = json.load(f)
                with open(at_path, encoding="utf-8") as f:
                    pages, sizes, regions = atlas_regions(f.read())
            except (OSError, ValueError) as err:
                report.expect(False, f"{lang}: {skeleton}/{atlas} unreadable: {err}")
                continue
            for name in animations:
                report.expect(name in doc.get("animations", {}), f"{lang}: {skeleton} lacks the animation {name}")
            for i, page in enumerate(pages):
                page_path = os.path.join(os.path.dirname(at_path), page)
                size = texture_size(page_path) if os.path.exists(page_path) else None
                report.expect(size is not None and tuple(size) == sizes.get(i), f"{lang}: atlas page {page} missing or not {sizes.get(i)}")
            for slot, atts in doc.get("skins", {}).get("default", {}).items():
                for att_name, att in atts.items():
                    region = regions.get(att.get("name", att_name))
                    ok = region is not None and None not in region
                    if ok:
                        pw, ph = sizes.get(region[0], (0, 0))
                        ok = region[1] + region[3] <= pw and region[2] + region[4] <= ph
                    report.expect(ok, f"{lang}: {skeleton} slot {slot} draws {att_name}, which {atlas} lacks")


def check_fonts(report, root, inv):
    for line in read_lines(os.path.join(inv, "fonts.txt")):
        rel, chars = line.split(None, 1)
        chars = "".join(chr(c) for c in range(32, 127)) if chars == "latin" else chars.replace("<space>", " ")
        path = os.path.join(root, rel)
        if not report.expect(os.path.exists(path), f"{rel} missing"):
            continue
        ids, pages = set(), []
        with open(path, encoding="utf-8") as f:
            for ln in f:
                fields = dict(kv.split("=", 1) for kv in ln.split()[1:] if "=" in kv)
                if ln.startswith("char "):
                    ids.add(int(fields["id"]))
                elif ln.startswith("page "):
                    pages.append(fields["file"].strip('"'))
        report.expect(pages and all(texture_size(os.path.join(os.path.dirname(path), p)) for p in pages), f"{rel}: page picture missing")
        missing = [c for c in chars if ord(c) not in ids]
        report.expect(not missing, f"{rel}: characters {missing!r} missing")


# [SECTION] names the game's code asks for


ASSET_LITERAL = re.compile(r'"([A-Za-z0-9_/%.-]+\.(?:webp|plist|fnt|wav|xml|atlas|json))"')
SOUND_LITERAL = re.compile(r'"(SND_[A-Z0-9_]+|BTN_CLICK|POP_WARN)"')
STRING_KEY = re.compile(r'getstringData(?:Str)?\(\s*"([^"]+)"')


def code_references(sources):
    """Asset names, effect names and string keys written in the game's sources
    (tests excluded: they use names of their own)."""
    names, sounds, keys = set(), set(), set()
    for folder, _dirs, files in os.walk(sources):
        for fn in files:
            if not fn.endswith((".cpp", ".h")) or fn.endswith("_test.cpp"):
                continue
            with open(os.path.join(folder, fn), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in ASSET_LITERAL.finditer(text):
                name = m.group(1)
                # JSON and XML files that are not under a folder are the
                # program's own data files in the writable folder.
                if name.endswith((".json", ".xml", ".atlas")) and "/" not in name:
                    continue
                # A name from the root ("/versioncheck/version.json") is a path
                # on a server, not an asset.
                if name.startswith("/"):
                    continue
                names.add(name)
            sounds.update(m.group(1) for m in SOUND_LITERAL.finditer(text))
            keys.update(m.group(1) for m in STRING_KEY.finditer(text))
    return names, sounds, keys


def expansions(name, limit=20000):
    """A formatted name stands for a run of names; some of them must exist.
    Numbers run over 0..99, texts over a few values the game formats in."""
    parts = re.split(r"(%02d|%d|%s)", name)
    combos = [""]
    for part in parts:
        if part in ("%02d", "%d"):
            fmt = "{:02d}" if part == "%02d" else "{}"
            values = [""] + [fmt.format(i) for i in range(100)] if part == "%d" else [fmt.format(i) for i in range(100)]
        elif part == "%s":
            values = ["none", "kr", "gameui"] + list(LANGS)
        else:
            values = [part]
        combos = [c + v for c in combos for v in values][:limit]
    return combos


def frame_union(root, lang):
    frames = set()
    for folder in search_path(lang):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for fn in os.listdir(base):
            if fn.endswith(".plist") and folder != ".":
                data = load_plist(os.path.join(base, fn))
                if isinstance(data, dict) and isinstance(data.get("frames"), dict):
                    frames.update(data["frames"])
    return frames


def check_code(report, root, inv, sources):
    names, sounds, keys = code_references(sources)
    pending = set()
    pending_file = os.path.join(inv, "pending.txt")
    if os.path.exists(pending_file):
        pending = set(read_lines(pending_file))
    for lang in LANGS:
        frames = frame_union(root, lang)
        for name in sorted(names):
            if name in pending:
                continue
            found = any(
                n in frames or resolve(root, lang, n) is not None
                or (n.endswith(".wav") and resolve(root, lang, "mfx/" + n) is not None)
                for n in expansions(name))
            report.expect(found, f"{lang}: the code asks for {name}, which the assets lack")
    table = load_plist(os.path.join(root, "raw/SoundEffects.plist"))
    table = table if isinstance(table, dict) else {}
    for s in sorted(sounds - {"SND_NONE"}):
        report.expect(s in table, f"the code plays {s}, which raw/SoundEffects.plist lacks")
    for folder in [f"gfx/game/{lang}" for lang in LANGS]:
        merged = {}
        for rel in ("raw/gm_string_k.xml", "raw/string_k.xml"):
            data = load_plist(os.path.join(root, folder, rel))
            if isinstance(data, dict):
                merged.update(data)
        for key in sorted(keys):
            report.expect(key in merged, f"{folder}: the code looks up string {key}, which the tables lack")
    return len(names), len(sounds), len(keys)


# [SECTION] pictures: board geometry, piece classes and skins


def decode_png(path):
    """8-bit RGB or RGBA, non-interlaced PNG -> (width, height, channels, rows)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: unsupported PNG layout")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ftype == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def luminance(rows, channels, x, y):
    px = rows[y][x * channels:x * channels + 3]
    return 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2]


def check_pictures(report, work):
    index_path = os.path.join(work, "frames.json")
    if not report.expect(os.path.exists(index_path), f"{index_path} missing"):
        return
    with open(index_path, encoding="utf-8") as f:
        index = json.load(f)
    by_name = {key.split(":", 1)[1]: png for key, png in index.items()}
    board = by_name.get("gameui/board.webp")
    if report.expect(board is not None, "board picture missing from the build index"):
        w, h, ch, rows = decode_png(board)
        report.expect((w, h) == (712, 866), f"board picture is {w} x {h}, not 712 x 866")
        if (w, h) == (712, 866):
            # Cell centres in board coordinates (origin bottom-left): x = 32 + 81 col,
            # y = 820 - 86 row; an intersection is dark, the middle of a cell is not.
            for row in range(10):
                for col in range(9):
                    x, y = 32 + 81 * col, h - (820 - 86 * row)
                    report.expect(luminance(rows, ch, x, y) < 110, f"board: no line crossing at row {row} col {col}")
                    if row < 9 and col < 8 and not (col in (3, 4) and row in (0, 1, 7, 8)):
                        mx, my = x + 40, y + 43
                        report.expect(luminance(rows, ch, mx, my) > 120, f"board: cell middle after row {row} col {col} is dark")
            # Palace diagonals pass a quarter of the way along each cell.
            for top in (0, 7):
                x, y = 32 + 81 * 3, h - (820 - 86 * top)
                fx, fy = x + 40.5, y + 43
                dark = min(luminance(rows, ch, int(fx) + d, int(fy)) for d in (-1, 0, 1))
                report.expect(dark < 120, f"board: palace diagonal missing near row {top}")
    folders = ["gameui"] + [f"gameui{k}" for k in range(2, 7)]
    sizes = {}
    for folder in folders:
        for side in ("cho", "han"):
            for f in range(7):
                png = by_name.get(f"{folder}/ingame_{side}_{f}.webp")
                if report.expect(png is not None, f"{folder}: piece {side} {f} missing from the build index"):
                    with open(png, "rb") as fh:
                        head = fh.read(24)
                    sizes[(folder, side, f)] = struct.unpack(">II", head[16:24])[0]
    for key, size in sizes.items():
        folder, side, f = key
        cls = 2 if f == 0 else (0 if f in (5, 6) else 1)
        for other, osize in sizes.items():
            if other[0] == folder:
                ocls = 2 if other[2] == 0 else (0 if other[2] in (5, 6) else 1)
                if cls > ocls:
                    report.expect(size > osize, f"{folder}: {side} piece {f} is not larger than piece {other[2]}")
    for side in ("cho", "han"):
        for f in range(7):
            digests = set()
            for folder in folders:
                png = by_name.get(f"{folder}/ingame_{side}_{f}.webp")
                if png:
                    with open(png, "rb") as fh:
                        digests.add(hashlib.sha256(fh.read()).hexdigest())
            report.expect(len(digests) == 6, f"{side} piece {f}: the six skins are not all different")


# [SECTION] texts fit their boxes


def check_fit(report, work, root):
    """Every text of every picture, measured as drawn, inside the box it was
    fitted to (no line wider, the lines no taller, the size not below the
    smallest legible one), in every language; every run-time string inside
    the box it is shown in. Every word-holding frame and help page of every
    language must have been measured."""
    path = os.path.join(work, "text_boxes.json")
    if not report.expect(os.path.exists(path), f"{path} missing"):
        return
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    share, smallest = doc.get("min_share", 0.45), doc.get("min_size", 15.0)
    for where, boxes in sorted(doc["pictures"].items()):
        for box in boxes:
            size, lines = box["size"], box["lines"]
            least = round(max(smallest, box["wanted"] * share), 1)
            report.expect(size + 1e-6 >= least, f"{where}: {lines!r} needs {size} px, below the legible {least} px: shorten or wrap it")
            for line in lines:
                w = measure.width(line, box["family"], size)
                left, right = measure.ink(line, box["family"], size)
                report.expect(w <= box["max_w"] + 0.5 and right - min(left, 0) <= box["max_w"] + 2,
                              f"{where}: {line!r} is {max(w, right):.0f} px wide in a box of {box['max_w']:.0f}")
            if box.get("max_h") is not None:
                height = size * (1 + box["spacing"] * (len(lines) - 1))
                report.expect(height <= box["max_h"] + 0.5, f"{where}: {len(lines)} lines are {height:.0f} px tall in a box of {box['max_h']:.0f}")
    localized = {}
    for lang in LANGS:
        plist = load_plist(os.path.join(root, f"gfx/game/{lang}", "lang.plist"))
        localized[lang] = set(plist.get("frames", {})) if isinstance(plist, dict) else set()
    fitted = set(doc["pictures"])
    for lang in LANGS:
        for name in sorted(localized[lang]):
            report.expect(f"{name}@{lang}" in fitted, f"{lang}: the words of {name} were not measured")
        for i in range(9):
            report.expect(f"help/help_img_page{i}.webp@{lang}" in fitted, f"{lang}: help page {i} was not measured")
    seen = set()
    for box in doc["runtime"]:
        seen.add((box["key"], box["lang"]))
        where = f"gfx/game/{box['lang']} string {box['key']}"
        report.expect(len(box["lines"]) <= box["max_lines"], f"{where}: {len(box['lines'])} lines, at most {box['max_lines']} fit")
        for line in box["lines"]:
            w = measure.width(line, box["family"], box["size"], weight="normal")
            report.expect(w <= box["max_w"] + 0.5, f"{where}: {line!r} is {w:.0f} px wide at {box['size']} px, the box is {box['max_w']}")
    for lang in LANGS:
        report.expect(any(lg == lang for _k, lg in seen), f"{lang}: no run-time string was measured")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    ap.add_argument("--inventory", required=True)
    ap.add_argument("--work")
    ap.add_argument("--sources", help="the game's source folder; its asset names are checked too")
    args = ap.parse_args(argv)
    report = Report()
    check_frames(report, args.root, args.inventory)
    check_strings(report, args.root, args.inventory)
    check_sounds(report, args.root, args.inventory)
    check_files(report, args.root, args.inventory)
    check_fonts(report, args.root, args.inventory)
    check_spine(report, args.root, args.inventory)
    if args.work:
        check_pictures(report, args.work)
        check_fit(report, args.work, args.root)
    if args.sources:
        n, s, kk = check_code(report, args.root, args.inventory, args.sources)
        print(f"assets: the code names {n} asset files or frames, {s} sound effects and {kk} string keys")
    for p in report.problems:
        print("asset problem:", p)
    print(f"assets: {report.checks - len(report.problems)} checks passed, {len(report.problems)} failed")
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
