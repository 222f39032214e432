#include "core/src/pdf/security.hpp"

#include "core/src/pdf/crypto.hpp"
#include "core/src/pdf/security_algorithms.hpp"
#include "core/tests/pdf/crypto_test_support.hpp"
#include "core/tests/pdf/object_builders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using testing::from_hex;

const std::string first_id = from_hex("8c3a6ef0b5a8b4f2c4a1a9f2d0e1b2c3");
const std::string key32 =
    from_hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

using testing::keys_of;

// ---- new protection, then authentication -------------------------------------------------------

TEST(NewProtectionR4, AuthenticatesUserAndOwnerAndRefusesOthers) {
    auto protection = new_protection_r4("open", "perm", -3904, first_id);
    ASSERT_TRUE(protection) << protection.error().message();
    EXPECT_EQ(protection->o.size(), 32u);
    EXPECT_EQ(protection->u.size(), 32u);
    EXPECT_EQ(protection->file_key.size(), 16u);
    const Dictionary dict = protection->encrypt_dictionary();

    for (std::string_view password : {"open", "perm"}) {
        SCOPED_TRACE(password);
        auto auth = authenticate_encryption(dict, first_id, password);
        ASSERT_TRUE(auth) << auth.error().message();
        // Everything read back from the written dictionary is the record itself.
        EXPECT_EQ(*auth, *protection);
    }
    for (std::string_view wrong : {"", "Open", "perm ", "openx"}) {
        SCOPED_TRACE(wrong);
        auto auth = authenticate_encryption(dict, first_id, wrong);
        ASSERT_FALSE(auth);
        EXPECT_EQ(auth.error().code, ObjectError::Code::Decryption);
        EXPECT_EQ(auth.error().message(), "decryption error: incorrect password");
    }
    // The owner password is not a user password.
    EXPECT_FALSE(authenticate_encryption(dict, first_id, "perm", PasswordRoles::UserOnly));
    // The key depends on the first /ID string.
    EXPECT_FALSE(authenticate_encryption(dict, "other id", "open"));
}

TEST(NewProtectionR4, EmptyUserPasswordOpensWithTheEmptyText) {
    auto protection = new_protection_r4("", "owner", -3904, first_id);
    ASSERT_TRUE(protection);
    auto auth = authenticate_encryption(
        protection->encrypt_dictionary(), first_id, "", PasswordRoles::UserOnly);
    ASSERT_TRUE(auth) << auth.error().message();
    EXPECT_EQ(auth->file_key, protection->file_key);
}

TEST(NewProtectionR4, PasswordsGoThroughPdfDocEncoding) {
    // U+20AC is byte 0xA0 in PDFDocEncoding; the CJK character has no byte and is
    // left out, so "x\u4E2D" and "x" are the same password.
    auto protection = new_protection_r4(
        "\xE2\x82\xAC"
        "1",
        "x\xE4\xB8\xAD",
        -4,
        first_id);
    ASSERT_TRUE(protection);
    const Dictionary dict = protection->encrypt_dictionary();
    auto by_user = authenticate_user_password_bytes(
        dict,
        first_id,
        "\xA0"
        "1");
    ASSERT_TRUE(by_user) << by_user.error().message();
    EXPECT_EQ(by_user->file_key, protection->file_key);
    auto by_owner = authenticate_encryption(dict, first_id, "x");
    ASSERT_TRUE(by_owner) << by_owner.error().message();
    EXPECT_EQ(by_owner->file_key, protection->file_key);
}

