#include "core/src/pdf/object.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace quorvane::core::pdf {

std::string_view kind_name(Kind kind) noexcept {
    switch (kind) {
    case Kind::Null:
        return "Null";
    case Kind::Boolean:
        return "Boolean";
    case Kind::Integer:
        return "Integer";
    case Kind::Real:
        return "Real";
    case Kind::Name:
        return "Name";
    case Kind::String:
        return "String";
    case Kind::Array:
        return "Array";
    case Kind::Dictionary:
        return "Dictionary";
    case Kind::Stream:
        return "Stream";
    case Kind::Reference:
        return "Reference";
    }
    return "Null";
}

bool operator==(const Array& a, const Array& b) {
    return a.items == b.items;
}

// ---- Dictionary --------------------------------------------------------------------------------

Dictionary Dictionary::from_entries(std::vector<Entry> entries) {
    Dictionary d;
    // Reserved up front, so the keys the map views never move.
    d.entries_.reserve(entries.size());
    std::unordered_map<std::string_view, std::size_t> position;
    position.reserve(entries.size());
    for (Entry& e : entries) {
        if (const auto it = position.find(e.first); it != position.end()) {
            d.entries_[it->second].second = std::move(e.second);
            continue;
        }
        d.entries_.push_back(std::move(e));
        position.emplace(d.entries_.back().first, d.entries_.size() - 1);
    }
    return d;
}

const Object* Dictionary::get(std::string_view key) const noexcept {
    for (const auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

Object* Dictionary::get_mut(std::string_view key) noexcept {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

bool Dictionary::has(std::string_view key) const noexcept {
    return get(key) != nullptr;
}

std::expected<const Object*, ObjectError> Dictionary::require(std::string_view key) const {
    if (const Object* v = get(key)) {
        return v;
    }
    return std::unexpected(ObjectError::missing_key(key));
}

void Dictionary::set(std::string key, Object value) {
    if (Object* v = get_mut(key)) {
        *v = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

std::optional<Object> Dictionary::remove(std::string_view key) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) {
        return std::nullopt;
    }
    Object removed = std::move(it->second);
    entries_.erase(it);
    return removed;
}

std::size_t Dictionary::size() const noexcept {
    return entries_.size();
}

bool Dictionary::empty() const noexcept {
    return entries_.empty();
}

Dictionary::const_iterator Dictionary::begin() const noexcept {
    return entries_.begin();
}

Dictionary::const_iterator Dictionary::end() const noexcept {
    return entries_.end();
}

Dictionary::iterator Dictionary::begin() noexcept {
    return entries_.begin();
}

Dictionary::iterator Dictionary::end() noexcept {
    return entries_.end();
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    return a.entries_ == b.entries_;
}

// ---- Stream ------------------------------------------------------------------------------------

Stream Stream::with_content(Dictionary dict, std::string content) {
    Stream s{.dict = std::move(dict), .content = std::move(content)};
    s.dict.set("Length", Object{static_cast<std::int64_t>(s.content.size())});
    return s;
}

void Stream::set_content(std::string new_content) {
    content = std::move(new_content);
    dict.set("Length", Object{static_cast<std::int64_t>(content.size())});
}

bool operator==(const Stream& a, const Stream& b) {
    return a.dict == b.dict && a.content == b.content &&
           a.allows_compression == b.allows_compression;
}

// ---- Object ------------------------------------------------------------------------------------

Kind Object::kind() const noexcept {
    return static_cast<Kind>(value.index());
}

bool Object::is_null() const noexcept {
    return std::holds_alternative<std::monostate>(value);
}

namespace {

template <class T>
std::expected<const T*, ObjectError> typed(const Object& o, Kind expected) {
    if (const T* v = std::get_if<T>(&o.value)) {
        return v;
    }
    return std::unexpected(ObjectError::wrong_type(kind_name(expected), kind_name(o.kind())));
}

template <class T>
std::expected<T*, ObjectError> typed_mut(Object& o, Kind expected) {
    if (T* v = std::get_if<T>(&o.value)) {
        return v;
    }
    return std::unexpected(ObjectError::wrong_type(kind_name(expected), kind_name(o.kind())));
}

} // namespace

std::expected<bool, ObjectError> Object::as_bool() const {
    auto v = typed<bool>(*this, Kind::Boolean);
    if (!v) {
        return std::unexpected(v.error());
    }
    return **v;
}

std::expected<std::int64_t, ObjectError> Object::as_integer() const {
    auto v = typed<std::int64_t>(*this, Kind::Integer);
    if (!v) {
        return std::unexpected(v.error());
    }
    return **v;
}

std::expected<float, ObjectError> Object::as_number() const {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return static_cast<float>(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return *f;
    }
    return std::unexpected(ObjectError::wrong_type("Integer or Real", kind_name(kind())));
}

std::expected<std::string_view, ObjectError> Object::as_name() const {
    auto v = typed<Name>(*this, Kind::Name);
    if (!v) {
        return std::unexpected(v.error());
    }
    return std::string_view((*v)->bytes);
}

std::expected<const String*, ObjectError> Object::as_string() const {
    return typed<String>(*this, Kind::String);
}

std::expected<const Array*, ObjectError> Object::as_array() const {
    return typed<Array>(*this, Kind::Array);
}

std::expected<const Dictionary*, ObjectError> Object::as_dict() const {
    return typed<Dictionary>(*this, Kind::Dictionary);
}

std::expected<const Stream*, ObjectError> Object::as_stream() const {
    return typed<Stream>(*this, Kind::Stream);
}

std::expected<ObjectId, ObjectError> Object::as_reference() const {
    auto v = typed<ObjectId>(*this, Kind::Reference);
    if (!v) {
        return std::unexpected(v.error());
    }
    return **v;
}

std::expected<String*, ObjectError> Object::as_string_mut() {
    return typed_mut<String>(*this, Kind::String);
}

std::expected<Array*, ObjectError> Object::as_array_mut() {
    return typed_mut<Array>(*this, Kind::Array);
}

std::expected<Dictionary*, ObjectError> Object::as_dict_mut() {
    return typed_mut<Dictionary>(*this, Kind::Dictionary);
}

std::expected<Stream*, ObjectError> Object::as_stream_mut() {
    return typed_mut<Stream>(*this, Kind::Stream);
}

bool operator==(const Object& a, const Object& b) {
    return a.value == b.value;
}

const Dictionary* dictionary_of(const Object& object) noexcept {
    if (const auto* dict = std::get_if<Dictionary>(&object.value)) {
        return dict;
    }
    if (const auto* stream = std::get_if<Stream>(&object.value)) {
        return &stream->dict;
    }
    return nullptr;
}

} // namespace quorvane::core::pdf
