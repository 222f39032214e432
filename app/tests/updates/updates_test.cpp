#include "app/src/app/updates/install.hpp"
#include "app/src/app/updates/update_cause.hpp"
#include "app/src/app/whats_new/whats_new.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using core::update::parse_release_version;
using core::update::ReleaseVersion;

ReleaseVersion v(const char* text) {
    return *parse_release_version(text);
}

TEST(InstallKind, AppImageVariableFirstThenTheExecutableFolderByComponents) {
    using namespace updates;
    EXPECT_TRUE(std::holds_alternative<AppImageInstall>(install_kind_for("/opt/Q.AppImage", "/usr/bin")));
    EXPECT_TRUE(std::holds_alternative<SystemPackageInstall>(install_kind_for("", "/usr/bin")));
    EXPECT_TRUE(std::holds_alternative<SystemPackageInstall>(install_kind_for(std::nullopt, "/usr/lib/quorvane/bin")));
    EXPECT_TRUE(std::holds_alternative<OtherInstall>(install_kind_for(std::nullopt, "/usr/binaries")));
    EXPECT_TRUE(std::holds_alternative<OtherInstall>(install_kind_for(std::string("\xff"), "/home/u/build")));
    EXPECT_EQ(update_platform_key(AppImageInstall{}), "linux-appimage-x86_64");
    EXPECT_EQ(update_platform_key(SystemPackageInstall{}), "linux-deb-x86_64");
    EXPECT_EQ(update_platform_key(OtherInstall{}), std::nullopt);
}

TEST(FindDownloadedPackage, TakesTheFirstCompletePackage) {
    testing::TempFolder folder("updates");
    fs::create_directories(folder / "0.1.25" / "dossier.deb");
    for (const char* name : {"c.deb.part", "b.deb", "a.deb", "notes.txt"}) {
        testing::write_file_bytes(folder / "0.1.25" / name, "x");
    }
    EXPECT_EQ(updates::find_downloaded_package(folder.path(), v("0.1.25"), ".deb"), folder / "0.1.25" / "a.deb");
    EXPECT_EQ(updates::find_downloaded_package(folder.path(), v("0.1.26"), ".deb"), std::nullopt);
    fs::remove(folder / "0.1.25" / "a.deb");
    fs::remove(folder / "0.1.25" / "b.deb");
    EXPECT_EQ(updates::find_downloaded_package(folder.path(), v("0.1.25"), ".deb"), std::nullopt);
}

TEST(InstallRecord, WrittenAndReadBack) {
    testing::TempFolder folder("record");
    updates::InstallRecord record{v("0.1.24"), v("0.1.25"), 2, fs::path("/a b/quorvane-0.1.24.AppImage")};
    ASSERT_TRUE(updates::write_install_record(record, folder / "mises-a-jour").has_value());
    const std::string text = testing::read_file_bytes(folder / "mises-a-jour" / "derniere-installation.txt");
    EXPECT_EQ(text, "quorvane-install 1\nfrom 0.1.24\nto 0.1.25\nschema 2\nprevious /a b/quorvane-0.1.24.AppImage\n");
    record.previous.reset();
    const std::string without_previous = updates::install_record_text(record);
    EXPECT_EQ(std::count(without_previous.begin(), without_previous.end(), '\n'), 4);

    const auto read = whats_new::read_install_record(folder / "mises-a-jour");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->previous, fs::path("/a b/quorvane-0.1.24.AppImage"));
    EXPECT_EQ(read->schema, 2u);

    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"quorvane-install 1  \r\nfrom 0.1.24\nto 0.1.25\n", true},
        {"quorvane-install 2\nfrom 0.1.24\nto 0.1.25\n", false},
        {"autre-produit 1\nfrom 0.1.24\nto 0.1.25\n", false},
        {"quorvane-install 1\nto 0.1.25\n", false},
        {"quorvane-install 1\nfrom 0.1.24\nto 0.1.25\nschema +7\nbruit\n", true},
    };
    for (const auto& c : cases) {
        testing::write_file_bytes(folder / "mises-a-jour" / "derniere-installation.txt", c.text);
        EXPECT_EQ(whats_new::read_install_record(folder / "mises-a-jour").has_value(), c.accepted) << c.text;
    }
}

TEST(RollbackOffer, OnlyOnTheFirstStartAfterAnUpdateWithItsPackageKept) {
    testing::TempFolder folder("rollback");
    testing::write_file_bytes(folder / "old.AppImage", "x");
    const updates::InstallRecord record{v("0.1.24"), v("0.1.25"), 2, folder / "old.AppImage"};
    const auto offer = whats_new::rollback_offer(record, v("0.1.25"));
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(core::update::fmt_release_version(offer->previous_version), "0.1.24");
    EXPECT_FALSE(whats_new::rollback_offer(record, v("0.1.26")).has_value());
    fs::remove(folder / "old.AppImage");
    EXPECT_FALSE(whats_new::rollback_offer(record, v("0.1.25")).has_value());
}

