#include "core/src/pdf/writer_incremental.hpp"

#include "core/src/pdf/security.hpp"
#include "core/src/pdf/serialize.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane::core::pdf {

namespace {

constexpr std::size_t startxref_window = 65'536;
constexpr std::string_view startxref_keyword = "startxref";

void append(std::vector<std::uint8_t>& out, std::string_view text) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
    out.insert(out.end(), first, first + text.size());
}

bool is_skipped_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

struct Entry {
    ObjectId id{};
    std::uint64_t offset = 0;
};

// The objects to write: sorted, each number once (lowest generation, first given).
std::vector<const ChangedObject*> ordered_unique(std::span<const ChangedObject> objects) {
    std::vector<const ChangedObject*> order;
    order.reserve(objects.size());
    for (const ChangedObject& object : objects) {
        order.push_back(&object);
    }
    sort_changed_objects(order);
    const auto repeated = std::ranges::unique(
        order, [](const auto* a, const auto* b) { return a->number == b->number; });
    order.erase(repeated.begin(), repeated.end());
    return order;
}

std::expected<Dictionary, IncrementalError>
section_trailer(const IncrementalUpdateContext& context, std::uint64_t previous) {
    static const Dictionary empty;
    const Dictionary& old = context.trailer != nullptr ? *context.trailer : empty;
    std::int64_t size = 0;
    if (const Object* old_size = old.get("Size")) {
        if (const auto* value = std::get_if<std::int64_t>(&old_size->value)) {
            size = *value;
        }
    }
    size = std::max(size, static_cast<std::int64_t>(context.max_object_number) + 1);
    Dictionary trailer;
    trailer.set("Size", Object{size});
    for (const char* key : {"Root", "Info", "ID"}) {
        if (const Object* value = old.get(key)) {
            trailer.set(key, *value);
        }
    }
    if (context.encryption != nullptr) {
        if (context.encryption->encrypt_dict_id) {
            trailer.set("Encrypt", Object{*context.encryption->encrypt_dict_id});
        } else {
            const Object* encrypt = old.get("Encrypt");
            if (encrypt == nullptr || encrypt->kind() != Kind::Reference) {
                return std::unexpected(
                    IncrementalError{.kind = IncrementalError::Kind::MissingEncryptReference});
            }
            trailer.set("Encrypt", *encrypt);
        }
    }
    trailer.set("Prev", Object{static_cast<std::int64_t>(previous)});
    return trailer;
}

void write_table(std::vector<std::uint8_t>& out, std::span<const Entry> entries) {
    append(out, "xref\n");
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].id.number == entries[end - 1].id.number + 1) {
            ++end;
        }
        append(out, fmt::format("{} {}\n", entries[start].id.number, end - start));
        for (std::size_t i = start; i < end; ++i) {
            append(
                out, fmt::format("{:010} {:05} n \n", entries[i].offset, entries[i].id.generation));
        }
        start = end;
    }
}

} // namespace

std::string IncrementalError::message() const {
    switch (kind) {
    case Kind::MissingStartxref:
        return "no startxref offset found in the last 64 KiB of the file";
    case Kind::Encryption:
        return cause.message();
    case Kind::MissingEncryptReference:
        return "no /Encrypt reference for the encrypted document";
    }
    return cause.message();
}

std::optional<std::uint64_t> locate_startxref_offset(std::span<const std::uint8_t> file) {
    const std::size_t window = std::min(file.size(), startxref_window);
    const std::string_view tail(
        reinterpret_cast<const char*>(file.data()) + (file.size() - window), window);
    const std::size_t found = tail.rfind(startxref_keyword);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t pos = found + startxref_keyword.size();
    while (pos < tail.size() && is_skipped_space(static_cast<std::uint8_t>(tail[pos]))) {
        ++pos;
    }
    if (pos >= tail.size() || tail[pos] < '0' || tail[pos] > '9') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; pos < tail.size() && tail[pos] >= '0' && tail[pos] <= '9'; ++pos) {
        const auto digit = static_cast<std::uint64_t>(tail[pos] - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value >= file.size()) {
        return std::nullopt;
    }
    return value;
}

void sort_changed_objects(std::span<const ChangedObject*> objects) {
    std::ranges::stable_sort(objects, [](const ChangedObject* a, const ChangedObject* b) {
        return std::pair(a->number, a->generation) < std::pair(b->number, b->generation);
    });
}

std::expected<std::vector<std::uint8_t>, IncrementalError> build_incremental_update_section(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context) {
    const std::optional<std::uint64_t> previous = locate_startxref_offset(file);
    if (!previous) {
        return std::unexpected(IncrementalError{.kind = IncrementalError::Kind::MissingStartxref});
    }
    std::vector<std::uint8_t> out;
    out.reserve(256 * objects.size() + 4096);
    if (file.empty() || file.back() != '\n') {
        out.push_back('\n');
    }
    const std::uint64_t base = file.size();

    const std::vector<const ChangedObject*> order = ordered_unique(objects);
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (const ChangedObject* object : order) {
        const ObjectId id{object->number, object->generation};
        entries.push_back(Entry{.id = id, .offset = base + out.size()});
        append(out, fmt::format("{} {} obj\n", id.number, id.generation));
        if (context.encryption != nullptr) {
            Object copy = object->value;
            if (auto encrypted = encrypt_object(*context.encryption, id, copy); !encrypted) {
                return std::unexpected(IncrementalError{
                    .kind = IncrementalError::Kind::Encryption,
                    .cause = std::move(encrypted.error())});
            }
            write_pdf_object(out, copy);
        } else {
            write_pdf_object(out, object->value);
        }
        append(out, "\nendobj\n");
    }

    const std::uint64_t table_offset = base + out.size();
    write_table(out, entries);
    auto trailer = section_trailer(context, *previous);
    if (!trailer) {
        return std::unexpected(std::move(trailer.error()));
    }
    append(out, "trailer\n");
    write_pdf_dictionary(out, *trailer);
    append(out, fmt::format("\nstartxref\n{}\n%%EOF\n", table_offset));
    return out;
}

std::expected<std::vector<std::uint8_t>, IncrementalError> append_incremental_update(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context) {
    auto section = build_incremental_update_section(file, objects, context);
    if (!section) {
        return std::unexpected(std::move(section.error()));
    }
    std::vector<std::uint8_t> result;
    result.reserve(file.size() + section->size());
    result.insert(result.end(), file.begin(), file.end());
    result.insert(result.end(), section->begin(), section->end());
    return result;
}

} // namespace quorvane::core::pdf
