// Editing commands: every change the user makes to an open text block, as one
// value that is applied at once to the live view's editor and replayed later,
// in the same order, on the editor that is written into the document. A
// command depends only on the editor and itself, so both give one result.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/text_edit/api/edit_values.hpp"
#include "core/src/text_edit/api/editor.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/api/font_choice.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quorvane::core::text_edit::api {

// An earlier moment of a block: its content and its placement, both complete.
struct EditorSnapshot {
    layout::LayoutModel content{};
    TextBlockPlacement placement{};
};

namespace style_change {
struct SetBold { bool value = false; };
struct SetItalic { bool value = false; };
struct SetFontSize { float points = 0; };
struct SetTextColor { SimpleColor color{}; };
struct SetUnderline { bool value = false; };
struct SetStrike { bool value = false; };
struct SetScript { ScriptPosition position = ScriptPosition::Normal; };
struct SetCharSpacing { float value = 0; };
struct SetWordSpacing { float value = 0; };
struct SetHorizontalScale { float percent = 100; };
struct SetOutline { std::optional<TextOutline> outline{}; };
struct SetBackground { std::optional<SimpleColor> color{}; };
struct SetOpacity { float value = 1; };
struct SetFont { FontChoice choice{}; };
struct ApplyStyle { StyleSummary summary{}; };
} // namespace style_change

using StyleChange = std::variant<
    style_change::SetBold,
    style_change::SetItalic,
    style_change::SetFontSize,
    style_change::SetTextColor,
    style_change::SetUnderline,
    style_change::SetStrike,
    style_change::SetScript,
    style_change::SetCharSpacing,
    style_change::SetWordSpacing,
    style_change::SetHorizontalScale,
    style_change::SetOutline,
    style_change::SetBackground,
    style_change::SetOpacity,
    style_change::SetFont,
    style_change::ApplyStyle>;

namespace paragraph_setting {
struct SetLineSpacing { LineSpacing spacing{}; };
struct SpaceBefore { float value = 0; };
struct SpaceAfter { float value = 0; };
struct LeftIndent { float value = 0; };
struct RightIndent { float value = 0; };
struct FirstLineIndent { float value = 0; };
struct SetListKind { ListKind kind = ListKind::NotAList; };
struct ShiftListLevel { std::int32_t delta = 0; };
} // namespace paragraph_setting

using ParagraphSetting = std::variant<
    paragraph_setting::SetLineSpacing,
    paragraph_setting::SpaceBefore,
    paragraph_setting::SpaceAfter,
    paragraph_setting::LeftIndent,
    paragraph_setting::RightIndent,
    paragraph_setting::FirstLineIndent,
    paragraph_setting::SetListKind,
    paragraph_setting::ShiftListLevel>;

namespace command {
struct InsertText { std::string text{}; std::uint64_t index = 0; };
struct DeleteRange { std::uint64_t start = 0; std::uint64_t end = 0; };
struct ReplaceRange { std::string text{}; std::uint64_t start = 0; std::uint64_t end = 0; };
struct MoveBlock { float dx = 0; float dy = 0; };
struct SetWidth { float width = 0; };
struct SetAlignment { TextAlignment alignment = TextAlignment::Left; };
struct ChangeStyle { StyleChange change{}; std::uint64_t start = 0; std::uint64_t end = 0; };
struct ChangeParagraphs { ParagraphSetting setting{}; std::uint64_t start = 0; std::uint64_t end = 0; };
struct SetRotation { float angle = 0; };
struct SetFrameHeight { std::uint32_t mode = 0; float height = 0; };
struct SetFitToFrame { bool on = false; };
struct RestoreSnapshot { std::shared_ptr<const EditorSnapshot> snapshot{}; };
} // namespace command

using TextEditCommand = std::variant<
    command::InsertText,
    command::DeleteRange,
    command::ReplaceRange,
    command::MoveBlock,
    command::SetWidth,
    command::SetAlignment,
    command::ChangeStyle,
    command::ChangeParagraphs,
    command::SetRotation,
    command::SetFrameHeight,
    command::SetFitToFrame,
    command::RestoreSnapshot>;

// Applies one command to the editor in memory; returns the glyph range to
// select afterwards. A refused command leaves the editor unchanged (an
// ApplyStyle stops at its first refused step, the steps before it applied).
[[nodiscard]] std::expected<std::pair<std::uint64_t, std::uint64_t>, error::CoreError>
apply_text_edit_command(TextEditor& editor, const TextEditCommand& command);

} // namespace quorvane::core::text_edit::api
