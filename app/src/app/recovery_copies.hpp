// The frame's step of the recovery copies: for every tab with unsaved
// changes a copy of its document is kept in the data folder's recovery
// folder, written on a thread of its own; the first failure is shown once
// as a warning until every tab succeeds again.
#pragma once

#include "app/src/app/recovery/tab_recovery.hpp"
#include "core/src/document/open_document.hpp"

#include <chrono>
#include <filesystem>
#include <optional>

namespace quorvane::app::app {

struct App;

// What a copy reads of an open document: whether it has unsaved changes,
// its change counter, its path, and a snapshot whose writing runs on the
// copy thread under the engine lock.
recovery::RecoveryDocument recovery_document_of(const core::document::OpenDocument& document);

// "recuperation" in the data folder; none without a data folder.
std::optional<std::filesystem::path> recovery_folder_of(const App& app);

// The interval between copies: the override when one is set, else the
// "autosave-minutes" preference while "autosave" is on, else none (off).
std::optional<std::chrono::nanoseconds> recovery_interval(const App& app);

// Once a frame: the copy step of the active tab, then of every other tab.
// Nothing without a data folder or once the copies are frozen.
void poll_recovery_copies(App& app);

} // namespace quorvane::app::app
