#include "core/src/support/heap.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_HEAP_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define QUORVANE_HEAP_REPLACED 1
#endif
#endif

namespace quorvane::core::support {
namespace {

#if defined(__GLIBC__) && !defined(QUORVANE_HEAP_REPLACED)

void* volatile kept_block = nullptr;

TEST(KeepFreedHeapMemory, LargeBlocksComeFromTheHeapAndStayInTheProcess) {
    keep_freed_heap_memory();
    constexpr std::size_t size = std::size_t{8} << 20U;
    const std::size_t mapped_before = mallinfo2().hblkhd;
    kept_block = std::malloc(size);
    ASSERT_NE(kept_block, nullptr);
    std::memset(kept_block, 1, size);
    // With the C library's defaults a block this large is a mapping of its
    // own, returned to the system when freed.
    EXPECT_EQ(mallinfo2().hblkhd, mapped_before);
    std::free(kept_block);
    kept_block = nullptr;
    EXPECT_GE(mallinfo2().keepcost, size);
}

#else

TEST(KeepFreedHeapMemory, LargeBlocksComeFromTheHeapAndStayInTheProcess) {
    keep_freed_heap_memory();
    GTEST_SKIP() << "the heap is not glibc's own here";
}

#endif

} // namespace
} // namespace quorvane::core::support
