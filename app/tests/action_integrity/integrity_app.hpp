// An App with documents opened in tabs from generated files, and the steps
// the window's frame would run for the jobs the tests start, for the tests
// that check what page actions, undo and saving guarantee.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/edit/edit_session.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace quorvane::testing {

// Replaces the text of block `block` of `page` of the active document
// through the edit tool's write; false when the page has no such block.
inline bool edit_block_text(app::app::App& state, std::uint64_t page, std::uint64_t block, const std::string& text) {
    const core::document::OpenDocument& document = *state.active_tab->document;
    const auto data = app::edit::read_edit_page_data(document, page);
    if (!data || data->blocks.size() <= block) {
        return false;
    }
    auto opened = app::edit::open_block_editing(document, {.page = page, .block = block, .revision = data->revision});
    if (!opened) {
        return false;
    }
    (*opened)->text = text;
    app::app::edit_job_text_block(state, *opened);
    return true;
}

class IntegrityApp {
public:
    explicit IntegrityApp(std::string name)
        : temp_(std::move(name)) {
        auto engine = core::engine::initialize_pdf_engine();
        EXPECT_TRUE(engine.has_value());
        if (engine) {
            app_.emplace(app::app::build_app_state(app::app::AppStart{.engine_status = *engine}, &storage_));
        }
    }

    app::app::App& app() { return *app_; }
    app::app::tabs::Tab& tab() { return *app_->active_tab; }
    core::document::OpenDocument& document() { return *app_->active_tab->document; }
    const std::filesystem::path& folder() const { return temp_.path(); }

    // Writes `bytes` as `name` and opens it in a new tab, which becomes the
    // active one; the path, or empty (with a test failure) when it did not open.
    std::string open(const std::string& name, const std::string& bytes) {
        const auto path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        app::app::tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        if (!settle_open_jobs_without_rescans(app()) || !app().active_tab->document) {
            ADD_FAILURE() << name << " did not open";
            return {};
        }
        return path.string();
    }

    // Copies pages of the tab `source_tab_id` into the active document at
    // `index` and waits for the copy job; false when it did not end.
    bool insert_from_tab(std::uint64_t source_tab_id, std::vector<std::uint64_t> pages, std::uint64_t index) {
        app().pending_page_transfer = app::app::PageTransfer{.pages = std::move(pages), .source_tab_id = source_tab_id};
        app::app::insert_pages_from_tab_job(app(), index);
        return run_frame_step_while(
            [&] { return tab().page_insertion_job.has_value(); },
            [&] { app::app::apply_page_insertion_result(app()); });
    }

    // Writes `bytes` as `name` in the test's folder without opening it; the
    // path.
    std::filesystem::path write_file(const std::string& name, const std::string& bytes) {
        const auto path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Inserts the file `path` into the active document before page `index`
    // the way "Insert pages from file" does once the file is chosen, and
    // takes the insertion job's reply as the window's frame does (its drop
    // handling polls it every frame); false when no job started or it did
    // not end.
    bool insert_from_file(const std::filesystem::path& path, std::uint64_t index) {
        app::app::start_pdf_insertion(app(), {path}, index);
        return app().insert_pdf_job && run_frame_step_while(
                                           [&] { return app().insert_pdf_job.has_value(); },
                                           [&] { app::app::take_pdf_insertion_reply(app()); });
    }

    bool edit_text(std::uint64_t page, std::uint64_t block, const std::string& text) {
        return edit_block_text(app(), page, block, text);
    }

    std::uint64_t page_count() { return core::engine::document_page_count(document()); }

private:
    // Runs the window's `step` every millisecond while `pending` holds;
    // false when it still held after a generous bound.
    template <class Pending, class Step>
    static bool run_frame_step_while(Pending pending, Step step) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pending()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    MemoryStorage storage_;
    TempFolder temp_;
    std::optional<app::app::App> app_;
};

} // namespace quorvane::testing
