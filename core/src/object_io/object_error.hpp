// Errors of the object layer seen from the engine: the layer's English text
// carried inside the engine's DamagedStructure error.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/error.hpp"

namespace quorvane::core::object_io {

// DamagedStructure with the object layer's text (a type mismatch names the
// expected and the found type).
[[nodiscard]] error::CoreError core_error_from_object_error(const pdf::ObjectError& error);

} // namespace quorvane::core::object_io
