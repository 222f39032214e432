// The incremental update that carries one journaled edit: every object the
// journal recorded, and every new object, written after the file's bytes.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::writer {

// `file` followed by one incremental update section holding the objects the
// edit changed or added (as they are now in `document`; an object the edit
// removed is not written). The original bytes stay an unchanged prefix.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError> append_journaled_update(
    std::span<const std::uint8_t> file,
    const pdf::Document& document,
    const ObjectEditJournal& journal,
    const pdf::DocumentEncryption* encryption);

} // namespace quorvane::core::text_edit::writer
