// The update check and the package download against a local HTTP server
// started by the test (127.0.0.1 only): signed and badly signed manifests,
// truncated downloads, packages of the wrong size or digest, cancelling.
#include "core/src/update/download.hpp"
#include "core/tests/update/update_fixtures.hpp"

#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <thread>

namespace quorvane::core::update {
namespace {

using testing::bytes_of;

std::string hex_sha256(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string out;
    for (unsigned char b : digest) {
        out += fmt::format("{:02x}", b);
    }
    return out;
}

class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.ready()); }

    void publish(const std::string& name, const std::string& bytes) { testing::write_file_bytes(served_ / name, bytes); }

    UpdateCheckRequest request(const std::string& path) const {
        UpdateCheckRequest r;
        r.manifest_url = server_.url(path);
        r.public_key = signer_.public_key_text();
        r.user_agent = "Quorvane/0.1.25";
        r.timeout = std::chrono::seconds(20);
        r.current_version = *parse_release_version("0.1.25");
        r.platform_key = "linux-deb-x86_64";
        return r;
    }

    testing::TempFolder served_{"update-served"};
    testing::TempFolder data_{"update-data"};
    testing::TestSigner signer_;
    testing::UpdateServer server_{std::string(QUORVANE_SOURCE_DIR) + "/core/tests/update/update_test_server.py",
                                  served_.path()};
};

const std::string package = std::string(5000, 'p') + "fin du paquet";

std::string manifest_text(const std::string& size, const std::string& digest, const std::string& location = "pkg.deb") {
    return "quorvane-update 1\nversion 0.1.26\nnotes https://example.org/notes\nasset linux-deb-x86_64 " + size + " " +
           digest + " " + location + "\n";
}

TEST_F(UpdateServerTest, ASignedManifestOffersThePackage) {
    const std::string manifest = manifest_text(std::to_string(package.size()), hex_sha256(package));
    publish("manifest.txt", manifest);
    publish("manifest.txt.minisig", signer_.sign(bytes_of(manifest)));
    auto outcome = parse_update_manifest(request("/manifest.txt?canal=stable"));
    ASSERT_TRUE(outcome.has_value()) << fmt_update_error(outcome.error());
    ASSERT_TRUE(std::holds_alternative<UpdateOffer>(*outcome));
    const auto& offer = std::get<UpdateOffer>(*outcome);
    EXPECT_EQ(offer.package_url, server_.url("/pkg.deb"));
    EXPECT_EQ(offer.asset.size, package.size());
}

TEST_F(UpdateServerTest, BadSignaturesAndMissingFilesRefuseTheManifest) {
    const std::string manifest = manifest_text("10", std::string(64, '0'));
    publish("manifest.txt", manifest);
    // Signed, then changed by one byte.
    publish("manifest.txt.minisig", signer_.sign(bytes_of(manifest + "#")));
    auto tampered = parse_update_manifest(request("/manifest.txt"));
    ASSERT_FALSE(tampered.has_value());
    EXPECT_EQ(fmt_update_error(tampered.error()), "signature du manifeste invalide");

    // Signed by another key.
    const testing::TestSigner stranger(3);
    publish("manifest.txt.minisig", stranger.sign(bytes_of(manifest)));
    auto foreign = parse_update_manifest(request("/manifest.txt"));
    ASSERT_FALSE(foreign.has_value());
    EXPECT_EQ(std::get<SignatureFailure>(foreign.error()), SignatureFailure::SignatureInvalid);

    // No signature file at all.
    publish("autre.txt", manifest);
    auto unsigned_one = parse_update_manifest(request("/autre.txt"));
    ASSERT_FALSE(unsigned_one.has_value());
    const auto& refused = std::get<UpdateDownloadError>(unsigned_one.error());
    EXPECT_EQ(refused.kind, UpdateDownloadError::Kind::ServerRefused);
    EXPECT_NE(refused.text.find("404"), std::string::npos) << refused.text;
}

