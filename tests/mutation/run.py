#!/usr/bin/env python3
"""Mutation run: how many one-change mutants of the product sources the tests notice.

Makes every one-change mutant of the given sources (relational, arithmetic and logical
operators changed, integer constants moved by one, conditions negated, statements deleted,
returned truth values swapped), or a sample of them, and puts each through every check that
CI runs and that can see it, in turn, until one fails:

  1. the suite of the `default` build, the programs as shipped (the fault sweep last); a
     mutant that the product compiles and the tests do not (a static assertion of a test)
     is killed there, by that build;
  2. the suite of the `sanitize` build, AddressSanitizer and UndefinedBehaviorSanitizer;
  3. the suite of the `libcxx` build, clang with libc++;
  4. the libFuzzer targets, each run from its corpus for a few seconds (`fuzz` build): the
     fuzz models count as tests;
  5. for a source that the Windows build compiles, the suite of the `windows-cross` build,
     run under wine.

A check runs only if its build compiles the mutant's file (as ninja's record of each
object's sources and headers says) into code other than the sources' own (the objects are
compared without their debug information); a mutant that no build compiling its file can
build did not build. A mutant that no build here compiles differently, such as a branch
for another processor, or a change that the compiler folds back to the same code, is
counted apart and listed. Several mutants run side by side,
each in a copy of the tree of its own, built incrementally.

Prints each file's score (mutants killed, of those that built and changed the code), what
killed them, and every mutant that lived. The same sources, paths, seed and sample size give
the same mutants.

Usage: tests/mutation/run.py [PATH ...] [--sample N] [--seed N] [--jobs N] [--work DIR]
                             [--skip CHECK ...]
PATH is a product file or folder (default: the whole product: the runtime with both
platform layers, the class pair and the bit operations). CHECK is one of default, sanitize,
libcxx, fuzz, windows-cross, to leave out for a quicker run. Run it by hand or from a
scheduled job; docs/testing.md gives its duration.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = pathlib.Path(__file__).resolve().parents[2]
PRODUCT = ("console/", "dispatch/", "bitops/")

# The fuzz target that models a facility, by the start of its sources' paths.
FUZZ_MODELS = [
    ("console/input/", "number_readers"),
    ("console/output/unsigned_image", "unsigned_image"),
    ("console/heap/", "heap_allowance"),
]
FUZZ_TARGETS = [target for _, target in FUZZ_MODELS]

# What the product is made of, without its tests.
PRODUCT_TARGETS = ("console", "console_heap_hooks", "dispatch_probe", "shift_probe")

# Tests that cannot notice a mutant: both of the checkouts they compare hold it.
NOT_FOR_MUTANTS = "^Build\\.Two_Checkouts_Build_Identical_Programs$"
SLOWEST = "^Fault_Sweep\\."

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
            # The line stays, empty, so that every location text below it keeps its line.
            found.append(Mutant(path, number, "deleted statement", line, "\n"))
    return found


def fuzz_target(path):
    return next((target for start, target in FUZZ_MODELS if path.startswith(start)), None)


class Build:
    """One preset's build folder in a worker's tree, and the code it compiled unmutated."""

    def __init__(self, tree, preset, log, jobs):
        self.tree, self.preset, self.log, self.jobs = tree, preset, log, jobs
        self.folder = tree / "build" / preset
        self.code = None  # object file: digest of everything in it but debug information
        self.compiled = set()  # the files of the tree that it compiles
        # The objects of a Windows build are COFF, which only the cross binutils read.
        self.objcopy = "x86_64-w64-mingw32-objcopy" if preset.startswith("windows") else "objcopy"

    def run(self, command):
        with open(self.log, "ab") as out:
            return subprocess.run(command, cwd=self.tree, stdout=out,
                                  stderr=subprocess.STDOUT).returncode == 0

    def configure(self):
        return self.run(["cmake", "--preset", self.preset])

    def build(self, *targets):
        command = ["cmake", "--build", str(self.folder), "-j", str(self.jobs)]
        return self.run(command + (["--target", *targets] if targets else []))

    def objects(self):
        return {str(path): path.stat().st_mtime_ns
                for pattern in ("*.o", "*.obj") for path in self.folder.rglob(pattern)}

    def digest(self, path):
        stripped = path + ".code"
        subprocess.run([self.objcopy, "--strip-debug", path, stripped], check=True)
        digest = hashlib.sha256(pathlib.Path(stripped).read_bytes()).hexdigest()
        os.remove(stripped)
        return digest

    def remember_code(self):
        self.code = {path: self.digest(path) for path in self.objects()}
        self.compiled = self.compiled_files()

    def compiled_files(self):
        """The tree's files that this build compiles, relative to the tree: each source and
        each header that an object depends on, as the compiler recorded them for ninja."""
        listing = subprocess.run(["ninja", "-C", str(self.folder), "-t", "deps"],
                                 capture_output=True, text=True, check=True).stdout
        tree = self.tree.resolve()
        files = set()
        for line in listing.splitlines():
            if not line.startswith("    "):
                continue
            # Through the facilities' view folders too: their links lead into the tree.
            path = pathlib.Path(os.path.realpath(self.folder / line.strip()))
            if path.is_relative_to(tree):
                files.add(str(path.relative_to(tree)))
        return files

    def build_changes_code(self):
        """Builds; None if it fails, else whether any object's code differs from its own."""
        before = self.objects()
        if not self.build():
            return None
        changed = False
        for path, stamp in self.objects().items():
            if before.get(path) != stamp and self.digest(path) != self.code.get(path):
                changed = True
        return changed

    def suite(self, jobs, selection):
        # The Windows suite runs under wine, and the workflow's own timeout is longer.
        timeout = "300" if self.preset.startswith("windows") else "180"
        return self.run(["ctest", "--test-dir", str(self.folder), "--timeout", timeout,
                         "--stop-on-failure", "-j", str(jobs), "-E", NOT_FOR_MUTANTS]
                        + selection)


