// Damaged files through the document core: each opens with all its pages,
// page 1 renders, the incremental and the full save both give files that
// open with the same password and the same pages, and qpdf finds no error in
// them that it did not find in the original.
#include "core/src/document/open.hpp"
#include "core/src/document/save.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/page_tone/page_tone.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/damaged_pdfs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document {
namespace {

namespace damaged = quorvane::testing::damaged;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// What the engine and the object layer read in saved bytes.
void expect_reopens(
    const Bytes& saved, const damaged::DamagedFile& file, const std::optional<std::string>& password) {
    auto engine_side = open_document_with_engine(quorvane::testing::test_engine(), saved, password);
    ASSERT_TRUE(engine_side) << error::to_string(engine_side.error());
    EXPECT_EQ(engine::document_page_count(*engine_side), file.pages);
    auto size = engine::page_size_points(*engine_side, 0);
    ASSERT_TRUE(size) << error::to_string(size.error());
    EXPECT_FLOAT_EQ(size->width, file.first_width);

    std::optional<std::string_view> given;
    if (password) {
        given = *password;
    }
    auto object_side = object_io::load_object_document(saved, given);
    ASSERT_TRUE(object_side) << error::to_string(object_side.error());
    auto pages = object_io::collect_page_tree_object_ids(object_side->document);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->size(), file.pages);
    EXPECT_EQ(object_side->encryption.has_value(), file.password.has_value());

    const std::string text(saved.begin(), saved.end());
    if (damaged::qpdf_check(file.pdf, password) != QPDFJob::EXIT_ERROR) {
        EXPECT_NE(damaged::qpdf_check(text, password), QPDFJob::EXIT_ERROR);
    }
}

bool shows_something(const page_tone::RenderedRegion& region) {
    return std::any_of(region.pixels.begin(), region.pixels.end(), [](std::uint8_t v) {
        return v < 128;
    });
}

image_edit::purge::SavedBytesRequest
bytes_request(const OpenDocument& document, std::uint64_t incremental) {
    image_edit::purge::SavedBytesRequest request{
        .bindings = document.engine.bindings,
        .engine_document = document.engine_document,
        .incremental = incremental,
        .loaded_length = 0,
        .password = document.password,
    };
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    request.loaded_length = document.engine_document->document().bytes().size();
    return request;
}

class DamagedFileInTheCore : public ::testing::TestWithParam<damaged::DamagedFile> {};

TEST_P(DamagedFileInTheCore, OpensRendersAndSavesBothWays) {
    const damaged::DamagedFile& file = GetParam();
    auto opened = open_document_with_engine(
        quorvane::testing::test_engine(), quorvane::testing::to_bytes(file.pdf), file.password);
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_EQ(engine::document_page_count(*opened), file.pages);
    auto rendered = engine::render_page_bitmap(*opened, 0, 64);
    ASSERT_TRUE(rendered) << error::to_string(rendered.error());
    EXPECT_TRUE(shows_something(*rendered));

    // Incremental: the engine appends a section unless it rebuilt the file's
    // cross-reference data while opening it, which it cannot append to.
    auto incremental = image_edit::purge::build_saved_document_bytes(bytes_request(*opened, 1));
    if (incremental) {
        SCOPED_TRACE("incremental");
        expect_reopens(incremental->bytes, file, file.password);
    } else {
        const auto* refused = incremental.error().get_if<error::DamagedStructure>();
        ASSERT_NE(refused, nullptr) << error::to_string(incremental.error());
        EXPECT_EQ(refused->text, "enregistrement incrémental refusé par PDFium");
    }
    auto full = image_edit::purge::build_saved_document_bytes(bytes_request(*opened, 0));
    ASSERT_TRUE(full) << error::to_string(full.error());
    {
        SCOPED_TRACE("full");
        expect_reopens(full->bytes, file, file.password);
    }

    // The save itself, over a copy of the file.
    const fs::path path = fs::temp_directory_path() / ("quorvane-damaged-" + std::string(file.name) +
                                                       "-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << file.pdf;
    auto saved = save_document_atomically(document_save_request(*opened), path);
    ASSERT_TRUE(saved) << error::to_string(saved.error());
    std::ifstream in(path, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(path);
    SCOPED_TRACE("save");
    expect_reopens(written, file, file.password);
}

INSTANTIATE_TEST_SUITE_P(
    Damage,
    DamagedFileInTheCore,
    ::testing::ValuesIn(damaged::damaged_files()),
    [](const auto& p) { return std::string(p.param.name); });

// The full save of a repaired RC4 file keeps its encryption: both passwords
// open the copy in the engine, in the object layer and in qpdf.
TEST(RepairedRc4File, FullSaveOpensWithBothPasswords) {
    for (const auto revision : {damaged::Rc4Revision::R2, damaged::Rc4Revision::R3}) {
        const std::string pdf =
            damaged::rc4_repaired_pdf(revision, damaged::XrefDamage::JunkBeforeHeader);
        auto opened = open_document_with_engine(
            quorvane::testing::test_engine(),
            quorvane::testing::to_bytes(pdf),
            std::string(damaged::user_password));
        ASSERT_TRUE(opened);
        auto full = image_edit::purge::build_saved_document_bytes(bytes_request(*opened, 0));
        ASSERT_TRUE(full);
        const std::string text(full->bytes.begin(), full->bytes.end());
        for (const char* password : {damaged::user_password, damaged::owner_password}) {
            SCOPED_TRACE(password);
            auto reopened = open_document_with_engine(
                quorvane::testing::test_engine(), full->bytes, std::string(password));
            ASSERT_TRUE(reopened) << error::to_string(reopened.error());
            EXPECT_EQ(engine::document_page_count(*reopened), 3u);
            EXPECT_TRUE(object_io::load_object_document(full->bytes, password));
            EXPECT_NE(damaged::qpdf_check(text, std::string(password)), QPDFJob::EXIT_ERROR);
        }
        auto refused = open_document_with_engine(
            quorvane::testing::test_engine(), full->bytes, std::string("wrong"));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().is<error::PasswordRequired>());
    }
}

} // namespace
} // namespace quorvane::core::document
