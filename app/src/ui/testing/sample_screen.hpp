// A screen shaped like the program's window, for the pass benchmark and the
// check that long runs keep memory flat: a menu bar, a tool bar, a side panel
// with a long scrolled list, an inspector with fields, a central panel with
// text, a status bar and a floating window. Its state changes every frame
// (a counter, the pointer), as a live window's does.
#pragma once

#include "app/src/ui/context.hpp"

#include <cstdint>
#include <string>

namespace quorvane::app::ui::testing {

struct SampleScreen {
    std::uint64_t frame = 0; // set by the caller: shown in the status bar and the progress bar
    std::string search = "rapport";
    std::string note = "Première ligne\nDeuxième ligne";
    bool flags[8] = {true, false, true, false, false, true, false, true};
    float zoom = 1.0f;
    int page = 3;
    double margin = 12.5;
    int selected_row = 4;

    void draw(Context& ctx);
};

} // namespace quorvane::app::ui::testing
