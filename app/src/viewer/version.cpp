#include "app/src/viewer/version.hpp"

namespace quorvane::app::viewer {

std::string_view program_version() { return QUORVANE_VERSION; }

} // namespace quorvane::app::viewer
