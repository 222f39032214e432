// The fonts the content interpreter decodes shown text with: each font
// dictionary becomes a shared font of the document's font cache.
#pragma once

#include "core/src/object_io/view.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

namespace quorvane::core::text_edit::content {

// A font reached by reference is loaded once into `cache` and shared by every
// later call; one written directly in the resources is loaded on each call.
// `cache` and `document` must outlive the loader.
[[nodiscard]] FontLoader cached_font_loader(fonts::FontCache& cache, const pdf::Document& document);

// The document's font cache, kept with the object-level view (dropped when the
// view is rebuilt after a change). The caller holds the engine lock.
[[nodiscard]] fonts::FontCache& view_font_cache(object_io::ObjectLevelView& view);

// An interpreter for one page of the view, decoding text through the view's
// font cache.
[[nodiscard]] ContentInterpreter new_view_content_interpreter(object_io::ObjectLevelView& view);

} // namespace quorvane::core::text_edit::content
