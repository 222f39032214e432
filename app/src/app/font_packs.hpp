// Fonts a document needs and does not have: the notice that offers the
// downloadable font packs for Chinese, Japanese and Korean text, the text
// that names those scripts, and the reload of a document once packs came,
// so that its text is drawn with them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvane::app::app {

struct App;

// A script and the downloadable font pack that covers it; the codes index
// the pack table of core::font_mapping::cjk_font_packs().
enum class FontScript : std::uint8_t {
    Japanese = 0,
    ChineseSimplified = 1,
    ChineseTraditional = 2,
    Korean = 3,
};

// One font pack being downloaded.
struct FontPackDownload {
    FontScript script = FontScript::Japanese;
};

// Seconds the missing-font notice stays.
inline constexpr double missing_fonts_notice_seconds = 15.0;

// The translated names of the scripts in their order: "" for none, the one
// name alone, else the names but the last joined with ", " and the last one
// attached through "fonts-scripts-and". Codes past 3 are skipped.
[[nodiscard]] std::string font_scripts_text(std::span<const std::uint8_t> codes);

// The per-tab step for the tab in the active slot, run every frame for the
// active tab and for each inactive one: once per installed document, after
// its background check listed the scripts it misses, shows (for the tab on
// screen only) the notice offering the packs neither installed nor being
// downloaded; then apply_installed_font_packs.
void missing_fonts_notice(App& app);

// When the tab waits for a reload after packs were installed and holds its
// document alone: the engine reads the document again from its own bytes,
// so that the new fonts are used. The content, the edit counter, the history
// and the modified state stay; a failed reload is logged and not tried
// again.
void apply_installed_font_packs(App& app);

} // namespace quorvane::app::app
