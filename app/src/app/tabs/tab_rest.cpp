#include "app/src/app/tabs/tab_rest.hpp"

#include "app/src/app/tabs/tab.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::app::app::tabs {

namespace {

void remove_texture(textures::TextureCache& cache, const textures::TextureKey& key) {
    const auto found = cache.textures.find(key);
    if (found == cache.textures.end()) {
        return;
    }
    cache.byte_count -= std::min(cache.byte_count, found->second.byte_size);
    cache.textures.erase(found); // its handle goes: the GPU texture is freed
}

} // namespace

void trim_resting_textures(
    textures::TextureCache& cache, std::optional<std::uint64_t> current_page, std::uint64_t budget) {
    const std::uint64_t oldest_kept = cache.frame >= 1 ? cache.frame - 1 : 0;
    std::vector<textures::TextureKey> gone;
    for (const auto& [key, entry] : cache.textures) {
        if (key.kind != textures::TextureKind::WholePage || entry.last_used < oldest_kept) {
            gone.push_back(key);
        }
    }
    for (const auto& key : gone) {
        remove_texture(cache, key);
    }
    std::optional<textures::TextureKey> kept;
    if (current_page) {
        for (const auto& [key, entry] : cache.textures) {
            if (key.page == *current_page && !entry.stale &&
                (!kept || key.width >= kept->width)) {
                kept = key;
            }
        }
    }
    if (cache.byte_count <= budget) {
        return;
    }
    std::vector<std::pair<std::uint64_t, textures::TextureKey>> by_size;
    for (const auto& [key, entry] : cache.textures) {
        if (!kept || !(key == *kept)) {
            by_size.emplace_back(entry.byte_size, key);
        }
    }
    std::stable_sort(by_size.begin(), by_size.end(), [](const auto& a, const auto& b) {
        return a.first > b.first;
    });
    for (const auto& [size, key] : by_size) {
        if (cache.byte_count <= budget) {
            break;
        }
        remove_texture(cache, key);
    }
    if (cache.byte_count > budget && kept) {
        remove_texture(cache, *kept);
    }
}

void put_tab_to_rest(Tab& tab) {
    textures::TextureCache& cache = tab.textures;
    cache.worker.reset(); // stops the render thread; it starts again on demand
    cache.pending.clear();
    trim_resting_textures(cache, tab.current_page);
    cache.current = textures::FrameLists{};
}

} // namespace quorvane::app::app::tabs
