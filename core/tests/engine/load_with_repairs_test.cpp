#include "core/src/engine/load_with_repairs.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::engine {
namespace {

using quorvane::testing::LogCapture;
using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

constexpr std::string_view rebuilt_line =
    "warning pages illisibles par PDFium : arbre des pages reconstruit à plat";
constexpr std::string_view kept_prefix =
    "warning pages illisibles par PDFium, arbre des pages laissé tel quel : ";

std::string as_string(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Three pages; the second kid names object 9, which does not exist.
std::string missing_kid_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R] /Count 3 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 600] >>");
    return b.build("<< /Root 1 0 R >>");
}

// Three pages; the second kid names object 9, which is listed but which no
// reader can parse: a page the engine counts and cannot open.
std::string unreadable_kid_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R] /Count 3 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 600] >>");
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] (never closed");
    return b.build("<< /Root 1 0 R >>");
}

// ---- against the real engine ----------------------------------------------

class LoadRealEngine : public ::testing::Test {
protected:
    // The engine is loaded before any log is watched.
    void SetUp() override { ASSERT_TRUE(quorvane::testing::test_engine().bindings); }
    std::expected<LoadedDocumentPtr, error::CoreError>
    load(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
        EngineLockGuard lock = acquire_engine_lock();
        return load_document_into_engine(
            quorvane::testing::test_engine(),
            to_bytes(bytes),
            password,
            object_io::engine_load_steps());
    }
    static FS_SIZEF size_of(const LoadedPdfiumDocument& doc, int index) {
        EngineLockGuard lock = acquire_engine_lock();
        FS_SIZEF size{};
        EXPECT_NE(
            doc.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
                doc.handle(), index, &size),
            0);
        return size;
    }
};

TEST_F(LoadRealEngine, ReadableDocumentComesBackAsLoaded) {
    const LogCapture log("quorvane_core::engine");
    const std::string file = quorvane::testing::many_pages_pdf(3);
    auto loaded = load(file);
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_EQ(as_string((*loaded)->bytes()), file);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LoadRealEngine, EmptyDocumentIsNotProbed) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    const std::string file = b.build("<< /Root 1 0 R >>");
    const LogCapture log("quorvane_core::engine");
    auto loaded = load(file);
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EngineLockGuard lock = acquire_engine_lock();
    EXPECT_EQ((*loaded)->page_count(), 0);
    EXPECT_EQ(as_string((*loaded)->bytes()), file);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LoadRealEngine, MissingKidIsNoPage) {
    // Every reader (the engine, the object layer, qpdf) reads the two pages
    // that exist; nothing needs rebuilding.
    const LogCapture log("quorvane_core::engine");
    const std::string file = missing_kid_pdf();
    auto loaded = load(file);
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_FALSE(log.contains(rebuilt_line));
    EngineLockGuard lock = acquire_engine_lock();
    EXPECT_EQ((*loaded)->page_count(), 2);
    EXPECT_TRUE(engine_accepts_document(**loaded));
}

TEST_F(LoadRealEngine, UnreadableKidBecomesBlankLetterPage) {
    const LogCapture log("quorvane_core::engine");
    auto loaded = load(unreadable_kid_pdf());
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_TRUE(log.contains(rebuilt_line));
    {
        EngineLockGuard lock = acquire_engine_lock();
        ASSERT_EQ((*loaded)->page_count(), 3);
        EXPECT_TRUE(engine_accepts_document(**loaded));
    }
    const FS_SIZEF first = size_of(**loaded, 0);
    const FS_SIZEF blank = size_of(**loaded, 1);
    const FS_SIZEF last = size_of(**loaded, 2);
    EXPECT_EQ(first.width, 300.0F);
    EXPECT_EQ(blank.width, 612.0F);
    EXPECT_EQ(blank.height, 792.0F);
    EXPECT_EQ(last.height, 600.0F);
    // The engine now reads a flat tree that the object level agrees with.
    auto object_level = object_io::load_object_document((*loaded)->bytes(), std::nullopt);
    ASSERT_TRUE(object_level);
    const object_io::PageTreeReading reading =
        object_io::page_tree_page_ids(object_level->document);
    EXPECT_EQ(reading.pages.size(), 3U);
    EXPECT_EQ(reading.intermediate_nodes.size(), 1U);
    EXPECT_TRUE(reading.consistent);
}

