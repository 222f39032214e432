#include "core/src/text_edit/writer/emit/show_items.hpp"

#include "core/src/pdf/serialize.hpp"
#include "core/src/pdf_number/pdf_number.hpp"
#include "core/src/support/utf8.hpp"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::writer::emit {

ShowItem ShowItem::glyphs(std::string codes) {
    return ShowItem{.kind = Kind::Glyphs, .bytes = std::move(codes), .adjust = 0};
}

ShowItem ShowItem::adjustment(float thousandths) {
    return ShowItem{.kind = Kind::Adjust, .bytes = {}, .adjust = thousandths};
}

ShowItem ShowItem::line(std::string text) {
    return ShowItem{.kind = Kind::Operator, .bytes = std::move(text), .adjust = 0};
}

void push_number(std::string& out, float value) {
    pdf_number::push_pdf_number(out, 6, value);
}

std::string pdf_number_string(float value) {
    std::string out;
    push_number(out, value);
    return out;
}

std::string join_pdf_numbers(std::span<const float> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        push_number(out, values[i]);
    }
    return out;
}

namespace {

std::vector<ShowItem> merge_neighbours(std::span<const ShowItem> items) {
    std::vector<ShowItem> merged;
    merged.reserve(items.size());
    for (const ShowItem& item : items) {
        if (!merged.empty() && merged.back().kind == item.kind &&
            item.kind != ShowItem::Kind::Operator) {
            if (item.kind == ShowItem::Kind::Glyphs) {
                merged.back().bytes += item.bytes;
            } else {
                merged.back().adjust += item.adjust;
            }
            continue;
        }
        merged.push_back(item);
    }
    return merged;
}

void flush_pending(std::string& out, std::vector<std::string>& pending) {
    out += '[';
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += pending[i];
    }
    out += "] TJ";
    pending.clear();
}

} // namespace

void write_show_items(std::string& out, std::span<const ShowItem> items) {
    std::vector<std::string> pending;
    if (items.empty()) {
        out += "[] TJ";
        return;
    }
    for (const ShowItem& item : merge_neighbours(items)) {
        switch (item.kind) {
        case ShowItem::Kind::Glyphs: {
            std::string hex;
            pdf::push_pdf_hex_string(hex, item.bytes);
            pending.push_back(std::move(hex));
            break;
        }
        case ShowItem::Kind::Adjust: {
            std::string number = pdf_number_string(item.adjust);
            if (number != "0") {
                pending.push_back(std::move(number));
            }
            break;
        }
        case ShowItem::Kind::Operator:
            if (!pending.empty()) {
                flush_pending(out, pending);
                out += '\n';
            }
            out += item.bytes;
            out += '\n';
            break;
        }
    }
    if (!pending.empty()) {
        flush_pending(out, pending);
    }
}

std::string format_color_operator(const layout::TextColor& color, bool fill) {
    std::string out;
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, layout::GrayColor>) {
                push_number(out, c.level);
                out += fill ? " g" : " G";
            } else if constexpr (std::is_same_v<C, layout::RgbColor>) {
                const float v[] = {c.r, c.g, c.b};
                out += join_pdf_numbers(v);
                out += fill ? " rg" : " RG";
            } else if constexpr (std::is_same_v<C, layout::CmykColor>) {
                const float v[] = {c.c, c.m, c.y, c.k};
                out += join_pdf_numbers(v);
                out += fill ? " k" : " K";
            } else {
                pdf::write_content_name(out, c.space);
                out += fill ? " cs " : " CS ";
                out += join_pdf_numbers(c.components);
                if (c.pattern) {
                    if (!c.components.empty()) {
                        out += ' ';
                    }
                    pdf::write_content_name(out, *c.pattern);
                }
                out += fill ? " scn" : " SCN";
            }
        },
        color.value);
    return out;
}

std::string format_text_matrix(const content::Matrix& m) {
    return join_pdf_numbers(m) + " Tm";
}

std::string actual_text_hex_string(std::string_view utf8) {
    std::string bytes = "\xFE\xFF";
    auto push_unit = [&bytes](std::uint32_t unit) {
        bytes += static_cast<char>((unit >> 8U) & 0xFFU);
        bytes += static_cast<char>(unit & 0xFFU);
    };
    for (const char32_t ch : support::decode_utf8(utf8)) {
        if (ch >= 0x10000 && ch <= 0x10FFFF) {
            const std::uint32_t v = ch - 0x10000;
            push_unit(0xD800 + (v >> 10U));
            push_unit(0xDC00 + (v & 0x3FFU));
        } else {
            push_unit(ch > 0x10FFFF ? 0xFFFD : ch);
        }
    }
    std::string out;
    pdf::push_pdf_hex_string(out, bytes);
    return out;
}

} // namespace quorvane::core::text_edit::writer::emit
