#include "app/src/i18n/localized_date.hpp"

#include <fmt/format.h>

namespace quorvane::app::i18n {

std::string localized_date_text(const core::error::PdfDateTime& date, UiLanguage language) {
    switch (language) {
    case UiLanguage::English:
        return fmt::format("{:02}/{:02}/{:04}", date.month, date.day, date.year);
    case UiLanguage::German:
        return fmt::format("{:02}.{:02}.{:04}", date.day, date.month, date.year);
    default:
        return fmt::format("{:02}/{:02}/{:04}", date.day, date.month, date.year);
    }
}

} // namespace quorvane::app::i18n
