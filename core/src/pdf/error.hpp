// Errors of the PDF object layer. They are values, never thrown; their texts
// are English and are passed on verbatim inside the engine's own error texts.
#pragma once

#include "core/src/pdf/object_id.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

struct ObjectError {
    enum class Code : std::uint8_t {
        ObjectNotFound,
        ObjectType,
        DictKey,
        ReferenceLimit,
        Parse,
        Decryption,
        Encryption,
        Decompress,
        DecodeLimitExceeded,
        UnsupportedFilter,
        Write,
    };

    Code code = Code::Parse;
    ObjectId id{};                 // ObjectNotFound
    std::string_view expected{};   // ObjectType: a kind name (static storage)
    std::string_view found{};      // ObjectType: a kind name (static storage)
    std::string detail{};          // key, parser detail, filter name, byte limit, sink error …

    // The English text of the error:
    //   ObjectNotFound       "object ID 12 0 not found"
    //   ObjectType           "object has wrong type; expected type Dictionary but found type Integer"
    //   DictKey              "missing required dictionary key \"Pages\""
    //   ReferenceLimit       "dereferencing object reached limit, may indicate a reference cycle"
    //   Parse                "parse error: {detail}"
    //   Decryption           "decryption error: {detail}"
    //   Encryption           "encryption error: {detail}"
    //   Decompress           "decompression error: {detail}"
    //   DecodeLimitExceeded  "decompressed output exceeded the {detail}-byte limit"
    //   UnsupportedFilter    "unsupported filter: {detail}"
    //   Write                "{detail}" as given (a sink's text, or "Invalid binary mark")
    [[nodiscard]] std::string message() const;

    // Named constructors, so callers fill the right fields for each code.
    [[nodiscard]] static ObjectError not_found(ObjectId id);
    [[nodiscard]] static ObjectError wrong_type(std::string_view expected, std::string_view found);
    [[nodiscard]] static ObjectError missing_key(std::string_view key);
    [[nodiscard]] static ObjectError reference_limit();
    [[nodiscard]] static ObjectError parse(std::string detail);
    [[nodiscard]] static ObjectError decryption(std::string detail);
    [[nodiscard]] static ObjectError encryption(std::string detail);
    [[nodiscard]] static ObjectError decompress(std::string detail);
    [[nodiscard]] static ObjectError decode_limit(std::size_t limit_bytes);
    [[nodiscard]] static ObjectError unsupported_filter(std::string name);
    [[nodiscard]] static ObjectError write(std::string detail);

    friend bool operator==(const ObjectError&, const ObjectError&) = default;
};

} // namespace quorvane::core::pdf
