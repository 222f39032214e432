#include "app/src/preferences/preferences.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace quorvane::app::preferences {
namespace {

// A small self-signed certificate made for the test, as DER and Base64.
std::pair<std::vector<std::uint8_t>, std::string> test_certificate(const char* name) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(
        subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_issuer_name(cert, subject);
    X509_set_pubkey(cert, key);
    X509_sign(cert, key, EVP_sha256());
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    std::vector<std::uint8_t> bytes(der, der + size);
    OPENSSL_free(der);
    X509_free(cert);
    EVP_PKEY_free(key);
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), size)));
    return {bytes, text};
}

TEST(Preferences, DefaultsAreWrittenAsTwentyLines) {
    EXPECT_EQ(
        write_preferences_text(parse_preferences_text("")),
        "scale=100\nreopen=0\nautosave=1\nautosave-minutes=2\nfolder=\nreduce-motion=0\ntsa=\n"
        "revocation-network=1\nupdates=1\nupdate-url=\nguide=0\ninitial-view=1\nnight=0\n"
        "night-tone=soft-dark\nsign-date=numeric\neditable-blocks=1\nfield-names=0\n"
        "ocr-edit-warning=1\ninterface=simple\noffice=auto\n");
}

TEST(Preferences, ValuesThatAreNotAcceptedLeaveTheDefault) {
    struct Case {
        const char* text;
        bool (*holds)(const Preferences&);
    };
    const Case cases[] = {
        {"reopen=true", [](const Preferences& p) { return !p.reopen; }},
        {"reopen=1", [](const Preferences& p) { return p.reopen; }},
        {"scale=110", [](const Preferences& p) { return p.scale_step == 0; }},
        {"scale=175", [](const Preferences& p) { return p.scale_step == 3; }},
        {"autosave-minutes=3", [](const Preferences& p) { return p.autosave_minutes == 2; }},
        {"autosave-minutes=+5", [](const Preferences& p) { return p.autosave_minutes == 5; }},
        {"autosave-minutes=10x", [](const Preferences& p) { return p.autosave_minutes == 2; }},
        {"eutl-eu=maybe", [](const Preferences& p) { return p.eutl_eu; }},
        {"eutl-eu=0", [](const Preferences& p) { return !p.eutl_eu; }},
        {"  night  =  1  \r\n", [](const Preferences& p) { return p.night; }},
        {"night-tone=sepia", [](const Preferences& p) { return p.night_tone == NightTone::Sepia; }},
        {"night-tone=Sepia",
         [](const Preferences& p) { return p.night_tone == NightTone::SoftDark; }},
        {"office=microsoft-office-mac",
         [](const Preferences& p) { return p.office == OfficeSuite::MicrosoftOfficeMac; }},
        {"compare-colors=FF0000,00ff00,0000Ff",
         [](const Preferences& p) { return p.compare_colors[2] == Rgb{0, 0, 255}; }},
        {"compare-colors=ff0000,00ff00",
         [](const Preferences& p) { return p.compare_colors == default_compare_colors; }},
        {"trust=not base64", [](const Preferences& p) { return p.trust.empty(); }},
        {"trust=QUJD", [](const Preferences& p) { return p.trust.empty(); }}, // not a certificate
        {"eutl-off=toolongcode", [](const Preferences& p) { return p.eutl_off.empty(); }},
        {"eutl-off=FR\neutl-off=AT\neutl-off=FR",
         [](const Preferences& p) { return p.eutl_off == std::vector<std::string>{"AT", "FR"}; }},
        {"sign-key=secret", [](const Preferences& p) { return p.sign_key == "secret"; }},
        {"folder=", [](const Preferences& p) { return !p.folder; }},
        {"no equals sign", [](const Preferences& p) { return p.unknown_lines.empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.holds(parse_preferences_text(c.text)));
    }
}

TEST(Preferences, UnknownLinesComeBackOnceAndDroppedKeysNever) {
    const Preferences p = parse_preferences_text(
        "future-key=42\r\nadd-text=1\nupdate-channel=beta\nsign-key=k\nfuture-key=42\nother = x\n");
    EXPECT_EQ(p.unknown_lines, (std::vector<std::string>{"future-key=42", "other = x"}));
    const std::string text = write_preferences_text(p);
    EXPECT_TRUE(text.ends_with("office=auto\nfuture-key=42\nother = x\n")) << text;
    EXPECT_EQ(text.find("sign-key"), std::string::npos);
    EXPECT_EQ(text.find("add-text"), std::string::npos);
    EXPECT_EQ(text.find("update-channel"), std::string::npos);
}

TEST(Preferences, WrittenValuesLoseTheirLineBreaks) {
    Preferences p;
    p.folder = std::filesystem::path("/docs/a\nb");
    p.tsa = "  http://tsa.example\r\n ";
    p.sign_server = " \n ";
    p.update_skip = "1.2.3";
    p.compare_colors[0] = Rgb{1, 2, 3};
    const std::string text = write_preferences_text(p);
    EXPECT_NE(text.find("\nfolder=/docs/ab\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ntsa=http://tsa.example\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("sign-server"), std::string::npos) << text;
    EXPECT_NE(text.find("\ncompare-colors=010203,1f8f59,8f45c7\nnight=0\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\nupdate-skip=1.2.3\n")) << text;
}

TEST(Preferences, CertificatesAndTrustListsSurviveARoundTrip) {
    const auto [der, base64] = test_certificate("quorvane test");
    const auto [other_der, other_base64] = test_certificate("other");
    const Preferences p = parse_preferences_text(
        "trust=" + base64 + "\ntrust=" + base64 + "\n" +
        "eutl-extra=0|https://lists.example/tl.xml|" + other_base64 + "\n" +
        "eutl-extra=1|https://lists.example/tl.xml|" + other_base64 + "\n" +
        "eutl-extra=1|https:///x|" + other_base64 + "\n" + "eutl-extra=1|ftp://x|" + other_base64 +
        "\n" + "eutl-extra=1|https://a b|" + other_base64 + "\n" +
        "eutl-extra= yes |http://second.example|" + other_base64 + "\n");
    ASSERT_EQ(p.trust.size(), 1u);
    EXPECT_EQ(p.trust[0], der);
    ASSERT_EQ(p.eutl_extra.size(), 2u);
    EXPECT_FALSE(p.eutl_extra[0].enabled);
    EXPECT_TRUE(p.eutl_extra[1].enabled);
    EXPECT_EQ(p.eutl_extra[1].url, "http://second.example");
    const Preferences again = parse_preferences_text(write_preferences_text(p));
    EXPECT_EQ(again.trust, p.trust);
    EXPECT_EQ(again.eutl_extra, p.eutl_extra);
    EXPECT_EQ(write_preferences_text(again), write_preferences_text(p));
}

} // namespace
} // namespace quorvane::app::preferences
