#include "core/src/text_edit/fonts/font_cache.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_loaders.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"

#include <exception>
#include <utility>

namespace quorvane::core::text_edit::fonts {

namespace {

std::string
name_entry(const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* entry = dictionary.get(key);
    if (entry == nullptr) {
        return {};
    }
    auto resolved = document.dereference(*entry);
    if (!resolved) {
        return {};
    }
    const auto name = resolved->object->as_name();
    return name ? support::utf8_lossy(*name) : std::string();
}

std::string direct_name_entry(const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* entry = dictionary.get(key);
    if (entry == nullptr) {
        return {};
    }
    const auto name = entry->as_name();
    return name ? support::utf8_lossy(*name) : std::string();
}

} // namespace

LoadedFont unreadable_loaded_font(const pdf::Dictionary& dictionary, std::string message) {
    std::string name = direct_name_entry(dictionary, "BaseFont");
    FontInfo info = font_style_from_name(name);
    LoadedFont loaded;
    loaded.kind = direct_name_entry(dictionary, "Subtype");
    loaded.problems = {message};
    loaded.problem = message;
    loaded.font =
        std::make_shared<UnreadableFont>(std::move(name), std::move(info), std::move(message));
    return loaded;
}

LoadedFont load_pdf_font_guarded(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    try {
        if (name_entry(document, dictionary, "Subtype") == "Type0") {
            return load_composite_font(document, dictionary);
        }
        return load_simple_font(document, dictionary);
    } catch (const std::exception&) {
        // An invariant broken inside a loader: the font is unreadable, the
        // rest of the page is not.
        return unreadable_loaded_font(dictionary, "panique pendant la lecture de la police");
    }
}

std::shared_ptr<const LoadedFont> cached_pdf_font(
    FontCache& cache,
    const pdf::Document& document,
    std::optional<pdf::ObjectId> id,
    const pdf::Dictionary& dictionary) {
    if (!id) {
        return std::make_shared<const LoadedFont>(load_pdf_font_guarded(document, dictionary));
    }
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto found = cache.fonts.find(*id); found != cache.fonts.end()) {
            return found->second;
        }
    }
    auto loaded = std::make_shared<const LoadedFont>(load_pdf_font_guarded(document, dictionary));
    const std::lock_guard lock(cache.mutex);
    const auto [entry, inserted] = cache.fonts.try_emplace(*id, std::move(loaded));
    return entry->second;
}

} // namespace quorvane::core::text_edit::fonts
