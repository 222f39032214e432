// The window's toasts as the application names them: the queue and its
// records live with the toast stack (app/src/widgets/toast).
#pragma once

#include "app/src/widgets/toast/toast.hpp"

namespace quorvane::app::app {

using widgets::NotificationEntry;
using widgets::push_toast;
using widgets::remove_toast;
using widgets::Toast;
using widgets::toast_shown;
using widgets::toast_with_action;
using widgets::ToastAction;
using widgets::ToastButton;
using widgets::ToastKind;
using widgets::Toasts;

} // namespace quorvane::app::app
