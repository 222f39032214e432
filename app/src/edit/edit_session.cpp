#include "app/src/edit/edit_session.hpp"

#include "app/src/edit/block_editing.hpp"

#include "core/src/text_edit/api/cache.hpp"
#include "core/src/text_edit/api/document.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace quorvane::app::edit {

namespace {

constexpr double announcement_lifetime = 4.0;

bool inside(const std::array<float, 4>& bounds, std::array<float, 2> point, float grow) {
    return point[0] >= bounds[0] - grow && point[0] <= bounds[2] + grow && point[1] >= bounds[1] - grow &&
           point[1] <= bounds[3] + grow;
}

} // namespace

std::string_view edit_tool_mode_name(EditToolMode mode) {
    return mode == EditToolMode::AddText ? "AddText" : "Select";
}

std::string_view edit_tool_target_name(EditToolTarget target) {
    return target == EditToolTarget::Image ? "Image" : "Text";
}

std::optional<EditHit> edit_session_hit_test(
    const EditSession& session, std::uint64_t page, std::array<float, 2> point, float tolerance) {
    const auto data = session.page_data.find(page);
    if (data == session.page_data.end()) {
        return std::nullopt;
    }
    const std::vector<IndexedBlock>& blocks = data->second.blocks;
    const auto hit = std::find_if(blocks.rbegin(), blocks.rend(), [&](const IndexedBlock& block) {
        return inside(block.bounds, point, tolerance);
    });
    if (hit == blocks.rend()) {
        return std::nullopt;
    }
    return EditHit{.kind = EditHit::Kind::TextBlock, .block = hit->block, .editable = hit->editable};
}

bool text_block_is_locked(const EditSession& session, std::uint64_t page, const std::array<float, 4>& rect) {
    const auto data = session.page_data.find(page);
    if (data == session.page_data.end() || data->second.blocks.empty()) {
        return false;
    }
    const std::array<float, 2> centre{(rect[0] + rect[2]) * 0.5f, (rect[1] + rect[3]) * 0.5f};
    const std::optional<EditHit> hit = edit_session_hit_test(session, page, centre, 0.0f);
    return !hit || !hit->editable;
}

void note_visible_page(EditSession& session, std::uint64_t page, std::uint64_t frame) {
    const bool new_frame = session.last_frame != frame;
    if (new_frame) {
        const std::optional<std::uint64_t> previous = session.last_frame;
        std::erase_if(session.visible_pages, [&](const auto& entry) { return entry.second != previous; });
        session.last_frame = frame;
    }
    session.visible_pages[page] = frame;
    if (new_frame) {
        // Once a frame, so that the pages drawn later in it keep their data.
        std::erase_if(
            session.page_data, [&](const auto& entry) { return !session.visible_pages.contains(entry.first); });
    }
}

bool announcement_valid(
    const EditAnnouncement& announcement, EditToolMode mode, EditToolTarget target, double now) {
    return announcement.kind != EditAnnouncement::Kind::None && mode == EditToolMode::Select &&
           (target == EditToolTarget::Image) == announcement.image &&
           now - announcement.made_at <= announcement_lifetime;
}

std::string_view announcement_message_id(const EditAnnouncement& announcement) {
    switch (announcement.kind) {
    case EditAnnouncement::Kind::Switched:
        return announcement.image ? "edit-switch-image" : "edit-switch-text";
    case EditAnnouncement::Kind::Took:
        return announcement.image ? "edit-taken-image" : "edit-taken-text";
    case EditAnnouncement::Kind::None:
        break;
    }
    return {};
}

double edit_clock_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void switch_edit_tool(EditSession& session, EditToolMode mode, EditToolTarget target, double now) {
    session.tool_mode = mode;
    session.tool_target = target;
    session.announcement = {
        .kind = EditAnnouncement::Kind::Switched, .image = target == EditToolTarget::Image, .made_at = now};
    if (target == EditToolTarget::Text) {
        session.selected_image.reset();
    }
}

std::expected<EditPageData, core::error::CoreError>
read_edit_page_data(const core::engine::OpenDocumentCore& document, std::uint64_t page) {
    auto loaded = core::text_edit::api::load_page_text_blocks(document, page);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    EditPageData data{.revision = loaded->revision};
    if (loaded->blocks) {
        for (const core::text_edit::api::BlockInfo& info : loaded->blocks->block_infos) {
            data.blocks.push_back(
                {.block = info.block_index, .bounds = info.bounds, .editable = !info.lock.has_value()});
        }
    }
    return data;
}

bool edit_session_undo_redo(EditSession& session, bool undo) {
    if (!session.editing) {
        return false;
    }
    BlockEditing& editing = *session.editing;
    std::vector<std::string>& from = undo ? editing.undo_steps : editing.redo_steps;
    std::vector<std::string>& to = undo ? editing.redo_steps : editing.undo_steps;
    if (from.empty()) {
        return false;
    }
    to.push_back(std::exchange(editing.text, std::move(from.back())));
    from.pop_back();
    session.text_edit_changed = editing.text != editing.original;
    return true;
}

} // namespace quorvane::app::edit
