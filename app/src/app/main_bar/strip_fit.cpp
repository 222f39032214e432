#include "app/src/app/main_bar/strip_fit.hpp"

#include "app/src/app/app_state.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvane::app::app::main_bar {

namespace {

using catalogue::CatalogKind;

constexpr float icon_item = 34.0f;
constexpr float labelled_item_extra = 44.0f;
constexpr float label_gap = 10.0f;
constexpr std::size_t last_priority_index = 63;

constexpr std::array<std::uint8_t, 7> annotate_priority{2, 3, 4, 5, 6, 7, 8};
constexpr std::array<std::uint8_t, 5> organize_priority{1, 0, 3, 4, 2};

bool is_mode(std::uint8_t mode, AppMode m) {
    return mode == static_cast<std::uint8_t>(m);
}

bool is_stamp(catalogue::CatalogCommand command) {
    return command == catalogue::command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Stamp);
}

} // namespace

bool icon_only_strip_command(catalogue::CatalogCommand command) {
    const CatalogKind kind = catalogue::kind_of(command);
    return kind == CatalogKind::Pointer || kind == CatalogKind::EditText ||
           command == catalogue::command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Select);
}

bool strip_separator_before(std::uint8_t mode, std::size_t index) {
    switch (static_cast<AppMode>(mode)) {
    case AppMode::Edit:
        return index == 4;
    case AppMode::Annotate:
        return index == 2 || index == 3 || index == 5 || index == 7;
    case AppMode::Organize:
        return index == 3 || index == tool_spec::strip_item_count(mode);
    case AppMode::Protect:
        return index == 2 || index == 4;
    case AppMode::Read:
    case AppMode::Form:
        return false;
    }
    return false;
}

std::span<const std::uint8_t> strip_label_priority(std::uint8_t mode) {
    if (is_mode(mode, AppMode::Annotate)) {
        return annotate_priority;
    }
    if (is_mode(mode, AppMode::Organize)) {
        return organize_priority;
    }
    return {};
}

StripItemWidths
strip_item_widths(const tool_spec::StripItem& item, std::uint8_t mode, bool separator, const MeasureText& measure) {
    StripItemWidths w;
    if (const auto* entry = std::get_if<tool_spec::StripEntry>(&item)) {
        if (icon_only_strip_command(entry->command)) {
            w = {icon_item, icon_item, 0.0f};
        } else {
            const float t = measure(entry->label);
            const bool rotate =
                is_mode(mode, AppMode::Organize) && catalogue::kind_of(entry->command) == CatalogKind::RotateRight;
            w.full = t + labelled_item_extra;
            w.compact = icon_item;
            if (is_stamp(entry->command)) {
                w.full += strip_arrow_width;
                w.compact += strip_arrow_width;
            } else if (rotate) {
                w.full += strip_arrow_width;
                w.compact = icon_item + strip_arrow_width;
            }
            w.label_extra = t + label_gap;
        }
    } else {
        const auto& group = std::get<tool_spec::StripGroup>(item);
        w.compact = strip_arrow_width + icon_item;
        if (group.group == tool_spec::insert_group_id) {
            const float t = measure("tool-insert");
            w.full = t + labelled_item_extra + strip_arrow_width;
            w.label_extra = t + label_gap;
        } else {
            float widest = 0.0f;
            for (const tool_spec::StripEntry& member : group.members) {
                widest = std::max(widest, measure(member.label));
            }
            w.full = widest + labelled_item_extra + strip_arrow_width;
            w.label_extra = group.members.empty() ? label_gap : measure(group.members.front().label) + label_gap;
        }
    }
    if (separator) {
        w.full += strip_separator_width;
        w.compact += strip_separator_width;
    }
    return w;
}

StripReserve
strip_reserve(std::uint8_t mode, float more_width, float interact_width, std::optional<float> action_width) {
    const float action = action_width ? *action_width + 16.0f : 0.0f;
    StripReserve r;
    switch (static_cast<AppMode>(mode)) {
    case AppMode::Read:
        r.trailing = 0.0f;
        break;
    case AppMode::Edit:
        r.trailing = more_width + 16.0f + action + 16.0f;
        break;
    case AppMode::Annotate:
        r.trailing = more_width + 16.0f + 16.0f + 32.0f + interact_width;
        break;
    case AppMode::Organize:
        r.trailing = more_width + 32.0f + action;
        break;
    case AppMode::Form:
        r.trailing = more_width + 32.0f;
        r.minimum = r.trailing + 398.0f;
        return r;
    case AppMode::Protect:
        r.trailing = more_width + 32.0f;
        break;
    }
    r.minimum = r.trailing;
    return r;
}

StripFit fit_strip(
    std::span<const StripItemWidths> main,
    std::span<const StripItemWidths> extras,
    std::span<const std::uint8_t> priority,
    float available,
    StripReserve reserve) {
    StripFit fit;
    fit.considered = main.size() + extras.size();
    while (true) {
        const std::size_t n = fit.considered;
        auto width_at = [&](std::size_t i) -> const StripItemWidths& {
            return i < main.size() ? main[i] : extras[i - main.size()];
        };
        float full = 0.0f;
        float compact = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            full += width_at(i).full;
            compact += width_at(i).compact;
        }
        const float budget = available - reserve.trailing;
        const float budget_min = available - reserve.minimum;
        const float width = std::fmax(budget_min, std::fmin(compact, budget));
        fit.labelled.assign(n, false);
        fit.all_labels = false;
        if (width >= full) {
            fit.visible = n;
            fit.all_labels = true;
            fit.labelled.assign(n, true);
        } else if (compact <= width) {
            fit.visible = n;
            float remaining = width - compact;
            for (const std::uint8_t index : priority) {
                if (index > last_priority_index) {
                    break;
                }
                if (index >= n) {
                    continue;
                }
                const float extra = width_at(index).label_extra;
                if (extra > remaining) {
                    break;
                }
                fit.labelled[index] = true;
                remaining -= extra;
            }
        } else {
            fit.visible = 0;
            float used = 0.0f;
            while (fit.visible < n && used + width_at(fit.visible).compact <= width - 32.0f) {
                used += width_at(fit.visible).compact;
                ++fit.visible;
            }
        }
        if (fit.visible < fit.considered && fit.considered > main.size()) {
            --fit.considered;
            continue;
        }
        return fit;
    }
}

} // namespace quorvane::app::app::main_bar
