#include "core/src/xref_guard/guarded_load.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/xref_guard/xref_guard.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::xref_guard {
namespace {

using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

// A stand-in engine whose answer to each load is decided by the test, so the
// refusals of a stricter engine can be played back.
struct Answer {
    bool accept = true;
    unsigned long error = 0;
    int pages = 1;
};
struct Attempt {
    std::string bytes;
    std::optional<std::string> password;
};
struct FakeEngine {
    std::function<Answer(std::string_view bytes, const std::optional<std::string>& password)>
        decide;
    std::vector<Attempt> attempts;
    std::vector<int> pages_of_handle;
    unsigned long last_error = 0;
    int open = 0;
};
FakeEngine* fake = nullptr;

engine::PdfEngine fake_engine() {
    engine::PdfiumFunctions f;
    f.FPDF_LoadMemDocument64 =
        [](const void* data, size_t size, FPDF_BYTESTRING password) -> FPDF_DOCUMENT {
        const std::string_view bytes(static_cast<const char*>(data), size);
        std::optional<std::string> pw;
        if (password != nullptr) {
            pw = password;
        }
        fake->attempts.push_back({std::string(bytes), pw});
        const Answer answer = fake->decide(bytes, pw);
        if (!answer.accept) {
            fake->last_error = answer.error;
            return nullptr;
        }
        fake->pages_of_handle.push_back(answer.pages);
        ++fake->open;
        return reinterpret_cast<FPDF_DOCUMENT>(fake->pages_of_handle.size());
    };
    f.FPDF_GetLastError = []() -> unsigned long { return fake->last_error; };
    f.FPDF_GetPageCount = [](FPDF_DOCUMENT d) {
        return fake->pages_of_handle[reinterpret_cast<std::size_t>(d) - 1];
    };
    f.FPDF_CloseDocument = [](FPDF_DOCUMENT) { --fake->open; };
    return engine::PdfEngine{std::make_shared<const engine::PdfiumBindings>(nullptr, f)};
}

class GuardedLoad : public ::testing::Test {
protected:
    void SetUp() override { fake = &fake_; }
    void TearDown() override { fake = nullptr; }

    std::expected<engine::LoadedDocumentPtr, error::CoreError>
    run(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        return load_bytes_into_engine_guarded(engine_, to_bytes(bytes), password);
    }

    FakeEngine fake_;
    engine::PdfEngine engine_ = fake_engine();
};

std::string one_page() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    return b.build("<< /Root 1 0 R >>");
}

Answer refuse(unsigned long code) {
    return {.accept = false, .error = code};
}

TEST_F(GuardedLoad, AcceptedBytesLoadOnce) {
    fake_.decide = [](auto, auto&) { return Answer{}; };
    auto loaded = run(one_page());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(fake_.attempts.size(), 1U);
    EXPECT_EQ(std::string((*loaded)->bytes().begin(), (*loaded)->bytes().end()), one_page());
}

TEST_F(GuardedLoad, OutOfRangeTablesAreDisabledBeforeTheFirstAttempt) {
    std::string file = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n25165820 10\n";
    for (int i = 0; i < 10; ++i) {
        file += "0000000009 00000 n \n";
    }
    file += "trailer\n<< /Root 1 0 R >>\nstartxref\n44\n%%EOF\n" + std::string(100, ' ');
    testing::LogCapture log("quorvane_core::engine");
    fake_.decide = [](auto, auto&) { return Answer{}; };
    auto loaded = run(file);
    ASSERT_TRUE(loaded);
    std::string expected = file;
    expected[expected.find("\nxref\n") + 4] = 'F';
    EXPECT_EQ(fake_.attempts.at(0).bytes, expected);
    EXPECT_EQ(std::string((*loaded)->bytes().begin(), (*loaded)->bytes().end()), expected);
    EXPECT_TRUE(log.contains("warning table des références croisées hors des limites de PDFium : "
                             "références reconstruites"));
}

