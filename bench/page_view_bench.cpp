// Frame time and memory of the page view in a real window under Xvfb at
// 1920 × 1080 on Mesa's software renderer: a generated document of 1,000
// pages of text is scrolled quickly from its start, then zoomed at the
// centre of the view up to the largest zoom (8×, where the pages are drawn
// from tiles) and scrolled there. Reports, for each phase, the mean and the
// 95th percentile of the time between frames (aim: p95 under 16 ms) and the
// largest resident memory (aim: under 1 GB at the largest zoom), then the
// frames over 16 ms: how many uploaded page images, where their time went. The same
// window drawing nothing but its background is measured first, as the
// reference of what the software renderer costs on the machine at the time.
//
// --upload-budget sets the page-image bytes one frame may upload (0: no
// limit), to compare the spreading of uploads over frames with its absence.
//
//   page_view_bench [--scroll-frames N] [--zoom-frames N] [--tile-frames N] [--upload-budget BYTES]
#include "app/src/app/tabs/tab.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/runner.hpp"
#include "app/tests/support/xvfb.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/support/heap.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
namespace tabs = quorvane::app::app::tabs;
namespace viewer = quorvane::app::viewer;
using Clock = std::chrono::steady_clock;

// A page of a report: a heading, 46 lines of running text, a coloured box
// and a rule, in Helvetica.
std::string text_page_content(int page) {
    static const char* words[] = {
        "engine", "page", "render", "document", "layer", "object", "stream", "font", "glyph",
        "table", "figure", "value", "measure", "result", "compare", "colour", "margin", "cache"};
    std::string c = fmt::format("BT /F1 20 Tf 72 740 Td (Chapter {} - section {}) Tj ET ", page / 10 + 1, page);
    c += "BT /F1 10 Tf 12 TL 72 712 Td ";
    unsigned seed = static_cast<unsigned>(page) * 2654435761u;
    for (int line = 0; line < 46; ++line) {
        std::string text;
        while (text.size() < 88) {
            seed = seed * 1103515245u + 12345u;
            text += words[(seed >> 16) % (sizeof words / sizeof *words)];
            text += ' ';
        }
        c += "(" + text + ") ' ";
    }
    c += "ET ";
    c += fmt::format("{} 0.5 0.7 rg 420 620 120 90 re f 0 g 1 w 72 80 m 540 80 l S", (page % 7) / 7.0);
    return c;
}

std::string long_document(int pages) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int obj = 4 + 2 * i;
        kids += std::to_string(obj) + " 0 R ";
        b.add(
            obj,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                std::to_string(obj + 1) + " 0 R >>");
        b.add_stream(obj + 1, "<< >>", text_page_content(i));
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

std::uint64_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            std::uint64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// One frame: the time from its start to the next frame's start (interface
// code, drawing, the buffer swap), the interface code alone, and the page
// images uploaded as textures during it.
struct Frame {
    double ms = 0;
    double update_ms = 0;
    double update_cpu_ms = 0; // processor time of the interface thread in it: what load does not stretch
    std::uint64_t uploads = 0;
    std::uint64_t upload_bytes = 0;
};

// Processor time of the calling thread, in milliseconds.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Phase {
    std::string name;
    int frames = 0;
    std::vector<double> ms{};
    std::vector<double> update_ms{}; // the interface code alone
    std::vector<Frame> frame_log{};
    std::uint64_t peak_resident = 0;
    std::uint64_t peak_texture_bytes = 0;
};

class BenchApp final : public ui::App {
public:
    BenchApp(std::unique_ptr<tabs::Tab> tab, std::vector<Phase>& phases)
        : tab_(std::move(tab))
        , phases_(phases) {}

    void update(ui::Context& ctx, ui::WindowFrame&) override {
        ctx.request_repaint();
        if (ctx.pass_index() == 0) {
            step(ctx);
        }
        const auto start = Clock::now();
        const double cpu_start = thread_cpu_ms();
        const ui::TextureUploadCount uploads_before = ctx.texture_upload_count();
        const bool empty_window =
            started_ && phase_ < phases_.size() && phases_[phase_].name == "window";
        ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) {
            if (!empty_window) {
                quorvane::app::document_area::show_document_area(*tab_, ui, repaint_);
            }
        });
        quorvane::app::textures::texture_cache_end_frame(tab_->textures);
        if (started_ && phase_ < phases_.size()) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            phases_[phase_].update_ms.push_back(ms);
            const ui::TextureUploadCount uploads_after = ctx.texture_upload_count();
            frame_.update_ms += ms;
            frame_.update_cpu_ms += thread_cpu_ms() - cpu_start;
            frame_.uploads += uploads_after.uploads - uploads_before.uploads;
            frame_.upload_bytes += uploads_after.bytes - uploads_before.bytes;
        }
    }

