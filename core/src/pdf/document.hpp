// The object-level document: the object table of a parsed (or built) PDF file
// with its trailer. Copying a Document copies every object.
#pragma once

#include "core/src/pdf/error.hpp"
#include "core/src/pdf/limits.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>

namespace quorvane::core::pdf {

// The cross-reference form a document was read with, and is written back with.
enum class XrefForm : std::uint8_t { Table, Stream };

class Document {
public:
    std::string version = "1.7";   // header version text, e.g. "1.7"
    std::string binary_mark{};     // bytes of the second-line comment, without '%'
    Dictionary trailer{};          // for an xref-stream file: that stream's dictionary
    XrefForm xref_form = XrefForm::Table;
    std::uint32_t max_id = 0;      // highest number in use; may run ahead of the table
    std::map<ObjectId, Object> objects{}; // ascending (number, generation)

    // The stored object, without following references; null when absent.
    [[nodiscard]] const Object* find(ObjectId id) const noexcept;
    [[nodiscard]] Object* find_mut(ObjectId id) noexcept;

    struct Resolved {
        std::optional<ObjectId> last_id{}; // id of the last reference followed
        const Object* object = nullptr;    // never null in a success
    };
    // Follows references from `object` until a non-reference, at most
    // Limits::max_dereference_steps steps. A missing target is ObjectNotFound;
    // a longer chain (a cycle among them) is ReferenceLimit.
    [[nodiscard]] std::expected<Resolved, ObjectError> dereference(const Object& object) const;

    // The object stored under `id`, references followed as dereference() does.
    [[nodiscard]] std::expected<const Object*, ObjectError> get_object(ObjectId id) const;
    [[nodiscard]] std::expected<Object*, ObjectError> get_object_mut(ObjectId id);
    [[nodiscard]] std::expected<const Dictionary*, ObjectError> get_dictionary(ObjectId id) const;
    [[nodiscard]] std::expected<Dictionary*, ObjectError> get_dictionary_mut(ObjectId id);
    // The trailer's /Root, which must be a reference to a dictionary.
    [[nodiscard]] std::expected<const Dictionary*, ObjectError> catalog() const;
    [[nodiscard]] std::expected<Dictionary*, ObjectError> catalog_mut();

    // max_id + 1, generation 0; max_id moves to it.
    ObjectId new_object_id();
    // Stores `object` under new_object_id() and returns that id.
    ObjectId add_object(Object object);
    // Inserts or replaces; raises max_id to id.number when needed.
    void set_object(ObjectId id, Object object);
    std::optional<Object> remove_object(ObjectId id);

    // True while the trailer's /Encrypt is a reference to a dictionary in the
    // table (a document that could not be decrypted is returned that way).
    [[nodiscard]] bool is_encrypted() const;
};

} // namespace quorvane::core::pdf
