#include "core/src/document/save.hpp"

#include "core/src/convert/pdfa/pdf_dates.hpp"
#include "core/src/document/open.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/pades/pdf_date.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/tests/document/page_caches/page_ops_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::core::document {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::handle_over;
using quorvane::testing::qpdf_view;
using quorvane::testing::sized_pages_pdf;
using quorvane::testing::to_bytes;

class SaveDocument : public ::testing::Test {
protected:
    quorvane::testing::TempFolder folder_{"save"};
    const fs::path& dir_ = folder_.path();

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::vector<std::uint8_t> read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static mode_t mode_of(const fs::path& path) {
        struct stat status{};
        ::stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
};

bool starts_with(const std::vector<std::uint8_t>& bytes, const std::string& prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(), [](char a, std::uint8_t b) {
               return static_cast<std::uint8_t>(a) == b;
           });
}

// Reopens saved bytes through the engine and lists the page widths.
std::vector<float> reopened_widths(const std::vector<std::uint8_t>& bytes) {
    auto reopened =
        open_document_with_engine(quorvane::testing::test_engine(), bytes, std::nullopt);
    if (!reopened) {
        ADD_FAILURE() << error::to_string(reopened.error());
        return {};
    }
    return quorvane::testing::engine_page_widths(*reopened);
}

TEST_F(SaveDocument, AnEditIsAppendedAsAnIncrementalUpdate) {
    const std::string source = sized_pages_pdf(3);
    const fs::path path = dir_ / "doc.pdf";
    write(path, source);
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 2, 1));

    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    EXPECT_TRUE(summary->incremental);
    const std::vector<std::uint8_t> saved = read(path);
    EXPECT_EQ(summary->length, saved.size());
    EXPECT_GT(saved.size(), source.size());
    EXPECT_TRUE(starts_with(saved, source)) << "the original bytes stay in front, unchanged";

    const quorvane::testing::QpdfView view = qpdf_view(saved);
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.rotations, (std::vector<int>{0, 0, 90}));
    EXPECT_EQ(reopened_widths(saved), (std::vector<float>{100, 110, 200}));
}

TEST_F(SaveDocument, MovedAndInsertedPagesSurviveTheSave) {
    const std::string source = sized_pages_pdf(4);
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::move_pages(doc, std::vector<std::uint64_t>{3}, 0));
    ASSERT_TRUE(page_caches::insert_blank_page(doc, 2, 500, 300));
    const std::vector<float> expected = quorvane::testing::engine_page_widths(doc);
    ASSERT_EQ(expected, (std::vector<float>{130, 100, 500, 110, 120}));

    const fs::path path = dir_ / "pages.pdf";
    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    const std::vector<std::uint8_t> saved = read(path);
    EXPECT_TRUE(summary->incremental);
    EXPECT_TRUE(starts_with(saved, source));
    const quorvane::testing::QpdfView view = qpdf_view(saved);
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.widths, (std::vector<double>{130, 100, 500, 110, 120}));
    EXPECT_EQ(reopened_widths(saved), expected);
}

TEST_F(SaveDocument, EverySaveStampsTheFileWithItsDate) {
    const std::string source = sized_pages_pdf(1);
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 0, 1));
    const auto before = pades::pdf_datetime_to_unix(pades::now_utc_datetime());
    auto built = image_edit::purge::build_document_save_bytes(document_save_request(doc));
    ASSERT_TRUE(built) << error::to_string(built.error());
    ASSERT_TRUE(built->summary.modification_date.has_value());
    const error::PdfDateTime stamp = *built->summary.modification_date;
    EXPECT_EQ(stamp.utc_offset_minutes, std::optional<std::int16_t>(0));
    EXPECT_GE(pades::pdf_datetime_to_unix(stamp), before);
    EXPECT_TRUE(starts_with(built->bytes, source));

    auto parsed = pdf::layer_parse(built->bytes, std::nullopt);
    ASSERT_TRUE(parsed.has_value());
    const pdf::Object* info = parsed->document.trailer.get("Info");
    ASSERT_NE(info, nullptr);
    auto dict = parsed->document.get_dictionary(*info->as_reference());
    ASSERT_TRUE(dict.has_value());
    const pdf::Object* mod_date = (*dict)->get("ModDate");
    ASSERT_NE(mod_date, nullptr);
    EXPECT_EQ((*mod_date->as_string())->bytes, convert::pdfa::format_pdf_date(stamp));
    EXPECT_EQ(qpdf_view(built->bytes).rotations, (std::vector<int>{90}));
}

