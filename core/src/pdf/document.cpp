#include "core/src/pdf/document.hpp"

#include <utility>

namespace quorvane::core::pdf {

const Object* Document::find(ObjectId id) const noexcept {
    const auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

Object* Document::find_mut(ObjectId id) noexcept {
    const auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::expected<Document::Resolved, ObjectError> Document::dereference(const Object& object) const {
    const std::size_t max_steps = Limits{}.max_dereference_steps;
    Resolved r{.last_id = std::nullopt, .object = &object};
    for (std::size_t steps = 0;; ++steps) {
        const auto* ref = std::get_if<ObjectId>(&r.object->value);
        if (ref == nullptr) {
            return r;
        }
        if (steps >= max_steps) {
            return std::unexpected(ObjectError::reference_limit());
        }
        const Object* next = find(*ref);
        if (next == nullptr) {
            return std::unexpected(ObjectError::not_found(*ref));
        }
        r.last_id = *ref;
        r.object = next;
    }
}

std::expected<const Object*, ObjectError> Document::get_object(ObjectId id) const {
    const Object* stored = find(id);
    if (stored == nullptr) {
        return std::unexpected(ObjectError::not_found(id));
    }
    auto r = dereference(*stored);
    if (!r) {
        return std::unexpected(r.error());
    }
    return r->object;
}

std::expected<Object*, ObjectError> Document::get_object_mut(ObjectId id) {
    auto r = std::as_const(*this).get_object(id);
    if (!r) {
        return std::unexpected(r.error());
    }
    // The object lives in this (non-const) document's table.
    return const_cast<Object*>(*r);
}

std::expected<const Dictionary*, ObjectError> Document::get_dictionary(ObjectId id) const {
    auto o = get_object(id);
    if (!o) {
        return std::unexpected(o.error());
    }
    return (*o)->as_dict();
}

std::expected<Dictionary*, ObjectError> Document::get_dictionary_mut(ObjectId id) {
    auto o = get_object_mut(id);
    if (!o) {
        return std::unexpected(o.error());
    }
    return (*o)->as_dict_mut();
}

namespace {

std::expected<ObjectId, ObjectError> root_id(const Dictionary& trailer) {
    auto root = trailer.require("Root");
    if (!root) {
        return std::unexpected(root.error());
    }
    return (*root)->as_reference();
}

} // namespace

std::expected<const Dictionary*, ObjectError> Document::catalog() const {
    auto id = root_id(trailer);
    if (!id) {
        return std::unexpected(id.error());
    }
    return get_dictionary(*id);
}

std::expected<Dictionary*, ObjectError> Document::catalog_mut() {
    auto id = root_id(trailer);
    if (!id) {
        return std::unexpected(id.error());
    }
    return get_dictionary_mut(*id);
}

ObjectId Document::new_object_id() {
    ++max_id;
    return ObjectId{.number = max_id, .generation = 0};
}

ObjectId Document::add_object(Object object) {
    const ObjectId id = new_object_id();
    objects.insert_or_assign(id, std::move(object));
    return id;
}

void Document::set_object(ObjectId id, Object object) {
    if (id.number > max_id) {
        max_id = id.number;
    }
    objects.insert_or_assign(id, std::move(object));
}

std::optional<Object> Document::remove_object(ObjectId id) {
    const auto it = objects.find(id);
    if (it == objects.end()) {
        return std::nullopt;
    }
    Object removed = std::move(it->second);
    objects.erase(it);
    return removed;
}

bool Document::is_encrypted() const {
    const Object* encrypt = trailer.get("Encrypt");
    if (encrypt == nullptr) {
        return false;
    }
    auto id = encrypt->as_reference();
    return id && get_dictionary(*id).has_value();
}

} // namespace quorvane::core::pdf
