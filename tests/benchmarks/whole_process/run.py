#!/usr/bin/env python3
"""Whole-process benchmark: both programs against C baselines that make the same system
calls, linked as the programs are.

On this machine (x86-64) the two run side by side in alternating rounds, the baseline linked
as the build links its programs: a static PIE for the project's own build, a PIE on the
shared C library where the build links the C and C++ libraries as shared ones
(PROBES_STATIC_PROGRAMS off, as the Debian packages do; the ratios then have no target, as
the C++ library's load is the price of that link); the script prints, for each measure, the median ratio (program / baseline) over the rounds
with its spread, then instructions per pass, the write requests of a dialogue and peak
memory (exact: the child's VmHWM at its exit, both executables read afresh into the page
cache first). With --architectures it counts instead, under qemu-user, the guest
instructions of a one-prompt run and of a run that ends with a report, for each cross build
given (a folder configured with a linux-<arch> preset), both programs against a baseline
built with that build's compiler and linked the same way. Both print Markdown tables, and
exit 1 when a ratio is over its target. Not a test: run it by hand.

    python3 tests/benchmarks/whole_process/run.py [BUILD_DIRECTORY] [--rounds N]
    python3 tests/benchmarks/whole_process/run.py --architectures build/linux-*
"""
import argparse
import datetime
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
SHIFT_PROMPT = "Enter a Positive value (Zero to Quit): "
DISPATCH_PROMPT = "Enter First Integer Value:  "
TARGETS = {"start": 1.05, "report": 1.10, "cpu": 1.03, "memory": 1.05}
# Guest instructions of a cross build's run against its baseline's.
ARCHITECTURE_TARGET = 1.25
HARDENING = ["-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-Wl,-z,relro", "-Wl,-z,now",
             "-Wl,-z,noexecstack", "-Wno-unused-result"]


def spawn(launcher, mode, command, input_path):
    """Runs `command` once through the launcher in `mode` ("time" or "peak"); returns (wall
    seconds, CPU seconds, peak resident KiB, exit status)."""
    result = subprocess.run([launcher, mode, str(input_path)] + command, capture_output=True,
                            text=True, check=True)
    wall, cpu, memory, status = result.stdout.split()
    return int(wall) / 1e9, int(cpu) / 1e9, int(memory), int(status)


def instructions(command, input_path):
    """User-space instructions of one run, counted by cachegrind."""
    with open(input_path, "rb") as stdin:
        result = subprocess.run(["valgrind", "--tool=cachegrind", "--cache-sim=no",
                                 "--cachegrind-out-file=/dev/null"] + command,
                                stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, check=False)
    match = re.search(r"I\s+refs:\s+([\d,]+)", result.stderr)
    return int(match.group(1).replace(",", "")) if match else None


def warm(command):
    """Reads the executable, so that its pages stay in the page cache: a page that is not
    there is not mapped around a fault."""
    with open(command[0], "rb") as executable:
        while executable.read(1 << 20):
            pass


def recache(path):
    """Drops the file's pages from the page cache and reads them back, as a program is read
    from disk. How many pages the kernel maps around a fault depends on how the cache holds
    the file, and a file the linker has just written is held otherwise than one read in."""
    descriptor = os.open(path, os.O_RDONLY)
    try:
        os.fsync(descriptor)
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
        while os.read(descriptor, 1 << 20):
            pass
    finally:
        os.close(descriptor)


def compare(launcher, name, program, baseline, input_path, rounds, runs, pick, mode="time"):
    """Median over `rounds` of (median of `runs` program runs / median of `runs` baseline
    runs), alternating the two run by run."""
    ratios = []
    program_values, baseline_values = [], []
    for _ in range(rounds):
        ours, theirs = [], []
        for _ in range(runs):
            warm(program)
            warm(baseline)
            ours.append(pick(spawn(launcher, mode, program, input_path)))
            theirs.append(pick(spawn(launcher, mode, baseline, input_path)))
        program_values.append(statistics.median(ours))
        baseline_values.append(statistics.median(theirs))
        ratios.append(program_values[-1] / baseline_values[-1])
    return {"name": name, "ratio": statistics.median(ratios), "low": min(ratios),
            "high": max(ratios), "program": statistics.median(program_values),
            "baseline": statistics.median(baseline_values)}


def write_requests(command, input_path):
    """The write system calls of one run, counted by strace; None without strace."""
    if not shutil.which("strace"):
        return None
    with open(input_path, "rb") as stdin:
        result = subprocess.run(["strace", "-f", "-c", "-e", "trace=write", "-o", "/dev/stderr"]
                                + command, stdin=stdin, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=False)
    match = re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$", result.stderr, re.M)
    return int(match.group(1)) if match else None


