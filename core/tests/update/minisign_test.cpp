#include "core/src/update/minisign.hpp"
#include "core/tests/update/update_fixtures.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::update {
namespace {

using testing::bytes_of;
using testing::TestSigner;

const std::string data = "quorvane-update 1\nversion 0.1.26\n";

TEST(VerifyMinisignSignature, AcceptsAPrehashedSignatureByTheKey) {
    const TestSigner signer;
    const std::string signature = signer.sign(bytes_of(data));
    EXPECT_TRUE(verify_minisign_signature(signer.public_key_text(), bytes_of(data), bytes_of(signature)).has_value());
    // Comment lines and blank lines before the key line are skipped.
    const std::string key_file = "untrusted comment: clé\n\n  " + signer.public_key_text() + "  \n";
    EXPECT_TRUE(verify_minisign_signature(key_file, bytes_of(data), bytes_of(signature)).has_value());
}

TEST(VerifyMinisignSignature, EachFailureHasItsCode) {
    const TestSigner signer;
    const TestSigner other(9);
    const std::string good = signer.sign(bytes_of(data));
    std::string changed_comment = good;
    changed_comment.replace(changed_comment.find("timestamp:1"), 11, "timestamp:2");
    std::string oversized = good + std::string(4097 - good.size(), '\n');
    struct Case {
        const char* what;
        std::string key;
        std::string data;
        std::string signature;
        SignatureFailure failure;
    };
    const Case cases[] = {
        {"key of 41 bytes", testing::base64_of(std::vector<std::uint8_t>(41, 'E')), data, good, SignatureFailure::KeyUnreadable},
        {"key not Ed", testing::base64_of(std::vector<std::uint8_t>(42, 'X')), data, good, SignatureFailure::KeyUnreadable},
        {"no key", "untrusted comment: rien\n", data, good, SignatureFailure::KeyUnreadable},
        {"4,097 bytes", signer.public_key_text(), data, oversized, SignatureFailure::SignatureUnreadable},
        {"three lines", signer.public_key_text(), data, "a\nb\nc", SignatureFailure::SignatureUnreadable},
        {"not UTF-8", signer.public_key_text(), data, "\xff\xfe\n\n\n\n", SignatureFailure::SignatureUnreadable},
        {"legacy Ed", signer.public_key_text(), data, signer.sign(bytes_of(data), "t", false), SignatureFailure::SignatureInvalid},
        {"other key", signer.public_key_text(), data, other.sign(bytes_of(data)), SignatureFailure::SignatureInvalid},
        {"changed data", signer.public_key_text(), data + " ", good, SignatureFailure::SignatureInvalid},
        {"changed trusted comment", signer.public_key_text(), data, changed_comment, SignatureFailure::SignatureInvalid},
    };
    for (const auto& c : cases) {
        const auto result = verify_minisign_signature(c.key, bytes_of(c.data), bytes_of(c.signature));
        ASSERT_FALSE(result.has_value()) << c.what;
        EXPECT_EQ(result.error(), c.failure) << c.what;
    }
    EXPECT_EQ(signature_failure_text(SignatureFailure::SignatureInvalid), "signature du manifeste invalide");
}

} // namespace
} // namespace quorvane::core::update
