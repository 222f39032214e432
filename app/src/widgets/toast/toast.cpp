#include "app/src/widgets/toast/toast.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace quorvane::app::widgets {

namespace {

std::string toast_time_of_day() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[6];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

bool same_kind_and_text(const Toast& a, const Toast& b) {
    return a.kind == b.kind && a.text == b.text;
}

bool has_button(const Toast& toast) {
    return std::ranges::any_of(toast.buttons, [](const auto& b) { return b.has_value(); });
}

// Characters, not bytes: every byte that does not continue a UTF-8 sequence.
std::size_t character_count(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

void record_in_history(Toasts& toasts, const Toast& toast) {
    std::erase_if(toasts.history, [&](const NotificationEntry& entry) {
        return same_kind_and_text(entry.toast, toast);
    });
    toasts.history.push_back(NotificationEntry{toast_time_of_day(), toast});
    if (toasts.history.size() > max_notifications) {
        toasts.history.erase(
            toasts.history.begin(),
            toasts.history.begin() +
                static_cast<std::ptrdiff_t>(toasts.history.size() - max_notifications));
    }
}

} // namespace

void push_toast(Toasts& toasts, Toast toast) {
    if (!toast.transient) {
        record_in_history(toasts, toast);
    }
    std::vector<Toast>& queue = toasts.shown;
    const auto same = std::ranges::find_if(queue, [&](const Toast& t) { return same_kind_and_text(t, toast); });
    if (same != queue.end()) {
        const std::uint64_t id = same->id;
        *same = std::move(toast);
        same->id = id;
        same->deadline.reset();
        return;
    }
    if (toast.kind == ToastKind::Error && queue.size() >= max_visible_toasts) {
        // An error takes the place of the first visible toast that is
        // neither sticky nor an error, so it is seen at once.
        const auto first_three = queue.begin() + static_cast<std::ptrdiff_t>(max_visible_toasts);
        const auto yielding = std::find_if(queue.begin(), first_three, [](const Toast& t) {
            return !t.sticky && t.kind != ToastKind::Error;
        });
        if (yielding != first_three) {
            queue.erase(yielding);
        }
    }
    toast.id = toasts.next_id++;
    toast.deadline.reset();
    queue.push_back(std::move(toast));
    while (queue.size() > max_queued_toasts) {
        // Among the waiting toasts, the newest excepted, the first that is
        // not an error leaves; the first waiting one when all are errors.
        const auto from = queue.begin() + static_cast<std::ptrdiff_t>(max_visible_toasts);
        const auto to = queue.end() - 1;
        const auto leaving =
            std::find_if(from, to, [](const Toast& t) { return t.kind != ToastKind::Error; });
        queue.erase(leaving != to ? leaving : from);
    }
}

void remove_toast(Toasts& toasts, std::uint64_t id) {
    std::erase_if(toasts.shown, [&](const Toast& t) { return t.id == id; });
}

Toast toast_with_action(Toast toast, std::string label, ToastAction action) {
    toast.buttons[0] = ToastButton{std::move(label), std::move(action)};
    return toast;
}

bool toast_shown(const Toasts& toasts, std::string_view text) {
    return std::ranges::any_of(toasts.shown, [&](const Toast& t) { return t.text == text; });
}

double toast_duration(const Toast& toast) {
    if (toast.sticky) {
        return std::numeric_limits<double>::infinity();
    }
    const bool button = has_button(toast);
    double d = 0.0;
    if (toast.duration) {
        d = *toast.duration;
    } else {
        const double chars = static_cast<double>(character_count(toast.text));
        d = std::max(chars - 50.0, 0.0) / 15.0 + 4.0;
        if (button) {
            d += 2.0;
        }
        if (toast.kind == ToastKind::Error) {
            d = std::max(d, 8.0);
        }
        d = std::min(d, 12.0);
    }
    if (button) {
        d = std::max(d, 10.0);
    }
    return d;
}

std::optional<double> run_toast_timers(Toasts& toasts, double now, std::optional<std::uint64_t> hovered) {
    std::vector<Toast>& queue = toasts.shown;
    const auto visible = [&] { return std::min(queue.size(), max_visible_toasts); };
    if (hovered) {
        // A toast under the pointer or holding focus never runs out while
        // the user looks at it: its time starts again every frame.
        for (std::size_t i = 0; i < visible(); ++i) {
            if (queue[i].id == *hovered && queue[i].deadline) {
                queue[i].deadline = now + toast_duration(queue[i]);
            }
        }
    }
    std::erase_if(queue, [&](const Toast& t) { return t.deadline && *t.deadline <= now; });
    for (std::size_t i = 0; i < visible(); ++i) {
        if (!queue[i].deadline || (hovered && queue[i].id == *hovered)) {
            queue[i].deadline = now + toast_duration(queue[i]);
        }
    }
    std::optional<double> earliest;
    for (std::size_t i = 0; i < visible(); ++i) {
        const double deadline = *queue[i].deadline;
        if (std::isfinite(deadline) && (!earliest || deadline < *earliest)) {
            earliest = deadline;
        }
    }
    if (!earliest) {
        return std::nullopt;
    }
    return std::max(*earliest - now, 0.0);
}

} // namespace quorvane::app::widgets
