#include "core/src/merge/acroform.hpp"

#include "core/src/form_script/action_script.hpp"
#include "core/src/merge/catalog_helpers.hpp"
#include "core/src/navigation/text_string_object.hpp"
#include "core/src/object_io/object_error.hpp"
#include "core/src/pdf/text_string.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace quorvane::core::merge {

namespace {

std::unexpected<error::CoreError> object_error(const pdf::ObjectError& error) {
    return std::unexpected(object_io::core_error_from_object_error(error));
}

const pdf::Object* resolved(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto r = document.dereference(*object);
    return r ? r->object : nullptr;
}

// Names are stored as their bytes when plain ASCII, else as UTF-16BE.
pdf::String name_text_string(std::string_view utf8) {
    const bool ascii =
        std::ranges::all_of(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return pdf::String{
        ascii ? std::string(utf8) : navigation::utf16be_text_string(utf8),
        pdf::StringFormat::Literal};
}

std::optional<std::string>
partial_name_of(const pdf::Document& document, const pdf::Dictionary& field) {
    const pdf::Object* t = resolved(document, field.get("T"));
    const auto* string = t != nullptr ? std::get_if<pdf::String>(&t->value) : nullptr;
    if (string == nullptr) {
        return std::nullopt;
    }
    return pdf::decode_text_string(string->bytes);
}

// Whether the script needs no change for the renames. Without a script parser
// of our own here, any mention of an old name counts as one that needs it.
bool script_unaffected(const form_script::ActionScript& script, const FieldRenames& renames) {
    if (script.kind != form_script::ActionScriptKind::Text) {
        return false;
    }
    return std::ranges::none_of(renames, [&](const auto& rename) {
        return script.text.find(rename.first) != std::string::npos;
    });
}

struct ScriptCheck {
    const pdf::Document& document;
    const FieldRenames& renames;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> seen_actions{};

    // True when every script reached from `action` is unaffected.
    bool action(const pdf::Object& value, std::size_t depth) {
        if (depth > max_field_depth) {
            return true;
        }
        if (const auto* id = std::get_if<pdf::ObjectId>(&value.value)) {
            const pdf::Object* target = document.find(*id);
            if (target == nullptr || !seen_actions.insert(*id).second) {
                return true;
            }
            return action(*target, depth + 1);
        }
        const auto* dict = std::get_if<pdf::Dictionary>(&value.value);
        if (dict == nullptr) {
            return true;
        }
        bool ok = true;
        const pdf::Object* s = dict->get("S");
        const auto* type = s != nullptr ? std::get_if<pdf::Name>(&s->value) : nullptr;
        if (type != nullptr && type->bytes == "JavaScript") {
            if (const pdf::Object* js = dict->get("JS")) {
                ok =
                    script_unaffected(form_script::read_action_script_text(document, *js), renames);
            }
        }
        if (const pdf::Object* next = dict->get("Next")) {
            if (const auto* array = std::get_if<pdf::Array>(&next->value)) {
                for (const pdf::Object& item : array->items) {
                    ok = action(item, depth + 1) && ok;
                }
            } else {
                ok = action(*next, depth + 1) && ok;
            }
        }
        return ok;
    }

    bool additional_actions(const pdf::Object& value, std::size_t depth) {
        if (depth > max_field_depth) {
            return true;
        }
        if (const auto* id = std::get_if<pdf::ObjectId>(&value.value)) {
            const pdf::Object* target = document.find(*id);
            if (target == nullptr || !seen_actions.insert(*id).second) {
                return true;
            }
            return additional_actions(*target, depth + 1);
        }
        const auto* dict = std::get_if<pdf::Dictionary>(&value.value);
        if (dict == nullptr) {
            return true;
        }
        bool ok = true;
        for (const auto& [trigger, entry] : *dict) {
            ok = action(entry, depth) && ok;
        }
        return ok;
    }
};

// Adds to `out` the appended resource entries that the target lacks.
pdf::Dictionary merged_resources(
    const pdf::Document& document,
    const pdf::Dictionary& target_dr,
    const pdf::Dictionary& appended_dr) {
    pdf::Dictionary out = target_dr;
    for (const auto& [key, appended_value] : appended_dr) {
        const pdf::Object* target_value = out.get(key);
        const pdf::Object* target_resolved = resolved(document, target_value);
        const auto* target_sub = target_resolved != nullptr
                                     ? std::get_if<pdf::Dictionary>(&target_resolved->value)
                                     : nullptr;
        const pdf::Object* appended_resolved = resolved(document, &appended_value);
        const auto* appended_sub = appended_resolved != nullptr
                                       ? std::get_if<pdf::Dictionary>(&appended_resolved->value)
                                       : nullptr;
        if (target_sub != nullptr && appended_sub != nullptr) {
            pdf::Dictionary sub = *target_sub;
            for (const auto& [name, value] : *appended_sub) {
                if (!sub.has(name)) {
                    sub.set(name, value);
                }
            }
            out.set(key, std::move(sub));
        } else if (target_sub == nullptr && target_value == nullptr) {
            out.set(key, appended_value);
        }
    }
    return out;
}

bool boolean_true(const pdf::Document& document, const pdf::Object* value) {
    const pdf::Object* r = resolved(document, value);
    const auto* flag = r != nullptr ? std::get_if<bool>(&r->value) : nullptr;
    return flag != nullptr && *flag;
}

std::int64_t integer_or_zero(const pdf::Document& document, const pdf::Object* value) {
    const pdf::Object* r = resolved(document, value);
    const auto* n = r != nullptr ? std::get_if<std::int64_t>(&r->value) : nullptr;
    return n != nullptr ? *n : 0;
}

const pdf::Array* array_of(const pdf::Document& document, const pdf::Object* value) {
    const pdf::Object* r = resolved(document, value);
    return r != nullptr ? std::get_if<pdf::Array>(&r->value) : nullptr;
}

} // namespace

std::vector<pdf::Object>
acroform_fields(const pdf::Document& document, const pdf::Dictionary& form) {
    const pdf::Array* fields = array_of(document, form.get("Fields"));
    return fields != nullptr ? fields->items : std::vector<pdf::Object>{};
}

std::optional<std::string>
field_partial_name(const pdf::Document& document, const pdf::Object& field) {
    const pdf::Object* r = resolved(document, &field);
    const auto* dict = r != nullptr ? std::get_if<pdf::Dictionary>(&r->value) : nullptr;
    return dict != nullptr ? partial_name_of(document, *dict) : std::nullopt;
}

std::string field_parent_full_name(const pdf::Document& document, const pdf::Dictionary& field) {
    std::vector<std::string> names;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    const pdf::Object* parent = field.get("Parent");
    while (parent != nullptr && names.size() < max_field_depth + 1) {
        const auto* id = std::get_if<pdf::ObjectId>(&parent->value);
        if (id == nullptr || !visited.insert(*id).second) {
            break;
        }
        auto ancestor = document.get_dictionary(*id);
        if (!ancestor) {
            break;
        }
        if (auto name = partial_name_of(document, **ancestor)) {
            names.push_back(std::move(*name));
        }
        parent = (*ancestor)->get("Parent");
    }
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        out += (out.empty() ? "" : ".") + *it;
    }
    return out;
}

