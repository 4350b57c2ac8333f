"""String tables: plist dictionaries from key to text, one per language.

Texts keep "|" where a line break is wanted; the screens turn it into a
newline when they show the text.
"""

from xml.sax.saxutils import escape

from . import languages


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
    for file_name in sorted(languages.table("en")["strings"]):
        for lang in langs:
            entries = languages.table(lang)["strings"][file_name]
            yield f"gfx/game/{lang}/{file_name}", dictionary_text(entries)
        yield file_name, dictionary_text(languages.table("en")["strings"][file_name])