TEST(NewProtectionR6, AuthenticatesUserAndOwnerAndRefusesOthers) {
    auto protection = new_protection_r6("open", "perm", -4, key32);
    ASSERT_TRUE(protection) << protection.error().message();
    EXPECT_EQ(protection->o.size(), 48u);
    EXPECT_EQ(protection->u.size(), 48u);
    EXPECT_EQ(protection->oe.size(), 32u);
    EXPECT_EQ(protection->ue.size(), 32u);
    EXPECT_EQ(protection->perms.size(), 16u);
    const Dictionary dict = protection->encrypt_dictionary();
    for (std::string_view password : {"open", "perm"}) {
        SCOPED_TRACE(password);
        auto auth = authenticate_encryption(dict, "", password);
        ASSERT_TRUE(auth) << auth.error().message();
        EXPECT_EQ(*auth, *protection);
        EXPECT_EQ(auth->file_key, key32);
    }
    for (std::string_view wrong : {"", "Open", "perm "}) {
        SCOPED_TRACE(wrong);
        auto auth = authenticate_encryption(dict, "", wrong);
        ASSERT_FALSE(auth);
        EXPECT_EQ(auth.error().message(), "decryption error: incorrect password");
    }
    EXPECT_FALSE(authenticate_encryption(dict, "", "perm", PasswordRoles::UserOnly));
    auto perms = perms_match(protection->perms, -4, true, key32);
    ASSERT_TRUE(perms);
    EXPECT_TRUE(*perms);
}

TEST(NewProtectionR6, PasswordsGoThroughSaslprep) {
    // NBSP is mapped to a space, the soft hyphen to nothing.
    auto protection = new_protection_r6(
        "a\xC2\xA0"
        "b",
        "o\xC2\xADwner",
        -4,
        key32);
    ASSERT_TRUE(protection) << protection.error().message();
    const Dictionary dict = protection->encrypt_dictionary();
    EXPECT_TRUE(authenticate_encryption(dict, "", "a b", PasswordRoles::UserOnly));
    EXPECT_TRUE(authenticate_encryption(
        dict,
        "",
        "a\xC2\xA0"
        "b",
        PasswordRoles::UserOnly));
    EXPECT_TRUE(authenticate_encryption(dict, "", "owner"));
    // Cut at 127 bytes: the 128th byte does not count.
    auto long_pw = new_protection_r6(std::string(127, 'z'), "o", -4, key32);
    ASSERT_TRUE(long_pw);
    EXPECT_TRUE(authenticate_encryption(long_pw->encrypt_dictionary(), "", std::string(130, 'z')));
}

TEST(NewProtectionR6, RefusesWhatSaslprepRefusesAndBadKeys) {
    auto bell = new_protection_r6("a\x07", "owner", -4, key32);
    ASSERT_FALSE(bell);
    EXPECT_EQ(bell.error().code, ObjectError::Code::Encryption);
    EXPECT_NE(bell.error().message().find("user password refused"), std::string::npos);
    auto owner = new_protection_r6("user", "\xC8\xA1", -4, key32);
    ASSERT_FALSE(owner);
    EXPECT_NE(owner.error().message().find("owner password refused"), std::string::npos);
    EXPECT_FALSE(new_protection_r6("u", "o", -4, key32.substr(0, 16)));
}

TEST(NewProtectionR6, SaltsDifferBetweenProtections) {
    auto a = new_protection_r6("u", "o", -4, key32);
    auto b = new_protection_r6("u", "o", -4, key32);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->u, b->u);
    EXPECT_NE(a->o, b->o);
}

// ---- the /Encrypt dictionary
// ---------------------------------------------------------------------

TEST(EncryptDictionary, R4HasTheFixedKeysInOrder) {
    auto protection = new_protection_r4("u", "o", -3904, first_id);
    ASSERT_TRUE(protection);
    const Dictionary d = protection->encrypt_dictionary();
    EXPECT_EQ(
        keys_of(d),
        (std::vector<std::string>{
            "Filter", "V", "R", "Length", "EncryptMetadata", "O", "U", "P", "CF", "StmF", "StrF"}));
    EXPECT_EQ(*d.get("Length"), Object{std::int64_t{128}});
    EXPECT_EQ(*d.get("EncryptMetadata"), Object{true});
    EXPECT_EQ(*d.get("P"), Object{std::int64_t{-3904}});
    EXPECT_EQ(*d.get("StmF"), Object{Name{"StdCF"}});
    Dictionary std_cf;
    std_cf.set("Type", Name{"CryptFilter"});
    std_cf.set("CFM", Name{"AESV2"});
    Dictionary cf;
    cf.set("StdCF", std_cf);
    EXPECT_EQ(*d.get("CF"), Object{cf});
}

