// The command line: documents given as paths or file:// addresses, and the
// few options the program knows (--help, --version; "--" ends the options).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::lib {

// The path an argument names (bytes of a system path, not necessarily
// UTF-8), none for an empty argument: file:// addresses (scheme in any case,
// optional "localhost") are percent-decoded when they decode to UTF-8;
// anything else is the path itself.
std::optional<std::string> argument_to_path(std::string_view argument);

struct CommandLine {
    enum class Action : unsigned char { Run, Help, Version, UnknownOption };
    Action action = Action::Run;
    std::string unknown_option{};
    std::vector<std::string> raw{};       // every argument after the program's name
    std::vector<std::string> documents{}; // argument_to_path of the non-option ones
};

CommandLine parse_command_line(int argc, const char* const* argv);

} // namespace quorvane::app::lib
