#include "core/src/document/form_field_list.hpp"

#include "core/src/annotations/read.hpp"
#include "core/src/document/field_values.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/object_io/cached_view.hpp"

#include <array>
#include <vector>

namespace quorvane::core::document {

namespace {

constexpr std::int64_t flag_read_only = 1 << 0;
constexpr std::int64_t flag_required = 1 << 1;
constexpr std::int64_t flag_multiline = 1 << 12;
constexpr std::int64_t flag_password = 1 << 13;
constexpr std::int64_t flag_radio = 1 << 15;
constexpr std::int64_t flag_push_button = 1 << 16;
constexpr std::int64_t flag_combo = 1 << 17;

// The annotation flags that keep a widget from being shown: Hidden, NoView.
constexpr std::int64_t annotation_hidden = (1 << 1) | (1 << 5);

bool widget_hidden(const pdf::Dictionary& widget) {
    const pdf::Object* flags = widget.get("F");
    if (flags == nullptr) {
        return false;
    }
    const auto value = flags->as_integer();
    return value && (*value & annotation_hidden) != 0;
}

} // namespace

std::uint8_t form_field_kind(std::string_view field_type, std::int64_t flags) {
    if (field_type == "Btn") {
        if ((flags & flag_push_button) != 0) {
            return 7;
        }
        return (flags & flag_radio) != 0 ? 4 : 3;
    }
    if (field_type == "Ch") {
        return (flags & flag_combo) != 0 ? 5 : 6;
    }
    if (field_type == "Sig") {
        return forms::signature_field_kind;
    }
    if ((flags & flag_password) != 0) {
        return 2;
    }
    return (flags & flag_multiline) != 0 ? 1 : 0;
}

std::expected<std::vector<forms::FormFieldInfo>, error::CoreError> list_form_fields(const OpenDocument& document) {
    // Page heights turn the PDF rectangles (origin at the bottom) around;
    // read before the object-level view is locked.
    const std::uint64_t count = engine::document_page_count(document);
    std::vector<float> heights(count, 0.0f);
    for (std::uint64_t page = 0; page < count; ++page) {
        if (const auto size = engine::page_size_points(document, page)) {
            heights[page] = size->height;
        }
    }
    const auto page_height = [&](std::uint64_t page) { return page < count ? heights[page] : 0.0f; };
    return object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) {
        const forms::AcroFieldTree tree = forms::load_form_field_tree(view.document);
        std::vector<forms::FormFieldInfo> fields;
        fields.reserve(tree.fields.size());
        for (const forms::AcroField& field : tree.fields) {
            forms::FormFieldInfo info{
                .full_name = field.full_name,
                .kind = form_field_kind(field.field_type, field.flags),
                .required = (field.flags & flag_required) != 0,
                .read_only = (field.flags & flag_read_only) != 0,
                .value = read_field_value(view.document, field),
            };
            for (const forms::AcroWidget& widget : field.widgets) {
                if (!widget.page) {
                    continue;
                }
                forms::FieldWidgetInfo entry{.page = *widget.page};
                if (const auto dictionary = view.document.get_dictionary(widget.id)) {
                    entry.hidden = widget_hidden(**dictionary);
                    if (const auto rect = annotations::annotation_rect(view.document, **dictionary)) {
                        const float height = page_height(*widget.page);
                        entry.rect = {(*rect)[0], height - (*rect)[3], (*rect)[2], height - (*rect)[1]};
                    }
                }
                info.widgets.push_back(entry);
            }
            fields.push_back(std::move(info));
        }
        return fields;
    });
}

} // namespace quorvane::core::document
