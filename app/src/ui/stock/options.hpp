// Options of the stock widgets (the widgets themselves are in the other
// headers of this folder; Ui has shorthands for them).
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/types.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane::app::ui {
struct LayoutJob;
}

namespace quorvane::app::ui::stock {

struct LabelOptions {
    enum class Wrap : std::uint8_t {
        Auto,     // wraps in a vertical layout, one row in a horizontal one
        Wrap,     // always wraps at the available width
        Extend,   // never wraps
        Truncate, // one row, cut with "…" at the available width
    };
    std::optional<FontId> font{};
    std::optional<Color32> color{};
    Wrap wrap = Wrap::Auto;
    Sense sense = Sense::hover();
};

struct ButtonOptions {
    std::optional<Vec2> min_size{};
    std::optional<Color32> fill{};
    std::optional<Stroke> stroke{};
    std::optional<CornerRadius> corner_radius{};
    std::optional<FontId> font{};
    std::optional<Color32> text_color{};
    bool selected = false;
    bool frame = true;
    std::string shortcut_text{}; // shown at the right end, weak (menus)
    bool truncate = false;       // cut the text with "…" to the available width
    // Laid out in place of the text (sections with their own formats, an
    // underlined letter); the text stays the accessible label. Sections
    // without a colour take the button's text colour.
    const LayoutJob* job = nullptr;
};

// The key that ends editing of a text field (it gives up keyboard focus).
struct TextEditOptions {
    std::optional<Id> id{};
    std::string_view hint{};
    bool password = false;
    bool multiline = false;
    std::optional<float>
        desired_width{}; // of the text area; the style's text field width when absent
    std::optional<Vec2> min_size{};
    std::size_t desired_rows = 1;
    bool frame = true;     // draw the toolkit's frame and background
    bool clip_text = true; // single line: clip to the field
    // Single line: Enter ends editing. Multi line: this chord inserts a line
    // break (Shift+Enter by default) and plain Enter passes through to the
    // caller.
    std::optional<KeyboardShortcut> newline_key{};
    std::optional<std::size_t> char_limit{}; // in characters
    std::optional<FontId> font{};
    std::optional<Color32> text_color{};
    Margin margin = Margin::symmetric(4.0f, 2.0f);
    bool interactive = true; // false: read-only (selectable, not editable)
};

struct SliderOptions {
    std::string_view text{};      // shown right of the value
    std::optional<float> width{}; // of the rail; the style's slider width when absent
    bool show_value = true;
    int decimals = -1; // -1: as needed (at most 3)
    std::string_view suffix{};
    double step = 0.0; // 0: continuous
};

struct DragValueOptions {
    double speed = 1.0; // value change per point of pointer motion
    std::optional<std::pair<double, double>> range{};
    int min_decimals = 0;
    int max_decimals = 3;
    std::string prefix{};
    std::string suffix{};
    // Text of a value (decimal comma, units...); the default writes the
    // value with the decimals above.
    std::function<std::string(double)> formatter{};
    // Value of a typed text, none when unreadable (the value then stays).
    std::function<std::optional<double>(std::string_view)> parser{};
    std::optional<Id> id{};
};

struct ComboOptions {
    std::optional<float> width{};
    std::optional<float> height{}; // of the list; the style's combo height when absent
};

struct ProgressBarOptions {
    std::optional<float> width{};
    float height = 0.0f; // 0: the style's interaction height
    std::string text{};
    bool show_percentage = false;
    std::optional<Color32> fill{};
    bool animate = false; // an indeterminate bar's moving stripe
};

struct ImageOptions {
    Rect uv{{0, 0}, {1, 1}};
    Color32 tint = Color32::white();
    Sense sense = Sense::hover();
    CornerRadius corner_radius{};
};

} // namespace quorvane::app::ui::stock
