#include "core/src/text_edit/api/commands.hpp"

#include "core/src/error/problems.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/api/editor_geometry.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/range_style.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace quorvane::core::text_edit::api {

std::string line_spacing_debug_text(const LineSpacing& spacing) {
    const auto number = [](float value) {
        std::string text = fmt::format("{}", value);
        if (const std::size_t e = text.find('e'); e != std::string::npos) {
            // "1e-05" → "1e-5", as the exponent form is written.
            std::string exponent = text.substr(e + 1);
            const bool negative = !exponent.empty() && exponent[0] == '-';
            std::size_t digits = exponent.find_first_not_of("+-");
            while (digits + 1 < exponent.size() && exponent[digits] == '0') {
                ++digits;
            }
            return text.substr(0, e) + "e" + (negative ? "-" : "") + exponent.substr(digits);
        }
        if (text.find('.') == std::string::npos && std::isfinite(value)) {
            text += ".0";
        }
        return text;
    };
    if (const auto* multiple = std::get_if<LineSpacingMultiple>(&spacing)) {
        return "Multiple(" + number(multiple->factor) + ")";
    }
    if (const auto* exact = std::get_if<LineSpacingExact>(&spacing)) {
        return "Exact(" + number(exact->length) + ")";
    }
    return "Auto";
}