TEST_F(GuardedLoad, PasswordRetriedInSaslprepForm) {
    const struct {
        std::string_view name;
        std::string password;
        std::string accepted; // the only password the engine takes
        bool loads;
        std::size_t attempts;
    } cases[] = {
        {"non_ascii_space",
         "mot\xC2\xA0"
         "de passe",
         "mot de passe",
         true,
         2},
        {"retry_refused_too",
         "mot\xC2\xA0"
         "de passe",
         "autre",
         false,
         2},
        {"ascii_never_retried", "secret", "autre", false, 1},
        {"prohibited_character_not_retried", std::string("a\x07z"), "az", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.attempts.clear();
        fake_.decide = [&](auto, const std::optional<std::string>& pw) {
            return pw == c.accepted ? Answer{} : refuse(4);
        };
        auto loaded = run(one_page(), c.password);
        EXPECT_EQ(loaded.has_value(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(
                error::to_string(loaded.error()),
                "le document est protégé : mot de passe manquant ou incorrect");
        }
        ASSERT_EQ(fake_.attempts.size(), c.attempts);
        if (c.attempts == 2) {
            EXPECT_EQ(fake_.attempts[1].password, "mot de passe");
            EXPECT_EQ(fake_.attempts[1].bytes, one_page());
        }
    }
}

TEST_F(GuardedLoad, FormatRefusalRetriedWithRebuiltTrailer) {
    const std::string document = one_page();
    const std::string headless = document.substr(document.find("1 0 obj"));
    testing::LogCapture log("quorvane_core::engine");
    fake_.decide = [](std::string_view bytes, auto&) {
        return bytes.starts_with("%PDF-") ? Answer{} : refuse(3);
    };
    auto loaded = run(headless, std::string("pw"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(fake_.attempts.size(), 2U);
    EXPECT_TRUE(fake_.attempts[1].bytes.starts_with("%PDF-1.7\n1 0 obj"));
    EXPECT_TRUE(fake_.attempts[1].bytes.ends_with("\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"));
    EXPECT_EQ(fake_.attempts[1].password, "pw"); // the caller's password
    EXPECT_TRUE(
        log.contains("warning en-tête ou trailer illisible par PDFium : trailer reconstruit"));
}

TEST_F(GuardedLoad, WhatStillFailsIsClassified) {
    std::string truncated = "%PDF-1.7\n";
    for (int page = 1; page <= 3; ++page) {
        truncated +=
            std::to_string(page) + " 0 obj\n<< /Type /Page /MediaBox [0 0 10 10] >>\nendobj\n";
    }
    truncated += "4 0 obj\n<< /Producer (cut";
    const std::string no_page = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\n2 0 obj\n(cut";
    const struct {
        std::string_view name;
        std::string bytes;
        std::string_view text;
        int salvaged_pages;
    } cases[] = {
        {"png",
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "ce fichier n'est pas un PDF (Image)",
         0},
        {"text", "Bonjour,\nceci est une lettre.\n", "ce fichier n'est pas un PDF (Text)", 0},
        {"binary", std::string("\x01\x02\0\x03", 4), "ce fichier n'est pas un PDF (Other)", 0},
        {"empty", "", "erreur PDFium : FormatError", 0},
        {"truncated", truncated, "fichier PDF incomplet : 3 page(s) récupérable(s)", 3},
        {"truncated_salvage_without_pages", truncated, "erreur PDFium : FormatError", 0},
        {"truncated_without_complete_page", no_page, "erreur PDFium : FormatError", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.attempts.clear();
        // The strict engine takes only the salvaged copy (no cross-reference data at all).
        fake_.decide = [&](std::string_view bytes, auto&) {
            return bytes.ends_with("startxref\n0\n%%EOF\n") ? Answer{.pages = c.salvaged_pages}
                                                            : refuse(3);
        };
        auto loaded = run(c.bytes);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(error::to_string(loaded.error()), c.text);
        EXPECT_EQ(fake_.open, 0); // the probe of the salvaged copy is closed again
    }
}

TEST_F(GuardedLoad, OtherRefusalsComeBackUnchanged) {
    fake_.decide = [](auto, auto&) { return refuse(2); };
    const std::string document = one_page();
    ASSERT_TRUE(rebuild_trailer_for_engine(to_bytes(document.substr(document.find("1 0 obj")))));
    auto loaded =
        run(document.substr(document.find("1 0 obj"))); // a rebuild exists but is not tried
    ASSERT_FALSE(loaded);
    EXPECT_EQ(error::to_string(loaded.error()), "erreur PDFium : FileError");
    EXPECT_EQ(fake_.attempts.size(), 1U);
}

class GuardedLoadRealEngine : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = engine::initialize_pdf_engine();
        ASSERT_TRUE(engine) << error::to_string(engine.error());
        engine_ = *engine;
    }
    std::expected<engine::LoadedDocumentPtr, error::CoreError> run(const std::string& bytes) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        return load_bytes_into_engine_guarded(engine_, to_bytes(bytes), std::nullopt);
    }
    engine::PdfEngine engine_;
};

TEST_F(GuardedLoadRealEngine, LoadsAndCounts) {
    auto loaded = run(testing::many_pages_pdf(4));
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    EXPECT_EQ((*loaded)->page_count(), 4);
}

TEST_F(GuardedLoadRealEngine, NonPdfInputIsRefusedWithItsKind) {
    const struct {
        std::string_view name;
        std::string bytes;
        std::string_view text;
    } cases[] = {
        {"png",
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "ce fichier n'est pas un PDF (Image)"},
        {"text", "Bonjour,\nceci est une lettre.\n", "ce fichier n'est pas un PDF (Text)"},
        {"empty", "", "erreur PDFium : FormatError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = run(c.bytes);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(error::to_string(loaded.error()), c.text);
    }
}

TEST_F(GuardedLoadRealEngine, OutOfRangeTableStillOpens) {
    std::string file = testing::many_pages_pdf(2);
    // A second, bogus table far beyond the engine's limit before the real one.
    std::string bogus = "xref\n25165820 10\n";
    for (int i = 0; i < 10; ++i) {
        bogus += "0000000000 65535 f \n";
    }
    file.insert(file.find("xref\n0 "), bogus);
    auto loaded = run(file);
    ASSERT_TRUE(loaded) << error::to_string(loaded.error());
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    EXPECT_EQ((*loaded)->page_count(), 2);
    const std::string held((*loaded)->bytes().begin(), (*loaded)->bytes().end());
    EXPECT_TRUE(held.contains("xreF\n25165820 10\n"));
}

} // namespace
} // namespace quorvane::core::xref_guard
