// The edit mode's session on one tab: the tool in use (Select or Add Text,
// on text or on images), what is open or selected, the announcement made to
// assistive technology when the tool changes, the pages on screen and the
// editable text blocks the text tool knows for each of them.
//
// Reduced for now (the block editor, the image tool and the object tool come
// with their own tools). Left out:
// - the open block editor with its undo and redo steps, the new blocks being
//   placed and the pending text update;
// - the image list of a page, the object selection and its handles;
// - the stored pointer interactions the tools hand to each other and the
//   change records waiting to become a history entry.
#pragma once

#include "core/src/error/core_error.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::app::edit {

struct BlockEditing;

enum class EditToolMode : std::uint8_t { Select = 0, AddText = 1 };
enum class EditToolTarget : std::uint8_t { Text = 0, Image = 1 };

// "Select", "AddText"; "Text", "Image": the names the journal prints.
[[nodiscard]] std::string_view edit_tool_mode_name(EditToolMode mode);
[[nodiscard]] std::string_view edit_tool_target_name(EditToolTarget target);

// A text block of a page, for the revision of the page it was read from.
struct BlockRef {
    std::uint64_t page = 0;
    std::uint64_t block = 0;
    std::uint64_t revision = 0;
    friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// What was last said to assistive technology about the tool.
struct EditAnnouncement {
    enum class Kind : std::uint8_t { Switched = 0, Took = 1, None = 2 };
    Kind kind = Kind::None;
    bool image = false;
    double made_at = 0.0; // the input time, in seconds
};

// One text block of a page as the session's block index knows it: its
// bounds in points of the page as shown (top-left origin, y downwards) and
// whether it may be edited.
struct IndexedBlock {
    std::uint64_t block = 0;
    std::array<float, 4> bounds{0, 0, 0, 0};
    bool editable = false;
};

// The text tool's data for one page: the blocks read for one revision.
struct EditPageData {
    std::uint64_t revision = 0;
    std::vector<IndexedBlock> blocks{};
};

struct EditSession {
    EditToolMode tool_mode = EditToolMode::Select;
    EditToolTarget tool_target = EditToolTarget::Text;
    EditAnnouncement announcement{};
    // A text block is open for editing, and it holds changes.
    bool text_edit_open = false;
    bool text_edit_changed = false;
    bool objects_selected = false;
    std::optional<std::uint64_t> selected_image{};
    // A text block is being typed into.
    bool text_input = false;
    // The block the text tool took (the pointer went down on it).
    std::optional<BlockRef> taken_block{};
    // The taken block opened for editing (an editable block only).
    std::shared_ptr<BlockEditing> editing{};
    // The pages shown, each with the frame in which it was last shown, and
    // the frame of the last call.
    std::map<std::uint64_t, std::uint64_t> visible_pages{};
    std::optional<std::uint64_t> last_frame{};
    // The text tool's data of each page on screen; pages whose read failed
    // are remembered with the revision, so that they are not read again.
    std::map<std::uint64_t, EditPageData> page_data{};
    // The frame in which a page's blocks were last read.
    std::optional<std::uint64_t> page_read_frame{};
    // The document's serial number the page data was read from.
    std::uint64_t document_serial = 0;
};

// What lies under a point of a page.
struct EditHit {
    enum class Kind : std::uint8_t { TextBlock = 0, Object = 1 };
    Kind kind = Kind::TextBlock;
    std::uint64_t block = 0;
    bool editable = false;
};

// The text block of `page` whose bounds, grown by `tolerance`, hold `point`
// (in points of the page as shown); the last such block of the page's list
// when several do, as it is drawn over the others. None when the session has
// no data for the page or no block is there.
[[nodiscard]] std::optional<EditHit> edit_session_hit_test(
    const EditSession& session, std::uint64_t page, std::array<float, 2> point, float tolerance);

// A rectangle (min x, min y, max x, max y, points of the page as shown) is
// locked when the session knows blocks on the page and the block at its
// centre is missing or may not be edited. A page with no known blocks is
// never locked.
[[nodiscard]] bool text_block_is_locked(
    const EditSession& session, std::uint64_t page, const std::array<float, 4>& rect);

// Enters `page` as shown in `frame`. On the first call of a new frame, the
// pages not shown in the previous frame leave the table first, and the page
// data is trimmed to the pages of the table once this page is entered.
void note_visible_page(EditSession& session, std::uint64_t page, std::uint64_t frame);

// The announcement still holds: the tool is Select, its target matches the
// announcement's image flag and at most 4 s passed since it was made.
[[nodiscard]] bool announcement_valid(const EditAnnouncement& announcement, EditToolMode mode,
                                      EditToolTarget target, double now);

// The Fluent id of a valid announcement: "edit-switch-text",
// "edit-switch-image", "edit-taken-text", "edit-taken-image"; empty for none.
[[nodiscard]] std::string_view announcement_message_id(const EditAnnouncement& announcement);

// The clock announcements are timed by, in seconds.
[[nodiscard]] double edit_clock_seconds();

// Switches the tool and announces the switch (a switch to the image tool
// announces the image tool, any other the text tool).
void switch_edit_tool(EditSession& session, EditToolMode mode, EditToolTarget target, double now);

// The page's blocks as the text tool indexes them, read from the document
// (the page's editable-text layout). The failure of the read is returned.
[[nodiscard]] std::expected<EditPageData, core::error::CoreError>
read_edit_page_data(const core::engine::OpenDocumentCore& document, std::uint64_t page);

// Steps the open text block back (or forward) through the changes made
// since it was opened; false when no block is open or that side is empty,
// so that the document's own history takes the command.
bool edit_session_undo_redo(EditSession& session, bool undo);

} // namespace quorvane::app::edit
