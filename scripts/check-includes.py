#!/usr/bin/env python3
"""The folder graph as a test: reads every #include of the tree and fails on an
arrow that scripts/include-rules.txt does not allow.

Each quoted include must be written with its layer's path: relative to src/ for
the game ("play/BoardView.h"), to platform/ for what the game builds on
("engine2d/scene/Director.h", "base/Log.h"), and to the top of the tree for the
rest ("server/Server.h", "app/InputScript.h"). The include is resolved to the
file it names, and the arrow from the including file's folder to that file's
folder must be one the rules allow. Angle-bracket includes of the system
libraries are checked against the rules' "system" lines (SDL and GL headers
only where the backends live).

Usage: check-includes.py [--rules FILE] [REPO]
Prints one line per problem, `file:line: a -> b` for a forbidden arrow, and
exits 1 when there is any.
"""
import os
import re
import sys

SCAN = ["src", "platform", "server", "app", "tools", "bench", "fuzz", "tests", "assets"]
EXTS = (".h", ".hpp", ".cpp", ".cc", ".inc", ".inl", ".ipp")
# The include roots, in the order the layer paths are tried.
ROOTS = ["src/", "platform/", ""]
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
TEST_FILE = re.compile(r"(_test|_fuzz)\.(cpp|h)$|Test[A-Za-z]*\.h$|Fixture\.h$")


class Rules:
    def __init__(self):
        self.folders = set()
        self.groups = {}
        self.allowed = {}        # folder -> [entries]
        self.test_allowed = {}   # folder -> [entries], for test files only
        self.system = []         # (header prefix, [folders])
        self.forbid = []         # (folders, [entries])
        self.exceptions = set()  # (file, include)
        self.generated = set()   # include strings of generated headers


def expand(words, rules, where):
    out = []
    for word in words:
        if word.startswith("@"):
            if word[1:] not in rules.groups:
                raise SystemExit("%s: unknown group %s" % (where, word))
            out.extend(rules.groups[word[1:]])
        else:
            out.append(word)
    return out


def read_rules(path):
    rules = Rules()
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            words = line.split()
            kind = words[0]
            if kind == "group":
                # group NAME = entries...
                if len(words) < 3 or words[2] != "=":
                    raise SystemExit("%s: expected `group NAME = ...`" % where)
                rules.groups[words[1]] = expand(words[3:], rules, where)
                continue
            if kind == "generated":
                rules.generated.update(words[1:])
                continue
            if kind == "except":
                # except FILE -> INCLUDE
                if len(words) != 4 or words[2] != "->":
                    raise SystemExit("%s: expected `except FILE -> INCLUDE`" % where)
                rules.exceptions.add((words[1], words[3]))
                continue
            if "->" not in words:
                raise SystemExit("%s: expected `FOLDER -> ...`" % where)
            arrow = words.index("->")
            left, right = words[1:arrow] if kind in ("tests-of", "system", "forbid") else words[:arrow], \
                expand(words[arrow + 1:], rules, where)
            left = expand(left, rules, where)
            if kind == "tests-of":
                for folder in left:
                    rules.test_allowed.setdefault(folder, []).extend(right)
            elif kind == "system":
                for header in left:
                    rules.system.append((header, right))
            elif kind == "forbid":
                rules.forbid.append((left, right))
            else:
                for folder in left:
                    rules.folders.add(folder)
                    rules.allowed.setdefault(folder, []).extend(right)
    return rules


def list_files(repo):
    files = set()
    for top in SCAN:
        for folder, dirs, names in os.walk(os.path.join(repo, top)):
            dirs[:] = [d for d in dirs if d not in ("build", ".git", "__pycache__")]
            for name in names:
                if name.endswith(EXTS):
                    files.add(os.path.relpath(os.path.join(folder, name), repo))
    return files


def folder_of(path, rules):
    best = None
    for folder in rules.folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def covers(entry, path):
    return path == entry or path.startswith(entry + "/")


def canonical(path):
    for root in ROOTS[:-1]:
        if path.startswith(root):
            return path[len(root):]
    return path


