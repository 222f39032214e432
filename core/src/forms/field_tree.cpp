#include "core/src/forms/field_tree.hpp"

#include "core/src/object_io/page_listing.hpp"
#include "core/src/pdf/text_string.hpp"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quorvane::core::forms {

namespace {

using IdSet = std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>;
using PageMap = std::unordered_map<pdf::ObjectId, std::uint64_t, pdf::ObjectIdHash>;

// What a field passes down to its kids.
struct FieldAttributes {
    std::optional<std::uint64_t> max_length{};
    std::optional<pdf::Object> value{};
    std::optional<pdf::Object> default_value{};
    std::string field_type{};
    std::optional<std::string> default_appearance{};
    std::optional<std::vector<FieldOption>> options{};
    std::int64_t flags = 0;
    std::int64_t quadding = 0;
};

// The object after following references; null when a reference names
// nothing readable.
const pdf::Object* follow(const pdf::Document& document, const pdf::Object& object) {
    auto resolved = document.dereference(object);
    return resolved ? resolved->object : nullptr;
}

const pdf::Dictionary* follow_dict(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    const pdf::Object* target = follow(document, *object);
    if (target == nullptr) {
        return nullptr;
    }
    auto dict = target->as_dict();
    return dict ? *dict : nullptr;
}

const pdf::Array* follow_array(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    const pdf::Object* target = follow(document, *object);
    if (target == nullptr) {
        return nullptr;
    }
    auto array = target->as_array();
    return array ? *array : nullptr;
}

std::optional<std::int64_t>
follow_integer(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    const pdf::Object* target = follow(document, *object);
    if (target == nullptr) {
        return std::nullopt;
    }
    auto value = target->as_integer();
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

std::optional<std::uint64_t>
usable_max_length(const pdf::Document& document, const pdf::Dictionary& dict) {
    auto value = follow_integer(document, dict.get("MaxLen"));
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*value);
}

std::vector<FieldOption> read_options(const pdf::Document& document, const pdf::Array& array) {
    std::vector<FieldOption> options;
    for (const pdf::Object& element : array.items) {
        const pdf::Object* item = follow(document, element);
        if (item == nullptr) {
            continue;
        }
        auto pair = item->as_array();
        if (!pair) {
            if (auto text = resolve_pdf_text_string(document, *item)) {
                options.push_back(FieldOption{*text, *text});
            }
            continue;
        }
        const auto& items = (*pair)->items;
        if (items.empty()) {
            continue;
        }
        auto export_value = resolve_pdf_text_string(document, items[0]);
        if (!export_value) {
            continue;
        }
        std::optional<std::string> label;
        if (items.size() > 1) {
            label = resolve_pdf_text_string(document, items[1]);
        }
        options.push_back(FieldOption{label ? *label : *export_value, *export_value});
    }
    return options;
}

class TreeWalk {
public:
    TreeWalk(const pdf::Document& document, AcroFieldTree& tree, PageMap pages)
        : document_(document)
        , tree_(tree)
        , pages_(std::move(pages)) {}

    void walk(
        const pdf::Object& object,
        std::uint32_t depth,
        const std::string& parent_name,
        std::optional<pdf::ObjectId> parent_id,
        const FieldAttributes& inherited) {
        if (depth > max_field_depth) {
            return;
        }
        std::optional<pdf::ObjectId> own_id;
        const pdf::Dictionary* dict = nullptr;
        if (auto id = object.as_reference()) {
            auto fetched = document_.get_dictionary(*id);
            if (!fetched || !visited_.insert(*id).second) {
                return;
            }
            own_id = *id;
            dict = *fetched;
        } else if (auto direct = object.as_dict()) {
            dict = *direct;
        } else {
            return;
        }

        std::string partial;
        if (const pdf::Object* t = dict->get("T")) {
            partial = resolve_pdf_text_string(document_, *t).value_or("");
        }
        std::string full_name = parent_name;
        if (!partial.empty()) {
            full_name = parent_name.empty() ? partial : parent_name + "." + partial;
        }
        const FieldAttributes attributes = own_attributes(*dict, inherited);

        const pdf::Array* kids = follow_array(document_, dict->get("Kids"));
        if (kids != nullptr) {
            if (kids->items.empty()) {
                return;
            }
            const pdf::Dictionary* first = follow_dict(document_, &kids->items.front());
            if (first == nullptr) {
                return;
            }
            if (first->has("T") || first->has("Kids")) {
                for (const pdf::Object& kid : kids->items) {
                    walk(kid, depth + 1, full_name, own_id, attributes);
                }
                return;
            }
            AcroField field = make_field(full_name, attributes, own_id, parent_id);
            for (const pdf::Object& kid : kids->items) {
                const pdf::Dictionary* widget = follow_dict(document_, &kid);
                if (!field.max_length && widget != nullptr) {
                    field.max_length = usable_max_length(document_, *widget);
                }
                auto widget_id = kid.as_reference();
                if (widget_id && widget != nullptr) {
                    field.widgets.push_back(
                        AcroWidget{widget_page(*widget_id, *widget), *widget_id});
                }
            }
            tree_.fields.push_back(std::move(field));
            return;
        }
        AcroField field = make_field(full_name, attributes, own_id, parent_id);
        if (own_id) {
            const pdf::Object* subtype = dict->get("Subtype");
            const bool widget_subtype =
                subtype != nullptr && subtype->as_name() && *subtype->as_name() == "Widget";
            if (widget_subtype || dict->has("Rect")) {
                field.widgets.push_back(AcroWidget{widget_page(*own_id, *dict), *own_id});
            }
        }
        tree_.fields.push_back(std::move(field));
    }

private:
    FieldAttributes own_attributes(const pdf::Dictionary& dict, const FieldAttributes& inherited) {
        FieldAttributes a = inherited;
        if (const pdf::Object* ft = dict.get("FT")) {
            const pdf::Object* name = follow(document_, *ft);
            if (name != nullptr && name->as_name()) {
                a.field_type = std::string(*name->as_name());
            }
        }
        if (auto flags = follow_integer(document_, dict.get("Ff"))) {
            a.flags = *flags;
        }
        if (const pdf::Object* da = dict.get("DA")) {
            if (auto text = resolve_pdf_text_string(document_, *da)) {
                a.default_appearance = std::move(*text);
            }
        }
        if (auto q = follow_integer(document_, dict.get("Q"))) {
            a.quadding = *q;
        }
        for (auto [key, slot] : {std::pair{"V", &a.value}, std::pair{"DV", &a.default_value}}) {
            if (const pdf::Object* entry = dict.get(key)) {
                // A reference that names nothing stays as it is.
                const pdf::Object* target = follow(document_, *entry);
                *slot = target != nullptr ? *target : *entry;
            }
        }
        if (const pdf::Array* opt = follow_array(document_, dict.get("Opt"))) {
            a.options = read_options(document_, *opt);
        }
        if (auto max_length = usable_max_length(document_, dict)) {
            a.max_length = max_length;
        }
        return a;
    }

