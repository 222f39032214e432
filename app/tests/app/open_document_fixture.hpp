// A window with one tab holding a generated document of pages 200 points
// high and 100, 110, 120 … points wide, opened the way the user opens one.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace quorvane::testing {

class OpenDocumentFixture : public ::testing::Test {
protected:
    explicit OpenDocumentFixture(int pages)
        : pages_(pages) {}

    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(app::app::build_app_state(app::app::AppStart{.engine_status = *engine}, &storage_));
        const auto path = temp_.path() / "document.pdf";
        std::ofstream(path, std::ios::binary) << pages_of_widths(pages_);
        app::app::tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        ASSERT_TRUE(settle_open_jobs_without_rescans(app()));
        ASSERT_TRUE(app().active_tab->document);
    }

    app::app::App& app() { return *app_; }
    app::app::tabs::Tab& tab() { return *app().active_tab; }
    core::document::OpenDocument& document() { return *tab().document; }

private:
    int pages_;
    MemoryStorage storage_;
    TempFolder temp_{"open-document"};
    std::optional<app::app::App> app_;
};

} // namespace quorvane::testing