TEST_F(LoadRealEngine, SignedDocumentIsNotRebuilt) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [5 0 R] >>");
    b.add(
        5, "<< /FT /Sig /T (s) /V 6 0 R /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R >>");
    b.add(6, "<< /Type /Sig /Contents <0102> /ByteRange [0 10 20 30] >>");
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] (never closed");
    const std::string file = b.build("<< /Root 1 0 R >>");
    const LogCapture log("quorvane_core::engine");
    auto loaded = load(file);
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_TRUE(log.contains(
        std::string(kept_prefix) +
        "structure du document endommagée ou non prise en charge : document signé"));
    EXPECT_EQ(as_string((*loaded)->bytes()), file);
}

TEST_F(LoadRealEngine, WrongPasswordFailsBeforeAnyRepair) {
    const std::string file = quorvane::testing::qpdf_encrypt(missing_kid_pdf(), "user", "owner");
    const LogCapture log("quorvane_core::engine");
    auto loaded = load(file, std::string("wrong"));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(
        error::to_string(loaded.error()),
        "le document est protégé : mot de passe manquant ou incorrect");
    EXPECT_FALSE(log.contains(rebuilt_line));
}

TEST_F(LoadRealEngine, EncryptedDocumentWithAMissingKidKeepsItsEncryption) {
    const std::string file = quorvane::testing::qpdf_encrypt(missing_kid_pdf(), "user", "owner");
    const LogCapture log("quorvane_core::engine");
    auto loaded = load(file, std::string("user"));
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    EXPECT_FALSE(log.contains(rebuilt_line));
    EngineLockGuard lock = acquire_engine_lock();
    EXPECT_EQ((*loaded)->page_count(), 2);
    EXPECT_NE(
        (*loaded)->bindings().call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(
            (*loaded)->handle()),
        -1);
}

TEST_F(LoadRealEngine, FormGetsItsFillEnvironment) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    auto with_form = load(b.build("<< /Root 1 0 R >>"));
    auto without_form = load(quorvane::testing::many_pages_pdf(1));
    ASSERT_TRUE(with_form && without_form);
    EXPECT_NE((*with_form)->form_handle(), nullptr);
    EXPECT_EQ((*without_form)->form_handle(), nullptr);
}

// ---- the object-level mending steps -----------------------------------------

TEST(MendCatalog, XrefDictionaryWrittenOverTheCatalogGetsItsTypeBack) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("Type", pdf::Name{"XRef"});
    catalog.set("W", pdf::Array{{pdf::Object{1}, pdf::Object{2}, pdf::Object{1}}});
    catalog.set("Index", pdf::Array{{pdf::Object{0}, pdf::Object{5}}});
    catalog.set("Prev", 100);
    catalog.set("Size", 5);
    catalog.set("Pages", pdf::ObjectId{2, 0});
    doc.set_object({1, 0}, pdf::Stream::with_content(std::move(catalog), "xref data"));
    doc.trailer.set("Root", pdf::ObjectId{1, 0});
    object_io::mend_catalog_object(doc);
    auto mended = doc.get_dictionary({1, 0});
    ASSERT_TRUE(mended);
    EXPECT_EQ(*(*mended)->get("Type")->as_name(), "Catalog");
    for (std::string_view gone : {"W", "Index", "Prev", "Size", "Length"}) {
        EXPECT_FALSE((*mended)->has(gone)) << gone;
    }
    EXPECT_TRUE((*mended)->has("Pages"));
}

TEST(MendCatalog, CatalogThatIsNotAReferenceIsLeftAlone) {
    pdf::Document doc;
    pdf::Dictionary direct;
    direct.set("Type", pdf::Name{"XRef"});
    doc.trailer.set("Root", std::move(direct));
    object_io::mend_catalog_object(doc);
    EXPECT_EQ(*doc.trailer.get("Root")->as_dict().value()->get("Type")->as_name(), "XRef");
}

