// The application's keys of the stored state, written at every save point
// of the toolkit (every 30 s and at exit): pending writes, the preferences,
// the recent files, the documents of the session and the data schema.
#pragma once

namespace quorvane::app::ui {
class Storage;
}

namespace quorvane::app::app {

struct App;

void app_save_state(App& app, ui::Storage& storage);

} // namespace quorvane::app::app
