// File bytes read at object level together with their pages in order: what
// the engine's page-size query needs to read each page's /UserUnit.
#pragma once

#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::core::object_io {

// load_object_document with the password (its error unchanged), then the
// page tree read with page_tree_page_ids: one entry per page record, none for
// a missing-page marker.
[[nodiscard]] std::expected<engine::ObjectLevelPages, error::CoreError> read_object_level_pages(
    std::span<const std::uint8_t> bytes, std::optional<std::string_view> password);

} // namespace quorvane::core::object_io
