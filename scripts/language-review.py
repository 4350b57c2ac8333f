#!/usr/bin/env python3
"""Review set of the sixteen languages: runs the language tours of the e2e
tests (tests/e2e/test_languages.py) with a built game and lays each kind of
screenshot of every language side by side, one picture per kind and half of
the languages (menu, options, help, computer_setup, check, result).

    scripts/language-review.py [--program build/dev/bin/janggi] [--out DIR]

The screenshots stay under DIR/shots/LanguageTour.test_tour_<folder>/, the
side-by-side pictures are DIR/<kind>-1.png and DIR/<kind>-2.png.
"""

import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "assets"))

from generator import contact  # noqa: E402

FOLDERS = ("kor", "en", "de", "es", "fr", "it", "ja", "pt", "ru", "tr", "zh_tw", "hi", "in", "th", "vi", "zh_cn")
KINDS = ("menu", "options", "help", "computer_setup", "check", "result")


def _cached(png, cache, name):
    dst = os.path.join(cache, name)
    shutil.copyfile(png, dst)
    return dst


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", default=os.path.join(ROOT, "build/dev/bin/janggi"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build/language-review"))
    args = ap.parse_args()
    env = dict(os.environ, JANGGI_PROGRAM=os.path.abspath(args.program), JANGGI_E2E_OUT=os.path.abspath(args.out))
    subprocess.run([sys.executable, "-m", "unittest", "test_languages.LanguageTour"], cwd=os.path.join(ROOT, "tests/e2e"),
                   env=env, check=True)
    # The sheets' cache is keyed by their text, which names the shots only:
    # a fresh one for every review.
    cache = os.path.join(args.out, "cache")
    shutil.rmtree(cache, ignore_errors=True)
    os.makedirs(cache)
    for kind in KINDS:
        for half, folders in enumerate((FOLDERS[:8], FOLDERS[8:]), start=1):
            shots = [(f, os.path.join(args.out, "shots", f"LanguageTour.test_tour_{f}", kind + ".png")) for f in folders]
            # Contact sheets name their pictures relative to the cache folder.
            shots = [(f, _cached(p, cache, f"{kind}-{f}.png")) for f, p in shots if os.path.exists(p)]
            contact.write(f"{kind} ({half}/2)", shots, cache, os.path.join(args.out, f"{kind}-{half}.png"))
    print(f"review pictures in {args.out}")


if __name__ == "__main__":
    main()
