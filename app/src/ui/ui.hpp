// The toolkit layer of the application, in one include.
//
// The interface is immediate: every pass, the application's update draws the
// whole window through a Context (one per window) and the Ui scopes that the
// containers hand it, and reads back what the user did from the Responses.
// State that lives from pass to pass is in the caller's own structs, in the
// context's memory under ids (temporary, or persistent through the storage
// file), or in the toolkit's own widget state (cursor of a text field, scroll
// offsets). Nothing here draws directly on the GPU: shapes are recorded per
// layer and turned into triangles for the pass that is shown.
//
//   containers  panels.hpp (top/bottom/side/central), area.hpp, window.hpp
//               (windows and blocking windows), frame.hpp, scroll_area.hpp,
//               popup.hpp, menu.hpp, tooltip.hpp
//   widgets     stock/ (label, button, selectable, check box, radio, text
//               field, combo, slider, drag value, colour button, progress
//               bar, separator, image, spinner, hyperlink)
//   drawing     painter.hpp, shapes.hpp, color.hpp (premultiplied), galley.hpp
//               (text layout), fonts.hpp, textures.hpp
//   input       input.hpp, keys.hpp, focus.hpp, dnd.hpp
//   window      runner.hpp (run_native), app.hpp, gfx/backend.hpp
//   tests       testing/harness.hpp drives all of it without a window
#pragma once

#include "app/src/ui/a11y.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/area.hpp"
#include "app/src/ui/color.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/dnd.hpp"
#include "app/src/ui/focus.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/layers.hpp"
#include "app/src/ui/layout.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/output.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/plugin.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/repaint.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/stock/button.hpp"
#include "app/src/ui/stock/combo.hpp"
#include "app/src/ui/stock/drag_value.hpp"
#include "app/src/ui/stock/label.hpp"
#include "app/src/ui/stock/misc.hpp"
#include "app/src/ui/stock/slider.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/stock/toggles.hpp"
#include "app/src/ui/style.hpp"
#include "app/src/ui/textures.hpp"
#include "app/src/ui/tooltip.hpp"
#include "app/src/ui/types.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/ui/window.hpp"
