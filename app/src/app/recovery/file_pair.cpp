#include "app/src/app/recovery/file_pair.hpp"

#include <system_error>

namespace quorvane::app::app::recovery {

void remove_file_and_txt_sibling(const std::filesystem::path& path) {
    std::filesystem::path sibling = path;
    sibling.replace_extension("txt");
    std::error_code ignored;
    std::filesystem::remove(sibling, ignored);
    std::filesystem::remove(path, ignored);
}

} // namespace quorvane::app::app::recovery
