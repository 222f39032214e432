// The text that the content writers put into page content streams: numbers,
// colour and matrix operators, ActualText strings and the show list of one
// run of glyphs written as a single TJ array. Every writer of edited text
// goes through these so that the same value is always written the same way.
#pragma once

#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/layout/text_color.hpp"

#include <span>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::writer::emit {

// One element of a show list: code bytes to show, a TJ displacement in
// thousandths of text space, or a whole operator line (without its line end).
struct ShowItem {
    enum class Kind : std::uint8_t { Glyphs, Adjust, Operator };
    Kind kind = Kind::Glyphs;
    std::string bytes{}; // Glyphs: the codes; Operator: the line
    float adjust = 0;

    [[nodiscard]] static ShowItem glyphs(std::string codes);
    [[nodiscard]] static ShowItem adjustment(float thousandths);
    [[nodiscard]] static ShowItem line(std::string text);
};

// A number in the content-stream form: shortest text of the 32-bit float,
// at most 6 decimals, no exponent, "0" for −0, NaN and infinities.
[[nodiscard]] std::string pdf_number_string(float value);
void push_number(std::string& out, float value);
// The numbers joined by single spaces.
[[nodiscard]] std::string join_pdf_numbers(std::span<const float> values);

// Neighbouring Glyphs items are joined and neighbouring Adjust items added,
// then the list is written as TJ arrays: glyphs as upper-case hex strings,
// adjustments as numbers (dropped when they write as "0"); an Operator item
// first closes the pending array ("[...] TJ" and a line feed, only when
// something is pending) and is written on its own line. The last array has
// no line feed (nothing after a closing operator); an empty list writes "[] TJ".
void write_show_items(std::string& out, std::span<const ShowItem> items);

// One colour line: "g", "rg", "k" or "cs … scn" for fill, the upper-case
// operators for stroke.
[[nodiscard]] std::string format_color_operator(const layout::TextColor& color, bool fill);

// "a b c d e f Tm".
[[nodiscard]] std::string format_text_matrix(const content::Matrix& m);

// The text as UTF-16BE behind FE FF, as an upper-case hex string.
[[nodiscard]] std::string actual_text_hex_string(std::string_view utf8);

} // namespace quorvane::core::text_edit::writer::emit
