// quorvane [FILE.pdf ...]: the program's entry. Nothing thrown may end the
// program unexplained: whatever escapes is caught here, logged and shown.
#include "app/src/diagnostics/path_masking.hpp"
#include "app/src/lib/program_entry.hpp"
#include "app/src/ui/platform/message_box.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/heap.hpp"
#include "core/src/support/logging.hpp"

#include <cstdio>
#include <exception>
#include <string>

namespace {

void report_fault(const char* what) {
    std::fprintf(stderr, "quorvane : erreur interne\n");
    try {
        // A fault's text may name the user's files: their folders are masked.
        const std::string masked = quorvane::app::diagnostics::mask_user_paths(what);
        quorvane::core::support::logger("quorvane")->critical("erreur interne : {}", masked);
        quorvane::core::engine::wait_for_engine_idle_at_exit();
        quorvane::app::ui::platform::show_error_message_box("Quorvane", masked);
    } catch (...) {
        // Nothing more can be said.
    }
}

} // namespace

int main(int argc, char** argv) {
    // Page text, layouts and images are built and dropped page after page:
    // keeping freed heap memory for reuse spares the faults of handing it back
    // and taking it again each time. Before any thread starts.
    quorvane::core::support::keep_freed_heap_memory();
    try {
        return quorvane::app::lib::run_program(argc, argv);
    } catch (const std::exception& e) {
        report_fault(e.what());
    } catch (...) {
        report_fault("exception inconnue");
    }
    return 70;
}
