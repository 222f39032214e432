#include "app/src/textures/page_image_memory.hpp"

#include <malloc.h>

namespace quorvane::app::textures {

void keep_page_image_memory() {
    // The largest threshold the allocator accepts on 64-bit systems.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace quorvane::app::textures