TEST_F(SaveDocument, AnEncryptedDocumentStaysEncryptedInItsUpdate) {
    const std::string source = quorvane::testing::qpdf_encrypt(sized_pages_pdf(2), "user", "owner");
    OpenDocument doc = handle_over(source, std::string("user"));
    ASSERT_TRUE(page_caches::rotate_pages(doc, 1, 3));
    const fs::path path = dir_ / "encrypted.pdf";
    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    EXPECT_TRUE(summary->incremental);
    const std::vector<std::uint8_t> saved = read(path);
    EXPECT_TRUE(starts_with(saved, source));
    EXPECT_NE(qpdf_view(saved).problems, "") << "qpdf needs the password";
    const quorvane::testing::QpdfView view = qpdf_view(saved, "user");
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.rotations, (std::vector<int>{0, 270}));
    auto reopened =
        open_document_with_engine(quorvane::testing::test_engine(), saved, std::string("user"));
    ASSERT_TRUE(reopened) << error::to_string(reopened.error());
    EXPECT_EQ(page_caches::page_rotation(*reopened, 1).value_or(9), 3);
}

TEST_F(SaveDocument, AFileTheEngineHadToRepairIsRewrittenInFull) {
    std::string broken = sized_pages_pdf(2);
    broken.replace(broken.rfind("startxref\n") + 10, std::string::npos, "999999\n%%EOF\n");
    OpenDocument doc = handle_over(broken);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 0, 2));
    const fs::path path = dir_ / "repaired.pdf";
    const quorvane::testing::LogCapture log("quorvane_core::document::signatures");

    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    EXPECT_FALSE(summary->incremental);
    EXPECT_TRUE(log.contains(
        "info mise à jour incrémentale refusée (structure du document endommagée ou non prise en "
        "charge : enregistrement incrémental refusé par PDFium) : enregistrement complet"));
    const std::vector<std::uint8_t> saved = read(path);
    EXPECT_FALSE(starts_with(saved, broken));
    const quorvane::testing::QpdfView view = qpdf_view(saved);
    EXPECT_EQ(view.problems, "");
    EXPECT_EQ(view.rotations, (std::vector<int>{180, 0}));
    EXPECT_EQ(reopened_widths(saved), (std::vector<float>{100, 110}));
}

TEST_F(SaveDocument, ManySectionsAreFoldedIntoAFullRewrite) {
    // A file whose 24th "startxref" ends its 23rd update section: one more
    // section would pass the bound, so the save rewrites it (it is not signed).
    std::string source = sized_pages_pdf(1);
    for (int i = 0; i < 23; ++i) {
        OpenDocument doc = handle_over(source);
        ASSERT_TRUE(page_caches::rotate_pages(doc, 0, 1));
        auto built = image_edit::purge::build_document_save_bytes(document_save_request(doc));
        ASSERT_TRUE(built);
        ASSERT_TRUE(built->summary.incremental) << i;
        source.assign(built->bytes.begin(), built->bytes.end());
    }
    EXPECT_EQ(image_edit::purge::count_startxref(to_bytes(source)), 24U);
    // 23 quarter turns so far: the page shows 270°; two more give 90°.
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 0, 2));
    auto built = image_edit::purge::build_document_save_bytes(document_save_request(doc));
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->summary.incremental);
    // The rewrite is one section; the date of the save follows it as one
    // small update, since /Info already carries a date.
    EXPECT_EQ(image_edit::purge::count_startxref(built->bytes), 2U);
    EXPECT_EQ(qpdf_view(built->bytes).rotations, (std::vector<int>{90}));
    image_edit::purge::DocumentSaveRequest undated = document_save_request(doc);
    undated.metadata_update.reset();
    auto rewritten = image_edit::purge::build_document_save_bytes(undated);
    ASSERT_TRUE(rewritten);
    EXPECT_FALSE(rewritten->summary.incremental);
    EXPECT_EQ(image_edit::purge::count_startxref(rewritten->bytes), 1U);
    EXPECT_FALSE(rewritten->summary.modification_date.has_value());

    // A signed document keeps appending: its signatures must survive.
    OpenDocument signed_doc = handle_over(source);
    signed_doc.signature_state = {signatures::SignatureTag::Signed, source.size()};
    ASSERT_TRUE(page_caches::rotate_pages(signed_doc, 0, 2));
    auto kept = image_edit::purge::build_document_save_bytes(document_save_request(signed_doc));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->summary.incremental);
    EXPECT_TRUE(starts_with(kept->bytes, source));
    EXPECT_EQ(qpdf_view(kept->bytes).rotations, (std::vector<int>{90}));
}