TEST(EncryptDictionary, R6HasTheFixedKeysInOrder) {
    auto protection = new_protection_r6("u", "o", -4, key32);
    ASSERT_TRUE(protection);
    const Dictionary d = protection->encrypt_dictionary();
    EXPECT_EQ(
        keys_of(d),
        (std::vector<std::string>{
            "Filter",
            "V",
            "R",
            "EncryptMetadata",
            "O",
            "U",
            "P",
            "CF",
            "StmF",
            "StrF",
            "OE",
            "UE",
            "Perms"}));
    EXPECT_EQ(*d.get("V"), Object{std::int64_t{5}});
    EXPECT_EQ(*d.get("R"), Object{std::int64_t{6}});
    auto cf = d.get("CF")->as_dict();
    ASSERT_TRUE(cf);
    EXPECT_EQ(*(*cf)->get("StdCF")->as_dict().value()->get("CFM"), Object{Name{"AESV3"}});
}

TEST(EncryptDictionary, Rc4RecordHasNoCryptFilters) {
    DocumentEncryption e;
    e.v = 2;
    e.r = 3;
    e.key_length_bits = 128;
    e.o = std::string(32, 'o');
    e.u = std::string(32, 'u');
    e.p = -44;
    EXPECT_EQ(
        keys_of(e.encrypt_dictionary()),
        (std::vector<std::string>{"Filter", "V", "R", "Length", "O", "U", "P"}));
}

// ---- reading encryption dictionaries
// --------------------------------------------------------------

Dictionary rc4_dictionary() {
    Dictionary d;
    d.set("Filter", Name{"Standard"});
    d.set("V", 2);
    d.set("R", 3);
    d.set("Length", 128);
    d.set("O", String{std::string(32, 'o')});
    d.set("U", String{std::string(32, 'u')});
    d.set("P", -44);
    return d;
}