namespace {

using Range = std::pair<std::uint64_t, std::uint64_t>;
using Result = std::expected<Range, error::CoreError>;

error::CoreError range_error(const TextEditor& editor, std::uint64_t start, std::uint64_t end) {
    return check_glyph_range(editor.content, start, end).error();
}

bool range_ok(const TextEditor& editor, std::uint64_t start, std::uint64_t end) {
    return check_glyph_range(editor.content, start, end).has_value();
}

error::CoreError labelled(std::string_view label, float value) {
    return invalid_edit_value(fmt::format("{} invalide : {}", label, error::float_text(value)));
}

Result insert_text(TextEditor& editor, const command::InsertText& c) {
    const auto& glyphs = editor.content.glyphs;
    if (c.index > glyphs.size()) {
        return std::unexpected(range_error(editor, c.index, c.index));
    }
    std::uint64_t style = 0;
    if (c.index > 0) {
        style = glyphs[c.index - 1].style;
    } else if (!glyphs.empty()) {
        style = glyphs[0].style;
    }
    auto range = insert_text_at(editor.content, c.index, c.text, style);
    if (!range) {
        return std::unexpected(core_error_bad_edit_position(range.error()));
    }
    assign_fallback_fonts(editor, range->first, range->second);
    discard_editor_layout(editor);
    return *range;
}

std::expected<void, error::CoreError> change_style(TextEditor& editor, const command::ChangeStyle& c);

// The paragraph settings with one change, or the value's refusal.
std::expected<layout::ParagraphFormat, error::CoreError>
changed_paragraph(layout::ParagraphFormat p, const ParagraphSetting& setting, float user_unit) {
    namespace ps = paragraph_setting;
    if (const auto* spacing = std::get_if<ps::SetLineSpacing>(&setting)) {
        if (const auto* multiple = std::get_if<LineSpacingMultiple>(&spacing->spacing)) {
            p.line_spacing_kind = 1;
            p.line_spacing = multiple->factor;
        } else if (const auto* exact = std::get_if<LineSpacingExact>(&spacing->spacing)) {
            p.line_spacing_kind = 2;
            p.line_spacing = exact->length / user_unit;
        } else {
            p.line_spacing_kind = 0;
            p.line_spacing = 0;
        }
    } else if (const auto* before = std::get_if<ps::SpaceBefore>(&setting)) {
        p.space_before = before->value / user_unit;
    } else if (const auto* after = std::get_if<ps::SpaceAfter>(&setting)) {
        p.space_after = after->value / user_unit;
    } else if (const auto* left = std::get_if<ps::LeftIndent>(&setting)) {
        p.left_indent = left->value / user_unit;
    } else if (const auto* right = std::get_if<ps::RightIndent>(&setting)) {
        p.right_indent = right->value / user_unit;
    } else if (const auto* first = std::get_if<ps::FirstLineIndent>(&setting)) {
        p.first_line_indent = first->value / user_unit;
    } else if (const auto* kind = std::get_if<ps::SetListKind>(&setting)) {
        const auto k = static_cast<std::uint8_t>(kind->kind);
        if (k != 2 && p.list_kind == 2) {
            p.list_level = 0;
        }
        p.list_kind = k;
    } else if (const auto* shift = std::get_if<ps::ShiftListLevel>(&setting)) {
        if (p.list_kind != 2) {
            p.list_level = static_cast<std::uint8_t>(
                std::clamp<std::int64_t>(std::int64_t{p.list_level} + shift->delta, 0, 8));
        }
    }
    return p;
}

std::expected<void, error::CoreError> check_paragraph_value(const ParagraphSetting& setting) {
    namespace ps = paragraph_setting;
    const auto length = [](float x, std::string_view label, bool not_negative) -> std::expected<void, error::CoreError> {
        if ((not_negative && x < 0) || !std::isfinite(x) || std::fabs(x) > 2000) {
            return std::unexpected(labelled(label, x));
        }
        return {};
    };
    if (const auto* spacing = std::get_if<ps::SetLineSpacing>(&setting)) {
        if (const auto* multiple = std::get_if<LineSpacingMultiple>(&spacing->spacing)) {
            const float x = multiple->factor;
            if (!std::isfinite(x) || x < 0.25F || x > 10) {
                return std::unexpected(invalid_edit_value(
                    fmt::format("interligne invalide : {}", line_spacing_debug_text(spacing->spacing))));
            }
        } else if (const auto* exact = std::get_if<LineSpacingExact>(&spacing->spacing)) {
            const float x = exact->length;
            if (!(x > 0)) {
                return std::unexpected(invalid_edit_value(
                    fmt::format("interligne invalide : {}", line_spacing_debug_text(spacing->spacing))));
            }
            if (x > 2000) {
                return std::unexpected(labelled("interligne", x));
            }
        }
        return {};
    }
    if (const auto* v = std::get_if<ps::SpaceBefore>(&setting)) {
        return length(v->value, "espace avant", true);
    }
    if (const auto* v = std::get_if<ps::SpaceAfter>(&setting)) {
        return length(v->value, "espace après", true);
    }
    if (const auto* v = std::get_if<ps::LeftIndent>(&setting)) {
        return length(v->value, "retrait gauche", false);
    }
    if (const auto* v = std::get_if<ps::RightIndent>(&setting)) {
        return length(v->value, "retrait droit", false);
    }
    if (const auto* v = std::get_if<ps::FirstLineIndent>(&setting)) {
        return length(v->value, "retrait de première ligne", false);
    }
    return {};
}

bool float_differs(float a, float b) {
    return std::isnan(a) || std::isnan(b) || a != b;
}

bool paragraphs_differ(const layout::ParagraphFormat& a, const layout::ParagraphFormat& b) {
    const bool indent_differs =
        a.first_line_indent.has_value() != b.first_line_indent.has_value() ||
        (a.first_line_indent && float_differs(*a.first_line_indent, *b.first_line_indent));
    return indent_differs || a.label_style != b.label_style ||
           a.line_spacing_kind != b.line_spacing_kind || float_differs(a.line_spacing, b.line_spacing) ||
           float_differs(a.space_before, b.space_before) || float_differs(a.space_after, b.space_after) ||
           float_differs(a.left_indent, b.left_indent) || float_differs(a.right_indent, b.right_indent) ||
           a.list_kind != b.list_kind || a.list_level != b.list_level;
}

Result change_paragraphs(TextEditor& editor, const command::ChangeParagraphs& c) {
    if (auto checked = check_paragraph_value(c.setting); !checked) {
        return std::unexpected(checked.error());
    }
    if (!range_ok(editor, c.start, c.end)) {
        return std::unexpected(range_error(editor, c.start, c.end));
    }
    const auto& glyphs = editor.content.glyphs;
    const auto breaks_before = [&](std::uint64_t index) {
        return static_cast<std::uint64_t>(std::count_if(
            glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(index), [](const layout::LayoutGlyph& g) {
                return g.code_point == 10;
            }));
    };
    const std::uint64_t first = breaks_before(c.start);
    const std::uint64_t last = c.start < c.end ? std::max(breaks_before(c.end - 1), first) : first;
    const float user_unit = editor_user_unit(editor);
    auto& paragraphs = editor.content.paragraphs;
    bool changed = false;
    for (std::uint64_t p = first; p <= last && p < paragraphs.size(); ++p) {
        auto next = changed_paragraph(paragraphs[p], c.setting, user_unit);
        if (paragraphs_differ(*next, paragraphs[p])) {
            paragraphs[p] = *next;
            changed = true;
        }
    }
    if (changed) {
        editor.paragraphs_edited = true;
        discard_editor_layout(editor);
    }
    return Range{c.start, c.end};
}

std::expected<void, error::CoreError> set_rotation(TextEditor& editor, float angle) {
    if (!std::isfinite(angle)) {
        return std::unexpected(invalid_edit_value(fmt::format("rotation invalide : {}", error::float_text(angle))));
    }
    float d = std::fmod(angle - editor_direction_angle(editor), 360.0F);
    if (d <= -180.0F) {
        d += 360.0F;
    } else if (d > 180.0F) {
        d -= 360.0F;
    }
    return rotate_text_block(editor, d);
}

Result none_selected(std::expected<void, error::CoreError> done) {
    if (!done) {
        return std::unexpected(done.error());
    }
    return Range{0, 0};
}

struct Applier {
    TextEditor& editor;

