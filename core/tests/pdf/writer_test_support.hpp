// Documents and security handler records shared by the writer tests.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/security_algorithms.hpp"
#include "core/tests/pdf/object_builders.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::pdf::testing {

using namespace std::string_literals;

// A one-page document using every kind of value: strings of both forms with
// bytes that need escapes, names that need #xx, reals that need every digit,
// nested containers, a binary content stream, a metadata stream, a top-level
// name, and an object of generation 3. /ID is there for the RC4 and AES-128
// handlers, whose keys depend on it.
inline Document varied_document(XrefForm form) {
    Document doc;
    doc.version = "1.7";
    doc.binary_mark = "\xE2\xE3\xCF\xD3";
    doc.xref_form = form;
    doc.set_object(
        {1, 0},
        Object{dict(
            {{"Type", name("Catalog")}, {"Pages", reference(2)}, {"Metadata", reference(8)}})});
    doc.set_object(
        {2, 0},
        Object{dict(
            {{"Type", name("Pages")},
             {"Kids", Object{Array{{reference(4)}}}},
             {"Count", Object{1}}})});
    doc.set_object({3, 0}, Object{42});
    doc.set_object(
        {4, 0},
        Object{dict(
            {{"Type", name("Page")},
             {"Parent", reference(2)},
             {"MediaBox", Object{Array{{Object{0}, Object{0}, Object{612.5f}, Object{792}}}}},
             {"Contents", reference(5)},
             {"Resources", Object{dict({{"Font", Object{Dictionary{}}}})}}})});
    doc.set_object(
        {5, 0}, Object{Stream{Dictionary{}, "0 0 1 rg\n10 10 50 50 re f\n\r\n\0\xFF"s, true}});
    doc.set_object(
        {6, 0},
        Object{dict(
            {{"Producer", literal("(a) \\ b\r\nc)(")},
             {"Hex", Object{String{"\0\x01\xFE"s, StringFormat::Hexadecimal}}},
             {"Empty", Object{String{}}},
             {"Odd Name#(x)", name("A/B C\xC3\xA9")},
             {"Reals",
              Object{Array{
                  {Object{0.1f},
                   Object{-3.0f},
                   Object{1e-7f},
                   Object{std::numeric_limits<float>::max()},
                   Object{1.0f / 3.0f}}}}},
             {"Nested", Object{Array{{Object{Array{{Object{dict({{"K", Object{true}}})}}}}}}}},
             {"Big", Object{std::numeric_limits<std::int64_t>::max()}},
             {"Null", Object{}}})});
    doc.set_object({7, 0}, name("Lonely"));
    doc.set_object(
        {8, 0},
        Object{Stream{
            dict({{"Type", name("Metadata")}, {"Subtype", name("XML")}}),
            "<x:xmpmeta>quorvane metadata</x:xmpmeta>",
            true}});
    doc.set_object({9, 3}, literal("generation three"));
    doc.trailer.set("Root", reference(1));
    doc.trailer.set("Info", reference(6));
    doc.trailer.set(
        "ID",
        Object{Array{
            {Object{String{"0123456789abcdef", StringFormat::Hexadecimal}},
             Object{String{"fedcba9876543210", StringFormat::Hexadecimal}}}}});
    return doc;
}

// Written bytes as text, for comparisons with what a writer is expected to emit.
inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::string first_id_of(const Document& doc) {
    const Object* id = doc.trailer.get("ID");
    const auto* array = id != nullptr ? std::get_if<Array>(&id->value) : nullptr;
    if (array == nullptr || array->items.empty()) {
        return {};
    }
    const auto* first = std::get_if<String>(&array->items.front().value);
    return first != nullptr ? first->bytes : std::string{};
}

// A revision 3 RC4 record with a 128-bit key (V 2) for user password "user".
inline DocumentEncryption rc4_protection(std::string_view first_id, bool forty_bits = false) {
    const int r = forty_bits ? 2 : 3;
    const std::size_t key_bytes = forty_bits ? 5 : 16;
    DocumentEncryption e;
    e.v = forty_bits ? 1 : 2;
    e.r = r;
    e.key_length_bits = static_cast<int>(key_bytes * 8);
    e.p = -4;
    auto o = owner_value_r2_to_r4("owner", "user", r, key_bytes);
    EXPECT_TRUE(o);
    e.o = o ? *o : std::string{};
    const KeyInputsR2to4 in{
        .r = r, .key_bytes = key_bytes, .o = e.o, .p = e.p, .first_id = first_id};
    auto key = file_key_r2_to_r4("user", in);
    EXPECT_TRUE(key);
    e.file_key = key ? *key : std::string{};
    auto u = user_value_r2_to_r4(e.file_key, r, first_id);
    EXPECT_TRUE(u);
    e.u = u ? *u : std::string{};
    return e;
}

inline DocumentEncryption aes128_protection(std::string_view first_id) {
    auto e = new_protection_r4("user", "owner", -4, first_id);
    EXPECT_TRUE(e) << e.error().message();
    return e ? *e : DocumentEncryption{};
}

inline DocumentEncryption aes256_protection(bool encrypt_metadata = true) {
    auto e = new_protection_r6("user", "owner", -4, std::string(32, '\x5A'));
    EXPECT_TRUE(e) << e.error().message();
    DocumentEncryption record = e ? *e : DocumentEncryption{};
    if (!encrypt_metadata) {
        // /Perms carries the flag too: recompute it for the changed value.
        record.encrypt_metadata = false;
        auto perms = perms_value(record.p, false, record.file_key, "qrvn");
        EXPECT_TRUE(perms);
        record.perms = perms ? *perms : std::string{};
    }
    return record;
}

struct NamedProtection {
    std::string_view name;
    DocumentEncryption encryption;
};

// Every handler the writers re-encrypt with, for `first_id`.
inline std::vector<NamedProtection> all_protections(std::string_view first_id) {
    return {
        {"rc4_40", rc4_protection(first_id, true)},
        {"rc4_128", rc4_protection(first_id)},
        {"aes_128", aes128_protection(first_id)},
        {"aes_256", aes256_protection()},
        {"aes_256_metadata_in_clear", aes256_protection(false)},
    };
}

} // namespace quorvane::core::pdf::testing
