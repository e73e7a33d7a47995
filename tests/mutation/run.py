#!/usr/bin/env python3
"""Mutation run: how many one-change mutants of the product sources the suite notices.

Samples COUNT mutants with SEED from the runtime, the class pair and the bit operations
(relational, arithmetic and logical operators changed, integer constants moved by one,
conditions negated, statements deleted, returned truth values swapped), and for each one
builds the sanitize preset in a copy of the tree, runs the whole suite, and puts the source
back. Prints each file's score (mutants the suite failed on, of those that built) and every
mutant that lived. The same seed and count on the same sources give the same mutants.

Usage: tests/mutation/run.py [--seed N] [--count N] [--work DIR] [--preset NAME]
It takes minutes per dozen mutants; run it by hand or from a scheduled job.
"""

import argparse
import collections
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PRODUCT = ("console/", "dispatch/", "bitops/")

# (kind, pattern, replacement); a pattern's every match on a line is one candidate.
OPERATOR_CHANGES = [
    ("relational", r"(?<=\s)<=(?=\s)", "<"),
    ("relational", r"(?<=\s)>=(?=\s)", ">"),
    ("relational", r"(?<=\s)<(?=\s)", "<="),
    ("relational", r"(?<=\s)>(?=\s)", ">="),
    ("relational", r"(?<=\s)==(?=\s)", "!="),
    ("relational", r"(?<=\s)!=(?=\s)", "=="),
    ("arithmetic", r"(?<=\s)\+(?=\s)", "-"),
    ("arithmetic", r"(?<=\s)-(?=\s)", "+"),
    ("arithmetic", r"(?<=\s)\*(?=\s)", "/"),
    ("arithmetic", r"\+\+", "--"),
    ("logical", r"(?<=\s)&&(?=\s)", "||"),
    ("logical", r"(?<=\s)\|\|(?=\s)", "&&"),
    ("constant", r"(?<![\w.#])(\d+)(?![\w.'])", None),
    ("return", r"\breturn true;", "return false;"),
    ("return", r"\breturn false;", "return true;"),
]

# A whole-line statement that does something: a call, an assignment, an increment.
STATEMENT = re.compile(r"\s*(\(void\)\s*)?[A-Za-z_:][\w:.\->\[\]]*(\(|\s*(=[^=]|[-+*/|&]=)|\+\+|--)"
                       r".*;\s*$")
NOT_A_STATEMENT = re.compile(r"\s*(return|const|constexpr|static|using|friend|virtual|explicit|"
                             r"inline|extern|template|typedef|struct|class|enum|namespace|"
                             r"auto|case|else|if|for|while|switch)\b")

Mutant = collections.namedtuple("Mutant", "file line kind before after")


def is_code(line):
    text = line.strip()
    return bool(text) and not text.startswith(("//", "#", "/*", "*", "static_assert"))


def candidates(path):
    lines = (ROOT / path).read_text().splitlines(keepends=True)
    found = []
    for number, line in enumerate(lines):
        if not is_code(line):
            continue
        code = line.split("//")[0]
        for kind, pattern, replacement in OPERATOR_CHANGES:
            for match in re.finditer(pattern, code):
                new = replacement if replacement is not None else str(int(match.group(1)) + 1)
                after = line[: match.start()] + new + line[match.end():]
                found.append(Mutant(path, number, kind, line, after))
        condition = re.search(r"\bif \((.*)\)( \{| [^;]*;)?\s*$", code)
        if condition:
            after = line.replace("if (" + condition.group(1) + ")",
                                 "if (!(" + condition.group(1) + "))", 1)
            found.append(Mutant(path, number, "negated condition", line, after))
        if STATEMENT.match(code) and not NOT_A_STATEMENT.match(code):
            found.append(Mutant(path, number, "deleted statement", line, ""))
    return found


def run(command, cwd, log):
    with open(log, "ab") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("--seed", type=int, default=1)
    options.add_argument("--count", type=int, default=40)
    options.add_argument("--work", help="folder for the copy of the tree (default: temporary)")
    options.add_argument("--preset", default="sanitize")
    arguments = options.parse_args()

    tracked = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.split()
    # The Windows layer is not built here, so no mutant of it could fail the suite.
    sources = sorted(p for p in tracked if p.startswith(PRODUCT) and p.endswith((".cpp", ".h"))
                     and "/windows/" not in p)
    pool = [m for path in sources for m in candidates(path)]
    sample = random.Random(arguments.seed).sample(pool, min(arguments.count, len(pool)))

    work = pathlib.Path(arguments.work or tempfile.mkdtemp(prefix="mutation_"))
    tree = work / "tree"
    if tree.exists():
        shutil.rmtree(tree)
    for path in tracked:
        (tree / path).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / path, tree / path)
    log = work / "log.txt"
    build = ["cmake", "--build", "--preset", arguments.preset]
    suite = ["ctest", "--preset", arguments.preset, "--timeout", "120", "--stop-on-failure"]
    if run(["cmake", "--preset", arguments.preset], tree, log) or run(build, tree, log) \
            or run(suite, tree, log):
        sys.exit(f"the suite does not pass on the sources as they are; see {log}")

    print(f"{len(sample)} mutants of {len(pool)}, seed {arguments.seed}, preset "
          f"{arguments.preset}; log in {log}", flush=True)
    scores = collections.defaultdict(lambda: [0, 0])  # file: [killed, built]
    living = []
    for index, mutant in enumerate(sample, 1):
        target = tree / mutant.file
        original = target.read_text()
        lines = original.splitlines(keepends=True)
        lines[mutant.line] = mutant.after
        target.write_text("".join(lines))
        try:
            if run(build, tree, log):
                outcome = "did not build"
            else:
                scores[mutant.file][1] += 1
                if run(suite, tree, log):
                    scores[mutant.file][0] += 1
                    outcome = "killed"
                else:
                    outcome = "LIVES"
                    living.append(mutant)
        finally:
            target.write_text(original)
        print(f"[{index}/{len(sample)}] {outcome}: {mutant.file}:{mutant.line + 1} "
              f"{mutant.kind}", flush=True)
    run(build, tree, log)

    print("\nfile                                              killed/built")
    for path in sorted(scores):
        killed, built = scores[path]
        print(f"{path:50} {killed:3}/{built}")
    total_killed = sum(s[0] for s in scores.values())
    total_built = sum(s[1] for s in scores.values())
    if total_built:
        print(f"{'all':50} {total_killed:3}/{total_built}  score "
              f"{total_killed / total_built:.2f}")
    for mutant in living:
        print(f"\nlives: {mutant.file}:{mutant.line + 1} ({mutant.kind})\n"
              f"  - {mutant.before.strip()}\n  + {mutant.after.strip() or '(deleted)'}")


if __name__ == "__main__":
    main()
