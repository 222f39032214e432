#include "core/src/engine/engine_document.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::core::engine {
namespace {

// A stand-in engine that records what is called, in which order, whether the
// engine lock is held, and whether the document's bytes are still there.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::size_t> depths;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool bytes_intact_at_close = false;

    void add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        depths.push_back(engine_lock_depth());
    }
};
Recorder* recorder = nullptr;

int fake_handle_storage = 0;

PdfiumFunctions fake_functions() {
    PdfiumFunctions f;
    f.FPDF_LoadMemDocument64 = [](const void* data, size_t size, FPDF_BYTESTRING) -> FPDF_DOCUMENT {
        recorder->data = static_cast<const std::uint8_t*>(data);
        recorder->size = size;
        return reinterpret_cast<FPDF_DOCUMENT>(&fake_handle_storage);
    };
    f.FPDF_GetLastError = []() -> unsigned long { return 3; };
    f.FPDFDOC_ExitFormFillEnvironment = [](FPDF_FORMHANDLE) { recorder->add("form"); };
    f.FPDFFont_Close = [](FPDF_FONT font) {
        recorder->add("font" + std::to_string(reinterpret_cast<std::uintptr_t>(font)));
    };
    f.FPDF_CloseDocument = [](FPDF_DOCUMENT) {
        recorder->bytes_intact_at_close =
            std::all_of(recorder->data, recorder->data + recorder->size, [](std::uint8_t b) {
                return b == 0xA5;
            });
        recorder->add("close");
    };
    return f;
}

class FakeEngineDocument : public ::testing::Test {
protected:
    void SetUp() override { recorder = &rec_; }
    void TearDown() override { recorder = nullptr; }

    EngineDocumentPtr make_document() {
        auto bindings = std::make_shared<const PdfiumBindings>(nullptr, fake_functions());
        EngineLockGuard lock = acquire_engine_lock();
        auto loaded =
            load_document_from_bytes(bindings, std::vector<std::uint8_t>(4096, 0xA5), std::nullopt);
        EXPECT_TRUE(loaded);
        (*loaded)->set_form_fill(
            reinterpret_cast<FPDF_FORMHANDLE>(&fake_handle_storage),
            std::make_unique<FPDF_FORMFILLINFO>());
        (*loaded)->add_font(reinterpret_cast<FPDF_FONT>(std::uintptr_t{1}));
        (*loaded)->add_font(reinterpret_cast<FPDF_FONT>(std::uintptr_t{2}));
        return std::make_shared<EngineDocument>(std::move(*loaded));
    }

    Recorder rec_;
};

TEST_F(FakeEngineDocument, LastDropClosesInOrderUnderTheLock) {
    EngineDocumentPtr document = make_document();
    EngineDocumentPtr clone = document;
    document.reset();
    EXPECT_TRUE(rec_.events.empty()); // a clone still holds it
    clone.reset();
    EXPECT_EQ(rec_.events, (std::vector<std::string>{"form", "font1", "font2", "close"}));
    // The document's own level and the loaded document's nested one.
    EXPECT_TRUE(
        std::all_of(rec_.depths.begin(), rec_.depths.end(), [](std::size_t d) { return d == 2; }));
    EXPECT_TRUE(rec_.bytes_intact_at_close); // freed only after the engine's close
    EXPECT_EQ(engine_lock_depth(), 0U);
}

TEST_F(FakeEngineDocument, DropWhileHoldingTheLockClosesAtOnce) {
    EngineDocumentPtr document = make_document();
    {
        EngineLockGuard lock = acquire_engine_lock();
        document.reset();
        EXPECT_EQ(rec_.events.size(), 4U); // closed before this level ends
        EXPECT_EQ(
            rec_.depths.back(), 3U); // the caller's level, the document's, the loaded document's
    }
    EXPECT_EQ(engine_lock_depth(), 0U);
}

TEST_F(FakeEngineDocument, DropWaitsForAnotherThreadsOperation) {
    EngineDocumentPtr document = make_document();
    std::latch holding(1);
    std::thread render([&] {
        EngineLockGuard lock = acquire_engine_lock();
        holding.count_down();
        while (!engine_lock_contended()) { // the dropping thread now waits on the lock
            std::this_thread::yield();
        }
        rec_.add("render done");
    });
    holding.wait();
    document.reset(); // blocks until the render releases the lock
    render.join();
    EXPECT_EQ(
        rec_.events, (std::vector<std::string>{"render done", "form", "font1", "font2", "close"}));
}

TEST_F(FakeEngineDocument, RefusalCarriesTheEnginesCode) {
    auto bindings = std::make_shared<const PdfiumBindings>(nullptr, [] {
        PdfiumFunctions f = fake_functions();
        f.FPDF_LoadMemDocument64 = [](const void*, size_t, FPDF_BYTESTRING) -> FPDF_DOCUMENT {
            return nullptr;
        };
        return f;
    }());
    EngineLockGuard lock = acquire_engine_lock();
    auto loaded = load_document_from_bytes(bindings, {1, 2, 3}, std::string("secret"));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), error::engine_error_from_code(3));
    auto nul = load_document_from_bytes(bindings, {1}, std::string("a\0b", 3));
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error().kind, error::EngineError::Kind::Binding);
}

class RealEngine : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = initialize_pdf_engine();
        ASSERT_TRUE(engine) << error::to_string(engine.error());
        engine_ = *engine;
    }
    PdfEngine engine_;
};

// Page counts of a few documents read from several threads at once, each
// operation nesting another under the engine lock.
TEST_F(RealEngine, ThreadsLoadAndCountPagesConcurrently) {
    constexpr int threads = 6;
    constexpr int rounds = 15;
    std::vector<std::string> files;
    for (int pages = 1; pages <= threads; ++pages) {
        files.push_back(testing::many_pages_pdf(pages));
    }
    std::atomic<int> wrong{0};
    std::atomic<int> failed{0};
    std::latch start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < rounds; ++i) {
                EngineLockGuard lock = acquire_engine_lock();
                auto loaded = load_document_from_bytes(
                    engine_.bindings, testing::to_bytes(files[t]), std::nullopt);
                if (!loaded) {
                    ++failed;
                    continue;
                }
                auto document = std::make_shared<EngineDocument>(std::move(*loaded));
                const int count = [&] {
                    EngineLockGuard nested = acquire_engine_lock();
                    return document->document().page_count();
                }();
                if (count != t + 1) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(engine_lock_depth(), 0U);
}

TEST_F(RealEngine, BytesThatAreNoPdfAreRefusedWithFormatError) {
    EngineLockGuard lock = acquire_engine_lock();
    auto loaded = load_document_from_bytes(
        engine_.bindings, testing::to_bytes("bonjour, ceci est du texte"), std::nullopt);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(error::engine_error_text(loaded.error()), "FormatError");
}

} // namespace
} // namespace quorvane::core::engine
