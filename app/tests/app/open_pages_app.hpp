// An App with one tab holding a generated document of four pages 100, 110,
// 120 and 130 points wide (each page told apart by its width), opened the
// way the window opens files, for the tests of page changes.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/open_app_with_document.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

namespace quorvane::testing {

class OpenPagesApp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(quorvane::testing::open_app_with_document(
            app_, storage_, temp_.path() / "doc.pdf", pages_of_widths(4)));
    }

    app::app::App& app() { return *app_; }
    core::document::OpenDocument& document() { return *app().active_tab->document; }

    // The widths of the pages in order, as 0, 1, 2 … for 100, 110, 120 …
    std::vector<int> order() {
        std::vector<int> out;
        const auto count = core::engine::document_page_count(document());
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto size = core::engine::page_size_points(document(), i);
            EXPECT_TRUE(size.has_value());
            out.push_back(size ? static_cast<int>(size->width + 0.5f) : -1);
        }
        return out;
    }

    int rotation(std::uint64_t page) {
        auto r = core::document::page_caches::page_rotation(document(), page);
        EXPECT_TRUE(r.has_value());
        return r ? *r : -1;
    }

    MemoryStorage storage_;
    TempFolder temp_{"open-pages"};
    std::optional<app::app::App> app_;
};

} // namespace quorvane::testing
