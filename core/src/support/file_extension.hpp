// The extension by which the program tells file kinds apart: the text after
// the last dot of the path's last component, ASCII letters lowered. A last
// component that is not a normal name ("..", ".", none), one without a dot,
// one whose only dot is its first character, and an extension that is not
// UTF-8 give none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::core::support {

std::optional<std::string> lowercase_extension(const std::filesystem::path& path);

// The path's extension is "pdf" in any letter case.
bool has_pdf_extension(const std::filesystem::path& path);

} // namespace quorvane::core::support
