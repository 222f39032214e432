// The application's creation, called once by the window's runner on the
// interface thread when the window exists: joins the engine loading, builds
// the window's state from the start-up hand-over and returns it.
//
// Until the application state with tabs exists, the window lists the
// documents it was asked to open, each with page 1 rendered through the
// engine or the reason it could not be shown; documents handed over by later
// launches join the list and bring the window forward.
#pragma once

#include "app/src/app/startup_hand_over.hpp"
#include "app/src/ui/app.hpp"

#include <memory>

namespace quorvane::app::app {

std::unique_ptr<ui::App> create_app(StartupHandOver hand_over, ui::CreationContext& creation);

} // namespace quorvane::app::app
