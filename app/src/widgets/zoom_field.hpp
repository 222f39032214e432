// The zoom field: a text field that shows the view's zoom as a whole
// percentage ("125 %") and takes a typed one, and a caret button with the
// preset levels and the two fits. The field only reports the choice; the
// caller applies it to its view.
#pragma once

#include "app/src/widgets/edited_text.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::widgets {

inline constexpr std::array<float, 7> zoom_presets{50.0f, 75.0f, 100.0f, 125.0f, 150.0f, 200.0f, 400.0f};
inline constexpr float min_typed_zoom = 10.0f;
inline constexpr float max_typed_zoom = 800.0f;

struct ZoomFieldChoice {
    enum class Kind : std::int32_t { Nothing = -1, Percent = 0, FitWidth = 1, FitPage = 2 };
    Kind kind = Kind::Nothing;
    float percent = 0.0f; // Percent only
};

// A typed zoom: trimmed, trailing "%" signs removed, trimmed again, a comma
// read as a decimal point, then a decimal number; a finite one clamped to
// 10..800. None for anything else.
[[nodiscard]] std::optional<float> read_zoom_entry(std::string_view text);

// The whole percentage nearest to `percent` (halves away from zero; not a
// number gives 0; saturating), and its text "125 %".
[[nodiscard]] std::int64_t nearest_percent(float percent);
[[nodiscard]] std::string zoom_percent_text(float percent);

struct ZoomFieldParams {
    std::uint64_t field_id = 0;
    float percent = 100.0f;
    float height = 24.0f;
    std::string_view automation_id{};
    EditedTextState* state = nullptr; // never null
    bool enter_pressed = false;
    bool escape_pressed = false;
    ZoomFieldChoice* choice = nullptr; // never null
};

void show_zoom_field(ui::Ui& ui, const ZoomFieldParams& params);

// The body of the presets menu.
void show_zoom_presets_menu(ui::Ui& ui, float current_percent, std::string_view automation_id, ZoomFieldChoice& choice);

} // namespace quorvane::app::widgets