TEST(DemoteStreamPageNodes, StreamNodesBecomeDictionariesKidsKept) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("Type", pdf::Name{"Catalog"});
    catalog.set("Pages", pdf::ObjectId{2, 0});
    doc.set_object({1, 0}, std::move(catalog));
    pdf::Dictionary root;
    root.set("Type", pdf::Name{"Pages"});
    root.set("Kids", pdf::ObjectId{5, 0}); // /Kids through a reference
    doc.set_object({2, 0}, pdf::Stream::with_content(std::move(root), "x"));
    doc.set_object({5, 0}, pdf::Array{{pdf::Object{pdf::ObjectId{3, 0}}, pdf::Object{7}}});
    pdf::Dictionary page;
    page.set("Type", pdf::Name{"Page"});
    pdf::Dictionary page_filtered = page;
    page_filtered.set("Filter", pdf::Name{"FlateDecode"});
    doc.set_object({3, 0}, pdf::Stream::with_content(std::move(page_filtered), "y"));
    // A content stream elsewhere is not touched.
    doc.set_object({4, 0}, pdf::Stream::with_content(pdf::Dictionary{}, "z"));
    doc.trailer.set("Root", pdf::ObjectId{1, 0});
    object_io::demote_stream_page_nodes(doc);
    EXPECT_TRUE(doc.find({2, 0})->as_dict());
    EXPECT_TRUE((*doc.find({2, 0})->as_dict())->has("Kids"));
    ASSERT_TRUE(doc.find({3, 0})->as_dict());
    EXPECT_EQ(**doc.find({3, 0})->as_dict(), page);
    EXPECT_TRUE(doc.find({4, 0})->as_stream());
}

TEST(DemoteStreamPageNodes, DeepChainStopsAtDepth1023) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("Pages", pdf::ObjectId{10, 0});
    doc.set_object({1, 0}, std::move(catalog));
    doc.trailer.set("Root", pdf::ObjectId{1, 0});
    constexpr std::uint32_t levels = 1026; // depths 0 to 1025
    for (std::uint32_t depth = 0; depth < levels; ++depth) {
        pdf::Dictionary node;
        node.set("Kids", pdf::Array{{pdf::Object{pdf::ObjectId{10 + depth + 1, 0}}}});
        doc.set_object({10 + depth, 0}, pdf::Stream::with_content(std::move(node), ""));
    }
    object_io::demote_stream_page_nodes(doc);
    EXPECT_TRUE(doc.find({10 + 1023, 0})->as_dict());   // depth 1023 is visited
    EXPECT_TRUE(doc.find({10 + 1024, 0})->as_stream()); // deeper is not
}

// ---- against a stand-in engine whose answers the test decides ------------------

struct FakeDocument {
    std::string bytes{};
    int pages = 1;
    std::set<int> unreadable{};
    int revision = -1;
    bool save_fails = false;
};

struct FakeEngine {
    // Decides what the engine makes of loaded bytes.
    std::function<FakeDocument(std::string_view)> decide;
    std::vector<FakeDocument> documents{};
    int open = 0;
};
FakeEngine* fake = nullptr;

FakeDocument& doc_of(FPDF_DOCUMENT handle) {
    return fake->documents.at(reinterpret_cast<std::size_t>(handle) - 1);
}

PdfEngine fake_engine() {
    PdfiumFunctions f;
    f.FPDF_LoadMemDocument64 = [](const void* data, size_t size, FPDF_BYTESTRING) -> FPDF_DOCUMENT {
        const std::string_view bytes(static_cast<const char*>(data), size);
        FakeDocument made = fake->decide(bytes);
        made.bytes = std::string(bytes);
        fake->documents.push_back(std::move(made));
        ++fake->open;
        return reinterpret_cast<FPDF_DOCUMENT>(fake->documents.size());
    };
    f.FPDF_GetLastError = []() -> unsigned long { return 0; };
    f.FPDF_GetPageCount = [](FPDF_DOCUMENT d) { return doc_of(d).pages; };
    f.FPDF_GetPageSizeByIndexF = [](FPDF_DOCUMENT d, int index, FS_SIZEF* size) -> FPDF_BOOL {
        if (doc_of(d).unreadable.contains(index)) {
            return 0;
        }
        *size = FS_SIZEF{100, 100};
        return 1;
    };
    f.FPDF_SaveAsCopy = [](FPDF_DOCUMENT d, FPDF_FILEWRITE* writer, FPDF_DWORD) -> FPDF_BOOL {
        const FakeDocument& doc = doc_of(d);
        if (doc.save_fails) {
            return 0;
        }
        return writer->WriteBlock(writer, doc.bytes.data(), doc.bytes.size()) != 0 ? 1 : 0;
    };
    f.FPDF_GetFileVersion = [](FPDF_DOCUMENT, int* version) -> FPDF_BOOL {
        *version = 17;
        return 1;
    };
    f.FPDF_GetSecurityHandlerRevision = [](FPDF_DOCUMENT d) { return doc_of(d).revision; };
    f.FPDF_GetFormType = [](FPDF_DOCUMENT) { return FORMTYPE_NONE; };
    f.FPDF_CloseDocument = [](FPDF_DOCUMENT) { --fake->open; };
    return PdfEngine{std::make_shared<const PdfiumBindings>(nullptr, f)};
}

