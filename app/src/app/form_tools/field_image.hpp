// The picture of an image button: the user picks an image file and it
// becomes what the button shows, as one undo step.
#pragma once

#include "core/src/imaging/imported_image.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::form_tools {

// Asks for an image file for the button `full_name` and shows it there.
// Refused when the document forbids filling, and on a signed document (an
// information toast "cause-field-image-signed"); postponed while the
// document is held elsewhere (the file is asked for when it runs). A
// cancelled dialog does nothing; a file that cannot be read or is no image
// logs a warning and shows the error toast "error-field-image".
void field_image_action(App& app, std::string full_name);

// Makes `image` the appearance of the button `full_name` in one undo step
// ("action-field-image", failures titled "error-field-image") marking
// `pages`. True when the step was recorded.
bool apply_field_image(
    App& app, std::vector<std::uint64_t> pages, std::string_view full_name, const core::imaging::ImportedImage& image);

} // namespace quorvane::app::app::form_tools
