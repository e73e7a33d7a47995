#!/usr/bin/env python3
"""Whole-process benchmark: both programs against statically linked C baselines that make
the same write requests, run side by side in alternating rounds on this machine.

Prints, for each measure, the median ratio (program / baseline) over the rounds with its
spread, and then instructions per pass and peak memory. Not a test: run it by hand.

    python3 tests/benchmarks/whole_process/run.py [BUILD_DIRECTORY] [--rounds N]
"""
import argparse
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
TARGETS = {"start": 1.05, "report": 1.10, "cpu": 1.03, "memory": 1.15}


def spawn(launcher, command, input_path):
    """Runs `command` once through the launcher; returns (wall seconds, CPU seconds, peak
    resident KiB, exit status)."""
    result = subprocess.run([launcher, str(input_path)] + command, capture_output=True, text=True,
                            check=True)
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
    """Reads the executable, so that its pages are in the page cache: a page that is not
    there is not mapped around a fault, which would make resident memory depend on what the
    machine evicted last."""
    with open(command[0], "rb") as executable:
        while executable.read(1 << 20):
            pass


def compare(launcher, name, program, baseline, input_path, rounds, runs, pick):
    """Median over `rounds` of (median of `runs` program runs / median of `runs` baseline
    runs), alternating the two run by run."""
    ratios = []
    program_values, baseline_values = [], []
    for _ in range(rounds):
        ours, theirs = [], []
        for _ in range(runs):
            warm(program)
            warm(baseline)
            ours.append(pick(spawn(launcher, program, input_path)))
            theirs.append(pick(spawn(launcher, baseline, input_path)))
        program_values.append(statistics.median(ours))
        baseline_values.append(statistics.median(theirs))
        ratios.append(program_values[-1] / baseline_values[-1])
    return {"name": name, "ratio": statistics.median(ratios), "low": min(ratios),
            "high": max(ratios), "program": statistics.median(program_values),
            "baseline": statistics.median(baseline_values)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--runs", type=int, default=100, help="runs of each program per round")
    arguments = parser.parse_args()
    build = pathlib.Path(arguments.build).resolve()
    shift = str(build / "bitops" / "shift_probe")
    dispatch = str(build / "dispatch" / "dispatch_probe")

    work = pathlib.Path(tempfile.mkdtemp(prefix="probes_bench_"))
    baseline = str(work / "baseline")
    launcher = str(work / "launcher")
    # The baseline carries the programs' protections: a static PIE, hardened as they are.
    subprocess.run(["cc", "-O2", "-static-pie", "-fPIE", "-fstack-protector-strong",
                    "-fstack-clash-protection", "-fcf-protection", "-D_FORTIFY_SOURCE=2",
                    "-Wl,-z,relro", "-Wl,-z,now", "-Wl,-z,noexecstack", "-Wno-unused-result", "-o", baseline,
                    str(HERE / "baseline.c")], check=True)
    subprocess.run(["cc", "-O2", "-static", "-nostdlib", "-fno-stack-protector", "-fno-builtin",
                    "-o", launcher, str(HERE / "launcher.c")], check=True)

    zero = work / "zero.txt"
    zero.write_text("0\n")
    bad = work / "bad.txt"
    bad.write_text("x\n")
    passes = 20000
    dialogue = work / "dialogue.txt"
    dialogue.write_text("5\n6\n" * passes + "0\n")
    short_dialogue = work / "short.txt"
    short_dialogue.write_text("5\n6\n" * (passes // 10) + "0\n")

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
                                         prompt_baseline, zero, rounds, arguments.runs, wall)))
        results.append(("report", compare(launcher, f"start to exit with a report, input x, {label}",
                                          [program], report_baseline, bad, rounds, arguments.runs, wall)))
        results.append(("memory", compare(launcher, f"peak resident memory, one prompt, {label}", [program],
                                          prompt_baseline, zero, rounds, 20, memory)))
    results.append(("cpu", compare(launcher, f"CPU time, {passes}-pass shift_probe dialogue", [shift],
                                   [baseline, "shift"], dialogue, rounds, 11, cpu)))

    print(f"{'measure':58} {'ratio':>6} {'spread':>13} {'target':>7}")
    within = True
    for kind, result in results:
        ok = result["ratio"] <= TARGETS[kind]
        within &= ok
        print(f"{result['name']:58} {result['ratio']:6.3f} {result['low']:6.3f}-{result['high']:<6.3f}"
              f" {'<= ' + str(TARGETS[kind]):>7} {'' if ok else 'OVER'}")
    print()
    for kind, result in results:
        if kind == "memory":
            print(f"{result['name']}: {result['program']:.0f} KiB, baseline {result['baseline']:.0f} KiB")

    if shutil.which("valgrind"):
        print()
        for label, command in (("shift_probe", [shift]), ("C baseline", [baseline, "shift"])):
            long_run = instructions(command, dialogue)
            short_run = instructions(command, short_dialogue)
            start_up = instructions(command, zero)
            per_pass = (long_run - short_run) / (passes - passes // 10)
            print(f"{label:12} instructions per pass {per_pass:8.1f}, one-prompt run {start_up:>9,}")
        for label, command in (("shift_probe", [shift]), ("dispatch_probe", [dispatch])):
            print(f"{label:14} instructions of a run that ends with a report: "
                  f"{instructions(command, bad):,}")
    shutil.rmtree(work)
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
