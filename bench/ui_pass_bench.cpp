// Pass time of the toolkit layer on a screen shaped like the program's
// window (menu and tool bars, two side panels with a long list and fields, a
// central panel of pages, a status bar, a floating window), through the
// testing harness: layout, interaction, text, and the triangles of the shown
// pass, with no GPU. Reports the mean and the 95th percentile of 1,000
// frames (aim: under 4 ms).
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/testing/sample_screen.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;

void BM_PanelHeavyPass(benchmark::State& state) {
    ui::testing::Harness h({1280.0f, 800.0f});
    ui::testing::SampleScreen screen;
    const auto frame = [&](ui::Context& ctx) { screen.draw(ctx); };
    h.run_until_settled(frame, 16);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        screen.frame = static_cast<std::uint64_t>(i);
        h.pointer_move(
            {static_cast<float>(10 + (i * 37) % 1000), static_cast<float>(10 + (i * 53) % 600)});
        ++i;
        const auto t0 = std::chrono::steady_clock::now();
        const ui::FullOutput& out = h.run(frame);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.draw.vertex_count);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (const double v : ms) {
        sum += v;
    }
    state.counters["mean_ms"] = ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    state.counters["p95_ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["widgets"] = static_cast<double>(h.ctx().stats().widgets);
    state.counters["vertices"] = static_cast<double>(h.output().draw.vertex_count);
}

BENCHMARK(BM_PanelHeavyPass)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
