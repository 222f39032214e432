// The program's start, as whole processes under Xvfb:
// - StartToFirstFrame: `quorvane FILE.pdf` with QUORVANE_STARTUP_PROBE=1,
//   from fork to the end of the process (the probe closes the window after
//   the first drawn frame); the counter probe_ms is the program's own
//   measure from its first instruction to the end of the first frame pass
//   (aim: under 300 ms).
// - HandOver: with a window running, a second `quorvane OTHER.pdf` from fork
//   until the running window has shown the document (aim: under 150 ms).
// The documents are generated 20-page PDFs.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/xvfb.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using quorvane::testing::Child;
using quorvane::testing::read_text_file;
using namespace std::chrono_literals;

struct Bench {
    fs::path dir = fs::temp_directory_path() / ("qv-startup-bench-" + std::to_string(getpid()));
    quorvane::testing::Xvfb xvfb;
    fs::path pdf;
    Bench() {
        fs::create_directories(dir / "run");
        pdf = dir / "document.pdf";
        std::ofstream(pdf, std::ios::binary) << quorvane::testing::many_pages_pdf(20);
    }
    ~Bench() { fs::remove_all(dir); }
    std::vector<std::string> environment(bool probe) const {
        std::vector<std::string> env = {
            "DISPLAY=" + xvfb.display().value_or(":0"),
            "XDG_DATA_HOME=" + (dir / "data").string(),
            "XDG_RUNTIME_DIR=" + (dir / "run").string(),
            "QUORVANE_LANG=fr",
            "SPDLOG_LEVEL=info"};
        if (probe) {
            env.push_back("QUORVANE_STARTUP_PROBE=1");
        }
        return env;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    Bench& b = bench();
    double probe_total = 0;
    int rounds = 0;
    for (auto _ : state) {
        const fs::path log = b.dir / "probe.log";
        const auto t0 = std::chrono::steady_clock::now();
        Child app({QUORVANE_BIN_DIR "/quorvane", b.pdf.string()}, b.environment(true), log);
        const auto status = app.wait_for(60s);
        const auto t1 = std::chrono::steady_clock::now();
        if (!status) {
            state.SkipWithError("the probe did not close the window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        std::smatch m;
        const std::string text = read_text_file(log);
        if (std::regex_search(text, m, std::regex(R"(première image après ([0-9.]+) ms)"))) {
            probe_total += std::stod(m[1].str());
            ++rounds;
        }
    }
    if (rounds > 0) {
        state.counters["probe_ms"] = probe_total / rounds;
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HandOver(benchmark::State& state) {
    Bench& b = bench();
    const fs::path log = b.dir / "first.log";
    // The previous repetition's log must not answer for this window.
    fs::remove(log);
    Child first({QUORVANE_BIN_DIR "/quorvane"}, b.environment(false), log);
    const auto ready_by = std::chrono::steady_clock::now() + 60s;
    while (read_text_file(log).find("première image") == std::string::npos) {
        if (std::chrono::steady_clock::now() > ready_by || first.wait_for(20ms).has_value()) {
            state.SkipWithError("the first window did not come up");
            return;
        }
    }
    // Names new to every repetition, so that no document handed over is one
    // the window could have open already (that only brings its tab forward).
    static int round = 0;
    for (auto _ : state) {
        const fs::path other = b.dir / ("other-" + std::to_string(round++) + ".pdf");
        fs::copy_file(b.pdf, other, fs::copy_options::overwrite_existing);
        const std::string shown = "message affiché : " + other.filename().string();
        const auto t0 = std::chrono::steady_clock::now();
        Child second(
            {QUORVANE_BIN_DIR "/quorvane", other.string()},
            b.environment(false),
            b.dir / "second.log");
        while (read_text_file(log).find(shown) == std::string::npos) {
            if (std::chrono::steady_clock::now() - t0 > 30s) {
                state.SkipWithError("the document never reached the running window");
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
        const auto t1 = std::chrono::steady_clock::now();
        second.wait_for(10s);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    kill(first.pid(), SIGTERM);
    first.wait_for(20s);
}
BENCHMARK(BM_HandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
