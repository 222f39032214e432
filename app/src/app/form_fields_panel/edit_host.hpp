// What the edit task panel's host decides each frame before and after the
// panel is drawn: the page it shows, the hint line, the state of the
// replace-one button, the walk through the search matches and the area a
// show request brings into view; and the width of the left task panels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::app::form_fields_panel {

// The page of the edit task panel: 0 the Select and Image tools, 1 the Add
// Text tool, 2 links, 3 find and replace.
enum class EditPanelPage : std::uint8_t { Objects = 0, AddText = 1, Links = 2, FindReplace = 3 };

// What decides the page beside the work-mode pair.
struct EditPageInputs {
    std::uint8_t group = 0;
    std::uint8_t panel = 0;
    bool links_panel_open = false;
    bool organize_mode = false;
    bool has_document = false;
    bool add_text_active = false;
};

[[nodiscard]] EditPanelPage edit_panel_page(const EditPageInputs& in);

// What decides the hint line.
struct EditHintInputs {
    EditPanelPage page = EditPanelPage::Objects;
    bool text_edit_open = false;
    bool text_edit_changed = false;
    // The Add Text typing state: absent, or the text typed so far.
    std::optional<std::string> typing{};
    bool image_tool = false;
    bool objects_selected = false;
    bool image_selected = false;
};

// The Fluent ids of the hint, in the order they are shown (joined by one
// line feed once translated); empty for no hint.
[[nodiscard]] std::vector<std::string_view> edit_panel_hint_ids(const EditHintInputs& in);

// The replace-one button: enabled, or disabled with a reason (possibly empty).
struct ReplaceOneState {
    bool enabled = false;
    std::string reason{};
    friend bool operator==(const ReplaceOneState&, const ReplaceOneState&) = default;
};

struct ReplaceOneInputs {
    bool run_under_way = false;
    bool has_document = false;
    bool tab_idle = true;
    std::optional<std::uint64_t> current{};
    std::uint64_t match_count = 0;
    // The current match lies on a block that may not be edited.
    bool current_locked = false;
};

// The Fluent id of the reason (empty for none) and whether it is enabled.
struct ReplaceOneDecision {
    bool enabled = false;
    std::string_view reason_id{};
    friend bool operator==(const ReplaceOneDecision&, const ReplaceOneDecision&) = default;
};
[[nodiscard]] ReplaceOneDecision replace_one_decision(const ReplaceOneInputs& in);

// The current match after previous or next among `count` matches; none
// when there is no match.
[[nodiscard]] std::optional<std::uint64_t>
step_match(std::optional<std::uint64_t> current, std::uint64_t count, bool forward);

// A rectangle given by two corners in any order, each axis sorted; where
// one coordinate of an axis is NaN, the other one stands for both.
[[nodiscard]] std::array<float, 4> normalized_area(const std::array<float, 4>& rect);

// The width of a left task panel: 0.45 of the available width, within 232
// and 300 points.
[[nodiscard]] float task_panel_width(float available_width);

} // namespace quorvane::app::app::form_fields_panel