TEST(RemoveStaleVersionFolders, KeepsTheRunningVersionAndForeignNames) {
    testing::TempFolder folder("stale");
    for (const char* name : {"0.1.24", "0.1.25", "0.1.26", "0.1.25-rc.1", "precedente", "pas-une-version"}) {
        fs::create_directories(folder / name / "x");
    }
    testing::write_file_bytes(folder / "0.1.23", "un fichier");
    whats_new::remove_stale_version_folders(folder.path(), v("0.1.25"));
    for (const char* gone : {"0.1.24", "0.1.26", "0.1.25-rc.1"}) {
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    }
    for (const char* kept : {"0.1.25", "precedente", "pas-une-version", "0.1.23"}) {
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    }
}

TEST(PickWhatsNew, ReleasesSinceTheLastRunNewestFirst) {
    const char* french =
        "## 0.1.26 - 2026-12-01\n### Ajouté\n- futur\n"
        "## 0.1.23\n### Ajouté\n- vingt-trois\n"
        "## 0.1.25\n### Ajouté\n- vingt-cinq\n"
        "## 0.1.24\n"
        "## 0.1.22\n### Ajouté\n- vingt-deux\n";
    const char* english = "## 0.1.25\n### Added\n- twenty-five\n";
    const auto picked = whats_new::pick_whats_new(french, std::nullopt, i18n::UiLanguage::Italian, v("0.1.22"), v("0.1.25"));
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->releases.size(), 2u);
    EXPECT_EQ(core::update::fmt_release_version(*picked->releases[0].version), "0.1.25");
    EXPECT_EQ(core::update::fmt_release_version(*picked->releases[1].version), "0.1.23");

    const auto in_english = whats_new::pick_whats_new(french, english, i18n::UiLanguage::Italian, v("0.1.22"), v("0.1.25"));
    ASSERT_TRUE(in_english.has_value());
    EXPECT_EQ(in_english->releases[0].groups[0].entries[0], "twenty-five");
    const auto in_french = whats_new::pick_whats_new(french, english, i18n::UiLanguage::French, v("0.1.22"), v("0.1.25"));
    EXPECT_EQ(in_french->releases.size(), 2u);

    EXPECT_FALSE(whats_new::pick_whats_new(french, english, i18n::UiLanguage::French, std::nullopt, v("0.1.25")));
    EXPECT_FALSE(whats_new::pick_whats_new(french, english, i18n::UiLanguage::French, v("0.1.25"), v("0.1.25")));
    EXPECT_FALSE(whats_new::pick_whats_new(french, english, i18n::UiLanguage::French, v("0.1.30"), v("0.1.25")));
}

TEST(UpdateErrorCause, StatusCodesAndErrorKinds) {
    using core::update::UpdateDownloadError;
    using Kind = UpdateDownloadError::Kind;
    EXPECT_EQ(updates::reply_status_code("HTTP/1.1 404 Not Found"), 404);
    EXPECT_EQ(updates::reply_status_code("1234 puis 42"), std::nullopt);
    EXPECT_EQ(updates::reply_status_code("200 avant 404"), 200);
    EXPECT_EQ(updates::reply_status_code("code 099 puis 600 puis 503"), 503);
    struct Case {
        core::update::UpdateError error;
        bool checking;
        std::string_view cause;
    };
    const Case cases[] = {
        {UpdateDownloadError{Kind::ServerRefused, "HTTP/1.1 404 Not Found"}, true, "cause-update-not-published"},
        {UpdateDownloadError{Kind::ServerRefused, "HTTP/1.1 403 Forbidden"}, true, "cause-update-denied"},
        {UpdateDownloadError{Kind::ServerRefused, "1234 et 42"}, true, "cause-update-server"},
        {UpdateDownloadError{Kind::ServerRefused, "200 puis 404"}, true, "cause-update-server"},
        {UpdateDownloadError{Kind::ServerUnreachable, "h"}, true, "cause-update-offline"},
        {UpdateDownloadError{Kind::DownloadInterrupted, ""}, false, "cause-update-damaged"},
        {UpdateDownloadError{Kind::DownloadCancelled, ""}, false, "cause-update-cancelled"},
        {UpdateDownloadError{Kind::WriteFailed, "x"}, false, "cause-update-disk"},
        {core::update::SignatureFailure::SignatureInvalid, true, "cause-update-manifest-signature"},
        {core::update::SignatureFailure::SignatureInvalid, false, "cause-update-signature"},
        {core::update::ManifestError{1, "x"}, true, "cause-update-server"},
        {core::update::PackageDigestMismatch{}, false, "cause-update-damaged"},
        {core::update::PackageWriteFailed{"x"}, false, "cause-update-disk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updates::update_error_cause(c.error, c.checking), c.cause) << core::update::fmt_update_error(c.error);
    }
}

TEST(ArmUpdateInstall, KeepsThePreviousPackageWritesTheRecordAndClosesTheWindow) {
    testing::TempFolder folder("arm");
    const fs::path updates_folder = folder / "mises-a-jour";
    fs::create_directories(updates_folder / "0.1.25");
    testing::write_file_bytes(updates_folder / "0.1.25" / "quorvane_0.1.25.deb", "ancien");
    updates::ArmRequest request{updates::SystemPackageInstall{}, updates_folder, v("0.1.25"), v("0.1.26"),
                                updates_folder / "0.1.26" / "quorvane_0.1.26.deb"};
    updates::PendingInstallSlot slot;
    std::vector<std::string> journal;
    int closes = 0;
    updates::arm_update_install(request, slot, [&](std::string_view line) { journal.emplace_back(line); },
                                [&] { ++closes; });
    ASSERT_TRUE(slot.plan.has_value());
    ASSERT_TRUE(slot.plan->previous.has_value());
    EXPECT_EQ(slot.plan->previous->to, updates_folder / "precedente" / "0.1.25" / "quorvane_0.1.25.deb");
    EXPECT_EQ(journal, std::vector<std::string>{"mise à jour à la fermeture"});
    EXPECT_EQ(closes, 1);
    const auto record = whats_new::read_install_record(updates_folder);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->previous, slot.plan->previous->to);

    // Without an update folder: armed all the same, no record, nothing kept.
    updates::PendingInstallSlot bare;
    request.update_folder.reset();
    updates::arm_update_install(request, bare, {}, {});
    ASSERT_TRUE(bare.plan.has_value());
    EXPECT_FALSE(bare.plan->previous.has_value());
}