private:
    // Drives the view: waits for the first page, then runs the phases.
    void step(ui::Context& ctx) {
        const auto now = Clock::now();
        viewer::PageViewState& view = tab_->view.page_view;
        if (!started_) {
            started_ = !tab_->textures.previous.drawn.empty();
            last_ = now;
            return;
        }
        if (phase_ >= phases_.size()) {
            ctx.send_viewport_cmd(ui::ViewportCommand::close());
            return;
        }
        Phase& phase = phases_[phase_];
        phase.ms.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        frame_.ms = phase.ms.back();
        phase.frame_log.push_back(frame_);
        frame_ = Frame{};
        phase.peak_resident = std::max(phase.peak_resident, resident_bytes());
        phase.peak_texture_bytes = std::max(phase.peak_texture_bytes, tab_->textures.byte_count);
        last_ = now;
        const int n = static_cast<int>(phase.ms.size());
        if (phase.name == "window") {
        } else if (phase.name == "scroll") {
            view.pending_scroll.y += 180.0f;
        } else if (phase.name == "zoom") {
            const float target = quorvane::app::document_area::max_zoom;
            if (n == 1) {
                start_zoom_ = tab_->zoom;
            }
            const float t = std::min(1.0f, static_cast<float>(n) / static_cast<float>(phase.frames / 2));
            const float zoom = start_zoom_ * std::pow(target / start_zoom_, t);
            tab_->view.pending_anchor = viewer::viewer_layout_anchor(
                std::nullopt, view.layout, view.scroll_offset, view.visible_rect, view.visible_rect.center());
            tab_->zoom = zoom;
            tab_->zoom_mode = tabs::ZoomMode::Scale;
        } else {
            view.pending_scroll += ui::Vec2{(n / 120) % 2 == 0 ? 24.0f : -24.0f, 40.0f};
        }
        if (n >= phase.frames) {
            ++phase_;
        }
    }

    std::unique_ptr<tabs::Tab> tab_;
    // Nothing in this window waits for a background job.
    quorvane::app::jobs::JobRepaintHandle repaint_{};
    std::vector<Phase>& phases_;
    std::size_t phase_ = 0;
    bool started_ = false;
    Frame frame_{}; // the frame under way
    float start_zoom_ = 1.0f;
    Clock::time_point last_{};
};