std::vector<std::string> rewrite_renamed_field_scripts(
    const pdf::Document& document,
    std::span<const pdf::ObjectId> fields,
    const FieldRenames& renames) {
    std::vector<std::string> result;
    if (renames.empty()) {
        return result;
    }
    struct Item {
        std::optional<std::string> parent_name;
        pdf::ObjectId id;
        std::size_t depth;
    };
    std::vector<Item> stack;
    for (pdf::ObjectId id : fields) {
        stack.push_back({std::nullopt, id, 0});
    }
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    ScriptCheck check{document, renames};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (item.depth > max_field_depth || !visited.insert(item.id).second) {
            continue;
        }
        auto field = document.get_dictionary(item.id);
        if (!field) {
            continue;
        }
        const std::string parent =
            item.parent_name ? *item.parent_name : field_parent_full_name(document, **field);
        const std::optional<std::string> partial = partial_name_of(document, **field);
        std::string qualified = parent;
        if (partial) {
            qualified = parent.empty() ? *partial : parent + "." + *partial;
        }
        bool ok = true;
        check.seen_actions.clear(); // shared actions are judged again for each field
        if (const pdf::Object* aa = (*field)->get("AA")) {
            ok = check.additional_actions(*aa, 0) && ok;
        }
        if (const pdf::Object* a = (*field)->get("A")) {
            ok = check.action(*a, 0) && ok;
        }
        if (!ok && std::ranges::find(result, qualified) == result.end()) {
            result.push_back(qualified);
        }
        if (const pdf::Array* kids = array_of(document, (*field)->get("Kids"))) {
            for (const pdf::Object& kid : kids->items) {
                if (const auto* id = std::get_if<pdf::ObjectId>(&kid.value)) {
                    stack.push_back({qualified, *id, item.depth + 1});
                }
            }
        }
    }
    std::ranges::sort(result);
    return result;
}

