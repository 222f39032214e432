// What a toast's button does once pressed: save the tab's document again
// or under another name, open what can be read of a damaged file, undo,
// show a folder.
// The toast stack calls this with the action of the pressed button.
#pragma once

#include <cstdint>
#include <optional>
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
struct ToastButton;
}

namespace quorvane::app::app {

struct App;
using widgets::Toast;

namespace tabs {
struct Tab;
}

// When the tab has changes since its undo-toast baseline: the toast's
// buttons move one slot on (the third drops off) and the first becomes
// "toast-undo", which takes back the latest change of this tab's document
// (nothing once another document is in the tab). Otherwise unchanged.
Toast toast_with_undo_button(Toast toast, const tabs::Tab& tab);

// The toast with a button `label` and `action` in its second slot (a button
// already there is dropped).
Toast toast_with_label_action(Toast toast, std::string_view label, const widgets::ToastAction& action);

// Takes the active tab's undo toasts off the toast list, the others keeping
// their order.
void find_undo_toast_for_active_tab(App& app);

// Tells why a command cannot be used now: an information toast with the
// translated reason `reason_id` ("reason-restricted-modify", …), shown once.
void toast_unavailable_reason(App& app, std::string_view reason_id);

// The button that removes the obstacle, where there is one: the owner
// password for a restriction, the prepare-form tool for a form without
// (fillable) fields, the redaction tool when nothing is marked.
[[nodiscard]] std::optional<widgets::ToastButton> unavailable_reason_button(document_actions::UnavailableReason reason);

// Tells why an action cannot run now: an information toast with the
// reason's text and the button that removes the obstacle; the same toast
// shown again takes the place of the first.
void toast_unavailable_reason(App& app, document_actions::UnavailableReason reason);

// Opens `path` in the desktop's file manager; a failure is an error report.
void show_folder(App& app, const std::string& path);

// A tab named by the action that is gone makes the action do nothing.
void perform_toast_action(App& app, const widgets::ToastAction& action, ui::Context& ctx);

} // namespace quorvane::app::app
