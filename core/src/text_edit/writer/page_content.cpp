#include "core/src/text_edit/writer/page_content.hpp"

#include "core/src/reduce/page_attributes.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/content/font_loading.hpp"

#include <span>

namespace quorvane::core::text_edit::writer {

content::InterpretedContent interpret_page_for_writing(
    const pdf::Document& document, pdf::ObjectId page, fonts::FontCache& cache) {
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return {};
    }
    const content::PageContents contents = content::read_page_contents(document, **dict);
    const pdf::Dictionary* resources = nullptr;
    if (const pdf::Object* entry =
            reduce::get_inherited_page_attribute(document, **dict, "Resources")) {
        resources = pdf::dictionary_of(*entry);
    }
    content::ContentInterpreter interpreter =
        content::new_content_interpreter(document, content::cached_font_loader(cache, document));
    content::GraphicsState state = content::initial_page_graphics_state();
    content::GraphicsStateStack stack;
    content::interpret_content_stream(
        interpreter,
        std::string_view(contents.bytes),
        content::PageStream{std::span<const content::ContentPiece>(contents.pieces)},
        {},
        resources,
        state,
        stack);
    content::note_texts_of_repeated_forms(interpreter);
    return std::move(interpreter.content);
}

} // namespace quorvane::core::text_edit::writer
