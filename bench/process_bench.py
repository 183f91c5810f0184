#!/usr/bin/env python3
"""Times whole runs of a program: wall time (median, fastest, 90th percentile) and peak resident memory.

    python3 bench/process_bench.py [-n RUNS] [--vs "BASELINE COMMAND"] -- COMMAND [ARGS...]

With --vs the baseline and the command run in turns, so a change of the machine's load hits both alike. Every
run gets a fresh data folder through the placeholder {data} in the command, if it has one.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command):
    with tempfile.TemporaryDirectory(prefix="cargame-bench-") as data:
        argv = [a.replace("{data}", data) for a in command]
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"process_bench: {shlex.join(argv)} exited with {os.waitstatus_to_exitcode(status)}")
        return wall * 1000, usage.ru_maxrss / 1024  # ms, MiB (ru_maxrss is in KiB on Linux)


def report(label, runs):
    walls = sorted(w for w, _ in runs)
    p90 = walls[min(len(walls) - 1, int(round(0.9 * (len(walls) - 1))))]
    rss = max(m for _, m in runs)
    print(f"{label:9} runs {len(runs):3}  wall median {statistics.median(walls):8.1f} ms  fastest {walls[0]:8.1f} ms"
          f"  p90 {p90:8.1f} ms  peak RSS {rss:7.1f} MiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", type=int, default=10, help="runs of each command (default 10)")
    parser.add_argument("--vs", help="a baseline command, run in turns with the measured one")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to time")
    baseline = shlex.split(args.vs) if args.vs else None
    measured, base = [], []
    for _ in range(args.n):
        if baseline:
            base.append(run_once(baseline))
        measured.append(run_once(command))
    if baseline:
        report("baseline", base)
    report("measured", measured)


if __name__ == "__main__":
    main()
