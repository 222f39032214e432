#include "core/src/object_io/view.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"
#include "core/tests/object_io/qpdf_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::core::object_io {
namespace {

using quorvane::testing::to_bytes;

// ---- a stand-in engine whose save and version answers the test decides -----------------------

struct FakeEngine {
    std::string written; // what a save hands to the writer
    bool save_succeeds = true;
    std::optional<int> file_version{}; // FPDF_GetFileVersion's answer, none: refused
    int page_count = 1;
    std::vector<std::string> calls{};
    std::vector<std::size_t> lock_depths{};
};
FakeEngine* fake = nullptr;

FPDF_BOOL fake_save(FPDF_FILEWRITE* writer, const std::string& call) {
    fake->calls.push_back(call);
    fake->lock_depths.push_back(engine::engine_lock_depth());
    if (!fake->save_succeeds) {
        return 0;
    }
    // Two blocks, as a file being written.
    const std::size_t half = fake->written.size() / 2;
    writer->WriteBlock(writer, fake->written.data(), static_cast<unsigned long>(half));
    writer->WriteBlock(
        writer,
        fake->written.data() + half,
        static_cast<unsigned long>(fake->written.size() - half));
    return 1;
}

engine::BindingsPtr fake_bindings() {
    engine::PdfiumFunctions f;
    f.FPDF_SaveAsCopy = [](FPDF_DOCUMENT, FPDF_FILEWRITE* writer, FPDF_DWORD flags) {
        return fake_save(writer, "copy " + std::to_string(flags));
    };
    f.FPDF_SaveWithVersion = [](FPDF_DOCUMENT, FPDF_FILEWRITE* writer, FPDF_DWORD flags, int v) {
        return fake_save(writer, "version " + std::to_string(flags) + " " + std::to_string(v));
    };
    f.FPDF_GetFileVersion = [](FPDF_DOCUMENT, int* version) -> FPDF_BOOL {
        if (!fake->file_version) {
            return 0;
        }
        *version = *fake->file_version;
        return 1;
    };
    f.FPDF_GetPageCount = [](FPDF_DOCUMENT) {
        fake->lock_depths.push_back(engine::engine_lock_depth());
        return fake->page_count;
    };
    f.FPDF_CloseDocument = [](FPDF_DOCUMENT) {};
    return std::make_shared<const engine::PdfiumBindings>(nullptr, f);
}

int handle_storage = 0;

class FakeView : public ::testing::Test {
protected:
    void SetUp() override { fake = &fake_; }
    void TearDown() override { fake = nullptr; }

    engine::EngineDocument document(std::optional<int> output_version = std::nullopt) {
        auto loaded = std::make_unique<engine::LoadedPdfiumDocument>(
            fake_bindings(),
            reinterpret_cast<FPDF_DOCUMENT>(&handle_storage),
            std::vector<std::uint8_t>{});
        loaded->output_version = output_version;
        return engine::EngineDocument(std::move(loaded));
    }

    std::expected<std::vector<std::uint8_t>, error::EngineError>
    save(const engine::EngineDocument& d) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        return save_pdfium_document_to_bytes(d.document());
    }

    FakeEngine fake_;
};

TEST_F(FakeView, HeaderMajorDigitFollowsTheFileVersion) {
    struct Row {
        std::string_view name;
        std::string written;
        std::optional<int> version;
        std::string header;
    };
    const Row rows[] = {
        {"pdf_2_0_written_as_1_0", "%PDF-1.0\n%\xE2\xE3\n", 20, "%PDF-2.0"},
        {"pdf_1_7_untouched", "%PDF-1.7\n", 17, "%PDF-1.7"},
        {"version_21_written_as_1_1", "%PDF-1.1\n", 21, "%PDF-2.1"},
        {"minor_digit_must_match", "%PDF-1.7\n", 20, "%PDF-1.7"},
        {"version_unknown", "%PDF-1.0\n", std::nullopt, "%PDF-1.0"},
        {"major_above_9_untouched", "%PDF-1.0\n", 100, "%PDF-1.0"},
        {"out_of_range_untouched", "%PDF-1.0\n", 2560, "%PDF-1.0"},
        {"too_short", "%PDF-1.", 20, "%PDF-1."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake_.written = row.written;
        fake_.file_version = row.version;
        auto bytes = save(document());
        ASSERT_TRUE(bytes.has_value());
        ASSERT_GE(bytes->size(), row.header.size());
        EXPECT_EQ(
            std::string(
                bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(row.header.size())),
            row.header);
        EXPECT_EQ(bytes->size(), row.written.size());
    }
}

TEST_F(FakeView, RequestedOutputVersionSavesWithThatVersion) {
    fake_.written = "%PDF-1.4\n";
    ASSERT_TRUE(save(document(14)).has_value());
    ASSERT_TRUE(save(document()).has_value());
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"version 0 14", "copy 0"}));
}

TEST_F(FakeView, RefusedSaveIsAnEngineError) {
    fake_.save_succeeds = false;
    auto bytes = save(document());
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().kind, error::EngineError::Kind::Pdfium);
    EXPECT_EQ(bytes.error().code, error::PdfiumErrorCode::Unknown);

    auto view = object_level_view(document(), std::nullopt, 3);
    ASSERT_FALSE(view.has_value());
    const auto* failure = view.error().get_if<error::EngineFailure>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->error.code, error::PdfiumErrorCode::Unknown);
    EXPECT_EQ(engine::engine_lock_depth(), 0u);
}

