// How the process heap hands memory back to the system.
#pragma once

namespace quorvane::core::support {

// Keeps freed heap memory in the process for reuse instead of giving it back
// after each large free: blocks of up to 32 MiB come from the heap, and the
// heap is trimmed only when 64 MiB lie free at its top (the ceilings glibc's
// own adaptive thresholds reach in a long-running process once it has freed
// a large block). Building a page's text layout allocates and frees about a
// megabyte per page; with the default 128 KiB thresholds every page returned
// that memory and faulted it in again, which cost more than the layout itself
// where page faults are slow (virtual machines). Call once at start, before
// other threads. Does nothing on a C library without these settings.
void keep_freed_heap_memory();

} // namespace quorvane::core::support
