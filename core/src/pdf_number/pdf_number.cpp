#include "core/src/pdf_number/pdf_number.hpp"

#include "core/src/pdf/serialize.hpp"

#include <algorithm>

namespace quorvane::core::pdf_number {

void push_pdf_number(std::string& out, unsigned decimals, float value) {
    // The shortest text of a float has at most 45 decimals, so any count from
    // 46 on writes the same text; the cap keeps the count an int.
    pdf::push_pdf_number(out, static_cast<int>(std::min(decimals, 60U)), value);
}

} // namespace quorvane::core::pdf_number
