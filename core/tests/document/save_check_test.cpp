// The last check of a save: bytes that do not read back as the document
// never replace the file.
#include "core/src/document/open.hpp"
#include "core/src/document/save.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/damaged_pdfs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane::core::document {
namespace {

namespace damaged = quorvane::testing::damaged;
namespace fs = std::filesystem;
using image_edit::purge::DocumentSaveBytes;
using image_edit::purge::DocumentSaveRequest;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A builder that hands back the given bytes instead of the document's.
SaveBytesBuilder writes(std::string bytes) {
    return [bytes = std::move(bytes)](const DocumentSaveRequest&)
               -> std::expected<DocumentSaveBytes, error::CoreError> {
        DocumentSaveBytes out;
        out.bytes.assign(bytes.begin(), bytes.end());
        out.summary.length = out.bytes.size();
        return out;
    };
}

class SaveCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quorvane-save-check-" + std::string(
                                             ::testing::UnitTest::GetInstance()
                                                 ->current_test_info()
                                                 ->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "document.pdf";
        std::ofstream(path_, std::ios::binary) << original_;
    }
    void TearDown() override { fs::remove_all(dir_); }

    const std::string original_ = damaged::base_pdf();
    fs::path dir_;
    fs::path path_;
};

TEST_F(SaveCheck, BytesThatDoNotReadBackLeaveTheFileAsItWas) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* reason; // start of the text after the fixed part
    };
    const std::vector<Row> rows = {
        {"not_a_pdf", "these bytes are no PDF at all\n", "relecture impossible : "},
        {"cut_in_half", original_.substr(0, 40), "relecture impossible : "},
        {"fewer_pages", quorvane::testing::many_pages_pdf(2), "2 pages relues au lieu de 3"},
        {"another_password",
         quorvane::testing::qpdf_encrypt(original_, "someone else", "owner"),
         "relecture impossible : "},
    };
    auto opened = open_document_with_engine(
        quorvane::testing::test_engine(), quorvane::testing::to_bytes(original_), std::nullopt);
    ASSERT_TRUE(opened);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto saved = save_document_atomically(document_save_request(*opened), path_, writes(row.bytes));
        ASSERT_FALSE(saved);
        const auto* unsafe = saved.error().get_if<error::UnsafeWrite>();
        ASSERT_NE(unsafe, nullptr) << error::to_string(saved.error());
        EXPECT_EQ(unsafe->text.rfind(row.reason, 0), 0u) << unsafe->text;
        EXPECT_EQ(read_file(path_), original_);
        // Nothing else was left beside the file either.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

TEST_F(SaveCheck, TheDocumentsOwnBytesPass) {
    auto opened = open_document_with_engine(
        quorvane::testing::test_engine(), quorvane::testing::to_bytes(original_), std::nullopt);
    ASSERT_TRUE(opened);
    // Bytes of the same document written by another writer pass as well.
    auto saved = save_document_atomically(
        document_save_request(*opened), path_, writes(quorvane::testing::many_pages_pdf(3)));
    ASSERT_TRUE(saved) << error::to_string(saved.error());
    EXPECT_EQ(read_file(path_), quorvane::testing::many_pages_pdf(3));
    auto own = save_document_atomically(document_save_request(*opened), path_);
    ASSERT_TRUE(own) << error::to_string(own.error());
}

TEST(CheckSavedBytesReopen, NeedsTheSamePassword) {
    const std::string encrypted = quorvane::testing::qpdf_encrypt(damaged::base_pdf(), "u", "o");
    const auto bytes = quorvane::testing::to_bytes(encrypted);
    EXPECT_TRUE(check_saved_bytes_reopen(bytes, std::string("u"), 3));
    EXPECT_TRUE(check_saved_bytes_reopen(bytes, std::string("o"), 3));
    auto without = check_saved_bytes_reopen(bytes, std::nullopt, 3);
    ASSERT_FALSE(without);
    EXPECT_TRUE(without.error().is<error::UnsafeWrite>());
    auto miscounted = check_saved_bytes_reopen(bytes, std::string("u"), 4);
    ASSERT_FALSE(miscounted);
    EXPECT_EQ(
        error::to_string(miscounted.error()),
        "le document n'a pas pu être écrit sans risque (le fichier est resté tel quel) : 3 pages "
        "relues au lieu de 4");
}

} // namespace
} // namespace quorvane::core::document
