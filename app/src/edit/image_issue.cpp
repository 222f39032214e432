#include "app/src/edit/image_issue.hpp"

#include "app/src/i18n/translate.hpp"

namespace quorvane::app::edit {

std::string image_issue_text(const core::error::ImageFileProblem& problem) {
    using Kind = core::error::ImageFileProblem::Kind;
    switch (problem.kind) {
    case Kind::NotAnImage:
        return std::string(i18n::tr("image-issue-not-image"));
    case Kind::Damaged:
        return std::string(i18n::tr("image-issue-damaged"));
    case Kind::UnsupportedFormat:
        return i18n::tr_args("image-issue-unsupported", {{"detail", problem.text}});
    case Kind::Empty:
        return std::string(i18n::tr("image-issue-empty"));
    case Kind::TooLarge:
        return i18n::tr_args(
            "image-issue-too-large",
            {{"width", static_cast<double>(problem.width)},
             {"height", static_cast<double>(problem.height)},
             {"limit", static_cast<double>(problem.megapixel_limit)}});
    case Kind::UnsupportedJpeg:
        return i18n::tr_args("image-issue-jpeg", {{"detail", problem.text}});
    case Kind::NoClipboardImage:
        return std::string(i18n::tr("image-issue-no-clipboard-image"));
    }
    return {};
}

} // namespace quorvane::app::edit
