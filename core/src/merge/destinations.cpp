#include "core/src/merge/destinations.hpp"

#include "core/src/merge/catalog_helpers.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace quorvane::core::merge {

namespace {

std::vector<NamedDestination>
read_name_tree(const pdf::Document& document, const pdf::Dictionary& root) {
    std::vector<NamedDestination> entries;
    std::vector<const pdf::Dictionary*> stack{&root};
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> visited;
    while (!stack.empty()) {
        const pdf::Dictionary* node = stack.back();
        stack.pop_back();
        const pdf::Object* names = resolved(document, node->get("Names"));
        if (const auto* array =
                names != nullptr ? std::get_if<pdf::Array>(&names->value) : nullptr) {
            for (std::size_t i = 0; i + 1 < array->items.size(); i += 2) {
                const pdf::Object* key = resolved(document, &array->items[i]);
                const auto* name = key != nullptr ? std::get_if<pdf::String>(&key->value) : nullptr;
                if (name != nullptr) {
                    entries.push_back({name->bytes, array->items[i + 1]});
                }
            }
        }
        const pdf::Object* kids = resolved(document, node->get("Kids"));
        if (const auto* array = kids != nullptr ? std::get_if<pdf::Array>(&kids->value) : nullptr) {
            for (const pdf::Object& kid : array->items) {
                const auto* id = std::get_if<pdf::ObjectId>(&kid.value);
                if (id == nullptr || !visited.insert(*id).second) {
                    continue;
                }
                if (auto dict = document.get_dictionary(*id)) {
                    stack.push_back(*dict);
                }
            }
        }
    }
    return entries;
}

bool is_utf16_text(std::string_view name) {
    return name.size() >= 2 && static_cast<unsigned char>(name[0]) == 0xFE &&
           static_cast<unsigned char>(name[1]) == 0xFF;
}

void rename_in_dictionary(pdf::Dictionary& dict, const DestinationRenames& renames) {
    const pdf::Object* s = dict.get("S");
    const auto* action = s != nullptr ? std::get_if<pdf::Name>(&s->value) : nullptr;
    const bool go_to = action != nullptr && action->bytes == "GoTo";
    for (auto& [key, value] : dict) {
        if (key == "Dest" || (key == "D" && go_to)) {
            std::string* bytes = nullptr;
            if (auto* string = std::get_if<pdf::String>(&value.value)) {
                bytes = &string->bytes;
            } else if (auto* name = std::get_if<pdf::Name>(&value.value)) {
                bytes = &name->bytes;
            }
            if (bytes != nullptr) {
                if (const auto it = renames.find(*bytes); it != renames.end()) {
                    *bytes = it->second;
                }
                continue;
            }
        }
        rename_destinations_in_object(value, renames);
    }
}

} // namespace

NamedDestinations read_named_destinations(const pdf::Document& document) {
    NamedDestinations out;
    auto catalog = document.catalog();
    if (!catalog) {
        return out;
    }
    if (const pdf::Dictionary* dests = resolved_dictionary_entry(document, **catalog, "Dests")) {
        for (const auto& [key, value] : *dests) {
            out.dests.push_back({key, value});
        }
    }
    if (const pdf::Dictionary* names = resolved_dictionary_entry(document, **catalog, "Names")) {
        if (const pdf::Dictionary* root = resolved_dictionary_entry(document, *names, "Dests")) {
            out.name_tree = read_name_tree(document, *root);
        }
    }
    return out;
}

NamedDestinations collect_named_destinations(const pdf::Document& document) {
    return read_named_destinations(document);
}

std::string suffixed_name(std::string_view name, std::uint64_t number) {
    const std::string suffix = "_" + std::to_string(number);
    std::string out(name);
    if (is_utf16_text(name)) {
        for (char c : suffix) {
            out.push_back('\0');
            out.push_back(c);
        }
    } else {
        out += suffix;
    }
    return out;
}

DestinationRenames
resolve_destination_clashes(const NamedDestinations& target, const NamedDestinations& appended) {
    std::unordered_set<std::string> target_names;
    std::unordered_set<std::string> all_names;
    for (const auto* list : {&target.name_tree, &target.dests}) {
        for (const NamedDestination& d : *list) {
            target_names.insert(d.name);
            all_names.insert(d.name);
        }
    }
    std::vector<std::string> clashing;
    for (const auto* list : {&appended.name_tree, &appended.dests}) {
        for (const NamedDestination& d : *list) {
            all_names.insert(d.name);
            if (target_names.contains(d.name)) {
                clashing.push_back(d.name);
            }
        }
    }
    std::ranges::sort(clashing);
    clashing.erase(std::unique(clashing.begin(), clashing.end()), clashing.end());

    DestinationRenames renames;
    for (const std::string& name : clashing) {
        // Each candidate taken is added to all_names, which is finite, so the loop ends.
        for (std::uint64_t n = 2;; ++n) {
            std::string candidate = suffixed_name(name, n);
            if (all_names.insert(candidate).second) {
                renames.emplace(name, std::move(candidate));
                break;
            }
        }
    }
    return renames;
}

std::string new_destination_key(const DestinationRenames& renames, std::string_view name) {
    const auto it = renames.find(std::string(name));
    return it != renames.end() ? it->second : std::string(name);
}

void rename_destinations_in_object(pdf::Object& object, const DestinationRenames& renames) {
    if (auto* array = std::get_if<pdf::Array>(&object.value)) {
        for (pdf::Object& item : array->items) {
            rename_destinations_in_object(item, renames);
        }
    } else if (auto* dict = std::get_if<pdf::Dictionary>(&object.value)) {
        rename_in_dictionary(*dict, renames);
    } else if (auto* stream = std::get_if<pdf::Stream>(&object.value)) {
        rename_in_dictionary(stream->dict, renames);
    }
}

std::expected<void, error::CoreError> merge_named_destinations(
    pdf::Document& target, const NamedDestinations& appended, const DestinationRenames& renames) {
    if (!appended.name_tree.empty()) {
        const NamedDestinations current = read_named_destinations(target);
        std::map<std::string, pdf::Object> merged;
        for (const NamedDestination& d : current.name_tree) {
            merged.emplace(d.name, d.value);
        }
        for (const NamedDestination& d : appended.name_tree) {
            merged.emplace(new_destination_key(renames, d.name), d.value);
        }
        pdf::Array names;
        for (auto& [name, value] : merged) {
            names.items.emplace_back(pdf::String{name, pdf::StringFormat::Literal});
            names.items.push_back(std::move(value));
        }
        pdf::Dictionary node;
        node.set("Names", std::move(names));
        auto names_dict = resolve_catalog_entry(target, "Names");
        if (!names_dict) {
            return std::unexpected(names_dict.error());
        }
        (*names_dict)->set("Dests", std::move(node));
    }
    if (!appended.dests.empty()) {
        auto dests = resolve_catalog_entry(target, "Dests");
        if (!dests) {
            return std::unexpected(dests.error());
        }
        for (const NamedDestination& d : appended.dests) {
            std::string key = new_destination_key(renames, d.name);
            if (!(*dests)->has(key)) {
                (*dests)->set(std::move(key), d.value);
            }
        }
    }
    return {};
}

} // namespace quorvane::core::merge
