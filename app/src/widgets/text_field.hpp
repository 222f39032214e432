// The application's text field: the toolkit's editor inside a frame of the
// program's own (rounded, with a border that tells focus, hover and error),
// an optional icon at its left end, and its accessible name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

struct TextFieldParams {
    std::optional<std::string_view> hint{};
    std::optional<std::string_view> icon{};  // one glyph of the icon font
    std::optional<std::string_view> label{}; // accessible name, automation text
    std::uint64_t id = 0;                    // 0: the toolkit chooses one
    std::uint64_t labelled_by = 0;           // 0: none
    std::string* text = nullptr;             // edited in place; never null
    float width = 200.0f;
    float extra_right_margin = 0.0f;
    float height = 28.0f;
    bool password = false;
    bool error = false;
    bool multiline = false;
};

// The margins inside a field, each a whole number of points as a signed
// byte holds it.
struct TextFieldMargins {
    std::int8_t left = 0;
    std::int8_t right = 0;
    std::int8_t top = 0;
    std::int8_t bottom = 0;
};
[[nodiscard]] TextFieldMargins text_field_margins(const TextFieldParams& params);

ui::Response add_text_field(ui::Ui& ui, const TextFieldParams& params);

} // namespace quorvane::app::widgets
