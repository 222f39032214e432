#include "core/src/font_mapping/installed_fonts.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace quorvane::core::font_mapping {

namespace {

// The full lower-case mapping of one code point, as UTF-8 appended to `out`.
void append_lower(UChar32 c, std::string& out) {
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status)) {
        lowered[0] = source[0];
        lowered[1] = source[1];
    }
    const int32_t count = U_FAILURE(status) ? source_length : length;
    for (int32_t i = 0; i < count;) {
        UChar32 lc = 0;
        U16_NEXT(lowered, i, count, lc);
        char buffer[4];
        int32_t written = 0;
        U8_APPEND_UNSAFE(buffer, written, lc);
        out.append(buffer, static_cast<std::size_t>(written));
    }
}

// Calls `f` with every code point of `text` (invalid bytes as U+FFFD).
template <class F>
void for_each_code_point(std::string_view text, F f) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        f(c < 0 ? 0xFFFD : c);
    }
}

std::string lower_full(std::string_view text) {
    std::string out;
    for_each_code_point(text, [&](UChar32 c) { append_lower(c, out); });
    return out;
}

bool is_alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) {
        return true;
    }
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool usable(const InstalledFace& face) {
    return face.outline != OutlineKind::Unknown;
}

struct IndexSlot {
    std::shared_mutex mutex{};
    std::shared_ptr<const InstalledFontIndex> index{};
};

IndexSlot& index_slot() {
    static IndexSlot slot;
    return slot;
}

} // namespace

InstalledFontIndex group_installed_faces(std::span<const InstalledFace> faces) {
    InstalledFontIndex index;
    for (const InstalledFace& face : faces) {
        const std::string_view family = trim(face.family);
        if (family.empty() || face.family.starts_with('.')) {
            continue;
        }
        const std::string key = lower_full(face.family);
        auto it = std::lower_bound(
            index.families.begin(),
            index.families.end(),
            key,
            [](const InstalledFamily& f, const std::string& k) { return f.key < k; });
        if (it == index.families.end() || it->key != key) {
            it = index.families.insert(it, InstalledFamily{.key = key});
        }
        const bool duplicate =
            std::any_of(it->faces.begin(), it->faces.end(), [&](const InstalledFace& f) {
                return f.postscript_name == face.postscript_name && f.subfamily == face.subfamily;
            });
        if (!duplicate) {
            it->faces.push_back(face);
        }
    }
    for (InstalledFamily& family : index.families) {
        std::stable_sort(
            family.faces.begin(),
            family.faces.end(),
            [](const InstalledFace& a, const InstalledFace& b) {
                if (a.italic != b.italic) {
                    return !a.italic;
                }
                if (a.weight != b.weight) {
                    return a.weight < b.weight;
                }
                return a.subfamily < b.subfamily;
            });
    }
    return index;
}

std::shared_ptr<const InstalledFontIndex> publish_installed_font_index(InstalledFontIndex index) {
    auto shared = std::make_shared<const InstalledFontIndex>(std::move(index));
    IndexSlot& slot = index_slot();
    std::unique_lock lock(slot.mutex);
    slot.index = shared;
    return shared;
}

std::shared_ptr<const InstalledFontIndex> published_installed_font_index() {
    IndexSlot& slot = index_slot();
    std::shared_lock lock(slot.mutex);
    return slot.index;
}

const InstalledFamily* find_installed_font(const InstalledFontIndex& index, std::string_view name) {
    const std::string key = lower_full(name);
    const auto it = std::lower_bound(
        index.families.begin(),
        index.families.end(),
        key,
        [](const InstalledFamily& f, const std::string& k) { return f.key < k; });
    if (it == index.families.end() || it->key != key) {
        return nullptr;
    }
    return &*it;
}

std::string font_family_match_key(std::string_view text) {
    std::string out;
    for_each_code_point(text, [&](UChar32 c) {
        if (is_alphanumeric(c)) {
            append_lower(c, out);
        }
    });
    return out;
}

const InstalledFace* best_face_for_family_key(
    const InstalledFontIndex& index, std::int32_t weight, bool italic, std::string_view key) {
    const InstalledFamily* family = nullptr;
    for (const InstalledFamily& candidate : index.families) {
        if (font_family_match_key(candidate.key) == key &&
            std::any_of(candidate.faces.begin(), candidate.faces.end(), usable)) {
            family = &candidate;
            break;
        }
    }
    if (family == nullptr) {
        return nullptr;
    }
    const bool bold = weight >= 600;
    const int target = bold ? 700 : 400;
    const InstalledFace* best = nullptr;
    std::pair<bool, int> best_rank{};
    for (const InstalledFace& face : family->faces) {
        if (!usable(face)) {
            continue;
        }
        int score = 2 * std::abs(int{face.weight} - target);
        if ((!bold && face.weight > 400) || (bold && face.weight <= 700)) {
            score += 1;
        }
        const std::pair<bool, int> rank{face.italic != italic, score};
        if (best == nullptr || rank < best_rank) {
            best = &face;
            best_rank = rank;
        }
    }
    return best;
}

const InstalledFace*
find_face_by_postscript_or_full_name(std::string_view key, std::span<const InstalledFace> faces) {
    for (const InstalledFace& face : faces) {
        if (usable(face) && (font_family_match_key(face.postscript_name) == key ||
                             font_family_match_key(face.full_name) == key)) {
            return &face;
        }
    }
    return nullptr;
}

bool builtin_fonts_only_requested(const char* variable, const std::filesystem::path& executable) {
    if (variable != nullptr) {
        std::string value(trim(variable));
        std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
        if (value == "bundled") {
            return true;
        }
        if (value == "system") {
            return false;
        }
    }
    return executable.parent_path().filename() == "deps";
}

bool builtin_fonts_only_requested() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return builtin_fonts_only_requested(
        std::getenv("QUORVANE_FONTS"), ec ? std::filesystem::path() : exe);
}

} // namespace quorvane::core::font_mapping
