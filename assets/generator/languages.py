"""The sixteen language folders and their source tables.

Each language has one table, text/lang/<folder>.json, with every word the
game shows in that language: "labels" (words inside pictures, by frame
name), "strings" (the string tables, by file and key; "|" marks a line
break) and "help" (the nine help pages, title and lines). The generator
builds every folder from these tables; a missing entry stops the build.

Pictures letter each language in a face made for its script (Pango falls
back along the list for characters the first face lacks).
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_DIR = os.path.join(HERE, "..", "text", "lang")

# Folder names under gfx/game/, in the order of the game's directory table,
# Korean first (the game's own language), English second (the fallback).
LANGS = ("kor", "en", "de", "es", "fr", "it", "ja", "pt", "ru", "tr", "zh_tw", "hi", "in", "th", "vi", "zh_cn")

# Each language by its own name, as the language choice shows it.
NATIVE_NAMES = {
    "kor": "한국어", "en": "English", "de": "Deutsch", "es": "Español", "fr": "Français", "it": "Italiano",
    "ja": "日本語", "pt": "Português", "ru": "Русский", "tr": "Türkçe", "zh_tw": "繁體中文", "hi": "हिन्दी",
    "in": "Bahasa Indonesia", "th": "ไทย", "vi": "Tiếng Việt", "zh_cn": "简体中文",
}

_LATIN = "Noto Sans"
FAMILIES = {
    "kor": "NanumSquareRound",
    "en": "NanumSquareRound",
    "ja": "Noto Sans CJK JP",
    "zh_cn": "Noto Sans CJK SC",
    "zh_tw": "Noto Sans CJK TC",
    "th": "Noto Sans Thai, Noto Sans",
    "hi": "Noto Sans Devanagari, Noto Sans",
}


def family(lang):
    return FAMILIES.get(lang, _LATIN)


_tables = {}


def table(lang):
    if lang not in _tables:
        with open(os.path.join(TEXT_DIR, lang + ".json"), encoding="utf-8") as f:
            _tables[lang] = json.load(f)
    return _tables[lang]


def labels():
    """{frame name: {lang: text}} over every language."""
    out = {}
    for lang in LANGS:
        for name, text in table(lang)["labels"].items():
            out.setdefault(name, {})[lang] = text
    return out


def missing():
    """Entries some language lacks, against the English table: a list of
    "lang: what" texts (empty when every table is complete)."""
    ref = table("en")
    problems = []
    for lang in LANGS:
        t = table(lang)
        for name in ref["labels"]:
            if not str(t.get("labels", {}).get(name, "")).strip():
                problems.append(f"{lang}: label {name}")
        for file_name, keys in ref["strings"].items():
            for key in keys:
                if not str(t.get("strings", {}).get(file_name, {}).get(key, "")).strip():
                    problems.append(f"{lang}: string {file_name} {key}")
        pages = t.get("help", [])
        if len(pages) != len(ref["help"]) or any(not p.get("title") or not p.get("lines") for p in pages):
            problems.append(f"{lang}: help pages incomplete")
    return problems


# The faces of the texts the game draws itself (names, popups, captions);
# the game's own fallback chain holds the same files (label/FontChain).
RUNTIME_FAMILIES = {
    "kor": "NanumGothic",
    "en": "NanumGothic",
    "ja": "Noto Sans CJK JP",
    "zh_cn": "Noto Sans CJK SC",
    "zh_tw": "Noto Sans CJK TC",
    "th": "Noto Sans Thai",
    "hi": "Noto Sans Devanagari",
}


def runtime_family(lang):
    return RUNTIME_FAMILIES.get(lang, _LATIN)