def suggest(name, including, files):
    """The layer path a non-qualified include should have been written with."""
    rel = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if rel in files:
        return canonical(rel)
    matches = [f for f in files if f.endswith("/" + name)]
    if len(matches) == 1:
        return canonical(matches[0])
    return None


def check(repo, rules):
    files = list_files(repo)
    problems = []
    for path in sorted(files):
        mine = folder_of(path, rules)
        is_test = bool(TEST_FILE.search(os.path.basename(path)))
        with open(os.path.join(repo, path), encoding="utf-8") as handle:
            lines = handle.read().split("\n")
        for number, line in enumerate(lines, 1):
            where = "%s:%d" % (path, number)
            angled = ANGLED.match(line)
            if angled:
                header = angled.group(1)
                for prefix, who in rules.system:
                    if header.startswith(prefix) and not any(covers(w, path) for w in who):
                        if (path, "<%s>" % header) not in rules.exceptions:
                            problems.append("%s: %s -> <%s>" % (where, mine or path, header))
                for left, right in rules.forbid:
                    if any(covers(f, path) for f in left) and any(
                            r.startswith("<") and ("<" + header).startswith(r) for r in right):
                        problems.append("%s: %s -> <%s>" % (where, mine or path, header))
                continue
            quoted = QUOTED.match(line)
            if not quoted:
                continue
            name = quoted.group(1)
            if name in rules.generated:
                continue
            targets = [root + name for root in ROOTS if root + name in files]
            if len(targets) != 1:
                fix = suggest(name, path, files)
                if len(targets) > 1:
                    problems.append('%s: "%s" names %s' % (where, name, " and ".join(targets)))
                elif fix:
                    problems.append('%s: "%s" is not written with its layer path: "%s"' %
                                    (where, name, fix))
                else:
                    problems.append('%s: "%s" names no file of the tree' % (where, name))
                continue
            target = targets[0]
            if canonical(target) != name:
                problems.append('%s: "%s" is not written with its layer path: "%s"' %
                                (where, name, canonical(target)))
                continue
            theirs = folder_of(target, rules)
            if mine is None:
                problems.append("%s: %s is in no folder of the rules" % (where, path))
                continue
            if theirs == mine:
                continue
            allowed = list(rules.allowed.get(mine, []))
            if is_test:
                for folder, extra in rules.test_allowed.items():
                    if covers(folder, mine):
                        allowed += extra
            ok = any(covers(entry, target) for entry in allowed)
            for left, right in rules.forbid:
                if any(covers(f, path) for f in left) and any(covers(r, target) for r in right):
                    ok = False
            if not ok and (path, name) not in rules.exceptions:
                problems.append("%s: %s -> %s" % (where, mine, theirs or target))
    return problems, files


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    rules_path = os.path.join(here, "include-rules.txt")
    args = []
    it = iter(argv)
    for arg in it:
        if arg == "--rules":
            rules_path = next(it)
        else:
            args.append(arg)
    repo = os.path.abspath(args[0] if args else os.path.join(here, ".."))
    rules = read_rules(rules_path)
    problems, files = check(repo, rules)
    # An exception that no longer matches an include is stale: the arrow was fixed.
    present = set()
    for path in files:
        with open(os.path.join(repo, path), encoding="utf-8") as handle:
            for line in handle:
                quoted = QUOTED.match(line) or ANGLED.match(line)
                if quoted:
                    text = quoted.group(1)
                    present.add((path, text))
                    present.add((path, "<%s>" % text))
    for path, name in sorted(rules.exceptions - present):
        problems.append("%s: the exception `%s -> %s` matches no include any more; remove it" %
                        (os.path.relpath(rules_path, repo), path, name))
    for problem in problems:
        print(problem)
    if problems:
        print("%d include problems (rules: %s)" % (len(problems), os.path.relpath(rules_path, repo)))
        return 1
    print("includes: %d files follow %s" % (len(files), os.path.relpath(rules_path, repo)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
