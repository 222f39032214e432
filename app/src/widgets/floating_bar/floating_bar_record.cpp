#include "app/src/widgets/floating_bar/floating_bar_record.hpp"

#include "app/src/ui/context.hpp"

namespace quorvane::app::widgets {

namespace {

const ui::Id floating_bar_key = ui::Id::of("floating-bar");

struct FloatingBarRecord {
    FloatingBarPlace place{};
    std::uint64_t pass = 0;
};

} // namespace

void note_floating_bar_place(ui::Context& ctx, const ui::LayerId& layer, ui::Rect rect) {
    ctx.memory().insert_temp(floating_bar_key, FloatingBarRecord{{layer, rect}, ctx.cumulative_pass_nr()});
}

std::optional<FloatingBarPlace> read_floating_bar_record(const ui::Context& ctx) {
    const auto* record = ctx.memory().get_temp<FloatingBarRecord>(floating_bar_key);
    if (record == nullptr) {
        return std::nullopt;
    }
    const std::uint64_t now = ctx.cumulative_pass_nr();
    if (record->pass != now && record->pass + 1 != now) {
        return std::nullopt;
    }
    return record->place;
}

} // namespace quorvane::app::widgets
