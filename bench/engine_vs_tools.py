#!/usr/bin/env python3
"""Whole-process comparisons of the program's engine with MuPDF's and
poppler's command-line tools on the same files.

Every measurement starts a fresh process on both sides: ours is
engine_bench_driver, which opens the file through the document core as the
program does. Each side writes its own pixels unconverted: ours the RGBA
image the engine draws (PAM), mutool its RGB pixmap (PNM, "-c rgb": for
gray pages "-F pnm" alone would draw in gray), pdftoppm its PPM files.
Each round runs the pair back to back (the order alternating between
rounds); a round's ratio is ours / theirs, and the figure reported
is the median of those paired ratios, for wall-clock time, processor time
(user + system, less sensitive to other load on the machine) and peak
resident memory. One process runs at a time.

    engine_vs_tools.py --driver PATH [--rounds N] NAME=FILE.pdf ...
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, stdout=subprocess.DEVNULL):
    """Runs a command; answers (wall seconds, processor seconds, peak KiB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (process.returncode, " ".join(command), error))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def image_size(path):
    """Width and height of a PNM (P5, P6) or PAM (P7) image."""
    with open(path, "rb") as f:
        fields = f.read(128).split()
    if fields[0] == b"P7":
        return int(fields[fields.index(b"WIDTH") + 1]), int(fields[fields.index(b"HEIGHT") + 1])
    return int(fields[1]), int(fields[2])


class Comparison:
    def __init__(self, name, ours, theirs, aim_time, aim_memory=None, output_dir=None):
        self.name = name
        self.ours = ours
        self.theirs = theirs
        self.aim_time = aim_time
        self.aim_memory = aim_memory
        # A folder the peer writes files into, emptied after each of its runs.
        self.output_dir = output_dir
        self.samples = []  # (ours, theirs) pairs of run() answers

    def run_side(self, side):
        if side == 0:
            return run(self.ours)
        if self.output_dir:
            os.makedirs(self.output_dir, exist_ok=True)
        answer = run(self.theirs)
        if self.output_dir:
            shutil.rmtree(self.output_dir)
        return answer

    def measure(self, round_index):
        pair = [None, None]
        order = (0, 1) if round_index % 2 == 0 else (1, 0)
        for side in order:
            pair[side] = self.run_side(side)
        self.samples.append(tuple(pair))

    def report(self):
        def median_ratio(k):
            return statistics.median(o[k] / t[k] for o, t in self.samples if t[k] > 0)

        def median_of(side, k):
            return statistics.median(s[side][k] for s in self.samples)

        wall, cpu, memory = median_ratio(0), median_ratio(1), median_ratio(2)
        verdict = "meets" if wall <= self.aim_time else "misses"
        line = (
            "  %-40s wall %.2fx (%.0f ms vs %.0f ms), cpu %.2fx (%.0f ms vs %.0f ms) "
            "-> aim <= %.1fx %s"
            % (
                self.name,
                wall,
                median_of(0, 0) * 1e3,
                median_of(1, 0) * 1e3,
                cpu,
                median_of(0, 1) * 1e3,
                median_of(1, 1) * 1e3,
                self.aim_time,
                verdict,
            )
        )
        if self.aim_memory is not None:
            line += "\n  %-40s peak memory %.2fx (%.1f MiB vs %.1f MiB) -> aim <= %.1fx %s" % (
                "",
                memory,
                median_of(0, 2) / 1024,
                median_of(1, 2) / 1024,
                self.aim_memory,
                "meets" if memory <= self.aim_memory else "misses",
            )
        return line


def comparisons(driver, pdf, scratch):
    ours_image = os.path.join(scratch, "ours.pam")
    mutool_image = os.path.join(scratch, "mutool.pnm")
    return [
        Comparison(
            "open + page 1 vs mutool draw -F pnm",
            [driver, "open", pdf, ours_image],
            ["mutool", "draw", "-q", "-c", "rgb", "-F", "pnm", "-o", mutool_image, pdf, "1"],
            1.1,
            1.1,
        ),
        Comparison(
            "every page at 100 dpi vs mutool draw",
            [driver, "pages", pdf, "100", "/dev/null"],
            ["mutool", "draw", "-q", "-c", "rgb", "-r", "100", "-F", "pnm", "-o", "/dev/null", pdf],
            1.1,
        ),
        # pdftoppm writes one file per page (it has no single output for
        # many pages): into a scratch folder emptied after every run.
        Comparison(
            "every page at 100 dpi vs pdftoppm",
            [driver, "pages", pdf, "100", "/dev/null"],
            ["pdftoppm", "-r", "100", pdf, os.path.join(scratch, "pdftoppm", "page")],
            0.6,
            output_dir=os.path.join(scratch, "pdftoppm"),
        ),
        Comparison(
            "text of every page vs pdftotext",
            [driver, "text", pdf],
            ["pdftotext", "-q", pdf, "-"],
            0.5,
        ),
    ], (ours_image, mutool_image)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("documents", nargs="+", metavar="NAME=FILE")
    args = parser.parse_args()
    print("%d rounds per figure, one process at a time; ratios are ours / theirs" % args.rounds)
    with tempfile.TemporaryDirectory(prefix="quorvane-bench-") as scratch:
        for entry in args.documents:
            name, _, pdf = entry.partition("=")
            pages = subprocess.run(
                ["pdfinfo", pdf], capture_output=True, text=True, check=True
            ).stdout
            count = next(l.split()[-1] for l in pages.splitlines() if l.startswith("Pages:"))
            print("%s: %s pages, %d bytes" % (name, count, os.path.getsize(pdf)))
            table, images = comparisons(args.driver, pdf, scratch)
            for comparison in table:
                # One warm-up pair: the files are read from the page cache.
                comparison.run_side(0)
                comparison.run_side(1)
                for r in range(args.rounds):
                    comparison.measure(r)
                print(comparison.report(), flush=True)
            if image_size(images[0]) != image_size(images[1]):
                print("  page 1 sizes differ: ours %s, mutool %s" % (image_size(images[0]), image_size(images[1])))


if __name__ == "__main__":
    main()
