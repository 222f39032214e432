// Fuzzes the readers of texts the program reads back from its own files and
// stored values: the signature library, the install record and the user
// agreement's blocks, and checks what their results promise.
#include "app/src/app/signature_library.hpp"
#include "app/src/app/updates/install.hpp"
#include "app/src/license_agreement/agreement_blocks.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quorvane::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto library = app::parse_signature_store(text);
    if (library.next_id != library.entries.size()) {
        std::abort();
    }
    for (const auto& entry : library.entries) {
        if (const auto* ink = std::get_if<app::InkSignature>(&entry.record.kind)) {
            if (!std::isfinite(ink->width) || ink->width <= 0 || ink->strokes.empty()) {
                std::abort();
            }
        }
    }
    (void)app::updates::parse_install_record(text);
    license_agreement::AgreementLines lines{text};
    std::size_t blocks = 0;
    while (auto block = license_agreement::next_agreement_block(lines)) {
        if (++blocks > size) {
            std::abort(); // one block per non-blank line at most
        }
    }
    return 0;
}
