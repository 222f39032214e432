// Time of one pass of the document window (app_update through the window
// adapter, as the toolkit's runner calls it) with three open generated
// documents, through the testing harness: no GPU, the pages' images made
// by the tabs' render threads as in the program. Reports the mean and the
// 95th percentile of 1,000 passes (aim: p95 under 4 ms), and the resident
// memory after a warm-up and after 10,000 passes (it must stay flat).
#include "app/src/app/app_state.hpp"
#include "app/src/app/app_window.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace app = quorvane::app::app;
namespace ui = quorvane::app::ui;

// Resident memory of the process, in kilobytes.
double resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Window {
    quorvane::testing::TempFolder folder{"app-update-bench"};
    ui::testing::Harness harness{{1400.0f, 900.0f}};
    std::unique_ptr<app::AppWindow> window;

    Window() {
        auto engine = quorvane::core::engine::initialize_pdf_engine();
        if (!engine) {
            return;
        }
        window = std::make_unique<app::AppWindow>(
            app::build_app_state(app::AppStart{.engine_status = *engine, .data_folder = folder.path() / "data"}, nullptr),
            std::make_shared<quorvane::app::open_requests::OpenRequestQueue>());
        const int pages[] = {12, 40, 120};
        for (const int count : pages) {
            const auto path = folder.path() / ("doc-" + std::to_string(count) + ".pdf");
            std::ofstream(path, std::ios::binary) << quorvane::testing::many_pages_pdf(count);
            app::tabs::open_path_in_tab(window->state(), path.string(), std::nullopt);
        }
        // The documents open and their first pages are drawn.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end && !all_open()) {
            pass(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 120; ++i) {
            pass(i);
        }
    }

    bool all_open() {
        app::App& state = window->state();
        for (std::uint64_t i = 0; i < app::tabs::tab_count(state); ++i) {
            if (!app::tabs::tab_at(state, i).document) {
                return false;
            }
        }
        return app::tabs::tab_count(state) == 3;
    }

    // One frame with the pointer moving over the window.
    const ui::FullOutput& pass(int i) {
        harness.pointer_move({static_cast<float>(10 + (i * 37) % 1300), static_cast<float>(10 + (i * 53) % 850)});
        return harness.run_app(*window);
    }
};

void report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (const double v : ms) {
        sum += v;
    }
    state.counters["mean_ms"] = ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    state.counters["p95_ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_AppUpdatePass(benchmark::State& state) {
    Window w;
    if (!w.window || !w.all_open()) {
        state.SkipWithError("the documents did not open");
        return;
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ui::FullOutput& out = w.pass(i++);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.draw.vertex_count);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    report(state, ms);
    state.counters["vertices"] = static_cast<double>(w.harness.output().draw.vertex_count);
    state.counters["widgets"] = static_cast<double>(w.harness.ctx().stats().widgets);
}

// 10,000 passes, switching the shown tab every 500: the memory after the
// first 1,000, after 5,500 and at the end. The first figure comes before the
// third tab was ever shown (its pages' images are made after it); by the
// middle one every tab has been shown three times, so the end is to be
// compared with the middle.
void BM_AppUpdateMemory(benchmark::State& state) {
    Window w;
    if (!w.window || !w.all_open()) {
        state.SkipWithError("the documents did not open");
        return;
    }
    std::vector<double> ms;
    double start_kb = 0.0;
    double middle_kb = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i) {
            if (i % 500 == 499) {
                app::tabs::switch_to_tab(w.window->state(), static_cast<std::uint64_t>((i / 500) % 3));
            }
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(w.pass(i).draw.vertex_count);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (i == 999) {
                start_kb = resident_kb();
            } else if (i == 5'499) {
                middle_kb = resident_kb();
            }
        }
    }
    state.counters["rss_start_kb"] = start_kb;
    state.counters["rss_middle_kb"] = middle_kb;
    state.counters["rss_end_kb"] = resident_kb();
    report(state, ms);
}

BENCHMARK(BM_AppUpdatePass)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppUpdateMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
