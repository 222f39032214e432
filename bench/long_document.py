#!/usr/bin/env python3
"""Writes the LaTeX source of a long manual for the benchmarks, with the
images it includes: chapters of running text in Times with Helvetica
headings and Courier listings, a chapter set in Computer Modern, display
mathematics, tables, figures from generated PNG images, footnotes,
exponents and indices, cross-references and a table of contents (hyperref
adds links and an outline). Deterministic: the same arguments give the same
files.

    long_document.py OUT_DIR [--chapters N]   ->  OUT_DIR/manual.tex, OUT_DIR/figure-*.png
"""
import argparse
import pathlib
import random
import struct
import zlib

WORDS = (
    "engine page render document layer object stream font glyph table figure value "
    "measure result compare open close draw text line column margin section chapter "
    "reference index matrix vector field annotation outline bookmark signature image "
    "colour space resolution pixel buffer memory cache tree node parent child inherit "
    "quarter rotation crop media unit scale offset origin baseline width height order"
).split()


def png(path, width, height, seed):
    """A smooth RGB image with some noise, like a photograph or a plot."""
    rng = random.Random(seed)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r = (x * 255 // width + rng.randrange(24)) % 256
            g = (y * 255 // height + rng.randrange(24)) % 256
            b = ((x + y) * 127 // (width + height) + seed * 40 + rng.randrange(24)) % 256
            rows += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
        + chunk(b"IEND", b"")
    )


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randrange(8, 20))]
    words[0] = words[0].capitalize()
    if rng.random() < 0.15:
        words.insert(rng.randrange(1, len(words)), r"\emph{%s}" % rng.choice(WORDS))
    if rng.random() < 0.1:
        words.insert(rng.randrange(1, len(words)), r"\textbf{%s}" % rng.choice(WORDS))
    if rng.random() < 0.08:
        words.insert(rng.randrange(1, len(words)), r"$10^{%d}$" % rng.randrange(2, 12))
    if rng.random() < 0.05:
        words.append(r"\footnote{%s.}" % " ".join(rng.choice(WORDS) for _ in range(9)))
    return " ".join(words) + "."


def paragraph(rng):
    return " ".join(sentence(rng) for _ in range(rng.randrange(4, 9)))


def equation(rng, k):
    forms = [
        r"\begin{equation} \int_0^{\infty} e^{-%d x^2}\,dx = \frac{1}{2}\sqrt{\frac{\pi}{%d}} \end{equation}",
        r"\begin{align} f_{%d}(x) &= \sum_{n=0}^{N} a_n x^n + \frac{\partial g}{\partial x} \\ "
        r"g(x) &= \prod_{i=1}^{%d} (x - x_i) \end{align}",
        r"\[ \mathbf{M} = \begin{pmatrix} %d & \alpha & 0 \\ \beta & %d & \gamma \\ 0 & \delta & 1 \end{pmatrix},"
        r"\quad \det \mathbf{M} \neq 0 \]",
        r"\begin{equation} \lim_{n\to\infty} \left(1 + \frac{%d}{n}\right)^{n} = e^{%d} \end{equation}",
    ]
    return forms[k % len(forms)] % (rng.randrange(2, 9), rng.randrange(2, 9))


def table(rng, k):
    rows = []
    for i in range(rng.randrange(6, 12)):
        cells = [rng.choice(WORDS)] + ["%.2f" % rng.uniform(0, 1000) for _ in range(4)]
        rows.append(" & ".join(cells) + r" \\")
    return "\n".join(
        [
            r"\begin{table}[htbp]\centering\small",
            r"\begin{tabular}{lrrrr}\toprule",
            r"\textsf{Item} & \textsf{Open} & \textsf{Render} & \textsf{Text} & \textsf{Memory} \\ \midrule",
            *rows,
            r"\bottomrule\end{tabular}",
            r"\caption{Measurements of series %d.}\label{tab:%d}" % (k, k),
            r"\end{table}",
        ]
    )


def figure(k, images):
    return "\n".join(
        [
            r"\begin{figure}[htbp]\centering",
            r"\includegraphics[width=0.7\textwidth]{figure-%d.png}" % (k % images),
            r"\caption{Figure %d of the generated series (see Table~\ref{tab:%d}).}" % (k, k),
            r"\end{figure}",
        ]
    )


def listing(rng):
    lines = [
        "for (int page = 0; page < count; ++page) {",
        "    render(document, page, %d);" % rng.randrange(72, 300),
        "    total += measure(page);",
        "}",
    ]
    return "\\begin{verbatim}\n" + "\n".join(lines) + "\n\\end{verbatim}"


def chapter(rng, n, images):
    out = [r"\chapter{%s %s}" % (rng.choice(WORDS).capitalize(), rng.choice(WORDS))]
    if n % 7 == 3:
        # A chapter in Computer Modern.
        out.append(r"\fontfamily{cmr}\selectfont")
    for s in range(4):
        out.append(r"\section{%s of the %s}" % (rng.choice(WORDS).capitalize(), rng.choice(WORDS)))
        for p in range(5):
            out.append(paragraph(rng))
            if p == 1:
                out.append(equation(rng, n * 4 + s))
            if p == 3 and s % 2 == 0:
                out.append(table(rng, n * 4 + s))
                out.append(figure(n * 4 + s, images))
            if p == 4 and s == 3:
                out.append(listing(rng))
        out.append(r"The \LaTeX{} source of H$_2$O and x$^{2}$ keeps its indices (see page~\pageref{tab:%d})." % (n * 4 + s))
    if n % 7 == 3:
        out.append(r"\normalfont")
    return "\n\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("--chapters", type=int, default=50)
    args = parser.parse_args()
    args.out_dir.mkdir(parents=True, exist_ok=True)
    images = 6
    for k in range(images):
        png(args.out_dir / ("figure-%d.png" % k), 320, 200, k)
    rng = random.Random(11)
    body = [chapter(rng, n, images) for n in range(args.chapters)]
    source = "\n".join(
        [
            r"\documentclass[11pt]{report}",
            r"\usepackage[T1]{fontenc}",
            r"\usepackage{mathptmx}",
            r"\usepackage[scaled=0.92]{helvet}",
            r"\usepackage{courier}",
            r"\usepackage{amsmath}",
            r"\usepackage{graphicx}",
            r"\usepackage{booktabs}",
            r"\usepackage[margin=2.5cm]{geometry}",
            r"\usepackage{hyperref}",
            r"\renewcommand{\familydefault}{\rmdefault}",
            r"\title{\sffamily A Generated Manual}",
            r"\author{Quorvane benchmarks}",
            r"\begin{document}",
            r"\maketitle",
            r"\tableofcontents",
            *body,
            r"\end{document}",
        ]
    )
    (args.out_dir / "manual.tex").write_text(source + "\n")


if __name__ == "__main__":
    main()