class LoadStandIn : public ::testing::Test {
protected:
    void SetUp() override { fake = &fake_; }
    void TearDown() override { fake = nullptr; }

    // The first load reads the original file with page 1 unreadable; the
    // rebuilt file is answered by `rebuilt`.
    std::expected<LoadedDocumentPtr, error::CoreError>
    run(std::function<FakeDocument()> rebuilt, FakeDocument first = {}) {
        const std::string original = missing_kid_pdf();
        first.pages = 3;
        first.unreadable.insert(1);
        fake_.decide = [=](std::string_view bytes) {
            return bytes == original ? first : rebuilt();
        };
        EngineLockGuard lock = acquire_engine_lock();
        return load_document_into_engine(
            engine_, to_bytes(original), std::nullopt, object_io::engine_load_steps());
    }

    FakeEngine fake_;
    PdfEngine engine_ = fake_engine();
};

TEST_F(LoadStandIn, RebuildThatTheEngineReadsIsKept) {
    const LogCapture log("quorvane_core::engine");
    auto loaded = run([] { return FakeDocument{.pages = 3}; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)->handle(), reinterpret_cast<FPDF_DOCUMENT>(2));
    EXPECT_EQ(fake_.open, 1); // the first document was closed
    EXPECT_TRUE(log.contains(rebuilt_line));
    // The rebuilt file holds a flat tree with the blank page in place.
    const std::string rebuilt = fake_.documents[1].bytes;
    EXPECT_TRUE(rebuilt.contains("/MediaBox [0 0 612 792]"));
}

TEST_F(LoadStandIn, RejectedRebuildsKeepTheFirstDocument) {
    const std::string reason_text = "structure du document endommagée ou non prise en charge : "
                                    "arbre des pages reconstruit encore illisible";
    const struct {
        std::string_view name;
        FakeDocument first;
        FakeDocument rebuilt;
        std::string reason;
    } cases[] = {
        {"still_unreadable", {}, {.pages = 3, .unreadable = {2}}, reason_text},
        {"page_count_differs", {}, {.pages = 2}, reason_text},
        {"negative_page_count", {}, {.pages = -1}, reason_text},
        {"encryption_lost", {.revision = 3}, {.pages = 3, .revision = -1}, reason_text},
        {"encryption_gained", {}, {.pages = 3, .revision = 4}, reason_text},
        {"save_refused", {.save_fails = true}, {.pages = 3}, "erreur PDFium : Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_ = FakeEngine{};
        const LogCapture log("quorvane_core::engine");
        auto loaded = run([&] { return c.rebuilt; }, c.first);
        ASSERT_TRUE(loaded);
        EXPECT_EQ((*loaded)->handle(), reinterpret_cast<FPDF_DOCUMENT>(1));
        EXPECT_EQ(fake_.open, 1);
        EXPECT_TRUE(log.contains(std::string(kept_prefix) + c.reason));
    }
}

TEST_F(LoadStandIn, TreeWithoutPagesIsNotRebuilt) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids 5 /Count 1 >>");
    const std::string original = b.build("<< /Root 1 0 R >>");
    fake_.decide = [](std::string_view) { return FakeDocument{.pages = 1, .unreadable = {0}}; };
    const LogCapture log("quorvane_core::engine");
    EngineLockGuard lock = acquire_engine_lock();
    auto loaded = load_document_into_engine(
        engine_, to_bytes(original), std::nullopt, object_io::engine_load_steps());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log.contains(
        std::string(kept_prefix) +
        "structure du document endommagée ou non prise en charge : arbre des pages sans page"));
}

} // namespace
} // namespace quorvane::core::engine
