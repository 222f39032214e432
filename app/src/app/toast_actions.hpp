// What a toast's button does once pressed: save the tab's document again
// or under another name, open what can be read of a damaged file, undo,
// show a folder.
// The toast stack calls this with the action of the pressed button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::document_actions {
enum class UnavailableReason : std::uint8_t;
}

namespace quorvane::app::widgets {
struct Toast;
struct ToastAction;
}

namespace quorvane::app::app {

struct App;
using widgets::Toast;

// Gives `toast` an undo button (first free slot) that takes back the active
// tab's document to before its latest change, while the document is still
// at its present revision.
Toast toast_with_undo_button(const App& app, Toast toast);

// Tells why a command cannot be used now: an information toast with the
// translated reason `reason_id` ("reason-restricted-modify", …), shown once.
void toast_unavailable_reason(App& app, std::string_view reason_id);
void toast_unavailable_reason(App& app, document_actions::UnavailableReason reason);

// Opens `path` in the desktop's file manager; a failure is an error report.
void show_folder(App& app, const std::string& path);

// A tab named by the action that is gone makes the action do nothing.
void perform_toast_action(App& app, const widgets::ToastAction& action, ui::Context& ctx);

} // namespace quorvane::app::app
