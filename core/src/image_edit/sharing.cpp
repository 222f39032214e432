#include "core/src/image_edit/sharing.hpp"

#include "core/src/reduce/page_attributes.hpp"
#include "core/src/text_edit/content/content.hpp"

#include <string>
#include <unordered_set>
#include <utility>
#include <variant>

namespace quorvane::core::image_edit {

void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    std::string_view operator_bytes,
    std::vector<text_edit::content::ContentToken>& pending_operands,
    std::size_t start,
    std::size_t end) {
    list.push_back(text_edit::content::ContentOperation{
        .inline_data = std::nullopt,
        .operator_bytes = std::string(operator_bytes),
        .operands = std::move(pending_operands),
        .start = start,
        .end = end,
    });
    pending_operands.clear(); // a moved-from vector is valid but unspecified
}

void push_content_operation(
    std::vector<text_edit::content::ContentOperation>& list,
    text_edit::content::ContentOperation operation) {
    list.push_back(std::move(operation));
}

text_edit::content::ContentOperationAppender content_operation_appender() {
    using text_edit::content::ContentOperation;
    using text_edit::content::ContentToken;
    return text_edit::content::ContentOperationAppender{
        .push_operator = static_cast<void (*)(
            std::vector<ContentOperation>&,
            std::string_view,
            std::vector<ContentToken>&,
            std::size_t,
            std::size_t)>(&push_content_operation),
        .push_image = static_cast<void (*)(std::vector<ContentOperation>&, ContentOperation)>(
            &push_content_operation),
    };
}

namespace {

constexpr std::size_t max_reach_visits = 10'000;
constexpr std::size_t max_use_visits = 200;
constexpr int max_use_depth = 3;
constexpr std::size_t max_scanned_document_pages = 3'000;

using IdSet = std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>;

const pdf::Dictionary* dictionary_of(const pdf::Document& document, pdf::ObjectId id) {
    auto object = document.get_object(id);
    return object ? std::get_if<pdf::Dictionary>(&(*object)->value) : nullptr;
}

std::optional<std::string_view> type_name(const pdf::Dictionary& dictionary) {
    const pdf::Object* type = dictionary.get("Type");
    const auto* name = type != nullptr ? std::get_if<pdf::Name>(&type->value) : nullptr;
    return name != nullptr ? std::optional<std::string_view>(name->bytes) : std::nullopt;
}

bool is_page_node(const pdf::Dictionary& dictionary) {
    const auto type = type_name(dictionary);
    return type == "Page" || type == "Pages";
}

// The upward walk of xobject_used_elsewhere: true when it meets a user that
// is not a page.
bool used_by_non_page(
    const pdf::Document& document, pdf::ObjectId xobject, const ReferenceIndex& index) {
    std::vector<std::pair<pdf::ObjectId, int>> stack = {{xobject, 0}};
    IdSet visited = {xobject};
    while (!stack.empty()) {
        const auto [current, depth] = stack.back();
        stack.pop_back();
        for (const pdf::ObjectId referrer : index.referrers_of(current)) {
            if (!visited.insert(referrer).second) {
                continue;
            }
            auto object = document.get_object(referrer);
            if (!object) {
                return true;
            }
            const auto* dictionary = std::get_if<pdf::Dictionary>(&(*object)->value);
            if (dictionary == nullptr) {
                return true;
            }
            const auto type = type_name(*dictionary);
            if (type == "Catalog" || type == "Annot" || dictionary->has("Subtype")) {
                return true;
            }
            if (type == "Page" || type == "Pages" || depth > max_use_depth) {
                continue;
            }
            stack.emplace_back(referrer, depth + 1);
            if (visited.size() > max_use_visits) {
                return true;
            }
        }
    }
    return false;
}

// Whether the page's own content draws one of `names` with Do.
bool page_draws(
    const pdf::Document& document,
    const pdf::Dictionary& page,
    const std::vector<std::string>& names) {
    const text_edit::content::PageContents contents =
        text_edit::content::read_page_contents(document, page);
    bool used = false;
    text_edit::content::for_each_content_operation(
        contents.bytes, [&](const text_edit::content::ContentOperationView& operation) {
            text_edit::content::xobject_names_used(used, names, operation);
        });
    return used;
}

} // namespace

std::vector<std::string>
xobject_names_for(const pdf::Dictionary& dictionary, pdf::ObjectId target) {
    std::vector<std::string> names;
    for (const auto& [key, value] : dictionary) {
        const auto* id = std::get_if<pdf::ObjectId>(&value.value);
        if (id != nullptr && *id == target) {
            names.push_back(key);
        }
    }
    return names;
}

bool xobject_reachable_from_elsewhere(
    const ReferenceIndex& index,
    const pdf::Document& document,
    pdf::ObjectId xobject,
    pdf::ObjectId page) {
    std::vector<pdf::ObjectId> stack = {xobject};
    IdSet visited = {xobject};
    while (!stack.empty()) {
        if (visited.size() > max_reach_visits) {
            return true;
        }
        const pdf::ObjectId current = stack.back();
        stack.pop_back();
        for (const pdf::ObjectId referrer : index.referrers_of(current)) {
            if (referrer == page || !visited.insert(referrer).second) {
                continue;
            }
            const pdf::Dictionary* dictionary = dictionary_of(document, referrer);
            if (dictionary != nullptr && is_page_node(*dictionary)) {
                return true;
            }
            stack.push_back(referrer);
        }
    }
    return false;
}

bool xobject_used_elsewhere(
    const pdf::Document& document,
    std::span<const pdf::ObjectId> pages,
    pdf::ObjectId page,
    pdf::ObjectId xobject,
    const ReferenceIndex& index) {
    if (used_by_non_page(document, xobject, index)) {
        return true;
    }
    if (pages.size() > max_scanned_document_pages) {
        return true;
    }
    for (const pdf::ObjectId other : pages) {
        if (other == page) {
            continue;
        }
        const pdf::Dictionary* dictionary = dictionary_of(document, other);
        if (dictionary == nullptr) {
            continue;
        }
        const pdf::Object* resources =
            reduce::get_inherited_page_attribute(document, *dictionary, "Resources");
        const auto* resource_dictionary =
            resources != nullptr ? std::get_if<pdf::Dictionary>(&resources->value) : nullptr;
        if (resource_dictionary == nullptr) {
            continue;
        }
        const pdf::Object* xobjects = resource_dictionary->get("XObject");
        if (xobjects == nullptr) {
            continue;
        }
        auto resolved = document.dereference(*xobjects);
        const auto* xobject_dictionary =
            resolved ? std::get_if<pdf::Dictionary>(&resolved->object->value) : nullptr;
        if (xobject_dictionary == nullptr) {
            continue;
        }
        const std::vector<std::string> names = xobject_names_for(*xobject_dictionary, xobject);
        if (!names.empty() && page_draws(document, *dictionary, names)) {
            return true;
        }
    }
    return false;
}

} // namespace quorvane::core::image_edit
