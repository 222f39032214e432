#include "core/src/document/button_image.hpp"

#include "core/src/document/field_objects.hpp"
#include "core/src/document/object_edit.hpp"
#include "core/src/form_write/appearance_objects.hpp"
#include "core/src/form_write/content_operators.hpp"
#include "core/src/image_edit/xobject_build.hpp"
#include "core/src/imaging/decode_image.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace quorvane::core::document {

namespace {

// The content that draws image /Im0 of `width` × `height` pixels in a box of
// `box_width` × `box_height` points, as large as fits, centred.
std::string fitted_image_content(float box_width, float box_height, std::uint32_t width, std::uint32_t height) {
    const float scale = std::min(box_width / static_cast<float>(width), box_height / static_cast<float>(height));
    const float w = static_cast<float>(width) * scale;
    const float h = static_cast<float>(height) * scale;
    std::string out = "q\n";
    for (const float v : {w, 0.0F, 0.0F, h, (box_width - w) / 2.0F, (box_height - h) / 2.0F}) {
        form_write::push_appearance_number(out, v);
        out += ' ';
    }
    out += "cm\n/Im0 Do\nQ\n";
    return out;
}

} // namespace

std::expected<imaging::ImportedImage, error::CoreError> decode_field_image(std::span<const std::uint8_t> bytes) {
    return imaging::decode_imported_image(bytes, imaging::DecodeOptions{});
}

std::expected<void, error::CoreError>
set_button_image(OpenDocument& document, std::string_view name, const imaging::ImportedImage& image) {
    return edit_document_objects(document, [&](ObjectEdit& edit) -> std::expected<void, error::CoreError> {
        const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
        const forms::AcroField* field = find_tree_field(tree, name);
        if (field == nullptr) {
            return std::unexpected(error::CoreError{error::FieldNotFound{std::string(name)}});
        }
        if (field->field_type != "Btn" || (field->flags & forms::field_flag_push_button) == 0) {
            return std::unexpected(error::CoreError{
                error::InvalidParameter{fmt::format("le champ « {} » n'est pas un bouton poussoir", name)}});
        }
        auto picture = image_edit::build_image_xobject(
            edit.document,
            image_edit::FlateEncodedImage{.encoding = image.encoding, .width = image.width, .height = image.height});
        if (!picture) {
            return std::unexpected(std::move(picture.error()));
        }
        const form_write::ResourcePairs pictures{{"Im0", pdf::Object{*picture}}};
        for (const forms::AcroWidget& widget : field->widgets) {
            auto dict = edit.document.get_dictionary(widget.id);
            if (!dict) {
                continue;
            }
            const auto own = widget_own_rect(edit.document, **dict);
            if (!own || !(own->width() > 0) || !(own->height() > 0)) {
                continue;
            }
            const std::int64_t degrees = [&] {
                const pdf::Dictionary* mk = form_write::widget_characteristics_dict(edit.document, **dict);
                const auto r = mk != nullptr ? form_write::number_of(edit.document, mk->get("R")) : std::nullopt;
                return r ? ((static_cast<std::int64_t>(*r) % 360) + 360) % 360 : 0;
            }();
            form_write::WidgetBox box{
                .rotation = static_cast<std::uint32_t>(degrees), .width = own->width(), .height = own->height()};
            if (degrees == 90 || degrees == 270) {
                std::swap(box.width, box.height);
            }
            const pdf::ObjectId shown{
                form_write::write_appearance_xobject(
                    edit.document, box, fitted_image_content(box.width, box.height, image.width, image.height), {},
                    pictures),
                0};
            auto target = edit.document.get_dictionary_mut(widget.id);
            if (!target) {
                continue;
            }
            pdf::Dictionary appearances;
            appearances.set("N", shown);
            (*target)->set("AP", std::move(appearances));
            pdf::Dictionary mk;
            if (const pdf::Dictionary* old = form_write::widget_characteristics_dict(edit.document, **target)) {
                mk = *old;
            }
            mk.set("I", shown);
            mk.set("TP", static_cast<std::int64_t>(1)); // the icon alone, no caption
            (*target)->set("MK", std::move(mk));
        }
        return {};
    });
}

} // namespace quorvane::core::document