TEST(InstallerCommand, AnAppImageIsReplacedInPlaceAndStartedQuotedEverywhere) {
    testing::TempFolder folder("installer");
    const fs::path target = folder / "mon dossier" / "Quorvane app.AppImage";
    const fs::path package = folder / "nouveau paquet.AppImage";
    const fs::path marker = folder / "lancé";
    fs::create_directories(target.parent_path());
    testing::write_file_bytes(target, "#!/bin/sh\necho ancien\n");
    testing::write_file_bytes(package, "#!/bin/sh\necho nouveau > \"" + marker.string() + "\"\n");
    // A process that has already ended stands for the program.
    const pid_t ended = fork();
    if (ended == 0) {
        _exit(0);
    }
    waitpid(ended, nullptr, 0);
    updates::PendingInstall plan{std::nullopt, updates::AppImageInstall{target}, target, package};
    auto command = updates::installer_command(plan, ended);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ((*command)[0], "/bin/sh");
    EXPECT_EQ((*command)[3], "sh");
    EXPECT_EQ((*command)[4], package.string());
    EXPECT_EQ((*command)[5], target.string());
    EXPECT_TRUE((*command)[2].starts_with(fmt::format("while kill -0 {} 2>/dev/null; do sleep 0.2; done\n", ended)));
    // Run it for real: the target is replaced and the new program started.
    std::vector<char*> argv;
    for (auto& a : *command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing::read_file_bytes(marker), "nouveau\n");
    EXPECT_EQ(testing::read_file_bytes(target).substr(0, 9), "#!/bin/sh");
    EXPECT_NE(testing::read_file_bytes(target).find("nouveau"), std::string::npos);
    EXPECT_FALSE(updates::installer_command(updates::PendingInstall{}, 1).has_value());
}

TEST(RunPendingInstall, KeepsOnlyTheCurrentVersionInPrecedente) {
    testing::TempFolder folder("keep");
    const fs::path precedente = folder / "mises-a-jour" / "precedente";
    fs::create_directories(precedente / "0.1.22");
    fs::create_directories(precedente / "0.1.23");
    fs::create_directories(folder / "mises-a-jour" / "0.1.25");
    testing::write_file_bytes(folder / "mises-a-jour" / "0.1.25" / "q.deb", "paquet courant");
    updates::PendingInstall plan;
    plan.previous = updates::KeepPrevious{updates::KeepHow::MovePackage, folder / "mises-a-jour" / "0.1.25" / "q.deb",
                                          precedente / "0.1.25" / "q.deb"};
    plan.kind = updates::OtherInstall{}; // nothing is started
    ASSERT_TRUE(updates::run_pending_install(plan).has_value());
    EXPECT_FALSE(fs::exists(precedente / "0.1.22"));
    EXPECT_FALSE(fs::exists(precedente / "0.1.23"));
    EXPECT_EQ(testing::read_file_bytes(precedente / "0.1.25" / "q.deb"), "paquet courant");
    EXPECT_FALSE(fs::exists(folder / "mises-a-jour" / "0.1.25" / "q.deb"));
}

} // namespace
} // namespace quorvane::app::app