# The builds whose suites a mutant goes through, in the order of the checks.
SUITES = ("default", "sanitize", "libcxx", "windows-cross")


class Worker:
    """A copy of the tree with its own builds, taking one mutant at a time."""

    def __init__(self, number, work, tracked, options):
        self.tree = work / f"tree{number}"
        self.log = work / f"log{number}.txt"
        self.options = options
        if self.tree.exists():
            shutil.rmtree(self.tree)
        for path in tracked:
            (self.tree / path).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ROOT / path, self.tree / path)
        # Side by side, the builds share the cores (and the memory that compiling takes).
        jobs = max(2, (os.cpu_count() or 4) // options.jobs)
        self.suites = [Build(self.tree, preset, self.log, jobs)
                       for preset in SUITES if preset not in options.skip]
        self.fuzz = None if "fuzz" in options.skip else Build(self.tree, "fuzz", self.log, jobs)

    def prepare(self):
        """Builds and remembers the unmutated code; the suites must pass on it."""
        for build in self.suites:
            if not (build.configure() and build.build() and build.suite(self.options.test_jobs, [])):
                return f"the {build.preset} suite does not pass on the sources as they are"
            build.remember_code()
        if self.fuzz:
            if not (self.fuzz.configure() and self.fuzz.build()):
                return "the fuzz targets do not build"
            self.fuzz.remember_code()
            for target in FUZZ_TARGETS:
                if self.fuzz_fails(target):
                    return f"the fuzz target {target} fails on the sources as they are"
        return None

    def fuzz_fails(self, target):
        corpus = ROOT / "tests" / "fuzz" / "corpus" / target
        dictionary = ROOT / "tests" / "fuzz" / f"{target}.dict"
        found = tempfile.mkdtemp(prefix="found_", dir=self.tree)
        command = [str(self.fuzz.folder / "tests" / "fuzz" / f"{target}_fuzz"),
                   f"-max_total_time={self.options.fuzz_seconds}",
                   f"-artifact_prefix={found}/", found, str(corpus)]
        if dictionary.exists():
            command.insert(1, f"-dict={dictionary}")
        passed = self.fuzz.run(command)
        shutil.rmtree(found)
        return not passed

    def outcome(self, mutant):
        """What the checks make of the mutant in the tree: (outcome, the check that killed it)."""
        jobs = self.options.test_jobs
        built = False
        changed_any = False
        for build in self.suites:
            # A build that does not compile the file has nothing to say about it.
            if mutant.file not in build.compiled:
                continue
            changed = build.build_changes_code()
            if changed is None:
                # The product builds and the tests do not: a static assertion of a test
                # holds the mutant to account at compile time.
                if build.build(*PRODUCT_TARGETS):
                    return "killed", f"{build.preset} build of the tests"
                continue
            built = True
            changed_any = changed_any or changed
            if not changed:
                continue
            if build.preset == "default":
                # The slowest tests last: most mutants fall to the others first.
                passed = build.suite(jobs, ["-E", SLOWEST]) and build.suite(jobs, ["-R", SLOWEST])
            else:
                passed = build.suite(jobs, [])
            if not passed:
                return "killed", f"{build.preset} suite"
        if self.fuzz and mutant.file in self.fuzz.compiled:
            changed = self.fuzz.build_changes_code()
            if changed is not None:
                built = True
                changed_any = changed_any or changed
                # The target that models the mutant's facility first.
                first = fuzz_target(mutant.file)
                order = sorted(FUZZ_TARGETS, key=lambda target: target != first)
                if changed and any(self.fuzz_fails(target) for target in order):
                    return "killed", "fuzz target"
        if not built:
            return "did not build", None
        if not changed_any:
            return "unchanged code", None
        return "LIVES", None

    def take(self, mutant):
        target = self.tree / mutant.file
        original = target.read_text()
        lines = original.splitlines(keepends=True)
        lines[mutant.line] = mutant.after
        target.write_text("".join(lines))
        try:
            return self.outcome(mutant)
        finally:
            target.write_text(original)


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("paths", nargs="*", default=list(PRODUCT))
    options.add_argument("--sample", type=int, help="draw this many mutants instead of all")
    options.add_argument("--seed", type=int, default=1)
    options.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 4) // 4),
                         help="mutants side by side (default: a quarter of the cores)")
    options.add_argument("--test-jobs", type=int, default=4, help="tests side by side per mutant")
    options.add_argument("--fuzz-seconds", type=int, default=5)
    options.add_argument("--work", help="folder for the copies of the tree (default: temporary)")
    options.add_argument("--skip", nargs="*", default=[], choices=SUITES + ("fuzz",),
                         help="checks to leave out")
    arguments = options.parse_args()

    tracked = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.split()
    chosen = tuple(p.rstrip("/") for p in arguments.paths)
    sources = sorted(p for p in tracked if p.startswith(PRODUCT) and p.endswith((".cpp", ".h"))
                     and any(p == c or p.startswith(c + "/") for c in chosen))
    pool = [m for path in sources for m in candidates(path)]
    mutants = pool
    if arguments.sample is not None:
        mutants = random.Random(arguments.seed).sample(pool, min(arguments.sample, len(pool)))

    work = pathlib.Path(arguments.work or tempfile.mkdtemp(prefix="mutation_"))
    work.mkdir(parents=True, exist_ok=True)
    jobs = max(1, min(arguments.jobs, len(mutants)))
    workers = [Worker(n, work, tracked, arguments) for n in range(jobs)]
    print(f"{len(mutants)} mutants of {len(pool)} in {', '.join(chosen)}; {jobs} side by side; "
          f"logs in {work}", flush=True)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool_of_workers:
        for problem in pool_of_workers.map(Worker.prepare, workers):
            if problem:
                sys.exit(f"{problem}; see the logs in {work}")

    idle = list(workers)
    lock = threading.Lock()
    results = [None] * len(mutants)
    done = [0]

    def take(index):
        with lock:
            worker = idle.pop()
        try:
            results[index] = worker.take(mutants[index])
        finally:
            with lock:
                idle.append(worker)
                done[0] += 1
                mutant = mutants[index]
                outcome, check = results[index] or ("failed to run", None)
                print(f"[{done[0]}/{len(mutants)}] {outcome}{f' ({check})' if check else ''}: "
                      f"{mutant.file}:{mutant.line + 1} {mutant.kind}", flush=True)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool_of_workers:
        list(pool_of_workers.map(take, range(len(mutants))))

    report(mutants, results)


