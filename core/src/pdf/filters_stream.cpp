// Decoding and compressing streams of the object model: reading /Filter and
// /DecodeParms through the document, and the writers' compression rule.
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/object.hpp"

#include <zlib.h>

#include <utility>

namespace quorvane::core::pdf {
namespace {

// Bytes a compressed stream must save to be worth its /Filter entry.
constexpr std::size_t compression_overhead = 19;

const Object null_object{};

// Follows references; a reference to a missing object reads as null, as
// ISO 32000-2, 7.3.10 says. A chain that does not end is still an error.
std::expected<const Object*, ObjectError> resolve(const Document& document, const Object* object) {
    if (object == nullptr) {
        return &null_object;
    }
    auto resolved = document.dereference(*object);
    if (!resolved) {
        if (resolved.error().code == ObjectError::Code::ObjectNotFound) {
            return &null_object;
        }
        return std::unexpected(resolved.error());
    }
    return resolved->object;
}

// An integer entry of a parameter dictionary, or `fallback` when it is
// absent, not an integer, or cannot be resolved.
std::int64_t integer_entry(
    const Document& document, const Dictionary& dict, std::string_view key, std::int64_t fallback) {
    const auto value = resolve(document, dict.get(key));
    if (!value) {
        return fallback;
    }
    const auto integer = (*value)->as_integer();
    return integer ? *integer : fallback;
}

FilterParams params_from(const Document& document, const Object& object) {
    FilterParams params;
    const auto dict = object.as_dict();
    if (!dict) {
        return params; // null, or not a dictionary: the defaults
    }
    const Dictionary& d = **dict;
    params.predictor = integer_entry(document, d, "Predictor", params.predictor);
    params.colors = integer_entry(document, d, "Colors", params.colors);
    params.bits_per_component =
        integer_entry(document, d, "BitsPerComponent", params.bits_per_component);
    params.columns = integer_entry(document, d, "Columns", params.columns);
    params.early_change = integer_entry(document, d, "EarlyChange", params.early_change);
    return params;
}

std::expected<std::string, ObjectError> filter_name(const Document& document, const Object& item) {
    const auto resolved = resolve(document, &item);
    if (!resolved) {
        return std::unexpected(resolved.error());
    }
    const auto name = (*resolved)->as_name();
    if (!name) {
        return std::unexpected(name.error());
    }
    return std::string(*name);
}

} // namespace

std::expected<std::vector<FilterStep>, ObjectError>
stream_filter_steps(const Document& document, const Stream& stream) {
    std::vector<FilterStep> steps;
    const auto filter = resolve(document, stream.dict.get("Filter"));
    if (!filter) {
        return std::unexpected(filter.error());
    }
    if ((*filter)->is_null()) {
        return steps;
    }
    if (const auto array = (*filter)->as_array()) {
        for (const Object& item : (*array)->items) {
            auto name = filter_name(document, item);
            if (!name) {
                return std::unexpected(name.error());
            }
            steps.push_back(FilterStep{.name = std::move(*name)});
        }
    } else {
        auto name = filter_name(document, **filter);
        if (!name) {
            return std::unexpected(name.error());
        }
        steps.push_back(FilterStep{.name = std::move(*name)});
    }

    const Object* parms_entry = stream.dict.get("DecodeParms");
    if (parms_entry == nullptr) {
        parms_entry = stream.dict.get("DP");
    }
    const auto parms = resolve(document, parms_entry);
    if (!parms) {
        return std::unexpected(parms.error());
    }
    if (const auto array = (*parms)->as_array()) {
        const std::vector<Object>& items = (*array)->items;
        for (std::size_t i = 0; i < steps.size() && i < items.size(); ++i) {
            const auto entry = resolve(document, &items[i]);
            if (!entry) {
                return std::unexpected(entry.error());
            }
            steps[i].params = params_from(document, **entry);
        }
    } else if ((*parms)->as_dict()) {
        const FilterParams shared = params_from(document, **parms);
        for (FilterStep& step : steps) {
            step.params = shared;
        }
    }
    return steps;
}

std::expected<std::string, ObjectError>
decode_stream(const Document& document, const Stream& stream, std::size_t cap) {
    const auto steps = stream_filter_steps(document, stream);
    if (!steps) {
        return std::unexpected(steps.error());
    }
    return decode_filter_chain(*steps, stream.content, cap);
}

bool compress_stream(Stream& stream) {
    if (!stream.allows_compression || stream.dict.has("Filter")) {
        return false;
    }
    auto compressed = flate_encode(stream.content, Z_BEST_COMPRESSION);
    if (!compressed || compressed->size() + compression_overhead >= stream.content.size()) {
        return false;
    }
    stream.dict.set("Filter", Name{"FlateDecode"});
    stream.set_content(std::move(*compressed));
    return true;
}

} // namespace quorvane::core::pdf