TEST_F(UpdateServerTest, AnUnreachableServerAndAnOversizedManifestAreDownloadErrors) {
    auto request_closed = request("/manifest.txt");
    request_closed.manifest_url = "http://127.0.0.1:1/manifest.txt";
    auto unreachable = parse_update_manifest(request_closed);
    ASSERT_FALSE(unreachable.has_value());
    EXPECT_EQ(std::get<UpdateDownloadError>(unreachable.error()).kind, UpdateDownloadError::Kind::ServerUnreachable);
    EXPECT_TRUE(fmt_update_error(unreachable.error()).starts_with("serveur injoignable : 127.0.0.1"));

    publish("grand.txt", std::string(70000, '#'));
    auto large = parse_update_manifest(request("/grand.txt"));
    ASSERT_FALSE(large.has_value());
    EXPECT_EQ(fmt_update_error(large.error()), "réponse plus grande que prévu");
}

UpdateDownloadJob job_for(const std::filesystem::path& folder, const std::string& url, std::uint64_t size,
                          const std::string& digest_of) {
    UpdateDownloadJob job;
    job.folder = folder / "mises-a-jour" / "0.1.26";
    job.offer.asset.platform = "linux-deb-x86_64";
    job.offer.asset.location = "pkg.deb";
    job.offer.asset.size = size;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(digest_of.data()), digest_of.size(), digest);
    std::copy(std::begin(digest), std::end(digest), job.offer.asset.sha256.begin());
    job.offer.package_url = url;
    return job;
}

TEST_F(UpdateServerTest, AVerifiedPackageIsKeptAndReusedWithoutARequest) {
    publish("pkg.deb", package);
    auto job = job_for(data_.path(), server_.url("/pkg.deb"), package.size(), package);
    auto path = run_update_download(job);
    ASSERT_TRUE(path.has_value()) << fmt_update_error(path.error());
    EXPECT_EQ(*path, job.folder / "pkg.deb");
    EXPECT_EQ(testing::read_file_bytes(*path), package);
    EXPECT_FALSE(std::filesystem::exists(job.folder / "pkg.deb.part"));
    EXPECT_EQ(job.progress->load(), package.size());

    // The server no longer has it: the verified file is taken as it is.
    std::filesystem::remove(served_ / "pkg.deb");
    auto again = run_update_download(job);
    ASSERT_TRUE(again.has_value());

    // A file there with another digest is downloaded again (and fails here).
    testing::write_file_bytes(job.folder / "pkg.deb", std::string(package.size(), 'x'));
    EXPECT_FALSE(run_update_download(job).has_value());
}

TEST_F(UpdateServerTest, FaultyDownloadsLeaveNoFileBehind) {
    publish("pkg.deb", package);
    const std::string shorter = package.substr(0, 100);
    publish("court.deb", shorter);
    struct Case {
        const char* what;
        std::string path;
        std::uint64_t size;
        std::string digest_of;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", "/tronque/pkg.deb", package.size() + 100, package + std::string(100, '?'),
         "téléchargement interrompu avant la fin"},
        {"larger than announced", "/pkg.deb", package.size() - 1, package, "réponse plus grande que prévu"},
        {"smaller than announced", "/court.deb", package.size(), package,
         fmt::format("paquet incomplet ou différent : 100 octets reçus sur {}", package.size())},
        {"other bytes", "/pkg.deb", package.size(), std::string(package.size(), 'z'),
         "le paquet reçu ne correspond pas à l'empreinte signée"},
        {"missing", "/absent.deb", 10, "x", "le serveur a répondu « HTTP/1.0 404 File not found »"},
    };
    for (const auto& c : cases) {
        testing::TempFolder data("update-data");
        auto job = job_for(data.path(), server_.url(c.path), c.size, c.digest_of);
        auto path = run_update_download(job);
        ASSERT_FALSE(path.has_value()) << c.what;
        EXPECT_EQ(fmt_update_error(path.error()), c.text) << c.what;
        EXPECT_FALSE(std::filesystem::exists(job.folder / "pkg.deb.part")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(job.folder / "pkg.deb")) << c.what;
    }
}

TEST_F(UpdateServerTest, RaisingTheCancelFlagEndsTheDownload) {
    publish("pkg.deb", package);
    auto job = job_for(data_.path(), server_.url("/lent/pkg.deb"), package.size(), package);
    std::jthread canceller([&] {
        while (job.progress->load() < 3) {
            std::this_thread::yield();
        }
        job.cancel->store(true);
    });
    auto path = run_update_download(job);
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(fmt_update_error(path.error()), "téléchargement annulé");
    EXPECT_FALSE(std::filesystem::exists(job.folder / "pkg.deb.part"));
}

} // namespace
} // namespace quorvane::core::update
