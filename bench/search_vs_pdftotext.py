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

    search_vs_pdftotext.py --driver PATH [--pages N] [--rounds N] [--query WORD]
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
        run(ours)
        theirs = ["pdftotext", "-q", pdf, "/dev/null"]
        samples = []
        answer = ""
        for index in range(args.rounds):
            pair = [None, None]
            for side in ((0, 1) if index % 2 == 0 else (1, 0)):
                pair[side] = run(ours if side == 0 else theirs)
            answer = pair[0][2].strip()
            samples.append(pair)
        wall = statistics.median(o[0] / t[0] for o, t in samples)
        cpu = statistics.median(o[1] / t[1] for o, t in samples)
        ours_ms = statistics.median(o[0] for o, _ in samples) * 1e3
        theirs_ms = statistics.median(t[0] for _, t in samples) * 1e3
        print("search of a %d-page document (%s)" % (args.pages, answer))
        print(
            "  search vs pdftotext: wall %.2fx (%.0f ms vs %.0f ms), cpu %.2fx over %d rounds -> aim <= %.1fx %s"
            % (wall, ours_ms, theirs_ms, cpu, args.rounds, AIM, "meets" if wall <= AIM else "misses")
        )


if __name__ == "__main__":
    main()