    Result operator()(const command::InsertText& c) const { return insert_text(editor, c); }
    Result operator()(const command::DeleteRange& c) const {
        if (!range_ok(editor, c.start, c.end)) {
            return std::unexpected(range_error(editor, c.start, c.end));
        }
        layout::remove_glyph_range(editor.content, c.start, c.end);
        discard_editor_layout(editor);
        return Range{c.start, c.start};
    }
    Result operator()(const command::ReplaceRange& c) const {
        return replace_range_with_text(editor, c.start, c.end, c.text);
    }
    Result operator()(const command::MoveBlock& c) const {
        return none_selected(move_text_block(editor, c.dx, c.dy));
    }
    Result operator()(const command::SetWidth& c) const {
        if (!(c.width > 0) || !std::isfinite(c.width) || c.width > 100000) {
            return std::unexpected(
                invalid_edit_value(fmt::format("largeur invalide : {}", error::float_text(c.width))));
        }
        editor.placement.width = c.width / editor_user_unit(editor);
        // The page's line ends no longer hold once the width changes.
        for (layout::LayoutGlyph& glyph : editor.content.glyphs) {
            glyph.source_line_hint.reset();
        }
        discard_editor_layout(editor);
        return Range{0, 0};
    }
    Result operator()(const command::SetAlignment& c) const {
        const auto value = static_cast<std::uint8_t>(c.alignment);
        if (editor.placement.alignment != value) {
            editor.placement.alignment = value;
            discard_editor_layout(editor);
        }
        return Range{0, 0};
    }
    Result operator()(const command::ChangeStyle& c) const {
        if (auto done = change_style(editor, c); !done) {
            return std::unexpected(done.error());
        }
        return Range{c.start, c.end};
    }
    Result operator()(const command::ChangeParagraphs& c) const { return change_paragraphs(editor, c); }
    Result operator()(const command::SetRotation& c) const {
        return none_selected(set_rotation(editor, c.angle));
    }
    Result operator()(const command::SetFrameHeight& c) const {
        return none_selected(set_text_block_frame_height(editor, c.mode == 1, c.height));
    }
    Result operator()(const command::SetFitToFrame& c) const {
        const std::uint8_t value = c.on ? 1 : 0;
        if (editor.placement.fit_allowed != value) {
            editor.placement.fit_allowed = value;
            discard_editor_layout(editor);
        }
        return Range{0, 0};
    }
    Result operator()(const command::RestoreSnapshot& c) const {
        if (c.snapshot) {
            editor.content = c.snapshot->content;
            editor.placement = c.snapshot->placement;
        }
        discard_editor_layout(editor);
        return Range{0, 0};
    }
};

SimpleColor simple_color_of(const SummaryColor& color) {
    return SimpleColor{color.kind, color.components};
}

FontChoice font_choice_of(const SummaryFontSource& source) {
    FontChoice choice;
    choice.kind = static_cast<FontChoice::Kind>(std::min<std::uint8_t>(source.tag, 2));
    choice.family = source.name;
    choice.embedded_class = source.family;
    return choice;
}

std::expected<void, error::CoreError>
apply_summary(TextEditor& editor, const StyleSummary& summary, std::uint64_t start, std::uint64_t end) {
    if (!range_ok(editor, start, end)) {
        return std::unexpected(range_error(editor, start, end));
    }
    if (start == end) {
        return {};
    }
    const auto script = static_cast<ScriptPosition>(std::min<std::uint8_t>(summary.script, 2));
    std::vector<std::function<StyleResult()>> steps{
        [&] { return apply_style_to_range(editor, start, end, font_choice_of(summary.font_source)); },
        [&] { return set_font_on_range(editor, start, end, summary.bold ? 1 : 0, summary.italic ? 1 : 0); },
        [&] { return set_script_on_range(editor, start, end, ScriptPosition::Normal); },
        [&]() -> StyleResult {
            const float size = script != ScriptPosition::Normal ? summary.size / 0.65F : summary.size;
            if (size > 0 && std::isfinite(size)) {
                return set_font_size_on_range(editor, start, end, size);
            }
            return {};
        },
        [&] { return set_script_on_range(editor, start, end, script); },
        [&] {
            const SimpleColor fill = summary.fill_color.kind == -1
                                         ? SimpleColor{1, {summary.fill_rgb[0], summary.fill_rgb[1], summary.fill_rgb[2], 0}}
                                         : simple_color_of(summary.fill_color);
            return set_text_color_on_range(editor, start, end, fill);
        },
        [&] { return set_underline_on_range(editor, start, end, summary.underline); },
        [&] { return set_strike_on_range(editor, start, end, summary.strike_out); },
        [&] { return set_char_spacing_on_range(editor, start, end, summary.char_spacing); },
        [&] { return set_word_spacing_on_range(editor, start, end, summary.word_spacing); },
        [&]() -> StyleResult {
            if (summary.horizontal_scale > 0) {
                return set_horizontal_scale_on_range(editor, start, end, summary.horizontal_scale);
            }
            return {};
        },
        [&] {
            std::optional<TextOutline> outline;
            if (summary.stroke_color.kind != -1) {
                outline = TextOutline{
                    simple_color_of(summary.stroke_color), summary.outline_thickness, summary.fill_and_stroke};
            }
            return set_outline_on_range(editor, start, end, outline);
        },
        [&] {
            std::optional<SimpleColor> background;
            if (summary.highlight_color.kind != -1) {
                background = simple_color_of(summary.highlight_color);
            }
            return set_background_on_range(editor, start, end, background);
        },
        [&] { return set_opacity_on_range(editor, start, end, summary.opacity); },
    };
    for (const auto& step : steps) {
        if (auto done = step(); !done) {
            return done;
        }
    }
    return {};
}

std::expected<void, error::CoreError> change_style(TextEditor& editor, const command::ChangeStyle& c) {
    namespace sc = style_change;
    const std::uint64_t s = c.start;
    const std::uint64_t e = c.end;
    return std::visit(
        [&](const auto& change) -> std::expected<void, error::CoreError> {
            using T = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<T, sc::SetBold>) {
                return set_font_on_range(editor, s, e, change.value ? 1 : 0, 2);
            } else if constexpr (std::is_same_v<T, sc::SetItalic>) {
                return set_font_on_range(editor, s, e, 2, change.value ? 1 : 0);
            } else if constexpr (std::is_same_v<T, sc::SetFontSize>) {
                return set_font_size_on_range(editor, s, e, change.points);
            } else if constexpr (std::is_same_v<T, sc::SetTextColor>) {
                return set_text_color_on_range(editor, s, e, change.color);
            } else if constexpr (std::is_same_v<T, sc::SetUnderline>) {
                return set_underline_on_range(editor, s, e, change.value);
            } else if constexpr (std::is_same_v<T, sc::SetStrike>) {
                return set_strike_on_range(editor, s, e, change.value);
            } else if constexpr (std::is_same_v<T, sc::SetScript>) {
                return set_script_on_range(editor, s, e, change.position);
            } else if constexpr (std::is_same_v<T, sc::SetCharSpacing>) {
                return set_char_spacing_on_range(editor, s, e, change.value);
            } else if constexpr (std::is_same_v<T, sc::SetWordSpacing>) {
                return set_word_spacing_on_range(editor, s, e, change.value);
            } else if constexpr (std::is_same_v<T, sc::SetHorizontalScale>) {
                return set_horizontal_scale_on_range(editor, s, e, change.percent);
            } else if constexpr (std::is_same_v<T, sc::SetOutline>) {
                return set_outline_on_range(editor, s, e, change.outline);
            } else if constexpr (std::is_same_v<T, sc::SetBackground>) {
                return set_background_on_range(editor, s, e, change.color);
            } else if constexpr (std::is_same_v<T, sc::SetOpacity>) {
                return set_opacity_on_range(editor, s, e, change.value);
            } else if constexpr (std::is_same_v<T, sc::SetFont>) {
                return apply_style_to_range(editor, s, e, change.choice);
            } else {
                return apply_summary(editor, change.summary, s, e);
            }
        },
        c.change);
}

} // namespace

std::expected<std::pair<std::uint64_t, std::uint64_t>, error::CoreError>
apply_text_edit_command(TextEditor& editor, const TextEditCommand& command) {
    return std::visit(Applier{editor}, command);
}

} // namespace quorvane::core::text_edit::api
