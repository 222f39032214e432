#include "app/src/viewer/document_file_operations.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace quorvane::app::viewer {
namespace {

namespace fs = std::filesystem;

class DocumentFileOperations : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value());
        engine_ = *engine;
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = temp_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    core::engine::PdfEngine engine_;
    quorvane::testing::TempFolder temp_{"document-files"};
};

TEST_F(DocumentFileOperations, OpeningSetsThePath) {
    const std::string path = write("three.pdf", quorvane::testing::many_pages_pdf(3));
    auto document = read_document_bytes(engine_, path, std::nullopt);
    ASSERT_TRUE(document.has_value()) << core::error::to_string(document.error());
    EXPECT_EQ(document->file_path, std::optional(path));
    EXPECT_FALSE(document->display_name);
    EXPECT_EQ(core::engine::document_page_count(*document), 3u);
}

TEST_F(DocumentFileOperations, FileErrorsAreFileAccessWithTheirSystemError) {
    const std::pair<std::string, int> cases[] = {
        {(temp_.path() / "absent.pdf").string(), ENOENT},
        {temp_.path().string(), EISDIR},
    };
    for (const auto& [path, code] : cases) {
        auto document = read_document_bytes(engine_, path, std::nullopt);
        ASSERT_FALSE(document.has_value()) << path;
        const auto* access = document.error().get_if<core::error::FileAccess>();
        ASSERT_NE(access, nullptr) << path;
        EXPECT_EQ(access->path, path);
        EXPECT_EQ(access->error.code.value(), code) << path;
    }
    const std::string junk = write("junk.pdf", "not a pdf");
    auto document = read_document_bytes(engine_, junk, std::nullopt);
    ASSERT_FALSE(document.has_value());
    EXPECT_FALSE(document.error().is<core::error::FileAccess>());
}

TEST_F(DocumentFileOperations, ACopyOpensAsTheDocumentAndLeavesItsPath) {
    const std::string path = write("two.pdf", quorvane::testing::many_pages_pdf(2));
    auto document = read_document_bytes(engine_, path, std::nullopt);
    ASSERT_TRUE(document.has_value());
    const fs::path copy = temp_.path() / "copy.pdf";
    ASSERT_TRUE(save_document_copy(*document, copy).has_value());
    EXPECT_EQ(document->file_path, std::optional(path));
    auto reopened = read_document_bytes(engine_, copy.string(), std::nullopt);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(core::engine::document_page_count(*reopened), 2u);

    auto refused = save_document_copy(*document, temp_.path() / "no-such-folder" / "copy.pdf");
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().is<core::error::FileAccess>());
}

} // namespace
} // namespace quorvane::app::viewer
