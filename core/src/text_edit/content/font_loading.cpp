#include "core/src/text_edit/content/font_loading.hpp"

namespace quorvane::core::text_edit::content {

FontLoader cached_font_loader(fonts::FontCache& cache, const pdf::Document& document) {
    return [&cache, &document](const pdf::Dictionary& font, std::optional<pdf::ObjectId> id) {
        return fonts::cached_pdf_font(cache, document, id, font)->font;
    };
}

fonts::FontCache& view_font_cache(object_io::ObjectLevelView& view) {
    return view.slots.get_or_insert<fonts::FontCache>();
}

ContentInterpreter new_view_content_interpreter(object_io::ObjectLevelView& view) {
    return new_content_interpreter(
        view.document, cached_font_loader(view_font_cache(view), view.document));
}

} // namespace quorvane::core::text_edit::content
