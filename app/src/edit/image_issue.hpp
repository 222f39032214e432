// The user's words for why an image file or the clipboard gave no usable
// image; the texts start in lower case and end without a full stop, so that
// they fit inside a sentence.
#pragma once

#include "core/src/error/problems.hpp"

#include <string>

namespace quorvane::app::edit {

// The translated problem ("image-issue-…"), with the size and the limit for
// an image too large.
[[nodiscard]] std::string image_issue_text(const core::error::ImageFileProblem& problem);

} // namespace quorvane::app::edit
