#include "core/src/image_edit/image_facts.hpp"

#include "core/src/pdf/serialize.hpp"
#include "core/src/text_edit/content/lexer.hpp"

#include <array>
#include <string>
#include <variant>

namespace quorvane::core::image_edit {

namespace {

bool device_space(std::string_view name) {
    constexpr std::array<std::string_view, 6> names = {
        "G", "RGB", "CMYK", "DeviceGray", "DeviceRGB", "DeviceCMYK"};
    for (const std::string_view n : names) {
        if (name == n) {
            return true;
        }
    }
    return false;
}

bool indexed(std::string_view name) {
    return name == "I" || name == "Indexed";
}

} // namespace

bool inline_image_needs_conversion(std::string_view content_bytes) {
    namespace content = text_edit::content;
    content::ContentLexer lexer(content_bytes);
    for (;;) {
        const content::LexedToken lexed = content::content_lexer_next_token(lexer);
        if (lexed.kind == content::LexKind::End) {
            return true;
        }
        const content::ContentOperator* op = lexed.token.op();
        if (op == nullptr || op->bytes != "BI") {
            continue;
        }
        const content::ContentOperation image = content::read_inline_image(lexer, lexed.start);
        const content::ContentDictionary* dictionary = image.operands.front().dictionary();
        const content::ContentToken* space =
            dictionary != nullptr ? dictionary->find_either("ColorSpace", "CS") : nullptr;
        if (space == nullptr) {
            return true;
        }
        if (const content::ContentName* name = space->name()) {
            return !device_space(name->bytes) && !indexed(name->bytes);
        }
        if (const content::ContentArray* array = space->array();
            array != nullptr && array->items.size() >= 2) {
            const content::ContentName* family = array->items[0].name();
            const content::ContentName* base = array->items[1].name();
            return !(
                family != nullptr && indexed(family->bytes) && base != nullptr &&
                device_space(base->bytes));
        }
        return true;
    }
}

void fnv1a(std::uint64_t& hash, std::string_view bytes) noexcept {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
}

std::optional<std::uint64_t>
image_object_fingerprint(const std::map<pdf::ObjectId, pdf::Object>& objects, pdf::ObjectId id) {
    const auto found = objects.find(id);
    if (found == objects.end()) {
        return std::nullopt;
    }
    const auto* stream = std::get_if<pdf::Stream>(&found->second.value);
    if (stream == nullptr) {
        return std::nullopt;
    }
    const pdf::Object* subtype = stream->dict.get("Subtype");
    const auto* name = subtype != nullptr ? std::get_if<pdf::Name>(&subtype->value) : nullptr;
    if (name == nullptr || name->bytes != "Image") {
        return std::nullopt;
    }
    std::uint64_t hash = fnv1a_offset_basis;
    std::string dictionary;
    pdf::write_pdf_dictionary(dictionary, stream->dict);
    fnv1a(hash, dictionary);
    fnv1a(hash, stream->content);
    return hash;
}

} // namespace quorvane::core::image_edit