TEST_F(SaveDocument, WithoutTheIncrementalSaveTheBytesAreAFullRewrite) {
    // The incremental save belongs to the document module and travels in the
    // request; a request made without it still saves, in full.
    const std::string source = sized_pages_pdf(2);
    OpenDocument doc = handle_over(source);
    ASSERT_TRUE(page_caches::rotate_pages(doc, 0, 1));
    image_edit::purge::DocumentSaveRequest request = document_save_request(doc);
    ASSERT_NE(request.incremental_save, nullptr);
    request.incremental_save = nullptr;
    auto built = image_edit::purge::build_document_save_bytes(request);
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->summary.incremental);
    EXPECT_FALSE(starts_with(built->bytes, source));
    EXPECT_EQ(image_edit::purge::count_startxref(built->bytes), 1U);
    EXPECT_EQ(qpdf_view(built->bytes).rotations, (std::vector<int>{90, 0}));
}

TEST_F(SaveDocument, AReadOnlyDestinationIsRefusedAndLeftAsItWas) {
    const std::string source = sized_pages_pdf(1);
    const fs::path path = dir_ / "locked.pdf";
    write(path, "old content");
    ::chmod(path.c_str(), 0444);
    OpenDocument doc = handle_over(source);

    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_FALSE(summary);
    const auto* access = summary.error().get_if<error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->path, path.string());
    EXPECT_EQ(access->error.origin, error::OsError::Origin::ReadOnlyFile);
    EXPECT_EQ(
        error::to_string(summary.error()),
        "impossible d'accéder à « " + path.string() + " » : le fichier est en lecture seule");
    EXPECT_EQ(read(path), to_bytes("old content"));
    EXPECT_EQ(mode_of(path), 0444U);
}

TEST_F(SaveDocument, AnOwnerOnlyWritableFileIsReplacedAndKeepsItsMode) {
    const fs::path path = dir_ / "owner.pdf";
    write(path, "old content");
    ::chmod(path.c_str(), 0200);
    OpenDocument doc = handle_over(sized_pages_pdf(2));
    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    EXPECT_EQ(mode_of(path), 0200U);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(reopened_widths(read(path)), (std::vector<float>{100, 110}));
}

TEST_F(SaveDocument, ASymbolicLinkIsFollowedAndStays) {
    fs::create_directories(dir_ / "real");
    const fs::path target = dir_ / "real" / "doc.pdf";
    write(target, "old content");
    const fs::path link = dir_ / "link.pdf";
    fs::create_symlink("real/doc.pdf", link);
    OpenDocument doc = handle_over(sized_pages_pdf(1));
    auto summary = save_document_atomically(document_save_request(doc), link);
    ASSERT_TRUE(summary) << error::to_string(summary.error());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(reopened_widths(read(target)), (std::vector<float>{100}));
}

TEST_F(SaveDocument, ANewFileGetsTheDefaultCreationMode) {
    const fs::path path = dir_ / "new.pdf";
    OpenDocument doc = handle_over(sized_pages_pdf(1));
    ASSERT_TRUE(save_document_atomically(document_save_request(doc), path));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode_of(path), 0666U & ~mask);
}

TEST_F(SaveDocument, AMissingFolderIsAFileAccessErrorNamingTheGivenPath) {
    const fs::path path = dir_ / "missing" / "doc.pdf";
    OpenDocument doc = handle_over(sized_pages_pdf(1));
    auto summary = save_document_atomically(document_save_request(doc), path);
    ASSERT_FALSE(summary);
    const auto* access = summary.error().get_if<error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->path, path.string());
    EXPECT_EQ(access->error.code, std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveDocument, ThreadsRenderAndSaveAtOnce) {
    // Each thread renders its own document and saves it, while another
    // renders a shared one: the engine lock serialises every engine call, so
    // every render succeeds and every saved file reopens with its pages.
    constexpr int threads = 4;
    constexpr int rounds = 3;
    std::vector<OpenDocument> docs;
    for (int t = 0; t < threads; ++t) {
        docs.push_back(handle_over(sized_pages_pdf(2 + t)));
    }
    const OpenDocument shared = handle_over(sized_pages_pdf(3));
    std::latch start(threads + 1);
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            const auto request = document_save_request(docs[static_cast<std::size_t>(t)]);
            for (int r = 0; r < rounds; ++r) {
                if (!engine::render_page_bitmap(docs[static_cast<std::size_t>(t)], 0, 64) ||
                    !engine::render_page_bitmap(shared, static_cast<std::uint64_t>(r), 64)) {
                    ++failures;
                }
                const fs::path path = dir_ / ("t" + std::to_string(t) + ".pdf");
                if (!save_document_atomically(request, path)) {
                    ++failures;
                }
            }
        });
    }
    start.arrive_and_wait();
    for (int r = 0; r < rounds * threads; ++r) {
        if (!engine::render_page_bitmap(shared, static_cast<std::uint64_t>(r % 3), 32)) {
            ++failures;
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(
            reopened_widths(read(dir_ / ("t" + std::to_string(t) + ".pdf"))).size(),
            static_cast<std::size_t>(2 + t));
    }
}

} // namespace
} // namespace quorvane::core::document
