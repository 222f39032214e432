#include "core/src/text_edit/fonts/font_loaders.hpp"

#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace quorvane::core::text_edit::fonts {

namespace {

const pdf::Object* resolve(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

std::string
name_of(const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* value = resolve(document, dictionary.get(key));
    if (value == nullptr) {
        return {};
    }
    const auto name = value->as_name();
    return name ? support::utf8_lossy(*name) : std::string();
}

class BasicFont final : public PdfFont {
public:
    BasicFont(std::string name, std::size_t code_length, bool vertical)
        : name_(std::move(name))
        , code_length_(code_length)
        , vertical_(vertical) {
        info_.name = name_;
    }
    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] const FontInfo& info() const override { return info_; }
    [[nodiscard]] std::vector<DecodedGlyph> decode(std::string_view bytes) const override {
        if (code_length_ == 1) {
            return decode_codes_per_byte(bytes);
        }
        // Two-byte codes, big-endian; a last odd byte is a code of its own.
        std::vector<DecodedGlyph> glyphs;
        glyphs.reserve(bytes.size() / 2 + 1);
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            const std::size_t length = std::min<std::size_t>(2, bytes.size() - i);
            std::uint32_t code = 0;
            for (std::size_t j = 0; j < length; ++j) {
                code = (code << 8U) | static_cast<unsigned char>(bytes[i + j]);
            }
            glyphs.push_back(DecodedGlyph{
                .text = {},
                .code_len = length,
                .code = code,
                .width = 0,
                .is_word_space = length == 1 && code == 32});
        }
        return glyphs;
    }
    [[nodiscard]] bool is_vertical() const override { return vertical_; }
    [[nodiscard]] std::optional<std::string> problem() const override { return std::nullopt; }

private:
    std::string name_;
    FontInfo info_{};
    std::size_t code_length_;
    bool vertical_;
};

} // namespace

LoadedFont load_simple_font(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    LoadedFont loaded;
    loaded.kind = name_of(document, dictionary, "Subtype");
    loaded.font = std::make_shared<BasicFont>(name_of(document, dictionary, "BaseFont"), 1, false);
    return loaded;
}

LoadedFont load_composite_font(const pdf::Document& document, const pdf::Dictionary& dictionary) {
    std::string subtype = "Type0";
    if (const pdf::Object* descendants = resolve(document, dictionary.get("DescendantFonts"))) {
        if (const auto array = descendants->as_array(); array && !(*array)->items.empty()) {
            const pdf::Object* first = resolve(document, &(*array)->items.front());
            if (first != nullptr) {
                if (const auto descendant = first->as_dict()) {
                    subtype += "/" + name_of(document, **descendant, "Subtype");
                }
            }
        }
    }
    const std::string encoding = name_of(document, dictionary, "Encoding");
    if (encoding != "Identity-H" && encoding != "Identity-V") {
        LoadedFont unreadable = unreadable_loaded_font(
            dictionary, "encodage de police composite non pris en charge : " + encoding);
        unreadable.kind = std::move(subtype);
        return unreadable;
    }
    LoadedFont loaded;
    loaded.kind = std::move(subtype);
    loaded.encoding_label = encoding;
    loaded.font = std::make_shared<BasicFont>(
        name_of(document, dictionary, "BaseFont"), 2, encoding == "Identity-V");
    return loaded;
}

} // namespace quorvane::core::text_edit::fonts
