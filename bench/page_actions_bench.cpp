// What one page action costs on a 500-page document whose pages look real
// (text, an image, a link, a note and a square annotation each): rotation,
// move, blank page, crop, a text edit, pages copied from another tab, pages
// inserted from a file (the interface thread's part: starting the insertion
// job and installing its reply), undo and redo, each run through the same frame as the window's commands (undo
// snapshot, engine change, undo entry, refresh of the tab's data), in this
// process. Between two actions the benchmark waits, untimed, for the undo
// snapshot the tab prepares in the background, as a user's pace allows.
// The first change after opening is measured apart: each round opens the
// document afresh in a tab of its own and waits, untimed, for what opening
// starts (the open, the scanned-page check, the page-tree check and the undo
// snapshot written in the background) before timing one rotation; a user who
// acts sooner than that waits for the scanned-page check and the page-tree
// check, which hold the document (see tree_check_at_open_ms), and then for
// the rest of the snapshot's writing (see snapshot_at_open_ms). The
// same change is also timed with the state written at opening thrown away,
// as the change found it before opening wrote one, at the same load.
//   build/<dir>/bin/page_actions_bench [--benchmark_repetitions=N]
// Counters: each action's mean, 95th percentile and worst time over the
// rounds (milliseconds); the target is below 100 ms for every action. The
// first change after opening also reports how long the snapshot written at
// opening took (snapshot_at_open_ms, mean; polled every millisecond) and
// how long the page-tree check took (tree_check_at_open_ms, mean, likewise).
#include "app/src/app/app_state.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/edit/edit_session.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/src/app/tabs/page_tree_precheck.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace app = quorvane::app::app;
namespace edit = quorvane::app::edit;

constexpr int document_pages = 500;

// An App with the 500-page document active and a small one beside it to copy
// pages from; built once for the whole run.
struct Bench {
    quorvane::testing::MemoryStorage storage{};
    quorvane::testing::TempFolder folder{"page-actions-bench"};
    std::optional<app::App> state{};
    std::uint64_t source_tab = 0;
    bool ready = false;
};

// The long document's file, generated once.
const std::string& long_document_bytes() {
    static const std::string bytes = quorvane::testing::realistic_pages_pdf({.pages = document_pages});
    return bytes;
}

bool open_bench_file(Bench& bench, const std::string& name, const std::string& bytes) {
    const auto path = bench.folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    app::tabs::open_path_in_tab(*bench.state, path.string(), std::nullopt);
    return quorvane::testing::settle_open_jobs(*bench.state, std::chrono::minutes(2)) &&
           bench.state->active_tab->document;
}

void prepare_bench(Bench& out) {
    auto engine = quorvane::core::engine::initialize_pdf_engine();
    if (!engine) {
        std::fprintf(stderr, "the engine did not load\n");
        return;
    }
    out.state.emplace(app::build_app_state(app::AppStart{.engine_status = *engine}, &out.storage));
    if (!open_bench_file(out, "extra.pdf", quorvane::testing::realistic_pages_pdf({.pages = 5, .first_page_label = 900}))) {
        return;
    }
    out.source_tab = out.state->active_tab->id;
    out.ready = open_bench_file(out, "long.pdf", long_document_bytes());
}

Bench& bench() {
    static Bench b;
    static const bool prepared = (prepare_bench(b), true);
    (void)prepared;
    return b;
}