std::expected<std::vector<std::string>, error::CoreError>
merge_acroform(pdf::Document& target, const pdf::Dictionary& appended_form) {
    auto catalog = target.catalog();
    if (!catalog) {
        return object_error(catalog.error());
    }
    std::optional<pdf::ObjectId> form_id;
    if (const pdf::Object* entry = (*catalog)->get("AcroForm")) {
        if (const auto* id = std::get_if<pdf::ObjectId>(&entry->value)) {
            const pdf::Object* object = target.find(*id);
            if (object != nullptr && std::holds_alternative<pdf::Dictionary>(object->value)) {
                form_id = *id;
            }
        }
    }
    pdf::Dictionary form;
    if (const pdf::Dictionary* existing =
            resolved_dictionary_entry(target, **catalog, "AcroForm")) {
        form = *existing;
    }

    const std::vector<pdf::Object> target_fields = acroform_fields(target, form);
    const std::vector<pdf::Object> appended_fields = acroform_fields(target, appended_form);
    std::unordered_set<std::string> target_names;
    for (const pdf::Object& field : target_fields) {
        if (auto name = field_partial_name(target, field)) {
            target_names.insert(std::move(*name));
        }
    }
    std::unordered_set<std::string> taken = target_names;
    for (const pdf::Object& field : appended_fields) {
        if (auto name = field_partial_name(target, field)) {
            taken.insert(std::move(*name));
        }
    }

    FieldRenames renames;
    std::vector<pdf::ObjectId> appended_ids;
    for (const pdf::Object& field : appended_fields) {
        const auto* id = std::get_if<pdf::ObjectId>(&field.value);
        if (id == nullptr) {
            continue;
        }
        appended_ids.push_back(*id);
        const std::optional<std::string> name = field_partial_name(target, field);
        if (!name || !target_names.contains(*name)) {
            continue;
        }
        std::string candidate;
        for (std::uint64_t n = 2;; ++n) {
            candidate = *name + "_" + std::to_string(n);
            if (!taken.contains(candidate)) {
                break;
            }
        }
        pdf::Object* object = target.find_mut(*id);
        if (object == nullptr) {
            return object_error(pdf::ObjectError::not_found(*id));
        }
        auto dict = object->as_dict_mut();
        if (!dict) {
            return object_error(dict.error());
        }
        (*dict)->set("T", name_text_string(candidate));
        renames[*name] = candidate;
        taken.insert(std::move(candidate));
    }

    std::vector<std::string> result = rewrite_renamed_field_scripts(target, appended_ids, renames);

    pdf::Array fields{target_fields};
    fields.items.insert(fields.items.end(), appended_fields.begin(), appended_fields.end());
    form.set("Fields", std::move(fields));

    const pdf::Object* appended_dr_value = resolved(target, appended_form.get("DR"));
    if (const auto* appended_dr = appended_dr_value != nullptr
                                      ? std::get_if<pdf::Dictionary>(&appended_dr_value->value)
                                      : nullptr) {
        const pdf::Object* target_dr_value = resolved(target, form.get("DR"));
        const auto* target_dr = target_dr_value != nullptr
                                    ? std::get_if<pdf::Dictionary>(&target_dr_value->value)
                                    : nullptr;
        pdf::Dictionary dr = target_dr != nullptr
                                 ? merged_resources(target, *target_dr, *appended_dr)
                                 : *appended_dr;
        form.set("DR", std::move(dr));
    }
    if (boolean_true(target, form.get("NeedAppearances")) ||
        boolean_true(target, appended_form.get("NeedAppearances"))) {
        form.set("NeedAppearances", true);
    }
    for (std::string_view key : {"DA", "Q"}) {
        const pdf::Object* value = appended_form.get(key);
        if (value != nullptr && !form.has(key)) {
            form.set(std::string(key), *value);
        }
    }
    const std::int64_t sig_flags = integer_or_zero(target, form.get("SigFlags")) |
                                   integer_or_zero(target, appended_form.get("SigFlags"));
    if (sig_flags != 0) {
        form.set("SigFlags", sig_flags);
    }
    if (const pdf::Array* appended_co = array_of(target, appended_form.get("CO"))) {
        pdf::Array co;
        if (const pdf::Array* target_co = array_of(target, form.get("CO"))) {
            co = *target_co;
        }
        co.items.insert(co.items.end(), appended_co->items.begin(), appended_co->items.end());
        form.set("CO", std::move(co));
    }

    if (form_id) {
        target.set_object(*form_id, std::move(form));
    } else {
        auto catalog_mut = target.catalog_mut();
        if (!catalog_mut) {
            return object_error(catalog_mut.error());
        }
        (*catalog_mut)->set("AcroForm", std::move(form));
    }
    return result;
}

} // namespace quorvane::core::merge
