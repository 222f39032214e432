// An App over a storage in memory whose one tab holds a generated document,
// opened from a file the way the window opens files.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quorvane::testing {

// Writes `bytes` to `file`, builds the App in `app` and opens the file in its
// tab. With `forget_scans` the scanned-page answers are forgotten afterwards,
// so that the test's changes start no check that would hold the document.
// Fails the test (fatally) when the document does not open.
inline void open_app_with_document(
    std::optional<app::app::App>& app,
    MemoryStorage& storage,
    const std::filesystem::path& file,
    const std::string& bytes,
    bool forget_scans = true) {
    auto engine = core::engine::initialize_pdf_engine();
    ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
    app.emplace(app::app::build_app_state(app::app::AppStart{.engine_status = *engine}, &storage));
    std::ofstream(file, std::ios::binary) << bytes;
    app::app::tabs::open_path_in_tab(*app, file.string(), std::nullopt);
    ASSERT_TRUE(forget_scans ? settle_open_jobs_without_rescans(*app) : settle_open_jobs(*app));
    ASSERT_TRUE(app->active_tab->document);
}

} // namespace quorvane::testing