def report(mutants, results):
    scores = collections.defaultdict(lambda: [0, 0])  # file: [killed, built and changed]
    counts = collections.Counter(outcome for outcome, _ in results)
    checks = collections.Counter(check for _, check in results if check)
    for mutant, (outcome, _) in zip(mutants, results):
        if outcome in ("killed", "LIVES"):
            scores[mutant.file][1] += 1
            scores[mutant.file][0] += outcome == "killed"
    print("\nfile                                              killed/built")
    for path in sorted(scores):
        killed, built = scores[path]
        print(f"{path:50} {killed:3}/{built}")
    total_killed = sum(s[0] for s in scores.values())
    total_built = sum(s[1] for s in scores.values())
    if total_built:
        print(f"{'all':50} {total_killed:3}/{total_built}  score "
              f"{total_killed / total_built:.2f}")
    print("\n" + ", ".join(f"{count} {outcome}" for outcome, count in sorted(counts.items())))
    print("killed by: " + ", ".join(f"{check} {count}" for check, count in checks.most_common()))
    for title, wanted in (("unchanged code", "unchanged code"), ("lives", "LIVES")):
        for mutant, (outcome, _) in zip(mutants, results):
            if outcome == wanted:
                print(f"\n{title}: {mutant.file}:{mutant.line + 1} ({mutant.kind})\n"
                      f"  - {mutant.before.strip()}\n  + {mutant.after.strip() or '(deleted)'}")


if __name__ == "__main__":
    main()