TEST_F(FakeView, SoundViewHoldsTheDocumentAndItsSource) {
    fake_.written = quorvane::testing::many_pages_pdf(3);
    fake_.page_count = 3;
    auto view = object_level_view(document(), std::nullopt, 7);
    ASSERT_TRUE(view.has_value());
    EXPECT_FALSE(view->problem.has_value()) << *view->problem;
    EXPECT_EQ(view->generation, 7u);
    EXPECT_EQ(testing::numbers_of(view->page_ids), (std::vector<std::uint32_t>{4, 6, 8}));
    EXPECT_FALSE(view->encryption.has_value());
    EXPECT_TRUE(view->slots.empty());
    ASSERT_NE(view->source, nullptr);
    EXPECT_EQ(*view->source, to_bytes(fake_.written));
    // The save and the page count ran under the engine lock; the parse after it.
    EXPECT_EQ(fake_.lock_depths, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(engine::engine_lock_depth(), 0u);
}

TEST_F(FakeView, ProblemsAreReportedInTheView) {
    struct Row {
        std::string_view name;
        std::string written;
        int engine_pages;
        std::string problem;
        std::size_t page_ids;
    };
    const Row rows[] = {
        {"unparsable",
         "garbage",
         1,
         "document illisible au niveau des objets : structure du document endommagée ou non prise "
         "en charge : lecture : parse error: invalid file header",
         0},
        {"eleven_pages_against_twelve",
         quorvane::testing::many_pages_pdf(11),
         12,
         "arbre des pages lu différemment (11 pages au lieu de 12)",
         11},
        {"negative_engine_count_reads_as_zero",
         quorvane::testing::many_pages_pdf(2),
         -1,
         "arbre des pages lu différemment (2 pages au lieu de 0)",
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake_.written = row.written;
        fake_.page_count = row.engine_pages;
        auto view = object_level_view(document(), std::nullopt, 1);
        ASSERT_TRUE(view.has_value());
        ASSERT_TRUE(view->problem.has_value());
        EXPECT_EQ(*view->problem, row.problem);
        EXPECT_EQ(view->page_ids.size(), row.page_ids);
        ASSERT_NE(view->source, nullptr);
        EXPECT_EQ(*view->source, to_bytes(row.written));
    }
}

TEST(ViewSlots, OneValuePerTypeCreatedOnFirstUse) {
    ViewSlots slots;
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(slots.find<std::vector<int>>(), nullptr);
    slots.get_or_insert<std::vector<int>>().push_back(4);
    slots.get_or_insert<std::vector<int>>().push_back(5);
    slots.get_or_insert<std::string>() = "layers";
    ASSERT_NE(slots.find<std::vector<int>>(), nullptr);
    EXPECT_EQ(*slots.find<std::vector<int>>(), (std::vector<int>{4, 5}));
    EXPECT_EQ(*slots.find<std::string>(), "layers");
}

// ---- through the rendering library the program ships ------------------------------------------

class EngineView : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = engine::initialize_pdf_engine_from({std::filesystem::path(QUORVANE_BIN_DIR)});
        ASSERT_TRUE(engine.has_value()) << error::to_string(engine.error());
        engine_ = *engine;
    }

    std::shared_ptr<engine::EngineDocument>
    open(std::vector<std::uint8_t> bytes, const std::optional<std::string>& password) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto loaded =
            engine::load_document_from_bytes(engine_.bindings, std::move(bytes), password);
        EXPECT_TRUE(loaded.has_value());
        return loaded ? std::make_shared<engine::EngineDocument>(std::move(*loaded)) : nullptr;
    }

    engine::PdfEngine engine_;
};

TEST_F(EngineView, PlainDocumentViewMatchesTheEngine) {
    auto document = open(to_bytes(quorvane::testing::many_pages_pdf(4)), std::nullopt);
    ASSERT_NE(document, nullptr);
    auto view = object_level_view(*document, std::nullopt, 2);
    ASSERT_TRUE(view.has_value());
    EXPECT_FALSE(view->problem.has_value()) << *view->problem;
    EXPECT_EQ(view->page_ids.size(), 4u);
    const std::vector<std::uint8_t>& source = *view->source;
    EXPECT_EQ(std::string(source.begin(), source.begin() + 5), "%PDF-");
}

TEST_F(EngineView, EncryptedDocumentViewIsDecryptedWithItsPassword) {
    auto bytes = testing::encrypt_with_qpdf(
        quorvane::testing::many_pages_pdf(2), testing::protect_r4(true), "user", "owner");
    auto document = open(bytes, std::string("user"));
    ASSERT_NE(document, nullptr);
    auto view = object_level_view(*document, std::string("user"), 1);
    ASSERT_TRUE(view.has_value());
    EXPECT_FALSE(view->problem.has_value()) << *view->problem;
    EXPECT_EQ(view->page_ids.size(), 2u);
    ASSERT_TRUE(view->encryption.has_value());
    EXPECT_FALSE(view->document.trailer.has("Encrypt"));

    auto without_password = object_level_view(*document, std::nullopt, 1);
    ASSERT_TRUE(without_password.has_value());
    ASSERT_TRUE(without_password->problem.has_value());
    EXPECT_EQ(
        *without_password->problem,
        "document illisible au niveau des objets : structure du document endommagée ou non "
        "prise en charge : document chiffré sans mot de passe utilisable");
    EXPECT_TRUE(without_password->document.objects.empty());
}

} // namespace
} // namespace quorvane::core::object_io
