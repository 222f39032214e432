#include "core/src/form_write/info_location.hpp"

#include "core/src/pdf/layer.hpp"

#include <utility>

namespace quorvane::core::form_write {

std::expected<InfoAndMetadata, std::string>
locate_info_and_metadata(std::span<const std::uint8_t> bytes) {
    auto parsed = pdf::layer_parse(bytes, std::nullopt);
    if (!parsed) {
        return std::unexpected(parsed.error().message());
    }
    const pdf::Document& document = parsed->document;
    if (parsed->encryption || document.trailer.has("Encrypt")) {
        return std::unexpected(std::string("the file is encrypted"));
    }
    auto catalog = document.catalog();
    if (!catalog) {
        return std::unexpected(catalog.error().message());
    }
    InfoAndMetadata out;
    out.trailer = document.trailer;
    out.max_object_number = document.max_id;
    if (const pdf::Object* info = document.trailer.get("Info")) {
        if (auto id = info->as_reference()) {
            if (auto dict = document.get_dictionary(*id)) {
                out.info = LocatedInfo{*id, **dict};
            }
        }
    }
    if (const pdf::Object* metadata = (*catalog)->get("Metadata")) {
        if (auto id = metadata->as_reference()) {
            const pdf::Object* object = document.find(*id);
            if (object != nullptr) {
                if (auto stream = object->as_stream()) {
                    out.metadata = LocatedMetadata{
                        *id,
                        **stream,
                        (*stream)->dict.has("Filter") || (*stream)->dict.has("DecodeParms")};
                }
            }
        }
    }
    return out;
}

} // namespace quorvane::core::form_write
