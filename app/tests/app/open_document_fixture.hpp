// A window with one tab holding a generated document of pages 200 points
// high and 100, 110, 120 … points wide, opened the way the user opens one.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/open_app_with_document.hpp"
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
        ASSERT_NO_FATAL_FAILURE(quorvane::testing::open_app_with_document(
            app_, storage_, temp_.path() / "document.pdf", pages_of_widths(pages_)));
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
