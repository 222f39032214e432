// Why a block of a page's text cannot be edited, and its French text.
#pragma once

#include <cstdint>
#include <string>

namespace quorvane::core::text_edit::layout {

enum class BlockLockKind : std::uint8_t {
    Rtl,
    Empty,
    Structure,
    Ocr,
    Unreadable,
    Shared,
    Repeated,
    Vertical,
    FontProblem,
    Other,
};

struct BlockLockReason {
    BlockLockKind kind = BlockLockKind::Structure;
    std::string font{}; // FontProblem: the font's name without subset tag
    std::string text{}; // FontProblem: the problem; Other: the run's lock text
    friend bool operator==(const BlockLockReason&, const BlockLockReason&) = default;
};

[[nodiscard]] std::string lock_reason_text(const BlockLockReason& reason);

} // namespace quorvane::core::text_edit::layout
