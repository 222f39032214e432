// Fuzzes the readers of what an update server sends: the manifest text, a
// minisign signature over it (with a key read from the same bytes) and the
// change log, and checks the limits their results promise.
#include "core/src/update/changelog.hpp"
#include "core/src/update/manifest.hpp"
#include "core/src/update/minisign.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace quorvane::core::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto manifest = parse_manifest_text(bytes)) {
        if (manifest->assets.size() > 64) {
            std::abort();
        }
        for (const auto& asset : manifest->assets) {
            if (asset.size == 0 || asset.size > 2'147'483'648ull || asset.platform.empty() || asset.platform.size() > 40) {
                std::abort();
            }
            (void)resolve_package_url(asset.location, "https://h/update/stable/manifest.txt?x=1");
            if (update_package_file_name(asset.location, asset.platform).empty()) {
                std::abort();
            }
        }
        (void)decide_update(*manifest, *parse_release_version("0.1.25"), "linux-deb-x86_64", "https://h/m.txt");
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t half = size / 2;
    (void)verify_minisign_signature(text.substr(0, half), bytes.subspan(half), bytes.subspan(0, half));
    (void)classify_server_url(text);
    const ChangeLog log = parse_changelog(text);
    for (const auto& release : log.releases) {
        if (release.version_unreadable && release.version) {
            std::abort();
        }
    }
    return 0;
}
