// The on-state name of a check box or radio widget: the name the widget
// already uses, or one a reader of the file will understand.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <string>

namespace quorvane::core::form_write {

// In this order: "Yes" for an unreadable widget; the first on state of its
// /AP /N; its /AS unless "Off"; its index among the field's kids when the
// field's /Opt has one entry per kid and there are several kids; for a radio
// field (the first integer /Ff met climbing at most 32 /Parent levels has
// bit 0x8000) its index, with "_1", "_2" … appended while another kid uses
// it; the field's /V unless "Off"; else "Yes". Reads only.
std::string button_on_state_name(const pdf::Document& document, pdf::ObjectId widget);

} // namespace quorvane::core::form_write
