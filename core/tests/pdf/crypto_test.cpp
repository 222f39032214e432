#include "core/src/pdf/crypto.hpp"

#include "core/tests/pdf/crypto_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::pdf {
namespace {

using testing::from_hex;
using testing::to_hex;

// RFC 6229 keystreams (offsets 0 and 16), read by encrypting zero bytes, and
// the widely published "Key"/"Plaintext" pair.
TEST(Rc4, MatchesPublishedVectors) {
    struct Case {
        std::string_view name;
        std::string key;
        std::string plain;
        std::string_view expected;
    };
    const Case cases[] = {
        {"rfc6229_40bit",
         from_hex("0102030405"),
         std::string(32, '\0'),
         "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
        {"rfc6229_128bit",
         from_hex("0102030405060708090a0b0c0d0e0f10"),
         std::string(32, '\0'),
         "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
        {"key_plaintext", "Key", "Plaintext", "bbf316e8d940af0ad3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = rc4(c.key, c.plain);
        ASSERT_TRUE(out) << out.error().message;
        EXPECT_EQ(to_hex(*out), c.expected);
        auto back = rc4(c.key, *out);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.plain);
    }
}

TEST(Rc4, RefusesEmptyKey) {
    EXPECT_FALSE(rc4("", "data"));
}

// NIST SP 800-38A F.2.1 and F.2.5 (CBC, four blocks, no padding).
TEST(AesCbc, MatchesSp80038aVectors) {
    const std::string iv = from_hex("000102030405060708090a0b0c0d0e0f");
    const std::string plain =
        from_hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                 "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        std::string_view name;
        std::string key;
        std::string_view cipher;
    };
    const Case cases[] = {
        {"aes128",
         from_hex("2b7e151628aed2a6abf7158809cf4f3c"),
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"aes256",
         from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = aes_cbc_encrypt(c.key, iv, plain, CbcPadding::None);
        ASSERT_TRUE(out) << out.error().message;
        EXPECT_EQ(to_hex(*out), c.cipher);
        auto back = aes_cbc_decrypt(c.key, iv, *out, CbcPadding::None);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(*back, plain);
    }
}

// PKCS #7: a whole-block plaintext gets a full block of 0x10 bytes; the first
// ciphertext block is then the SP 800-38A block, the second the padding block.
TEST(AesCbc, Pkcs7PadsAFullBlockAndStripsIt) {
    const std::string key = from_hex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = from_hex("000102030405060708090a0b0c0d0e0f");
    const std::string block = from_hex("6bc1bee22e409f96e93d7e117393172a");
    auto out = aes_cbc_encrypt(key, iv, block, CbcPadding::Pkcs7);
    ASSERT_TRUE(out) << out.error().message;
    ASSERT_EQ(out->size(), 32u);
    EXPECT_EQ(to_hex(out->substr(0, 16)), "7649abac8119b246cee98e9b12e9197d");
    auto raw = aes_cbc_decrypt(key, iv, *out, CbcPadding::None);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->substr(16), std::string(16, '\x10'));
    auto back = aes_cbc_decrypt(key, iv, *out, CbcPadding::Pkcs7);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, block);
}

TEST(AesCbc, Pkcs7RoundTripsEveryLengthAroundABlock) {
    const std::string key(16, 'k');
    const std::string iv(16, 'i');
    for (std::size_t n = 0; n <= 33; ++n) {
        SCOPED_TRACE(n);
        const std::string plain(n, 'p');
        auto out = aes_cbc_encrypt(key, iv, plain, CbcPadding::Pkcs7);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), (n / 16 + 1) * 16);
        auto back = aes_cbc_decrypt(key, iv, *out, CbcPadding::Pkcs7);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

// Ciphertexts whose last block decrypts to a given plaintext block, to test the
// padding checks on chosen final bytes.
std::string encrypt_raw(std::string_view key, std::string_view iv, std::string_view plain) {
    auto out = aes_cbc_encrypt(key, iv, plain, CbcPadding::None);
    return out ? *out : std::string{};
}

TEST(AesCbc, DecryptRefusesMalformedData) {
    const std::string key(16, 'k');
    const std::string iv(16, 'i');
    std::string last_zero(16, 'x');
    last_zero[15] = '\0';
    std::string last_seventeen(16, 'x');
    last_seventeen[15] = '\x11';
    std::string mismatched(16, 'x');
    mismatched[15] = '\x03';
    mismatched[14] = '\x03';
    mismatched[13] = '\x02';
    struct Case {
        std::string_view name;
        std::string cipher;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not_multiple_of_16", std::string(17, 'a')},
        {"padding_zero", encrypt_raw(key, iv, last_zero)},
        {"padding_above_16", encrypt_raw(key, iv, last_seventeen)},
        {"padding_bytes_differ", encrypt_raw(key, iv, mismatched)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = aes_cbc_decrypt(key, iv, c.cipher, CbcPadding::Pkcs7);
        EXPECT_FALSE(out);
    }
    // The same good-looking padding of three 0x03 bytes is accepted.
    std::string good(16, 'x');
    good[13] = good[14] = good[15] = '\x03';
    auto ok = aes_cbc_decrypt(key, iv, encrypt_raw(key, iv, good), CbcPadding::Pkcs7);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, std::string(13, 'x'));
}

TEST(AesCbc, RefusesBadKeyAndIvLengths) {
    EXPECT_FALSE(
        aes_cbc_encrypt(std::string(15, 'k'), std::string(16, 'i'), "x", CbcPadding::Pkcs7));
    EXPECT_FALSE(
        aes_cbc_encrypt(std::string(16, 'k'), std::string(8, 'i'), "x", CbcPadding::Pkcs7));
    EXPECT_FALSE(
        aes_cbc_encrypt(std::string(16, 'k'), std::string(16, 'i'), "x", CbcPadding::None));
}

// RFC 1321 and FIPS 180-2 examples.
TEST(Hash, MatchesPublishedDigests) {
    struct Case {
        std::string_view name;
        HashAlgorithm algorithm;
        std::string_view input;
        std::string_view digest;
    };
    const Case cases[] = {
        {"md5_empty", HashAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_abc", HashAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha256_abc",
         HashAlgorithm::Sha256,
         "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha384_abc",
         HashAlgorithm::Sha384,
         "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
         "8086072ba1e7cc2358baeca134c825a7"},
        {"sha512_abc",
         HashAlgorithm::Sha512,
         "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = hash(c.algorithm, {c.input});
        ASSERT_TRUE(d) << d.error().message;
        EXPECT_EQ(to_hex(*d), c.digest);
    }
}

TEST(Hash, HashesTheConcatenationOfParts) {
    auto whole = md5("abc");
    auto parts = hash(HashAlgorithm::Md5, {"a", "", "bc"});
    ASSERT_TRUE(whole && parts);
    EXPECT_EQ(*whole, *parts);
}

TEST(RandomBytes, GivesTheLengthAskedAndDiffersBetweenCalls) {
    auto a = random_bytes(32);
    auto b = random_bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b); // equal only with probability 2^-256
    auto none = random_bytes(0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

} // namespace
} // namespace quorvane::core::pdf
