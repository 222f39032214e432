#include "app/src/app/toasts.hpp"

#include <algorithm>
#include <ctime>

namespace quorvane::app::app {

namespace {

std::string time_of_day_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[6];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

bool same_toast(const Toast& a, const Toast& b) {
    return a.kind == b.kind && a.text == b.text;
}

} // namespace

void push_toast(Toasts& toasts, Toast toast) {
    if (!toast.transient) {
        std::erase_if(toasts.history, [&](const NotificationEntry& entry) {
            return same_toast(entry.toast, toast);
        });
        toasts.history.push_back(NotificationEntry{time_of_day_now(), toast});
        if (toasts.history.size() > max_notifications) {
            toasts.history.erase(
                toasts.history.begin(),
                toasts.history.begin() +
                    static_cast<std::ptrdiff_t>(toasts.history.size() - max_notifications));
        }
    }
    const auto same = std::find_if(toasts.shown.begin(), toasts.shown.end(), [&](const Toast& t) {
        return same_toast(t, toast);
    });
    if (same != toasts.shown.end()) {
        *same = std::move(toast);
    } else {
        toasts.shown.push_back(std::move(toast));
    }
}

bool toast_shown(const Toasts& toasts, const std::string& text) {
    return std::any_of(toasts.shown.begin(), toasts.shown.end(), [&](const Toast& t) {
        return t.text == text;
    });
}

} // namespace quorvane::app::app