// Waits for the undo snapshot the last change started, so that the next
// action finds it ready.
void let_snapshot_finish(app::App& state) {
    const auto& job = state.active_tab->undo_snapshot_job;
    while (job && !job->handle.thread.done->load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The counters of the rounds' times; an action left waiting in the tab's
// queue fails the benchmark.
void report_times(benchmark::State& run, const std::vector<double>& times) {
    const app::App& state = *bench().state;
    if (times.empty()) {
        return;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto p95 = static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1) + 0.5);
    run.counters["mean_ms"] = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    run.counters["p95_ms"] = sorted[p95];
    run.counters["max_ms"] = sorted.back();
    run.counters["pages"] = static_cast<double>(quorvane::core::engine::document_page_count(*state.active_tab->document));
    if (!state.active_tab->deferred_actions.empty()) {
        run.SkipWithError("an action waited instead of running");
    }
}

// One timed action; `prepare` (untimed) may set up what it needs and
// returns false when the action cannot run.
void run_action(
    benchmark::State& run,
    const std::function<bool(app::App&, std::uint64_t)>& prepare,
    const std::function<void(app::App&, std::uint64_t)>& action) {
    Bench& b = bench();
    if (!b.ready) {
        run.SkipWithError("the documents did not open");
        return;
    }
    app::App& state = *b.state;
    std::vector<double> times;
    std::uint64_t round = 0;
    for (auto _ : run) {
        run.PauseTiming();
        let_snapshot_finish(state);
        const bool possible = prepare(state, round);
        run.ResumeTiming();
        if (!possible) {
            run.SkipWithError("the action could not be prepared");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        action(state, round);
        const auto took = std::chrono::steady_clock::now() - start;
        times.push_back(std::chrono::duration<double, std::milli>(took).count());
        ++round;
    }
    report_times(run, times);
}

bool always(app::App&, std::uint64_t) {
    return true;
}

// Spreads the rounds over the document.
std::uint64_t page_of_round(std::uint64_t round) {
    return (round * 37 + 11) % document_pages;
}

void rotate(benchmark::State& run) {
    run_action(run, always, [](app::App& state, std::uint64_t round) {
        app::edit_job_rotation(state, {page_of_round(round)}, static_cast<std::uint8_t>(1 + round % 3));
    });
}

void move(benchmark::State& run) {
    run_action(run, always, [](app::App& state, std::uint64_t round) {
        app::move_pages_action(state, {page_of_round(round)}, (round * 101) % document_pages);
    });
}

// The next benchmarks find the document with its 500 pages again.
void take_back_last_insertion(bool inserted) {
    if (inserted) {
        quorvane::app::history::undo_redo_document(*bench().state, true);
        let_snapshot_finish(*bench().state);
    }
}

// Inserts a blank page and, untimed, takes it out again by undo, so that the
// document keeps its size.
void insert_blank(benchmark::State& run) {
    bool inserted = false;
    run_action(
        run,
        [&](app::App& state, std::uint64_t) {
            if (inserted) {
                quorvane::app::history::undo_redo_document(state, true);
                let_snapshot_finish(state);
            }
            return true;
        },
        [&](app::App& state, std::uint64_t round) {
            app::edit_job_insert_blank(state, page_of_round(round), 595, 842);
            inserted = true;
        });
    take_back_last_insertion(inserted);
}

void crop(benchmark::State& run) {
    run_action(run, always, [](app::App& state, std::uint64_t round) {
        const float margin = 10.0f + static_cast<float>(round % 20);
        app::edit_job_crop(
            state, {{page_of_round(round), quorvane::core::document::page_caches::PageBox{margin, margin, 560, 760}}});
    });
}

void text_edit(benchmark::State& run) {
    std::shared_ptr<edit::BlockEditing> editing;
    run_action(
        run,
        [&](app::App& state, std::uint64_t round) {
            auto& document = *state.active_tab->document;
            const std::uint64_t page = page_of_round(round);
            const auto data = edit::read_edit_page_data(document, page);
            if (!data || data->blocks.empty()) {
                std::fprintf(stderr, "page %llu: %s\n", static_cast<unsigned long long>(page),
                             data ? "no text block" : quorvane::core::error::to_string(data.error()).c_str());
                return false;
            }
            auto opened = edit::open_block_editing(document, {.page = page, .block = 0, .revision = data->revision});
            if (!opened) {
                std::fprintf(stderr, "page %llu: %s\n", static_cast<unsigned long long>(page),
                             quorvane::core::error::to_string(opened.error()).c_str());
                return false;
            }
            editing = *opened;
            editing->text = "Heading written in round " + std::to_string(round);
            return true;
        },
        [&](app::App& state, std::uint64_t) { app::edit_job_text_block(state, editing); });
}

// Pages copied from the other tab: the copy job runs untimed, the insertion
// of its result is timed; undone untimed afterwards.
void insert_from_tab(benchmark::State& run) {
    bool inserted = false;
    run_action(
        run,
        [&](app::App& state, std::uint64_t round) {
            if (inserted) {
                quorvane::app::history::undo_redo_document(state, true);
                let_snapshot_finish(state);
            }
            state.pending_page_transfer = app::PageTransfer{.pages = {0, 2}, .source_tab_id = bench().source_tab};
            app::insert_pages_from_tab_job(state, page_of_round(round));
            auto& job = state.active_tab->page_insertion_job;
            while (job && !job->thread.done->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return job.has_value();
        },
        [&](app::App& state, std::uint64_t) {
            app::apply_page_insertion_result(state);
            inserted = true;
        });
    take_back_last_insertion(inserted);
}

// Undo and redo in turn of a rotation made once before the rounds.
void undo_redo(benchmark::State& run) {
    Bench& b = bench();
    if (b.ready) {
        app::edit_job_rotation(*b.state, {3}, 2);
    }
    run_action(run, always, [](app::App& state, std::uint64_t round) {
        quorvane::app::history::undo_redo_document(state, round % 2 == 0);
    });
}

// Closes the tab `id` when it is there; the long document's tab becomes the
// active one again.
void close_tab_with_id(app::App& state, std::uint64_t id) {
    for (std::uint64_t i = 0; i < app::tabs::tab_count(state); ++i) {
        if (app::tabs::tab_at(state, i).id == id) {
            app::tabs::close_tab(state, i);
            return;
        }
    }
}

// The first change after opening: see the header. The long document of the
// other benchmarks stays open beside the one opened each round.
void first_change(benchmark::State& run, bool with_prepared_state) {
    std::optional<std::uint64_t> opened;
    std::vector<double> snapshot_times;
    std::vector<double> tree_check_times;
    run_action(
        run,
        [&](app::App& state, std::uint64_t round) {
            if (opened) {
                close_tab_with_id(state, *opened);
                opened.reset();
            }
            const auto path = bench().folder.path() / ("first-" + std::to_string(round) + ".pdf");
            std::ofstream(path, std::ios::binary) << long_document_bytes();
            app::tabs::open_path_in_tab(state, path.string(), std::nullopt);
            opened = state.active_tab->id;
            // The window's per-tab steps until the open, its scanned-page
            // check, its page-tree check and its undo snapshot have ended;
            // the snapshot's end is seen within a millisecond.
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            std::optional<double> snapshot_took;
            while (std::chrono::steady_clock::now() < end) {
                app::tabs::Tab& tab = *state.active_tab;
                if (!tab.document) {
                    app::apply_open_results(state);
                } else {
                    (void)app::tabs::take_scan_check_answer(tab, state);
                    if (const auto& check = tab.page_tree_job; check && check->handle.stop->load()) {
                        tree_check_times.push_back(std::chrono::duration<double, std::milli>(
                                                       std::chrono::steady_clock::now() - check->handle.started)
                                                       .count());
                    }
                    app::tabs::receive_page_tree_verdict(tab);
                    if (!snapshot_took) {
                        const auto& job = tab.undo_snapshot_job;
                        if (!job) {
                            std::fprintf(stderr, "opening started no undo snapshot\n");
                            return false;
                        }
                        if (job->handle.thread.done->load()) {
                            snapshot_took = std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - job->handle.started)
                                                .count();
                        }
                    }
                    if (snapshot_took && !tab.scan_check_job && !tab.page_tree_job) {
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!snapshot_took || !state.active_tab->document || state.active_tab->scan_check_job ||
                state.active_tab->page_tree_job) {
                return false;
            }
            snapshot_times.push_back(*snapshot_took);
            if (!with_prepared_state) {
                // As if nothing had been written out at opening: the change
                // writes its own.
                app::receive_undo_snapshot(*state.active_tab);
                state.active_tab->prepared_undo_snapshot.reset();
            }
            return true;
        },
        [](app::App& state, std::uint64_t round) {
            app::edit_job_rotation(state, {page_of_round(round)}, 1);
        });
    if (!snapshot_times.empty()) {
        run.counters["snapshot_at_open_ms"] =
            std::accumulate(snapshot_times.begin(), snapshot_times.end(), 0.0) /
            static_cast<double>(snapshot_times.size());
    }
    if (!tree_check_times.empty()) {
        run.counters["tree_check_at_open_ms"] =
            std::accumulate(tree_check_times.begin(), tree_check_times.end(), 0.0) /
            static_cast<double>(tree_check_times.size());
    }
    if (opened) {
        close_tab_with_id(*bench().state, *opened);
    }
}

void first_change_after_opening(benchmark::State& run) {
    first_change(run, true);
}

// The same without the state written at opening, for comparison at the
// same machine load.
void first_change_writing_its_own_state(benchmark::State& run) {
    first_change(run, false);
}

// Pages inserted from a file of 3 pages the way "Insert pages from file"
// does once the file is chosen: the start of the insertion job and the
// installation of its reply are timed (both on the interface thread), the
// job's own work in between is not; undone untimed afterwards.
void insert_from_file(benchmark::State& run) {
    Bench& b = bench();
    if (!b.ready) {
        run.SkipWithError("the documents did not open");
        return;
    }
    app::App& state = *b.state;
    const auto file = b.folder.path() / "inserted.pdf";
    std::ofstream(file, std::ios::binary)
        << quorvane::testing::realistic_pages_pdf({.pages = 3, .first_page_label = 700});
    std::vector<double> times;
    bool inserted = false;
    std::uint64_t round = 0;
    for (auto _ : run) {
        run.PauseTiming();
        take_back_last_insertion(std::exchange(inserted, false));
        let_snapshot_finish(state);
        run.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        app::start_pdf_insertion(state, {file}, page_of_round(round));
        const auto started = std::chrono::steady_clock::now();
        run.PauseTiming();
        if (!state.insert_pdf_job) {
            run.SkipWithError("the insertion did not start");
            break;
        }
        while (!state.insert_pdf_job->thread.done->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.ResumeTiming();
        const auto reply = std::chrono::steady_clock::now();
        app::take_pdf_insertion_reply(state);
        const auto end = std::chrono::steady_clock::now();
        inserted = true;
        times.push_back(std::chrono::duration<double, std::milli>((started - start) + (end - reply)).count());
        ++round;
    }
    report_times(run, times);
    take_back_last_insertion(inserted);
}

constexpr int rounds = 30;

BENCHMARK(rotate)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(move)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_blank)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(crop)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(text_edit)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_from_tab)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(undo_redo)->Iterations(rounds)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_from_file)->Iterations(rounds)->Unit(benchmark::kMillisecond);
// Each round opens the 500-page document again: fewer rounds.
BENCHMARK(first_change_after_opening)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(first_change_writing_its_own_state)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
