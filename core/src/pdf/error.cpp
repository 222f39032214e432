#include "core/src/pdf/error.hpp"

#include <fmt/format.h>

#include <utility>

namespace quorvane::core::pdf {

std::string ObjectError::message() const {
    switch (code) {
    case Code::ObjectNotFound:
        return fmt::format("object ID {} {} not found", id.number, id.generation);
    case Code::ObjectType:
        return fmt::format(
            "object has wrong type; expected type {} but found type {}", expected, found);
    case Code::DictKey:
        return fmt::format("missing required dictionary key \"{}\"", detail);
    case Code::ReferenceLimit:
        return "dereferencing object reached limit, may indicate a reference cycle";
    case Code::Parse:
        return fmt::format("parse error: {}", detail);
    case Code::Decryption:
        return fmt::format("decryption error: {}", detail);
    case Code::Encryption:
        return fmt::format("encryption error: {}", detail);
    case Code::Decompress:
        return fmt::format("decompression error: {}", detail);
    case Code::DecodeLimitExceeded:
        return fmt::format("decompressed output exceeded the {}-byte limit", detail);
    case Code::UnsupportedFilter:
        return fmt::format("unsupported filter: {}", detail);
    case Code::Write:
        return detail;
    }
    return detail;
}

ObjectError ObjectError::not_found(ObjectId object_id) {
    return ObjectError{.code = Code::ObjectNotFound, .id = object_id};
}

ObjectError ObjectError::wrong_type(std::string_view expected_kind, std::string_view found_kind) {
    return ObjectError{.code = Code::ObjectType, .expected = expected_kind, .found = found_kind};
}

ObjectError ObjectError::missing_key(std::string_view key) {
    return ObjectError{.code = Code::DictKey, .detail = std::string(key)};
}

ObjectError ObjectError::reference_limit() {
    return ObjectError{.code = Code::ReferenceLimit};
}

ObjectError ObjectError::parse(std::string text) {
    return ObjectError{.code = Code::Parse, .detail = std::move(text)};
}

ObjectError ObjectError::decryption(std::string text) {
    return ObjectError{.code = Code::Decryption, .detail = std::move(text)};
}

ObjectError ObjectError::encryption(std::string text) {
    return ObjectError{.code = Code::Encryption, .detail = std::move(text)};
}

ObjectError ObjectError::decompress(std::string text) {
    return ObjectError{.code = Code::Decompress, .detail = std::move(text)};
}

ObjectError ObjectError::decode_limit(std::size_t limit_bytes) {
    return ObjectError{.code = Code::DecodeLimitExceeded, .detail = std::to_string(limit_bytes)};
}

ObjectError ObjectError::unsupported_filter(std::string name) {
    return ObjectError{.code = Code::UnsupportedFilter, .detail = std::move(name)};
}

ObjectError ObjectError::write(std::string text) {
    return ObjectError{.code = Code::Write, .detail = std::move(text)};
}

} // namespace quorvane::core::pdf
