"""String tables: plist dictionaries from key to text, one per language.

Texts keep "|" where a line break is wanted; the screens turn it into a
newline when they show the text.
"""

import json
import os
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
STRINGS_FILE = os.path.join(HERE, "..", "text", "strings.json")


def tables():
    with open(STRINGS_FILE, encoding="utf-8") as f:
        return json.load(f)


def dictionary_text(entries):
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(entries):
        out.append(f"  <key>{escape(key)}</key>")
        out.append(f"  <string>{escape(entries[key])}</string>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def outputs(langs):
    """Yields (relative path, text) for every string file: per language folder,
    and English at the asset root for lookups made before a language folder
    is on the search path."""
    for file_name, keys in sorted(tables().items()):
        for lang in langs:
            entries = {k: v[lang] for k, v in keys.items()}
            yield f"gfx/game/{lang}/{file_name}", dictionary_text(entries)
        yield file_name, dictionary_text({k: v["en"] for k, v in keys.items()})
