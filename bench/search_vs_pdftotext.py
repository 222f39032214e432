#!/usr/bin/env python3
"""Whole-process comparison of the document search with poppler's pdftotext
on the same generated document.

Ours is search_driver: a fresh process that opens the file through the
document core and runs the tab's document search on its own thread, frame
after frame, until it has finished, with a data folder whose index of the
installed fonts a first, uncounted run has written (as the program's first
start does). Theirs is pdftotext reading the text of
every page to /dev/null. Each round runs the pair back to back (the order
alternating between rounds); a round's ratio is ours / theirs and the figure
reported is the median of the paired ratios, for wall-clock time and for
processor time (user + system). One process runs at a time.

With --reference, a second search driver (one built from an earlier state of
the program, say) runs in the same rounds, its place in the order turning
with the others, and its figures against pdftotext and ours against it are
reported too: the ratios of two runs made minutes apart on a shared machine
differ more than what a change may gain.

    search_vs_pdftotext.py --driver PATH [--reference PATH] [--pages N] [--rounds N] [--query WORD]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

AIM = 1.2


def run(command):
    """Runs a command; answers (wall seconds, processor seconds, stdout)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    out = process.stdout.read().decode(errors="replace")
    err = process.stderr.read().decode(errors="replace")
    process.stdout.close()
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), err))
    return wall, usage.ru_utime + usage.ru_stime, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--reference")
    parser.add_argument("--pages", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--query", default="quorvane")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="quorvane-search-bench-") as scratch:
        pdf = os.path.join(scratch, "document.pdf")
        run([args.driver, "generate", str(args.pages), pdf])
        # The program's data folder, where its first start indexes the
        # installed fonts once (that run is not counted), as on a user's machine.
        data = os.path.join(scratch, "data")
        os.mkdir(data)
        ours = [args.driver, "search", pdf, args.query, data]
        commands = [ours, ["pdftotext", "-q", pdf, "/dev/null"]]
        if args.reference:
            commands.append([args.reference, "search", pdf, args.query, data])
        for command in commands:
            if command is not commands[1]:
                run(command)  # writes the font index, uncounted
        samples = []
        answers = {}
        for index in range(args.rounds):
            # Each command takes each place in the order in turn.
            shift = index % len(commands)
            order = list(range(len(commands)))[shift:] + list(range(len(commands)))[:shift]
            if index % 2 == 1:
                order.reverse()
            result = [None] * len(commands)
            for side in order:
                result[side] = run(commands[side])
            # The result count and pages; how many frames it took varies.
            for side in (0, 2):
                if side < len(commands):
                    answers[side] = result[side][2].strip().split(",")[0]
            samples.append(result)
        if args.reference and answers[0] != answers[2]:
            sys.exit("the two drivers disagree: %s / %s" % (answers[0], answers[2]))

        def report(label, side, against):
            wall = statistics.median(r[side][0] / r[against][0] for r in samples)
            cpu = statistics.median(r[side][1] / r[against][1] for r in samples)
            side_ms = statistics.median(r[side][0] for r in samples) * 1e3
            against_ms = statistics.median(r[against][0] for r in samples) * 1e3
            verdict = ""
            if against == 1:
                verdict = " -> aim <= %.1fx %s" % (AIM, "meets" if wall <= AIM else "misses")
            print(
                "  %s: wall %.2fx (%.0f ms vs %.0f ms), cpu %.2fx over %d rounds%s"
                % (label, wall, side_ms, against_ms, cpu, args.rounds, verdict)
            )

        print("search of a %d-page document (%s)" % (args.pages, answers[0]))
        report("search vs pdftotext", 0, 1)
        if args.reference:
            report("reference vs pdftotext", 2, 1)
            report("search vs reference", 0, 2)


if __name__ == "__main__":
    main()
