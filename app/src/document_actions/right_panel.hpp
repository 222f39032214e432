// Which panel the right-hand side of the window shows: a task panel (0 to
// 12), the redaction task panel (13), the edit mode's panel (14), the
// inspector (15 or 17), the Fill & Sign task panel (16), the collapsed
// inspector strip (18), or nothing (19).
//
// Reduced for now (object selections come later): the protect mode's
// selected redaction mark and the inspector of its selection are not seen.
#pragma once

#include <cstdint>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

inline constexpr std::uint8_t right_panel_redaction = 13;
inline constexpr std::uint8_t right_panel_edit_hints = 14;
inline constexpr std::uint8_t right_panel_protect_inspector = 15;
inline constexpr std::uint8_t right_panel_fill_sign = 16;
inline constexpr std::uint8_t right_panel_inspector = 17;
inline constexpr std::uint8_t right_panel_inspector_strip = 18;
inline constexpr std::uint8_t right_panel_none = 19;

[[nodiscard]] std::uint8_t right_panel_kind(const app::App& app);

} // namespace quorvane::app::document_actions