// Which frames of a phase miss the 16 ms of a 60 Hz display, and what they
// did: the share with texture uploads, and where their time went.
void report_slow_frames(const Phase& phase) {
    constexpr double aim_ms = 16.0;
    std::vector<Frame> slow;
    double upload_ms = 0;
    double quiet_ms = 0;
    std::size_t upload_frames = 0;
    for (const Frame& f : phase.frame_log) {
        if (f.ms > aim_ms) {
            slow.push_back(f);
        }
        (f.uploads > 0 ? upload_ms : quiet_ms) += f.ms;
        upload_frames += f.uploads > 0 ? 1 : 0;
    }
    const std::size_t quiet_frames = phase.frame_log.size() - upload_frames;
    double upload_cpu = 0;
    double upload_mib = 0;
    for (const Frame& f : phase.frame_log) {
        if (f.uploads > 0) {
            upload_cpu += f.update_cpu_ms;
            upload_mib += static_cast<double>(f.upload_bytes) / (1 << 20);
        }
    }
    std::size_t slow_with_uploads = 0;
    double slow_update = 0;
    double slow_rest = 0;
    for (const Frame& f : slow) {
        slow_with_uploads += f.uploads > 0 ? 1 : 0;
        slow_update += f.update_ms;
        slow_rest += f.ms - f.update_ms;
    }
    fmt::print(
        "{:<7} over {:.0f} ms: {} of {} frames, {} of them uploading page images; mean frame {:.2f} ms with uploads "
        "({} frames), {:.2f} ms without",
        phase.name,
        aim_ms,
        slow.size(),
        phase.frame_log.size(),
        slow_with_uploads,
        upload_frames > 0 ? upload_ms / static_cast<double>(upload_frames) : 0.0,
        upload_frames,
        quiet_frames > 0 ? quiet_ms / static_cast<double>(quiet_frames) : 0.0);
    if (!slow.empty()) {
        fmt::print(
            "; slow frames: interface code {:.2f} ms, drawing and swap {:.2f} ms on average",
            slow_update / static_cast<double>(slow.size()),
            slow_rest / static_cast<double>(slow.size()));
    }
    fmt::print("\n");
    if (upload_frames > 0) {
        fmt::print(
            "          frames uploading page images: interface thread processor time {:.2f} ms a frame for "
            "{:.1f} MiB\n",
            upload_cpu / static_cast<double>(upload_frames),
            upload_mib / static_cast<double>(upload_frames));
    }
    std::ranges::sort(slow, [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    for (std::size_t i = 0; i < std::min<std::size_t>(slow.size(), 3); ++i) {
        fmt::print(
            "          slowest {}: {:6.2f} ms (interface code {:5.2f} ms, {} uploads, {:.1f} MiB)\n",
            i + 1,
            slow[i].ms,
            slow[i].update_ms,
            slow[i].uploads,
            static_cast<double>(slow[i].upload_bytes) / (1 << 20));
    }
}

int frames_option(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::max(1, std::atoi(argv[i + 1]));
        }
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    quorvane::core::support::keep_freed_heap_memory(); // as the program does
    // The same window with nothing in it first: what a frame costs here
    // without the page view.
    std::vector<Phase> phases{
        {"window", frames_option(argc, argv, "--window-frames", 120)},
        {"scroll", frames_option(argc, argv, "--scroll-frames", 900)},
        {"zoom", frames_option(argc, argv, "--zoom-frames", 120)},
        {"tiles", frames_option(argc, argv, "--tile-frames", 600)}};
    const quorvane::testing::Xvfb x({"-screen", "0", "1920x1080x24"});
    if (!x.display()) {
        fmt::print(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", x.display()->c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (!std::getenv("PDFIUM_DYNAMIC_LIB_PATH")) {
        setenv("PDFIUM_DYNAMIC_LIB_PATH", QUORVANE_BIN_DIR "/libpdfium.so", 1);
    }
    auto engine = quorvane::core::engine::initialize_pdf_engine();
    if (!engine) {
        fmt::print(stderr, "engine: {}\n", quorvane::core::error::to_string(engine.error()));
        return 1;
    }
    const std::string bytes = long_document(1000);
    auto document = quorvane::core::document::open_document_with_engine(
        *engine, quorvane::testing::to_bytes(bytes), std::nullopt);
    if (!document) {
        fmt::print(stderr, "open: {}\n", quorvane::core::error::to_string(document.error()));
        return 1;
    }
    auto tab = tabs::assemble_tab({}, {});
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--upload-budget") {
            const unsigned long long budget = std::strtoull(argv[i + 1], nullptr, 10);
            tab->textures.upload_budget = budget == 0 ? UINT64_MAX : budget;
        }
    }
    fmt::print("upload budget per frame: {}\n",
        tab->textures.upload_budget == UINT64_MAX ? std::string("none")
                                                  : fmt::format("{} bytes", tab->textures.upload_budget));
    tab->document = std::make_shared<quorvane::core::document::OpenDocument>(std::move(*document));
    fmt::print("document: 1000 pages, {:.1f} MiB; resident before the window {:.0f} MiB\n",
        static_cast<double>(bytes.size()) / (1 << 20), static_cast<double>(resident_bytes()) / (1 << 20));

    ui::NativeOptions options;
    options.title = "Quorvane — banc d'essai";
    options.inner_size = {1920.0f, 1080.0f};
    options.graphics = ui::gfx::BackendRequest{ui::gfx::BackendKind::Logiciel, false};
    options.vsync = false;
    const auto result = ui::run_native(std::move(options), [&](ui::CreationContext&) {
        return std::make_unique<BenchApp>(std::move(tab), phases);
    });
    if (!result) {
        fmt::print(stderr, "window: {}\n", result.error().text);
        return 1;
    }
    for (Phase& phase : phases) {
        std::sort(phase.ms.begin(), phase.ms.end());
        double sum = 0.0;
        for (const double v : phase.ms) {
            sum += v;
        }
        const double mean = phase.ms.empty() ? 0.0 : sum / static_cast<double>(phase.ms.size());
        const double p95 =
            phase.ms.empty() ? 0.0 : phase.ms[std::min(phase.ms.size() - 1, phase.ms.size() * 95 / 100)];
        std::sort(phase.update_ms.begin(), phase.update_ms.end());
        double update_sum = 0.0;
        for (const double v : phase.update_ms) {
            update_sum += v;
        }
        fmt::print(
            "{:<7} interface code: mean {:6.2f} ms  p95 {:6.2f} ms\n",
            phase.name,
            phase.update_ms.empty() ? 0.0 : update_sum / static_cast<double>(phase.update_ms.size()),
            phase.update_ms.empty() ? 0.0 : phase.update_ms[std::min(phase.update_ms.size() - 1, phase.update_ms.size() * 95 / 100)]);
        fmt::print(
            "{:<7} frames {:>4}  mean {:6.2f} ms  p95 {:6.2f} ms  max {:7.2f} ms  peak resident {:6.0f} MiB  "
            "peak page images {:5.1f} MiB\n",
            phase.name,
            phase.ms.size(),
            mean,
            p95,
            phase.ms.empty() ? 0.0 : phase.ms.back(),
            static_cast<double>(phase.peak_resident) / (1 << 20),
            static_cast<double>(phase.peak_texture_bytes) / (1 << 20));
        report_slow_frames(phase);
    }
    return 0;
}