TEST(ReadEncryptionDictionary, RefusesWhatItCannotHandle) {
    struct Case {
        std::string_view name;
        std::string_view key;
        Object value;
    };
    const Case cases[] = {
        {"public_key_handler", "Filter", Name{"Adobe.PubSec"}},
        {"v3_unpublished", "V", 3},
        {"v0", "V", 0},
        {"r7", "R", 7},
        {"r5_with_v2", "R", 5},
        {"length_not_multiple_of_8", "Length", 44},
        {"length_above_128", "Length", 136},
        {"length_below_40", "Length", 32},
        {"o_not_a_string", "O", Name{"x"}},
        {"p_not_an_integer", "P", Name{"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d = rc4_dictionary();
        d.set(std::string(c.key), c.value);
        auto e = read_encryption_dictionary(d);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().code, ObjectError::Code::Decryption);
    }
    Dictionary no_u = rc4_dictionary();
    no_u.remove("U");
    EXPECT_FALSE(read_encryption_dictionary(no_u));
}

TEST(ReadEncryptionDictionary, ReadsKeyLengthsAndPermissions) {
    struct Case {
        std::string_view name;
        int v;
        int r;
        std::optional<int> length;
        int bits;
    };
    const Case cases[] = {
        {"v1_is_40", 1, 2, std::nullopt, 40},
        {"r2_ignores_length", 1, 2, 128, 40},
        {"v2_default_40", 2, 3, std::nullopt, 40},
        {"v2_length_56", 2, 3, 56, 56},
        {"v4_default_128", 4, 4, std::nullopt, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d = rc4_dictionary();
        d.set("V", c.v);
        d.set("R", c.r);
        d.remove("Length");
        if (c.length) {
            d.set("Length", *c.length);
        }
        auto e = read_encryption_dictionary(d);
        ASSERT_TRUE(e) << e.error().message();
        EXPECT_EQ(e->key_length_bits, c.bits);
    }
    Dictionary unsigned_p = rc4_dictionary();
    unsigned_p.set("P", std::int64_t{4294967292}); // FFFFFFFC written unsigned
    auto e = read_encryption_dictionary(unsigned_p);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->p, -4);
}

TEST(ReadEncryptionDictionary, ReadsCryptFilters) {
    Dictionary d = rc4_dictionary();
    d.set("V", 4);
    d.set("R", 4);
    d.set("EncryptMetadata", false);
    Dictionary aes;
    aes.set("CFM", Name{"AESV2"});
    Dictionary rc4;
    rc4.set("CFM", Name{"V2"});
    Dictionary odd;
    odd.set("CFM", Name{"FancyCipher"});
    Dictionary cf;
    cf.set("A", aes);
    cf.set("R", rc4);
    cf.set("N", Dictionary{});
    cf.set("X", odd);
    d.set("CF", cf);
    d.set("StmF", Name{"A"});
    d.set("StrF", Name{"R"});
    auto e = read_encryption_dictionary(d);
    ASSERT_TRUE(e) << e.error().message();
    EXPECT_FALSE(e->encrypt_metadata);
    EXPECT_EQ(
        e->crypt_filters,
        (std::map<std::string, CryptMethod>{
            {"A", CryptMethod::AesV2},
            {"R", CryptMethod::Rc4},
            {"N", CryptMethod::None},
            {"X", CryptMethod::Unknown}}));
    EXPECT_EQ(stream_method(*e), CryptMethod::AesV2);
    EXPECT_EQ(string_method(*e), CryptMethod::Rc4);
    d.remove("StmF");
    d.set("StrF", Name{"Missing"});
    e = read_encryption_dictionary(d);
    ASSERT_TRUE(e);
    EXPECT_EQ(stream_method(*e), CryptMethod::None);
    EXPECT_EQ(string_method(*e), CryptMethod::Unknown);
}

TEST(IsIdentityOnlyEncryption, FollowsFiltersAndVersion) {
    struct Case {
        std::string_view name;
        int v;
        std::optional<std::string> stmf;
        std::optional<std::string> strf;
        bool cf_has_identity;
        bool identity_only;
    };
    const Case cases[] = {
        {"v4_no_filters", 4, std::nullopt, std::nullopt, false, true},
        {"v5_identity_names", 5, "Identity", "Identity", false, true},
        {"v2_never", 2, std::nullopt, std::nullopt, false, false},
        {"stream_filter_used", 4, "StdCF", "Identity", false, false},
        {"string_filter_used", 4, std::nullopt, "StdCF", false, false},
        {"cf_redefines_identity", 4, "Identity", "Identity", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d = rc4_dictionary();
        d.set("V", c.v);
        if (c.stmf) {
            d.set("StmF", Name{*c.stmf});
        }
        if (c.strf) {
            d.set("StrF", Name{*c.strf});
        }
        Dictionary cf;
        cf.set("StdCF", Dictionary{});
        if (c.cf_has_identity) {
            cf.set("Identity", Dictionary{});
        }
        d.set("CF", cf);
        EXPECT_EQ(is_identity_only_encryption(d), c.identity_only);
    }
}

// ---- objects
// --------------------------------------------------------------------------------------

DocumentEncryption rc4_record(int bits) {
    DocumentEncryption e;
    e.v = 2;
    e.r = 3;
    e.key_length_bits = bits;
    e.file_key = std::string(static_cast<std::size_t>(bits / 8), '\x5A');
    return e;
}

DocumentEncryption aes_record(CryptMethod method) {
    DocumentEncryption e;
    e.v = method == CryptMethod::AesV3 ? 5 : 4;
    e.r = method == CryptMethod::AesV3 ? 6 : 4;
    e.key_length_bits = method == CryptMethod::AesV3 ? 256 : 128;
    e.crypt_filters = {{"StdCF", method}};
    e.stream_filter = "StdCF";
    e.string_filter = "StdCF";
    e.file_key = method == CryptMethod::AesV3 ? key32 : key32.substr(0, 16);
    return e;
}

Object sample_dictionary() {
    Dictionary inner;
    inner.set("Title", String{"Hello"});
    inner.set("Hex", String{"\x01\x02", StringFormat::Hexadecimal});
    Array list;
    list.items = {
        Object{String{"one"}}, Object{3}, Object{Array{{Object{String{""}}}}}, Object{Name{"N"}}};
    Dictionary d;
    d.set("Info", inner);
    d.set("List", list);
    d.set("Ref", ObjectId{4, 0});
    return Object{d};
}

Object sample_stream(std::string_view type = {}) {
    Dictionary d;
    if (!type.empty()) {
        d.set("Type", Name{std::string(type)});
    }
    d.set("Note", String{"in the dictionary"});
    return Object{Stream::with_content(std::move(d), "BT /F1 12 Tf (Hello) Tj ET")};
}

const std::string* string_at(const Object& dict_object, std::string_view key) {
    auto d = dict_object.as_dict();
    if (!d) {
        return nullptr;
    }
    const Object* value = (*d)->get(key);
    if (value == nullptr) {
        return nullptr;
    }
    auto s = value->as_string();
    return s ? &(*s)->bytes : nullptr;
}

struct RecordCase {
    std::string_view name;
    DocumentEncryption record;
};

std::vector<RecordCase> record_cases() {
    return {
        {"rc4_40", rc4_record(40)},
        {"rc4_128", rc4_record(128)},
        {"aesv2", aes_record(CryptMethod::AesV2)},
        {"aesv3", aes_record(CryptMethod::AesV3)},
    };
}

TEST(EncryptObject, RoundTripsThroughDecryptObject) {
    for (const RecordCase& c : record_cases()) {
        SCOPED_TRACE(c.name);
        for (const Object& original : {sample_dictionary(), sample_stream()}) {
            Object object = original;
            auto enc = encrypt_object(c.record, {7, 0}, object);
            ASSERT_TRUE(enc) << enc.error().message();
            EXPECT_NE(object, original);
            auto dec = decrypt_object(c.record, {7, 0}, object);
            ASSERT_TRUE(dec) << dec.error().message();
            EXPECT_EQ(object, original);
        }
    }
}

TEST(EncryptObject, KeyDependsOnObjectIdBelowAesV3) {
    for (const RecordCase& c : record_cases()) {
        SCOPED_TRACE(c.name);
        Object object = sample_dictionary();
        ASSERT_TRUE(encrypt_object(c.record, {7, 0}, object));
        Object other_id = object;
        ASSERT_TRUE(decrypt_object(c.record, {7, 0}, object));
        EXPECT_EQ(object, sample_dictionary());
        // Another id gives another key: garbage for RC4, a padding error (or, with
        // probability about 1/256 per string, garbage) for AES. AESV3 has one key.
        auto r = decrypt_object(c.record, {7, 1}, other_id);
        if (c.record.v == 5) {
            ASSERT_TRUE(r);
            EXPECT_EQ(other_id, sample_dictionary());
        } else {
            EXPECT_TRUE(!r || other_id != sample_dictionary());
        }
    }
}

TEST(EncryptObject, Rc4StringsKeepTheirLengthAesStringsGetIvAndPadding) {
    for (const RecordCase& c : record_cases()) {
        SCOPED_TRACE(c.name);
        Object object = sample_dictionary();
        ASSERT_TRUE(encrypt_object(c.record, {1, 0}, object));
        auto info = object.as_dict().value()->get("Info");
        const std::string* title = string_at(*info, "Title");
        ASSERT_NE(title, nullptr);
        // "Hello": 5 bytes; AES adds a 16-byte IV and pads to the next block.
        EXPECT_EQ(title->size(), string_method(c.record) == CryptMethod::Rc4 ? 5u : 32u);
    }
}

TEST(EncryptObject, Rc4MatchesTheObjectKeyOfAlgorithm1) {
    const DocumentEncryption e = rc4_record(40);
    Object s{String{"abc"}};
    ASSERT_TRUE(encrypt_object(e, {0x123456, 0x0102}, s));
    // Key: MD5(file key, 56 34 12, 02 01), first 10 bytes.
    auto digest = hash(HashAlgorithm::Md5, {e.file_key, from_hex("563412 0201")});
    ASSERT_TRUE(digest);
    auto expected = rc4(digest->substr(0, 10), "abc");
    ASSERT_TRUE(expected);
    EXPECT_EQ(s.as_string().value()->bytes, *expected);
}

TEST(EncryptObject, AesIvsDifferPerCall) {
    const DocumentEncryption e = aes_record(CryptMethod::AesV2);
    Object a = sample_stream();
    Object b = sample_stream();
    ASSERT_TRUE(encrypt_object(e, {3, 0}, a));
    ASSERT_TRUE(encrypt_object(e, {3, 0}, b));
    const std::string& ca = a.as_stream().value()->content;
    const std::string& cb = b.as_stream().value()->content;
    ASSERT_GE(ca.size(), 32u);
    EXPECT_NE(ca.substr(0, 16), cb.substr(0, 16));
    EXPECT_NE(ca, cb);
    // /Length follows the encrypted size.
    EXPECT_EQ(
        *a.as_stream().value()->dict.get("Length"), Object{static_cast<std::int64_t>(ca.size())});
}

TEST(EncryptObject, EmptyAesStringDecryptsFromEmptyAndRoundTrips) {
    const DocumentEncryption e = aes_record(CryptMethod::AesV3);
    Object empty{String{""}};
    ASSERT_TRUE(decrypt_object(e, {1, 0}, empty));
    EXPECT_EQ(empty.as_string().value()->bytes, "");
    ASSERT_TRUE(encrypt_object(e, {1, 0}, empty));
    EXPECT_EQ(empty.as_string().value()->bytes.size(), 32u); // IV + one block of padding
    ASSERT_TRUE(decrypt_object(e, {1, 0}, empty));
    EXPECT_EQ(empty.as_string().value()->bytes, "");
}

TEST(DecryptObject, RefusesMalformedAesData) {
    const DocumentEncryption e = aes_record(CryptMethod::AesV2);
    Object good{String{"some text"}};
    ASSERT_TRUE(encrypt_object(e, {9, 2}, good));
    std::string tampered = good.as_string().value()->bytes;
    tampered.back() = static_cast<char>(tampered.back() ^ 0x55);
    struct Case {
        std::string_view name;
        std::string bytes;
    };
    const Case cases[] = {
        {"length_17", std::string(17, 'x')},
        {"iv_only", std::string(16, 'x')},
        {"bad_padding", tampered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object object{String{c.bytes}};
        auto r = decrypt_object(e, {9, 2}, object);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, ObjectError::Code::Decryption);
        EXPECT_NE(r.error().message().find("object 9 2"), std::string::npos) << r.error().message();
    }
}

TEST(EncryptObject, LeavesExemptDataAlone) {
    DocumentEncryption e = aes_record(CryptMethod::AesV2);
    e.encrypt_dict_id = ObjectId{20, 0};

    Object xref = sample_stream("XRef");
    ASSERT_TRUE(encrypt_object(e, {5, 0}, xref));
    EXPECT_EQ(xref, sample_stream("XRef"));

    Object encrypt_dict = sample_dictionary();
    ASSERT_TRUE(encrypt_object(e, {20, 0}, encrypt_dict));
    EXPECT_EQ(encrypt_dict, sample_dictionary());

    // Metadata: kept when EncryptMetadata is false (its dictionary's strings are
    // still encrypted), encrypted otherwise.
    Object metadata = sample_stream("Metadata");
    ASSERT_TRUE(encrypt_object(e, {6, 0}, metadata));
    EXPECT_NE(metadata.as_stream().value()->content, sample_stream().as_stream().value()->content);
    e.encrypt_metadata = false;
    metadata = sample_stream("Metadata");
    ASSERT_TRUE(encrypt_object(e, {6, 0}, metadata));
    EXPECT_EQ(metadata.as_stream().value()->content, sample_stream().as_stream().value()->content);
    EXPECT_NE(
        metadata.as_stream().value()->dict, sample_stream("Metadata").as_stream().value()->dict);
}

TEST(EncryptObject, LeavesSignatureContentsAlone) {
    const DocumentEncryption e = aes_record(CryptMethod::AesV2);
    const String contents{std::string(8, '\0'), StringFormat::Hexadecimal};
    struct Case {
        std::string_view name;
        std::optional<std::string> type;
        bool byte_range;
        bool exempt;
    };
    const Case cases[] = {
        {"sig", "Sig", true, true},
        {"doc_timestamp", "DocTimeStamp", true, true},
        {"untyped_with_byte_range", std::nullopt, true, true},
        {"untyped_without_byte_range", std::nullopt, false, false},
        {"annotation", "Annot", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        if (c.type) {
            d.set("Type", Name{*c.type});
        }
        if (c.byte_range) {
            d.set("ByteRange", Array{{Object{0}, Object{10}, Object{20}, Object{30}}});
        }
        d.set("Contents", contents);
        d.set("Reason", String{"approved"});
        Object object{d};
        ASSERT_TRUE(encrypt_object(e, {2, 0}, object));
        EXPECT_EQ(*object.as_dict().value()->get("Contents") == Object{contents}, c.exempt);
        EXPECT_NE(*string_at(object, "Reason"), "approved");
    }
    // A literal /Contents is not the signature value: it is encrypted.
    Dictionary literal;
    literal.set("Type", Name{"Sig"});
    literal.set("Contents", String{"text"});
    Object object{literal};
    ASSERT_TRUE(encrypt_object(e, {2, 0}, object));
    EXPECT_NE(*string_at(object, "Contents"), "text");
}

TEST(EncryptObject, CryptFilterOfOneStream) {
    DocumentEncryption e = aes_record(CryptMethod::AesV2);
    e.crypt_filters["Plain"] = CryptMethod::None;
    struct Case {
        std::string_view name;
        Object filter;
        std::optional<Object> parms;
        bool encrypted;
    };
    Dictionary named_plain;
    named_plain.set("Name", Name{"Plain"});
    Dictionary named_std;
    named_std.set("Name", Name{"StdCF"});
    Dictionary named_identity;
    named_identity.set("Name", Name{"Identity"});
    const Case cases[] = {
        {"crypt_without_parms_is_identity", Name{"Crypt"}, std::nullopt, false},
        {"crypt_identity", Name{"Crypt"}, named_identity, false},
        {"crypt_none_method", Name{"Crypt"}, named_plain, false},
        {"crypt_std", Name{"Crypt"}, named_std, true},
        {"crypt_first_in_array",
         Array{{Object{Name{"Crypt"}}, Object{Name{"FlateDecode"}}}},
         Array{{Object{named_plain}, Object{}}},
         false},
        {"flate_only", Name{"FlateDecode"}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        d.set("Filter", c.filter);
        if (c.parms) {
            d.set("DecodeParms", *c.parms);
        }
        const Object original{Stream::with_content(d, "data bytes")};
        Object object = original;
        ASSERT_TRUE(encrypt_object(e, {4, 0}, object));
        EXPECT_EQ(object != original, c.encrypted);
        ASSERT_TRUE(decrypt_object(e, {4, 0}, object));
        EXPECT_EQ(object, original);
    }
    Dictionary unknown_parms;
    unknown_parms.set("Name", Name{"Nowhere"});
    Dictionary d;
    d.set("Filter", Name{"Crypt"});
    d.set("DecodeParms", unknown_parms);
    Object object{Stream::with_content(d, "x")};
    auto r = encrypt_object(e, {4, 0}, object);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ObjectError::Code::Encryption);
}

TEST(EncryptObject, IdentityFiltersLeaveStringsOrStreamsAlone) {
    DocumentEncryption e = aes_record(CryptMethod::AesV2);
    e.string_filter = "Identity";
    Object strings = sample_dictionary();
    ASSERT_TRUE(encrypt_object(e, {1, 0}, strings));
    EXPECT_EQ(strings, sample_dictionary());
    Object stream = sample_stream();
    ASSERT_TRUE(encrypt_object(e, {1, 0}, stream));
    EXPECT_NE(stream.as_stream().value()->content, sample_stream().as_stream().value()->content);
    EXPECT_EQ(*stream.as_stream().value()->dict.get("Note"), Object{String{"in the dictionary"}});
}

TEST(EncryptObject, RefusesOverDeepNesting) {
    Object deep{String{"x"}};
    for (int i = 0; i < 600; ++i) {
        deep = Object{Array{{std::move(deep)}}};
    }
    auto r = encrypt_object(rc4_record(40), {1, 0}, deep);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ObjectError::Code::Encryption);
}

// ---- documents
// ------------------------------------------------------------------------------------

Document sample_document() {
    Document doc;
    Dictionary catalog;
    catalog.set("Type", Name{"Catalog"});
    catalog.set("Lang", String{"fr"});
    doc.set_object({1, 0}, catalog);
    doc.set_object({2, 0}, sample_stream());
    doc.set_object({3, 0}, sample_dictionary());
    doc.trailer.set("Root", ObjectId{1, 0});
    doc.trailer.set("ID", Array{{Object{String{first_id}}, Object{String{first_id}}}});
    return doc;
}

TEST(EncryptDocument, EncryptsEveryObjectAndAddsTheDictionary) {
    for (const std::optional<ObjectId>& dict_id :
         {std::optional<ObjectId>{}, std::optional<ObjectId>{ObjectId{9, 0}}}) {
        SCOPED_TRACE(dict_id ? "with id" : "new id");
        auto protection = new_protection_r4("u", "o", -4, first_id);
        ASSERT_TRUE(protection);
        protection->encrypt_dict_id = dict_id;
        Document doc = sample_document();
        ASSERT_TRUE(encrypt_document(doc, *protection));

        const ObjectId expected_id = dict_id ? *dict_id : ObjectId{4, 0};
        EXPECT_EQ(*doc.trailer.get("Encrypt"), Object{expected_id});
        ASSERT_NE(doc.find(expected_id), nullptr);
        EXPECT_EQ(*doc.find(expected_id), Object{protection->encrypt_dictionary()});
        EXPECT_TRUE(doc.is_encrypted());

        // Read back as a reader would: authenticate with the stored dictionary.
        auto auth =
            authenticate_encryption(*doc.find(expected_id)->as_dict().value(), first_id, "u");
        ASSERT_TRUE(auth) << auth.error().message();
        auth->encrypt_dict_id = expected_id;
        const Document original = sample_document();
        for (const auto& [id, object] : original.objects) {
            SCOPED_TRACE(id.number);
            Object copy = *doc.find(id);
            EXPECT_NE(copy, object);
            ASSERT_TRUE(decrypt_object(*auth, id, copy));
            EXPECT_EQ(copy, object);
        }
        // A second pass would encrypt twice: refused.
        auto again = encrypt_document(doc, *protection);
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error().message(), "encryption error: document is already encrypted");
    }
}

// After renumbering, the record's old id may name a real object: it must be
// kept, encrypted like the others, and the dictionary stored under a new number.
TEST(EncryptDocument, NeverOverwritesAnObjectUnderTheRecordsOldId) {
    auto protection = new_protection_r4("u", "o", -4, first_id);
    ASSERT_TRUE(protection);
    protection->encrypt_dict_id = ObjectId{3, 0};
    Document doc = sample_document();
    ASSERT_TRUE(encrypt_document(doc, *protection));

    const ObjectId moved{4, 0};
    EXPECT_EQ(*doc.trailer.get("Encrypt"), Object{moved});
    EXPECT_EQ(*doc.find(moved), Object{protection->encrypt_dictionary()});
    auto auth = authenticate_encryption(*doc.find(moved)->as_dict().value(), first_id, "u");
    ASSERT_TRUE(auth) << auth.error().message();
    auth->encrypt_dict_id = moved;
    Object third = *doc.find({3, 0});
    ASSERT_TRUE(decrypt_object(*auth, {3, 0}, third));
    EXPECT_EQ(third, sample_document().objects.at({3, 0}));
}

} // namespace
} // namespace quorvane::core::pdf
