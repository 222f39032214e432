// How the process's allocator treats page images. A page image of the view
// is 15-25 MB and images come and go every few frames while the user
// scrolls; handed back to the system at each free, the next one costs a page
// fault for every 4 KiB touched (hundreds of milliseconds per image on a
// virtual machine). Kept by the allocator instead, they are reused at once.
#pragma once

namespace quorvane::app::textures {

// Large blocks (up to 32 MiB) come from the allocator's heaps, which are
// trimmed only beyond 1 GiB of free space. Called once at the program's start.
void keep_page_image_memory();

} // namespace quorvane::app::textures
