#include "core/src/support/heap.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvane::core::support {

void keep_freed_heap_memory() {
#if defined(__GLIBC__)
    constexpr int mmap_threshold = 32 * 1024 * 1024;
    (void)mallopt(M_MMAP_THRESHOLD, mmap_threshold);
    (void)mallopt(M_TRIM_THRESHOLD, 2 * mmap_threshold);
#endif
}

} // namespace quorvane::core::support
