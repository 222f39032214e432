#include "core/src/object_io/object_error.hpp"

namespace quorvane::core::object_io {

error::CoreError core_error_from_object_error(const pdf::ObjectError& error) {
    return error::core_error_damaged_structure(error.message());
}

} // namespace quorvane::core::object_io
