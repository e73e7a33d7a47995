#!/usr/bin/env python3
"""How both programs end under a small stack limit (`ulimit -s`).

Each run is a child with the stack limit set between fork and exec, as a shell's ulimit
sets it, and an empty environment (or, with --environment, this one). The kernel places the
top of the stack at random within its first pages, so runs at one limit differ: the script
runs each dialogue many times at each limit and counts how the runs ended, against the same
run without a limit. It prints a Markdown table: for each program, input and limit, the
runs that ended as without a limit, those killed by a signal before any output, and those
that ended otherwise, with their report. Not a test: run it by hand.

    python3 tests/benchmarks/stack_limit/run.py [BUILD_DIRECTORY] [--runs N] [--limits 10,12,16]
"""
import argparse
import collections
import os
import pathlib
import resource
import subprocess

# A dialogue that ends normally and one that ends with a report, for each program.
INPUTS = {
    "dispatch/dispatch_probe": [b"3 4\n9\n", b"x\n"],
    "bitops/shift_probe": [b"5 1\n0\n", b"x\n"],
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--limits", default="10,12,14,15,16,20")
    parser.add_argument("--environment", action="store_true",
                        help="pass this environment on, not an empty one")
    arguments = parser.parse_args()
    environment = dict(os.environ) if arguments.environment else {}
    limits = [int(limit) for limit in arguments.limits.split(",")]

    print("| program | input | `ulimit -s` | as without a limit | killed before any output | otherwise |")
    print("|---|---|---|---|---|---|")
    for program, inputs in INPUTS.items():
        path = str(pathlib.Path(arguments.build) / program)
        for answers in inputs:
            unlimited = subprocess.run([path], input=answers, capture_output=True, env=environment)
            expected = (unlimited.returncode, unlimited.stdout, unlimited.stderr)
            for limit in limits:
                def set_limit(kibibytes=limit):
                    resource.setrlimit(resource.RLIMIT_STACK, (kibibytes * 1024, kibibytes * 1024))
                endings = collections.Counter()
                for _ in range(arguments.runs):
                    run = subprocess.run([path], input=answers, capture_output=True,
                                         env=environment, preexec_fn=set_limit)
                    if (run.returncode, run.stdout, run.stderr) == expected:
                        endings["same"] += 1
                    elif run.returncode < 0 and not run.stdout:
                        endings["killed"] += 1
                    else:
                        report = run.stderr.decode(errors="replace").strip() or "no report"
                        where = "before its first prompt" if len(run.stdout) <= 1 else \
                            f"after {len(run.stdout)} of {len(unlimited.stdout)} bytes"
                        endings[f"{report}, {where}"] += 1
                others = "; ".join(f"{count}: {what}" for what, count in endings.items()
                                   if what not in ("same", "killed"))
                shown = answers.decode().replace("\n", "\\n")
                print(f"| {pathlib.Path(program).name} | `{shown}` | {limit} | {endings['same']} "
                      f"| {endings['killed']} | {others} |")


if __name__ == "__main__":
    main()