def table(header, rows):
    """A Markdown table, ready to paste."""
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def write_inputs(work, passes):
    inputs = {"zero": "0\n", "bad": "x\n", "dialogue": "5\n6\n" * passes + "0\n",
              "short": "5\n6\n" * (passes // 10) + "0\n"}
    paths = {}
    for name, text in inputs.items():
        paths[name] = work / f"{name}.txt"
        paths[name].write_text(text)
    return paths


def native(arguments, work):
    build = pathlib.Path(arguments.build).resolve()
    shift = str(build / "bitops" / "shift_probe")
    dispatch = str(build / "dispatch" / "dispatch_probe")
    baseline = str(work / "baseline")
    launcher = str(work / "launcher")
    cache = cache_entries(build)
    shared = cache.get("PROBES_STATIC_PROGRAMS", "ON").upper() in ("OFF", "0", "FALSE", "NO")
    static = not shared and cache.get("PROBES_HAVE_STATIC_PIE") == "1"
    link = ("PIE, the C and C++ libraries shared" if shared else
            "static PIE" if static else "PIE on the shared C library")
    print(f"The programs: {link}; the C baseline: {'static PIE' if static else 'PIE'}.\n")
    # The baseline carries the programs' protections, hardened and linked as they are.
    subprocess.run(["cc", "-O2", "-static-pie" if static else "-pie", "-fPIE",
                    "-fstack-clash-protection", "-fcf-protection", *HARDENING, "-o", baseline,
                    str(HERE / "baseline.c")], check=True)
    subprocess.run(["cc", "-O2", "-static", "-nostdlib", "-fno-stack-protector", "-fno-builtin",
                    "-o", launcher, str(HERE / "launcher.c")], check=True)
    passes = 20000
    paths = write_inputs(work, passes)
    for executable in (shift, dispatch, baseline):
        recache(executable)

    # The report the programs write for "x", so that the baseline writes as many characters.
    def message_of(program):
        result = subprocess.run([program], input="x\n", capture_output=True, text=True, check=False)
        return result.stderr.strip().split(" : ", 1)[1]

    wall = lambda measured: measured[0]
    cpu = lambda measured: measured[1]
    memory = lambda measured: measured[2]
    rounds = arguments.rounds
    results = []
    for label, program, prompt in (("shift_probe", shift, SHIFT_PROMPT),
                                   ("dispatch_probe", dispatch, DISPATCH_PROMPT)):
        prompt_baseline = [baseline, "prompt", prompt]
        report_baseline = [baseline, "report", prompt, message_of(program)]
        results.append(("start", compare(launcher, f"start to exit, input 0, {label}", [program],
                                         prompt_baseline, paths["zero"], rounds, arguments.runs,
                                         wall)))
        results.append(("report", compare(launcher, f"start to exit with a report, input x, {label}",
                                          [program], report_baseline, paths["bad"], rounds,
                                          arguments.runs, wall)))
        results.append(("memory", compare(launcher, f"peak resident memory, one prompt, {label}",
                                          [program], prompt_baseline, paths["zero"], rounds, 20,
                                          memory, "peak")))
    results.append(("cpu", compare(launcher, f"CPU time, {passes}-pass shift_probe dialogue",
                                   [shift], [baseline, "shift"], paths["dialogue"], rounds, 11, cpu)))

    within = True
    rows = []
    for kind, result in results:
        ok = shared or result["ratio"] <= TARGETS[kind]
        within &= ok
        rows.append([result["name"], f"{result['ratio']:.3f}",
                     f"{result['low']:.3f}-{result['high']:.3f}",
                     "-" if shared else f"<= {TARGETS[kind]}", "" if ok else "OVER"])
    print(table(["measure", "ratio", "spread", "target", ""], rows))
    print()
    rows = [[result["name"], f"{result['program'] * 1e6:.0f}", f"{result['baseline'] * 1e6:.0f}"]
            for kind, result in results if kind in ("start", "report")]
    print(table(["wall time, median (µs)", "program", "baseline"], rows))
    print()
    rows = [[result["name"], f"{result['program']:.0f}", f"{result['baseline']:.0f}"]
            for kind, result in results if kind == "memory"]
    print(table(["peak resident memory (KiB)", "program", "baseline"], rows))

    if shutil.which("valgrind"):
        print()
        rows = []
        for label, command in (("shift_probe", [shift]), ("C baseline", [baseline, "shift"])):
            long_run = instructions(command, paths["dialogue"])
            short_run = instructions(command, paths["short"])
            per_pass = (long_run - short_run) / (passes - passes // 10)
            rows.append([label, f"{per_pass:.1f}", f"{instructions(command, paths['zero']):,}",
                         write_requests(command, paths["dialogue"]) or "-"])
        print(table(["x86-64", "instructions a pass", "one-prompt run",
                     f"writes, {passes}-pass dialogue"], rows))
        print()
        rows = [[label, f"{instructions(command, paths['bad']):,}"]
                for label, command in (("shift_probe", [shift]), ("dispatch_probe", [dispatch]))]
        print(table(["x86-64", "instructions of a run that ends with a report"], rows))
    return within


def cache_entries(build):
    entries = {}
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        match = re.match(r"([A-Za-z_0-9-]+):[A-Z]+=(.*)$", line)
        if match:
            entries[match.group(1)] = match.group(2)
    return entries


def guest_instructions(emulator, command, input_path):
    """Guest instructions of one run under qemu-user: one "Trace" line per instruction when
    each instruction is a block of its own."""
    with open(input_path, "rb") as stdin:
        process = subprocess.Popen(emulator + ["-singlestep", "-d", "exec,nochain"] + command,
                                   stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        count = 0
        for line in process.stderr:
            count += line.startswith(b"Trace ")
        process.wait()
    return count


def architectures(arguments, work):
    paths = write_inputs(work, 0)
    within = True
    rows = []
    for folder in arguments.architectures:
        build = pathlib.Path(folder).resolve()
        cache = cache_entries(build)
        toolchain = pathlib.Path(cache["CMAKE_TOOLCHAIN_FILE"])
        if not toolchain.is_absolute():
            toolchain = HERE.parents[2] / toolchain
        settings = dict(re.findall(r"set\((probes_\w+) (\S+)\)", toolchain.read_text()))
        triplet, emulator = settings["probes_triplet"], settings["probes_qemu"]
        emulator = [emulator, "-L", f"/usr/{triplet}"]
        static = cache.get("PROBES_HAVE_STATIC_PIE") == "1"
        flags = ["-O2", "-fPIE", *HARDENING]
        flags += ["-static-pie"] if static else ["-pie"]
        if cache.get("PROBES_HAVE_fstack_clash_protection") == "1":
            flags.append("-fstack-clash-protection")
        if cache.get("PROBES_HAVE_fcf_protection") == "1":
            flags.append("-fcf-protection")
        baseline = str(work / f"baseline-{triplet}")
        subprocess.run([f"{triplet}-gcc", *flags, "-o", baseline, str(HERE / "baseline.c")],
                       check=True)
        architecture = build.name.removeprefix("linux-")
        link = "static PIE" if static else "PIE on the shared C library"
        for label, program, prompt in (("shift_probe", "bitops/shift_probe", SHIFT_PROMPT),
                                       ("dispatch_probe", "dispatch/dispatch_probe",
                                        DISPATCH_PROMPT)):
            program = str(build / program)
            report = subprocess.run(emulator + [program], input="x\n", capture_output=True,
                                    text=True, check=False).stderr
            message = report.strip().splitlines()[0].split(" : ", 1)[1]
            cells = [architecture, link, label]
            for input_name, baseline_command in (("zero", [baseline, "prompt", prompt]),
                                                 ("bad", [baseline, "report", prompt, message])):
                ours = guest_instructions(emulator, [program], paths[input_name])
                theirs = guest_instructions(emulator, baseline_command, paths[input_name])
                ratio = ours / theirs
                # The target is for start-up; a report's cost is that of the throw.
                ok = input_name != "zero" or ratio <= ARCHITECTURE_TARGET
                within &= ok
                cells += [f"{ours:,}", f"{theirs:,}", f"{ratio:.3f}" + ("" if ok else " OVER")]
            rows.append(cells)
            print(" | ".join(cells), file=sys.stderr, flush=True)
    print(table(["architecture", "link", "program", "one prompt", "C baseline", "ratio",
                 "ending with a report", "C baseline", "ratio"], rows))
    version = subprocess.run([emulator[0], "--version"], capture_output=True, text=True,
                             check=False).stdout.splitlines()
    print(f"\n{version[0] if version else emulator[0]}; target: a one-prompt run's ratio <= "
          f"{ARCHITECTURE_TARGET}")
    return within


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--runs", type=int, default=100, help="runs of each program per round")
    parser.add_argument("--architectures", nargs="+", metavar="CROSS_BUILD",
                        help="count guest instructions under qemu-user for these cross builds")
    arguments = parser.parse_args()
    work = pathlib.Path(tempfile.mkdtemp(prefix="probes_bench_"))
    revision = subprocess.run(["git", "-C", str(HERE), "rev-parse", "--short", "HEAD"],
                              capture_output=True, text=True, check=False).stdout.strip()
    print(f"Run {datetime.date.today().isoformat()} at {revision or 'an unknown commit'}, "
          f"{os.cpu_count()} cores.\n")
    try:
        within = architectures(arguments, work) if arguments.architectures else native(arguments, work)
    finally:
        shutil.rmtree(work)
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
