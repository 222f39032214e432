#include "core/src/form_write/button_state.hpp"

#include "core/src/forms/field_tree.hpp"
#include "core/src/forms/widget_states.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace quorvane::core::form_write {

namespace {

constexpr int max_radio_climb = 32;

const pdf::Object* follow(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

bool is_radio_field(const pdf::Document& document, const pdf::Dictionary& field) {
    const pdf::Dictionary* current = &field;
    for (int level = 0; level < max_radio_climb && current != nullptr; ++level) {
        const pdf::Object* ff = follow(document, current->get("Ff"));
        if (ff != nullptr) {
            if (auto flags = ff->as_integer()) {
                return (*flags & forms::field_flag_radio) != 0;
            }
        }
        const pdf::Object* parent = current->get("Parent");
        if (parent == nullptr || !parent->as_reference()) {
            return false;
        }
        auto next = document.get_dictionary(*parent->as_reference());
        current = next ? *next : nullptr;
    }
    return false;
}

} // namespace

std::string button_on_state_name(const pdf::Document& document, pdf::ObjectId widget_id) {
    auto widget_fetched = document.get_dictionary(widget_id);
    if (!widget_fetched) {
        return "Yes";
    }
    const pdf::Dictionary& widget = **widget_fetched;
    if (auto states = forms::field_widget_on_states(document, widget); !states.empty()) {
        return states.front();
    }
    if (auto as = forms::name_entry_unless_off(document, widget, "AS")) {
        return *as;
    }

    const pdf::Dictionary* field = &widget;
    std::vector<pdf::ObjectId> kids{widget_id};
    const pdf::Object* parent = widget.get("Parent");
    if (parent != nullptr && parent->as_reference() && !widget.has("T")) {
        if (auto parent_dict = document.get_dictionary(*parent->as_reference())) {
            field = *parent_dict;
            kids.clear();
            const pdf::Object* kids_entry = follow(document, field->get("Kids"));
            if (kids_entry != nullptr) {
                if (auto array = kids_entry->as_array()) {
                    for (const pdf::Object& kid : (*array)->items) {
                        if (auto id = kid.as_reference()) {
                            kids.push_back(*id);
                        }
                    }
                }
            }
        }
    }
    const auto position = std::find(kids.begin(), kids.end(), widget_id);
    const std::size_t index =
        position == kids.end() ? 0 : static_cast<std::size_t>(position - kids.begin());

    const pdf::Object* opt = follow(document, field->get("Opt"));
    if (opt != nullptr && kids.size() > 1) {
        if (auto array = opt->as_array(); array && (*array)->items.size() == kids.size()) {
            return fmt::format("{}", index);
        }
    }
    if (is_radio_field(document, *field)) {
        std::set<std::string> used;
        for (const pdf::ObjectId kid : kids) {
            if (kid == widget_id) {
                continue;
            }
            auto kid_dict = document.get_dictionary(kid);
            if (!kid_dict) {
                continue;
            }
            for (std::string& state : forms::field_widget_on_states(document, **kid_dict)) {
                used.insert(std::move(state));
            }
            if (auto as = forms::name_entry_unless_off(document, **kid_dict, "AS")) {
                used.insert(*as);
            }
        }
        std::string candidate = fmt::format("{}", index);
        for (std::size_t counter = 1; used.contains(candidate); ++counter) {
            candidate = fmt::format("{}_{}", index, counter);
        }
        return candidate;
    }
    if (auto v = forms::name_entry_unless_off(document, *field, "V")) {
        return *v;
    }
    return "Yes";
}

} // namespace quorvane::core::form_write
