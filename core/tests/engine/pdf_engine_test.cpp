#include "core/src/engine/pdf_engine.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorvane::core::engine {
namespace {

namespace fs = std::filesystem;

const fs::path built_library = fs::path(QUORVANE_BIN_DIR) / "libpdfium.so";

TEST(PdfiumSearchList, DirectoriesInOrder) {
    const struct {
        std::string_view name;
        std::optional<std::string> variable;
        std::optional<fs::path> executable;
        std::vector<fs::path> expected;
    } cases[] = {
        {"variable_then_executable",
         "/opt/pdfium",
         fs::path("/usr/bin/quorvane"),
         {"/opt/pdfium", "/usr/bin", "/usr/bin/../Frameworks"}},
        {"executable_only",
         std::nullopt,
         fs::path("/usr/bin/quorvane"),
         {"/usr/bin", "/usr/bin/../Frameworks"}},
        {"empty_variable", "", std::nullopt, {""}},
        {"executable_at_root", std::nullopt, fs::path("/quorvane"), {"/", "/../Frameworks"}},
        {"executable_without_parent", std::nullopt, fs::path("quorvane"), {}},
        {"nothing_known", std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pdfium_search_list(c.variable, c.executable), c.expected);
    }
}

TEST(PdfiumSearchList, EmptyVariableMeansCurrentFolder) {
    EXPECT_EQ(
        pdfium_search_list(std::string(), std::nullopt).front() / "libpdfium.so",
        fs::path("libpdfium.so"));
}

TEST(PdfiumFontTable, OnlyExactPdfiumKeepsTheEnginesLookup) {
    const struct {
        std::string_view name;
        const char* value;
        bool keeps_own;
    } cases[] = {
        {"unset", nullptr, false},
        {"exact", "pdfium", true},
        {"upper_case", "PDFium", false},
        {"trailing_space", "pdfium ", false},
        {"empty", "", false},
        {"other", "quorvane", false},
        {"invalid_utf8", "pdf\xFFium", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine_keeps_own_font_lookup(c.value), c.keeps_own);
    }
}

// Loading the engine fills process-wide state once, so each scenario runs in
// a fresh child process.
class PdfEngineDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    quorvane::testing::TempFolder folder_{"engine"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(PdfEngineDeathTest, VariableDirectoryComesFirst) {
    fs::create_directory(dir_ / "pdfium");
    fs::create_symlink(built_library, dir_ / "pdfium" / "libpdfium.so");
    EXPECT_EXIT(
        {
            setenv("PDFIUM_DYNAMIC_LIB_PATH", (dir_ / "pdfium").c_str(), 1);
            testing::LogCapture log("quorvane_core::engine");
            auto engine = initialize_pdf_engine();
            const bool ok = engine && log.contains(
                                          "info PDFium chargé depuis " +
                                          (dir_ / "pdfium" / "libpdfium.so").string());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(PdfEngineDeathTest, VariableNamingTheFileIsSkipped) {
    EXPECT_EXIT(
        {
            setenv("PDFIUM_DYNAMIC_LIB_PATH", built_library.c_str(), 1);
            testing::LogCapture log("quorvane_core::engine");
            auto engine = initialize_pdf_engine();
            // The search goes on beside the executable, where the build puts the library.
            const bool ok =
                engine && log.contains("info PDFium chargé depuis " + built_library.string());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(PdfEngineDeathTest, EmptyVariableSearchesTheCurrentFolder) {
    fs::create_symlink(built_library, dir_ / "libpdfium.so");
    EXPECT_EXIT(
        {
            setenv("PDFIUM_DYNAMIC_LIB_PATH", "", 1);
            if (chdir(dir_.c_str()) != 0) {
                std::_Exit(2);
            }
            testing::LogCapture log("quorvane_core::engine");
            auto engine = initialize_pdf_engine();
            std::_Exit(engine && log.contains("info PDFium chargé depuis libpdfium.so") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(PdfEngineDeathTest, NothingFoundListsEveryDirectory) {
    fs::create_directories(dir_ / "vide");
    fs::create_directories(
        dir_ / "dossier" / "libpdfium.so"); // not a regular file: skipped silently
    fs::create_directories(dir_ / "abime");
    std::ofstream(dir_ / "abime" / "libpdfium.so") << "pas une bibliothèque";
    const std::vector<fs::path> list = {
        dir_ / "vide", dir_ / "dossier", dir_ / "abime", dir_ / "vide" / ".." / "Frameworks"};
    EXPECT_EXIT(
        {
            testing::LogCapture log("quorvane_core::engine");
            auto engine = initialize_pdf_engine_from(list);
            if (engine) {
                std::_Exit(1);
            }
            const std::string expected =
                "bibliothèque PDFium introuvable (emplacements essayés : " + list[0].string() +
                ", " + list[1].string() + ", " + list[2].string() + ", " + list[3].string() + ")";
            if (error::to_string(engine.error()) != expected) {
                std::_Exit(2);
            }
            // Only the damaged library is reported, once per attempt.
            const std::string warning = "warning échec du chargement de " +
                                        (dir_ / "abime" / "libpdfium.so").string() + " : ";
            int warnings = 0;
            for (const std::string& line : log.lines()) {
                warnings += line.starts_with("warning") ? 1 : 0;
                if (line.starts_with("warning") && !line.starts_with(warning)) {
                    std::_Exit(3);
                }
            }
            if (warnings != 1 || installed_process_bindings() != nullptr ||
                engine_lock_depth() != 0) {
                std::_Exit(4);
            }
            // Nothing was kept: a later call searches again and may succeed.
            std::_Exit(initialize_pdf_engine_from({fs::path(QUORVANE_BIN_DIR)}) ? 0 : 5);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST_F(PdfEngineDeathTest, SecondCallReturnsTheSameEngineQuietly) {
    EXPECT_EXIT(
        {
            unsetenv("PDFIUM_DYNAMIC_LIB_PATH");
            testing::LogCapture log("quorvane_core::engine");
            auto first = initialize_pdf_engine();
            auto second = initialize_pdf_engine();
            if (!first || !second || first->bindings != second->bindings) {
                std::_Exit(1);
            }
            if (log.lines().size() != 1) {
                std::_Exit(2);
            }
            // The process-wide table is filled and initialised; no further table binds.
            if (installed_process_bindings() == nullptr ||
                installed_process_bindings() == first->bindings.get()) {
                std::_Exit(3);
            }
            auto again = load_pdfium_bindings(built_library);
            if (again || error::engine_error_text(again.error()) !=
                             "liaisons PDFium du processus déjà établies") {
                std::_Exit(4);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "");
}

int init_calls = 0;

PdfiumFunctions counting_functions() {
    PdfiumFunctions f;
    f.FPDF_InitLibrary = [] { ++init_calls; };
    return f;
}

TEST_F(PdfEngineDeathTest, ProcessTableIsFilledOnceAndAwaited) {
    EXPECT_EXIT(
        {
            auto first = std::make_shared<const PdfiumBindings>(nullptr, counting_functions());
            auto second = std::make_shared<const PdfiumBindings>(nullptr, counting_functions());
            const PdfiumBindings* seen = nullptr;
            std::thread waiter([&] { seen = &process_bindings(); }); // waits for the slot
            install_process_bindings(first);
            install_process_bindings(second); // dropped: the slot is already filled
            waiter.join();
            const bool ok = seen == first.get() && installed_process_bindings() == first.get() &&
                            init_calls == 1 && second.use_count() == 1;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

} // namespace
} // namespace quorvane::core::engine
