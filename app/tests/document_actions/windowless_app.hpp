// An application state with the engine and no window, in French, where a
// test opens generated documents in the active tab.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace quorvane::testing {

class WindowlessApp : public ::testing::Test {
protected:
    void SetUp() override {
        app::i18n::set_thread_language(app::i18n::UiLanguage::French);
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(app::app::build_app_state(app::app::AppStart{.engine_status = *engine}, &storage_));
    }

    // Writes `bytes` as `name` and opens it in the active tab.
    void open_bytes(const std::string& name, const std::string& bytes) {
        const auto path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        app::app::tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        ASSERT_TRUE(settle_open_jobs(app()));
        ASSERT_TRUE(app().active_tab->document);
    }

    app::app::App& app() { return *app_; }

    MemoryStorage storage_;
    TempFolder temp_{"document-actions"};
    std::optional<app::app::App> app_;
};

} // namespace quorvane::testing
