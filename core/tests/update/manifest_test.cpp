#include "core/src/update/manifest.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::update {
namespace {

const std::string digest(64, 'a');

std::expected<UpdateManifest, ManifestError> parse(const std::string& text) {
    return parse_manifest_text({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string asset(const std::string& platform, const std::string& size = "10", const std::string& location = "p.deb") {
    return "asset " + platform + " " + size + " " + digest + " " + location + "\n";
}

TEST(ParseManifestText, ReadsTheFieldsOfAManifest) {
    const auto m = parse(
        "\xEF\xBB\xBF\n  \nquorvane-update 1\r\n# commentaire\n\nversion 0.1.26\ndate 2026-02-31\n"
        "notes https://example.org/notes\n" + asset("linux-deb-x86_64", "2147483648") +
        "Version 9.9.9\nautre valeur\n");
    ASSERT_TRUE(m.has_value()) << m.error().message;
    EXPECT_EQ(fmt_release_version(m->version), "0.1.26");
    EXPECT_EQ(m->date.value_or(""), "2026-02-31");
    EXPECT_EQ(m->notes.value_or(""), "https://example.org/notes");
    ASSERT_EQ(m->assets.size(), 1u);
    EXPECT_EQ(m->assets[0].size, 2147483648u);
    EXPECT_EQ(m->assets[0].sha256[0], 0xaa);
}

TEST(ParseManifestText, RefusesWithTheLineOfTheFault) {
    std::string many = "quorvane-update 1\nversion 1.0.0\n";
    for (int i = 0; i < 64; ++i) {
        many += asset("p" + std::to_string(i));
    }
    struct Case {
        std::string text;
        std::optional<std::uint64_t> line;
        std::string message;
    };
    const Case cases[] = {
        {"", std::nullopt, "ce n'est pas un manifeste de mise à jour"},
        {"# commentaire\nquorvane-update 1\n", std::nullopt, "ce n'est pas un manifeste de mise à jour"},
        {"quorvane-update 2\nversion 1.0.0\n", 1, "format de manifeste inconnu"},
        {"quorvane-update 1\nversion 1.0.0\nversion 1.0.1\n", 3, "champ « version » en double"},
        {"quorvane-update 1\nVersion 1.0.0\n", std::nullopt, "numéro de version absent"},
        {"quorvane-update 1\nversion 1.0\n", 2, "numéro de version illisible"},
        {"quorvane-update 1\ndate 2026-13-01\n", 2, "date illisible (AAAA-MM-JJ attendu)"},
        {"quorvane-update 1\ndate 26-01-01\n", 2, "date illisible (AAAA-MM-JJ attendu)"},
        {"quorvane-update 1\nnotes https://u@h/x\n", 2, "page des notes : adresse http(s) attendue"},
        {"quorvane-update 1\n" + asset("a", "2147483649"), 2, "taille du paquet invalide"},
        {"quorvane-update 1\n" + asset("a", "0"), 2, "taille du paquet invalide"},
        {"quorvane-update 1\n" + asset("A"), 2, "plateforme « A » invalide"},
        {"quorvane-update 1\n" + asset("a", "10", ".cache"), 2, "emplacement du paquet invalide"},
        {"quorvane-update 1\nasset a 10 zz p.deb\n", 2, "empreinte SHA-256 invalide (64 chiffres hexadécimaux)"},
        {"quorvane-update 1\nasset a 10\n", 2, "paquet : « asset <plateforme> <taille> <sha256> <fichier> » attendu"},
        {"quorvane-update 1\n" + asset("a") + asset("a"), 3, "plateforme « a » en double"},
        {many + asset("p0"), 67, "plateforme « p0 » en double"},
        {many + asset("x"), 67, "trop de paquets"},
        {"quorvane-update 1\nversion " + std::string(4100, '1') + "\n", 2, "ligne démesurée"},
        {std::string("quorvane-update 1\n\xff\n"), std::nullopt, "texte qui n'est pas de l'UTF-8"},
        {std::string(65537, '\n'), std::nullopt, "fichier démesuré"},
    };
    for (const auto& c : cases) {
        const auto m = parse(c.text);
        ASSERT_FALSE(m.has_value()) << c.message;
        EXPECT_EQ(m.error().line, c.line) << c.message;
        EXPECT_EQ(m.error().message, c.message);
    }
}

UpdateManifest manifest_at(const char* version, std::vector<std::string> platforms) {
    UpdateManifest m;
    m.version = *parse_release_version(version);
    for (auto& p : platforms) {
        m.assets.push_back({p, "pkg.deb", 10, {}});
    }
    return m;
}

TEST(DecideUpdate, OffersOnlyANewerReleaseWithAPackageHere) {
    const auto current = *parse_release_version("0.1.25");
    const std::string url = "https://h/update/stable/manifest.txt?x=1";
    EXPECT_TRUE(std::holds_alternative<UpToDate>(decide_update(manifest_at("0.1.25", {"k"}), current, "k", url)));
    EXPECT_TRUE(std::holds_alternative<UpToDate>(decide_update(manifest_at("0.1.24", {"k"}), current, "k", url)));
    EXPECT_TRUE(std::holds_alternative<UpToDate>(decide_update(manifest_at("9.0.0-beta.1", {"k"}), current, "k", url)));
    EXPECT_TRUE(std::holds_alternative<NoPackage>(decide_update(manifest_at("0.1.26", {"k"}), current, "other", url)));
    EXPECT_TRUE(std::holds_alternative<NoPackage>(decide_update(manifest_at("0.1.26", {"k"}), current, "", url)));
    const auto offer = decide_update(manifest_at("0.1.26", {"k"}), current, "k", url);
    ASSERT_TRUE(std::holds_alternative<UpdateOffer>(offer));
    EXPECT_EQ(std::get<UpdateOffer>(offer).package_url, "https://h/update/stable/pkg.deb");
    const auto rc = *parse_release_version("1.0.0-rc.1");
    EXPECT_TRUE(std::holds_alternative<UpdateOffer>(decide_update(manifest_at("1.0.0", {"k"}), rc, "k", url)));
}

TEST(UpdateAddresses, SignatureLocationsFileNamesAndServerKinds) {
    EXPECT_EQ(signature_url("https://h/m.txt?x=1"), "https://h/m.txt.minisig?x=1");
    EXPECT_EQ(signature_url("https://h/m.txt"), "https://h/m.txt.minisig");
    EXPECT_EQ(resolve_package_url("pkg.deb", "https://h"), "https://h/pkg.deb");
    EXPECT_EQ(resolve_package_url("pkg.deb", "https://h/a/"), "https://h/a/pkg.deb");
    EXPECT_EQ(resolve_package_url("pkg.deb", "https://h/"), "https://h/pkg.deb");
    EXPECT_EQ(resolve_package_url("https://o/p.deb", "https://h/a/m"), "https://o/p.deb");
    EXPECT_EQ(update_package_file_name("https://h/dir/pkg.deb?q=1", "k"), "pkg.deb");
    EXPECT_EQ(update_package_file_name("https://h/dir/", "linux-deb-x86_64"), "quorvane-linux-deb-x86_64");
    EXPECT_EQ(update_package_file_name("Quorvane 1.AppImage", "k"), "Quorvane_1.AppImage");
    EXPECT_EQ(update_package_file_name("..x", "k"), "x");
    EXPECT_FALSE(is_absolute_http_url("https://h/a b"));
    EXPECT_FALSE(is_absolute_http_url("HTTPS://h/"));
    EXPECT_FALSE(is_absolute_http_url("https:///x"));
    EXPECT_TRUE(is_absolute_http_url("http://h:8080/x?y#z"));
    struct Case {
        const char* text;
        ServerUrlKind kind;
    };
    const Case cases[] = {
        {"  ", ServerUrlKind::Empty},
        {" HTTPS://Exemple.org/m ", ServerUrlKind::Https},
        {"http://h", ServerUrlKind::Http},
        {"https:///x", ServerUrlKind::Invalid},
        {"https://a b", ServerUrlKind::Invalid},
        {"ftp://h", ServerUrlKind::Invalid},
        {"https://", ServerUrlKind::Invalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classify_server_url(c.text).kind, c.kind) << c.text;
    }
    EXPECT_EQ(classify_server_url(" HTTPS://Exemple.org/m ").text, "HTTPS://Exemple.org/m");
}

} // namespace
} // namespace quorvane::core::update
