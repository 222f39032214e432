// Drives the document window in tests: the application state built as at
// start-up (with a data folder of its own), the window adapter the toolkit
// calls, and the toolkit's harness that runs its frames without a screen.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_window.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quorvane::testing {

class WindowDriver {
public:
    explicit WindowDriver(std::string name, bool with_data_folder = true)
        : temp_(std::move(name)) {
        auto engine = core::engine::initialize_pdf_engine();
        EXPECT_TRUE(engine.has_value());
        engine_ = *engine;
        app::app::AppStart start{.engine_status = engine_};
        if (with_data_folder) {
            start.data_folder = temp_.path() / "data";
        }
        window_ = std::make_unique<app::app::AppWindow>(
            app::app::build_app_state(std::move(start), &storage_),
            std::make_shared<app::open_requests::OpenRequestQueue>());
        harness_.set_storage(&storage_);
        // File dialogs are answered here, never by the desktop: each one is
        // recorded and given the next queued answer (none: cancelled).
        app().file_dialog_host.runner = [this](const app::app::file_dialogs::DialogRequest& request) {
            dialog_requests_.push_back(request);
            if (dialog_answers_.empty()) {
                return std::vector<std::filesystem::path>{};
            }
            auto answer = std::move(dialog_answers_.front());
            dialog_answers_.pop_front();
            return answer;
        };
    }

    // The answer the next file dialog gives.
    void answer_dialog(std::vector<std::filesystem::path> chosen) { dialog_answers_.push_back(std::move(chosen)); }
    // The file dialogs shown so far.
    const std::vector<app::app::file_dialogs::DialogRequest>& dialog_requests() const { return dialog_requests_; }

    app::app::App& app() { return window_->state(); }
    app::ui::testing::Harness& harness() { return harness_; }
    MemoryStorage& storage() { return storage_; }
    const std::filesystem::path& folder() const { return temp_.path(); }
    const core::engine::PdfEngine& engine() const { return engine_; }

    const app::ui::FullOutput& frame() { return harness_.run_app(*window_); }

    // Frames until `done` holds (false after `limit`).
    bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string write_pdf(const std::string& name, int pages) {
        const std::filesystem::path path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << many_pages_pdf(pages);
        return path.string();
    }

    // Opens `path` in a tab and runs frames until its document is there and
    // the scanned-page check and the page-tree check that hold it have
    // answered.
    void open(const std::string& path) {
        app::app::tabs::open_path_in_tab(app(), path, std::nullopt);
        const std::uint64_t id = app().active_tab->id;
        ASSERT_TRUE(frames_until([&] {
            for (std::uint64_t i = 0; i < app::app::tabs::tab_count(app()); ++i) {
                const auto& tab = app::app::tabs::tab_at(app(), i);
                if (tab.id == id) {
                    return tab.document != nullptr && !tab.scan_check_job && !tab.page_tree_job;
                }
            }
            return false;
        })) << "the document did not open";
    }

    // The rotation of page `page` of the file at `path`, read anew.
    std::optional<int> rotation_on_disk(const std::string& path, std::uint64_t page) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto document = core::document::open_document_with_engine(engine_, std::move(bytes), std::nullopt);
        if (!document) {
            return std::nullopt;
        }
        const auto rotation = core::document::page_caches::page_rotation(*document, page);
        if (!rotation) {
            return std::nullopt;
        }
        return static_cast<int>(*rotation);
    }

private:
    TempFolder temp_;
    core::engine::PdfEngine engine_;
    MemoryStorage storage_;
    app::ui::testing::Harness harness_{{1400.0f, 900.0f}};
    std::unique_ptr<app::app::AppWindow> window_;
    std::deque<std::vector<std::filesystem::path>> dialog_answers_;
    std::vector<app::app::file_dialogs::DialogRequest> dialog_requests_;
};

} // namespace quorvane::testing
