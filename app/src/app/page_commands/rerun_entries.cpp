#include "app/src/app/page_commands/rerun_entries.hpp"

#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_actions.hpp"

namespace quorvane::app::app {

Rerun rerun_rotation(std::vector<std::uint64_t> pages, std::uint8_t quarter_turns) {
    return [pages = std::move(pages), quarter_turns](App& app) { edit_job_rotation(app, pages, quarter_turns); };
}

Rerun rerun_crop(std::vector<CropEntry> entries) {
    return [entries = std::move(entries)](App& app) { edit_job_crop(app, entries); };
}

Rerun rerun_reset_crop(std::vector<std::uint64_t> pages) {
    return [pages = std::move(pages)](App& app) { edit_job_reset_crop(app, pages); };
}

Rerun rerun_insert_blank(std::uint64_t index, float width, float height) {
    return [index, width, height](App& app) { edit_job_insert_blank(app, index, width, height); };
}

Rerun rerun_move_pages(std::vector<std::uint64_t> pages, std::uint64_t destination) {
    return [pages = std::move(pages), destination](App& app) { move_pages_action(app, pages, destination); };
}

Rerun rerun_rotate_pages_action(std::vector<std::uint64_t> pages, std::int32_t angle) {
    return [pages = std::move(pages), angle](App& app) { rotate_pages_action(app, pages, angle); };
}

Rerun rerun_delete_pages_action(std::vector<std::uint64_t> pages) {
    return [pages = std::move(pages)](App& app) { delete_pages_action(app, pages); };
}

Rerun rerun_duplicate_pages_action(std::vector<std::uint64_t> pages) {
    return [pages = std::move(pages)](App& app) { duplicate_pages_action(app, pages); };
}

} // namespace quorvane::app::app