    static AcroField make_field(
        const std::string& full_name,
        const FieldAttributes& a,
        std::optional<pdf::ObjectId> own_id,
        std::optional<pdf::ObjectId> parent_id) {
        AcroField field;
        field.max_length = a.max_length;
        field.value = a.value;
        field.default_value = a.default_value;
        field.full_name = full_name;
        field.field_type = a.field_type;
        field.options = a.options.value_or(std::vector<FieldOption>{});
        field.default_appearance = a.default_appearance;
        field.flags = a.flags;
        field.quadding = a.quadding;
        field.own_id = own_id;
        field.parent_id = parent_id;
        return field;
    }

    std::optional<std::uint64_t>
    widget_page(pdf::ObjectId id, const pdf::Dictionary& widget) const {
        if (!pages_.empty()) {
            const auto it = pages_.find(id);
            if (it != pages_.end()) {
                return it->second;
            }
        }
        const pdf::Object* p = widget.get("P");
        if (p == nullptr) {
            return std::nullopt;
        }
        auto page_id = p->as_reference();
        if (!page_id) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < tree_.page_ids.size(); ++i) {
            if (tree_.page_ids[i] == *page_id) {
                return i;
            }
        }
        return std::nullopt;
    }

    const pdf::Document& document_;
    AcroFieldTree& tree_;
    PageMap pages_;
    IdSet visited_{};
};

PageMap widget_page_map(const pdf::Document& document, const std::vector<pdf::ObjectId>& pages) {
    PageMap map;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        auto page = document.get_dictionary(pages[index]);
        if (!page) {
            continue;
        }
        const pdf::Array* annots = follow_array(document, (*page)->get("Annots"));
        if (annots == nullptr) {
            continue;
        }
        for (const pdf::Object& element : annots->items) {
            if (auto id = element.as_reference()) {
                map.emplace(*id, index); // the first page that lists it keeps it
            }
        }
    }
    return map;
}

} // namespace

std::optional<std::string>
resolve_pdf_text_string(const pdf::Document& document, const pdf::Object& object) {
    const pdf::Object* target = follow(document, object);
    if (target == nullptr) {
        return std::nullopt;
    }
    if (auto name = target->as_name()) {
        // Decoding behind a UTF-8 mark replaces invalid sequences by U+FFFD.
        return pdf::decode_text_string("\xEF\xBB\xBF" + std::string(*name));
    }
    if (auto string = target->as_string()) {
        return pdf::decode_text_string((*string)->bytes);
    }
    return std::nullopt;
}

AcroFieldTree load_form_field_tree(const pdf::Document& document) {
    AcroFieldTree tree;
    if (auto pages = object_io::collect_page_tree_object_ids(document)) {
        tree.page_ids = std::move(*pages);
    }
    PageMap page_map = widget_page_map(document, tree.page_ids);

    auto catalog = document.catalog();
    if (!catalog) {
        return tree;
    }
    const pdf::Object* acroform_entry = (*catalog)->get("AcroForm");
    if (acroform_entry == nullptr) {
        return tree;
    }
    if (auto id = acroform_entry->as_reference()) {
        tree.acroform_ref = *id;
    }
    const pdf::Dictionary* acroform = follow_dict(document, acroform_entry);
    if (acroform == nullptr) {
        return tree;
    }
    FieldAttributes root;
    if (const pdf::Object* da = acroform->get("DA")) {
        root.default_appearance = resolve_pdf_text_string(document, *da);
    }
    root.quadding = follow_integer(document, acroform->get("Q")).value_or(0);
    const pdf::Array* fields = follow_array(document, acroform->get("Fields"));
    if (fields == nullptr) {
        return tree;
    }
    TreeWalk walk(document, tree, std::move(page_map));
    for (const pdf::Object& field : fields->items) {
        walk.walk(field, 0, std::string(), std::nullopt, root);
    }
    return tree;
}

} // namespace quorvane::core::forms
