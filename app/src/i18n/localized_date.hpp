// A calendar date written the way the interface language writes dates.
#pragma once

#include "app/src/i18n/ui_language.hpp"
#include "core/src/error/pdf_date_time.hpp"

#include <string>

namespace quorvane::app::i18n {

// The day of `date`: "18/12/2026" in French, Spanish and Italian,
// "18.12.2026" in German, "12/18/2026" in English.
[[nodiscard]] std::string localized_date_text(const core::error::PdfDateTime& date, UiLanguage language);

} // namespace quorvane::app::i18n
