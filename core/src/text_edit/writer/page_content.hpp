// A page's content interpreted for writing: every text-show operation with
// where it lies in its own piece of /Contents or in its form's content, so
// that writers can cut glyphs out of it and splice new operators around it.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

namespace quorvane::core::text_edit::writer {

// Interprets the page's /Contents streams in order (each offset relative to
// its own stream) with the page's resources, inherited ones included. Never
// fails: an unreadable page gives empty content.
[[nodiscard]] content::InterpretedContent interpret_page_for_writing(
    const pdf::Document& document, pdf::ObjectId page, fonts::FontCache& cache);

} // namespace quorvane::core::text_edit::writer
