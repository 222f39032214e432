#include "core/src/text/page_text.hpp"

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text/lines.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace quorvane::core::text {

namespace {

using engine::PdfiumFunctions;

constexpr int max_object_depth = 13;

float min_ignoring_nan(float a, float b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

float max_ignoring_nan(float a, float b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

error::CoreError engine_failure(error::EngineError e) {
    return error::CoreError{error::EngineFailure{std::move(e)}};
}

char32_t scalar_or_replacement(unsigned int value) {
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return U'\uFFFD';
    }
    return static_cast<char32_t>(value);
}

// UTF-16LE units (trailing zero units dropped) as UTF-8, unpaired surrogates
// becoming U+FFFD.
std::string utf16le_to_utf8(const std::vector<unsigned char>& bytes) {
    std::u16string units = support::utf16le_units(bytes.data(), bytes.size());
    while (!units.empty() && units.back() == 0) {
        units.pop_back();
    }
    return support::utf16_to_utf8(units);
}

// Reads an engine text in two calls: the length first, then the bytes.
template <class Read>
std::optional<std::string> read_engine_text(Read&& read) {
    unsigned long length = 0;
    if (read(nullptr, 0, &length) == 0 || length <= 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> buffer(length + length % 2, 0);
    unsigned long written = 0;
    if (read(buffer.data(), buffer.size(), &written) == 0) {
        return std::nullopt;
    }
    return utf16le_to_utf8(buffer);
}

struct Clip {
    bool present = false;
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
};

// The intersection of the bounding boxes of the object's clip paths.
Clip clip_of(const engine::PdfiumBindings& bindings, FPDF_PAGEOBJECT object) {
    Clip clip;
    FPDF_CLIPPATH path = bindings.call<&PdfiumFunctions::FPDFPageObj_GetClipPath>(object);
    if (path == nullptr) {
        return clip;
    }
    const int paths = bindings.call<&PdfiumFunctions::FPDFClipPath_CountPaths>(path);
    for (int p = 0; p < paths; ++p) {
        const int segments =
            bindings.call<&PdfiumFunctions::FPDFClipPath_CountPathSegments>(path, p);
        bool any = false;
        float min_x = 0;
        float min_y = 0;
        float max_x = 0;
        float max_y = 0;
        for (int s = 0; s < segments; ++s) {
            FPDF_PATHSEGMENT segment =
                bindings.call<&PdfiumFunctions::FPDFClipPath_GetPathSegment>(path, p, s);
            float x = 0;
            float y = 0;
            if (segment == nullptr ||
                bindings.call<&PdfiumFunctions::FPDFPathSegment_GetPoint>(segment, &x, &y) == 0) {
                continue;
            }
            if (!any) {
                min_x = max_x = x;
                min_y = max_y = y;
                any = true;
            } else {
                min_x = min_ignoring_nan(min_x, x);
                min_y = min_ignoring_nan(min_y, y);
                max_x = max_ignoring_nan(max_x, x);
                max_y = max_ignoring_nan(max_y, y);
            }
        }
        if (!any) {
            continue;
        }
        if (!clip.present) {
            clip = Clip{true, min_x, min_y, max_x, max_y};
        } else {
            clip.min_x = max_ignoring_nan(clip.min_x, min_x);
            clip.min_y = max_ignoring_nan(clip.min_y, min_y);
            clip.max_x = min_ignoring_nan(clip.max_x, max_x);
            clip.max_y = min_ignoring_nan(clip.max_y, max_y);
        }
    }
    return clip;
}

// Rounds half away from zero and saturates to 32 bits.
std::int64_t quarter_turns(float angle) {
    if (std::isnan(angle) || angle < 0) {
        return 0;
    }
    const double turns = std::round(static_cast<double>(angle) * 57.29578 / 90.0);
    return static_cast<std::int64_t>(std::clamp(
        turns,
        static_cast<double>(std::numeric_limits<std::int32_t>::min()),
        static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// A loaded engine page and its text page, closed in reverse order.
class EnginePage {
public:
    EnginePage(const engine::PdfiumBindings& bindings, FPDF_PAGE page)
        : bindings_(&bindings)
        , page_(page) {}
    EnginePage(const EnginePage&) = delete;
    EnginePage& operator=(const EnginePage&) = delete;
    ~EnginePage() {
        if (text_page_ != nullptr) {
            bindings_->call<&PdfiumFunctions::FPDFText_ClosePage>(text_page_);
        }
        bindings_->call<&PdfiumFunctions::FPDF_ClosePage>(page_);
    }
    [[nodiscard]] FPDF_PAGE page() const { return page_; }
    FPDF_TEXTPAGE load_text_page() {
        text_page_ = bindings_->call<&PdfiumFunctions::FPDFText_LoadPage>(page_);
        return text_page_;
    }
    void close_text_page() {
        if (text_page_ != nullptr) {
            bindings_->call<&PdfiumFunctions::FPDFText_ClosePage>(text_page_);
            text_page_ = nullptr;
        }
    }

private:
    const engine::PdfiumBindings* bindings_;
    FPDF_PAGE page_;
    FPDF_TEXTPAGE text_page_ = nullptr;
};

} // namespace

namespace {

// The bodies of to_view and box_to_view, where the per-character reading
// can have them inline.
inline ViewPoint view_point_of(const PageGeometry& g, float x, float y) noexcept {
    const float s = g.scale;
    switch (g.rotation & 3U) {
    case 0:
        return {s * (x - g.left), s * (g.top - y)};
    case 1:
        return {s * (y - g.bottom), s * (x - g.left)};
    case 2:
        return {s * (g.right - x), s * (y - g.bottom)};
    default:
        return {s * (g.top - y), s * (g.right - x)};
    }
}

inline TextBox view_box_of(const PageGeometry& geometry, float x0, float y0, float x1, float y1) noexcept {
    const ViewPoint a = view_point_of(geometry, x0, y0);
    const ViewPoint b = view_point_of(geometry, x1, y1);
    return TextBox{
        min_ignoring_nan(a.x, b.x),
        min_ignoring_nan(a.y, b.y),
        max_ignoring_nan(a.x, b.x),
        max_ignoring_nan(a.y, b.y)};
}

} // namespace

ViewPoint to_view(const PageGeometry& g, float x, float y) noexcept {
    return view_point_of(g, x, y);
}

TextBox box_to_view(const PageGeometry& geometry, float x0, float y0, float x1, float y1) noexcept {
    return view_box_of(geometry, x0, y0, x1, y1);
}

PageGeometry make_page_geometry(
    float left,
    float bottom,
    float right,
    float top,
    float user_unit,
    std::uint8_t rotation) noexcept {
    return PageGeometry{
        .left = min_ignoring_nan(left, right),
        .bottom = min_ignoring_nan(bottom, top),
        .right = max_ignoring_nan(left, right),
        .top = max_ignoring_nan(bottom, top),
        .scale = std::isfinite(user_unit) && user_unit > 0 ? user_unit : 1.0f,
        .rotation = rotation,
    };
}

namespace {

// The text object the previous character belonged to and its entry in the
// reader's map: characters come object by object, so most lookups are the
// previous one again.
struct ObjectLookup {
    FPDF_PAGEOBJECT object = nullptr;
    const TextObjectInfo* info = nullptr;
};

const TextObjectInfo* find_text_object(const TextObjectMap& objects, FPDF_PAGEOBJECT object, ObjectLookup& last) {
    if (object == nullptr) {
        return nullptr;
    }
    if (object != last.object) {
        const auto found = objects.find(object);
        last = ObjectLookup{object, found != objects.end() ? &found->second : nullptr};
    }
    return last.info;
}

// One character through `b`: the bindings (a lock per call) or a call run
// (one lock for the page), written into `c` (fresh) where it is to stay: a
// page reads thousands, and building each aside to copy it costs more than
// reading it. `code_point`, when the caller has it from a bulk read of the
// page's text, stands for the character's own Unicode read.
template <class Calls>
void read_page_char(
    const Calls& b,
    PageCharReader& reader,
    int i,
    std::optional<unsigned int> code_point,
    ObjectLookup& last,
    RawPageChar& c) {
    FPDF_TEXTPAGE page = reader.text_page;
    c.reading_number = reader.reading_number++;

    bool off_page = false;
    bool outside_clip = false;
    FS_RECTF loose{};
    const bool box_read = b.template call<&PdfiumFunctions::FPDFText_GetLooseCharBox>(page, i, &loose) != 0;
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
    if (box_read) {
        x0 = min_ignoring_nan(loose.left, loose.right);
        x1 = max_ignoring_nan(loose.left, loose.right);
        y0 = min_ignoring_nan(loose.top, loose.bottom);
        y1 = max_ignoring_nan(loose.top, loose.bottom);
        c.box = view_box_of(reader.geometry, x0, y0, x1, y1);
        const bool not_empty = c.box.left < c.box.right && c.box.top < c.box.bottom;
        off_page = not_empty && (c.box.right < 0 || c.box.left > reader.width || c.box.bottom < 0 ||
                                 c.box.top > reader.height);
    }

    if (reader.objects != nullptr) {
        FPDF_PAGEOBJECT object = b.template call<&PdfiumFunctions::FPDFText_GetTextObject>(page, i);
        if (const TextObjectInfo* found = find_text_object(*reader.objects, object, last)) {
            const TextObjectInfo& info = *found;
            if (box_read && info.has_clip) {
                const bool empty =
                    info.clip_min_x > info.clip_max_x || info.clip_min_y > info.clip_max_y;
                outside_clip = empty || x1 < info.clip_min_x || y1 < info.clip_min_y ||
                               info.clip_max_y < y0 || info.clip_max_x < x0;
            }
            if (info.layer_names && !info.layer_names->empty() && reader.layered != nullptr) {
                reader.layered->push_back(LayeredChar{*c.reading_number, info.layer_names});
            }
        }
    }

    const std::int64_t q = quarter_turns(b.template call<&PdfiumFunctions::FPDFText_GetCharAngle>(page, i));
    c.rotation =
        static_cast<std::uint8_t>(static_cast<std::uint64_t>(reader.page_rotation - q) & 3U);

    c.generated = b.template call<&PdfiumFunctions::FPDFText_IsGenerated>(page, i) == 1;
    if (!c.generated) {
        double x = 0;
        double y = 0;
        if (b.template call<&PdfiumFunctions::FPDFText_GetCharOrigin>(page, i, &x, &y) != 0) {
            const ViewPoint origin =
                view_point_of(reader.geometry, static_cast<float>(x), static_cast<float>(y));
            float size = 0;
            FS_MATRIX matrix{};
            if (b.template call<&PdfiumFunctions::FPDFText_GetMatrix>(page, i, &matrix) != 0) {
                size = static_cast<float>(b.template call<&PdfiumFunctions::FPDFText_GetFontSize>(page, i)) *
                       matrix.d * reader.user_unit;
            }
            c.origin = CharOrigin{origin.x, origin.y, size};
        }
    }
    c.code_point = scalar_or_replacement(
        code_point ? *code_point : b.template call<&PdfiumFunctions::FPDFText_GetUnicode>(page, i));
    c.hidden = off_page || outside_clip;
}

// The Unicode values of characters 0 to count - 1 in one read of the page's
// text (UTF-16). The answer is the longest prefix whose units stand one for
// one for characters: it stops at the first surrogate unit, since from there
// a unit may belong to a pair, and a character outside the prefix is read on
// its own.
std::vector<unsigned int> read_page_code_points(const engine::PdfiumCallRun& run, FPDF_TEXTPAGE page, int count) {
    std::vector<unsigned short> units(static_cast<std::size_t>(count) + 1, 0);
    const int written = run.call<&PdfiumFunctions::FPDFText_GetText>(page, 0, count, units.data());
    const std::size_t usable = std::clamp(written - 1, 0, count);
    std::vector<unsigned int> code_points;
    code_points.reserve(usable);
    for (std::size_t i = 0; i < usable && (units[i] < 0xD800 || units[i] > 0xDFFF); ++i) {
        code_points.push_back(units[i]);
    }
    return code_points;
}

} // namespace

std::optional<RawPageChar> read_next_page_char(PageCharReader& reader) {
    if (reader.position >= reader.indices.size()) {
        return std::nullopt;
    }
    const int i = reader.indices[reader.position++];
    ObjectLookup last;
    RawPageChar c;
    read_page_char(*reader.bindings, reader, i, std::nullopt, last, c);
    return c;
}

std::vector<RawPageChar> read_page_chars(PageCharReader& reader) {
    std::vector<RawPageChar> chars;
    if (reader.position >= reader.indices.size()) {
        return chars;
    }
    chars.reserve(reader.indices.size() - reader.position);
    const engine::PdfiumCallRun run(*reader.bindings);
    const int last = *std::max_element(reader.indices.begin() + static_cast<std::ptrdiff_t>(reader.position),
                                       reader.indices.end());
    const std::vector<unsigned int> code_points =
        last >= 0 ? read_page_code_points(run, reader.text_page, last + 1) : std::vector<unsigned int>{};
    ObjectLookup previous_object;
    while (reader.position < reader.indices.size()) {
        const int i = reader.indices[reader.position++];
        const bool known = i >= 0 && static_cast<std::size_t>(i) < code_points.size();
        read_page_char(
            run,
            reader,
            i,
            known ? std::optional(code_points[static_cast<std::size_t>(i)]) : std::nullopt,
            previous_object,
            chars.emplace_back());
    }
    return chars;
}

void collect_text_object_info(
    const engine::PdfiumBindings& bindings,
    TextObjectMap& map,
    FPDF_PAGEOBJECT object,
    const std::vector<std::string>& inherited_names,
    int depth) {
    if (object == nullptr || depth >= max_object_depth) {
        return;
    }
    std::vector<std::string> names = inherited_names;
    const int marks = bindings.call<&PdfiumFunctions::FPDFPageObj_CountMarks>(object);
    for (int m = 0; m < marks; ++m) {
        FPDF_PAGEOBJECTMARK mark = bindings.call<&PdfiumFunctions::FPDFPageObj_GetMark>(
            object, static_cast<unsigned long>(m));
        if (mark == nullptr) {
            continue;
        }
        const auto name =
            read_engine_text([&](void* buffer, unsigned long length, unsigned long* out) {
                return bindings.call<&PdfiumFunctions::FPDFPageObjMark_GetName>(
                    mark, buffer, length, out);
            });
        if (name != "OC") {
            continue;
        }
        const auto layer =
            read_engine_text([&](void* buffer, unsigned long length, unsigned long* out) {
                return bindings.call<&PdfiumFunctions::FPDFPageObjMark_GetParamStringValue>(
                    mark, "Name", buffer, length, out);
            });
        if (layer) {
            names.push_back(*layer);
        }
    }
    const int type = bindings.call<&PdfiumFunctions::FPDFPageObj_GetType>(object);
    if (type == FPDF_PAGEOBJ_TEXT) {
        TextObjectInfo info;
        info.layer_names = std::make_shared<const std::vector<std::string>>(std::move(names));
        if (depth == 0) {
            const Clip clip = clip_of(bindings, object);
            info.has_clip = clip.present;
            info.clip_min_x = clip.min_x;
            info.clip_min_y = clip.min_y;
            info.clip_max_x = clip.max_x;
            info.clip_max_y = clip.max_y;
        }
        map.insert_or_assign(object, std::move(info));
    } else if (type == FPDF_PAGEOBJ_FORM) {
        const int children =
            std::max(0, bindings.call<&PdfiumFunctions::FPDFFormObj_CountObjects>(object));
        for (int child = 0; child < children; ++child) {
            collect_text_object_info(
                bindings,
                map,
                bindings.call<&PdfiumFunctions::FPDFFormObj_GetObject>(
                    object, static_cast<unsigned long>(child)),
                names,
                depth + 1);
        }
    }
}

std::expected<EnginePageText, error::CoreError> read_engine_page_text(
    const engine::PdfiumBindings& bindings,
    FPDF_DOCUMENT document,
    std::uint64_t page_index,
    float user_unit) {
    FPDF_PAGE loaded =
        bindings.call<&PdfiumFunctions::FPDF_LoadPage>(document, static_cast<int>(page_index));
    if (loaded == nullptr) {
        return std::unexpected(engine_failure(
            error::engine_error_from_code(bindings.call<&PdfiumFunctions::FPDF_GetLastError>())));
    }
    EnginePage page(bindings, loaded);

    TextObjectMap objects;
    const int count = std::max(0, bindings.call<&PdfiumFunctions::FPDFPage_CountObjects>(loaded));
    for (int i = 0; i < count; ++i) {
        collect_text_object_info(
            bindings,
            objects,
            bindings.call<&PdfiumFunctions::FPDFPage_GetObject>(loaded, i),
            {},
            0);
    }

    const int rotation = bindings.call<&PdfiumFunctions::FPDFPage_GetRotation>(loaded);
    if (rotation < 0 || rotation > 3) {
        return std::unexpected(engine_failure(
            error::binding_error(fmt::format("rotation de page hors de 0 à 3 : {}", rotation))));
    }
    FS_RECTF bounds{};
    if (bindings.call<&PdfiumFunctions::FPDF_GetPageBoundingBox>(loaded, &bounds) == 0) {
        return std::unexpected(
            engine_failure(error::binding_error("boîte englobante de la page illisible")));
    }
    const PageGeometry geometry = make_page_geometry(
        bounds.left,
        bounds.bottom,
        bounds.right,
        bounds.top,
        user_unit,
        static_cast<std::uint8_t>(rotation));
    const float width = bindings.call<&PdfiumFunctions::FPDF_GetPageWidthF>(loaded) * user_unit;
    const float height = bindings.call<&PdfiumFunctions::FPDF_GetPageHeightF>(loaded) * user_unit;

    FPDF_TEXTPAGE text_page = page.load_text_page();
    if (text_page == nullptr) {
        return std::unexpected(engine_failure(error::binding_error("page de texte illisible")));
    }
    EnginePageText result;
    PageCharReader reader{
        .bindings = &bindings,
        .text_page = text_page,
        .indices = {},
        .position = 0,
        .reading_number = 0,
        .geometry = geometry,
        .width = width,
        .height = height,
        .objects = &objects,
        .layered = &result.layered,
        .user_unit = user_unit,
        .page_rotation = static_cast<std::uint8_t>(rotation),
    };
    const int chars = std::max(0, bindings.call<&PdfiumFunctions::FPDFText_CountChars>(text_page));
    reader.indices.resize(static_cast<std::size_t>(chars));
    for (int i = 0; i < chars; ++i) {
        reader.indices[static_cast<std::size_t>(i)] = i;
    }
    std::vector<RawPageChar> raw = read_page_chars(reader);
    page.close_text_page();

    const std::vector<ViewPoint> positions = collect_page_text_objects(bindings, loaded, geometry);
    raw = insert_word_spaces(std::move(raw), positions);
    result.text = group_chars_into_lines(
        page_index, geometry, std::move(raw), width, height, &result.reading_numbers);
    return result;
}

void apply_layer_test(
    PageText& text,
    const std::vector<std::optional<std::uint64_t>>& reading_numbers,
    const std::vector<LayeredChar>& layered,
    const std::vector<advanced::LayerInfo>& layers) {
    std::unordered_map<std::uint64_t, std::size_t> by_number;
    for (std::size_t i = 0; i < reading_numbers.size() && i < text.chars.size(); ++i) {
        if (reading_numbers[i]) {
            by_number.emplace(*reading_numbers[i], i);
        }
    }
    const auto hides = [&](const std::string& name) {
        const auto first = std::ranges::find_if(
            layers, [&](const advanced::LayerInfo& l) { return l.name == name; });
        if (first == layers.end() || first->default_visible) {
            return false;
        }
        const bool later_shown =
            std::any_of(std::next(first), layers.end(), [&](const advanced::LayerInfo& l) {
                return l.name == name && l.default_visible;
            });
        return !later_shown;
    };
    for (const LayeredChar& c : layered) {
        if (!c.layer_names) {
            continue;
        }
        for (const std::string& name : *c.layer_names) {
            if (hides(name)) {
                if (const auto found = by_number.find(c.reading_number); found != by_number.end()) {
                    text.chars[found->second].hidden = true;
                }
                break;
            }
        }
    }
}

std::expected<PageText, error::CoreError> load_engine_page_text(
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    float user_unit,
    const std::vector<advanced::LayerInfo>* layers) {
    std::expected<EnginePageText, error::CoreError> read =
        [&]() -> std::expected<EnginePageText, error::CoreError> {
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        const int count = std::max(0, document.page_count());
        if (page_index >= static_cast<std::uint64_t>(count)) {
            return std::unexpected(error::CoreError{
                error::PageOutOfRange{page_index, static_cast<std::uint64_t>(count)}});
        }
        return read_engine_page_text(document.bindings(), document.handle(), page_index, user_unit);
    }();
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    if (layers != nullptr && !read->layered.empty()) {
        apply_layer_test(read->text, read->reading_numbers, read->layered, *layers);
    }
    hide_generated_after_hidden(read->text);
    return std::move(read->text);
}

} // namespace quorvane::core::text
