// qpdf as the independent reader of what the writers produce: opens bytes,
// collects its warnings, and turns its objects into ours so that a test can
// compare values (strings and stream data as qpdf decrypts them).
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

// qpdf 11 asks its users to choose how far they have left PointerHolder
// behind; 4 means not at all used.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::pdf::testing {

struct QpdfRead {
    std::shared_ptr<const std::string> bytes{}; // qpdf reads the buffer in place
    std::unique_ptr<QPDF> qpdf{};               // null when qpdf refused the file
    std::string error{};
    std::vector<std::string> warnings{};
};

// Opens the file and touches every object, so that damage anywhere shows as a
// warning or an error.
inline QpdfRead
read_with_qpdf(std::span<const std::uint8_t> bytes, const char* password = nullptr) {
    QpdfRead r;
    r.bytes = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    auto qpdf = std::make_unique<QPDF>();
    qpdf->setSuppressWarnings(true);
    try {
        qpdf->processMemoryFile("written", r.bytes->data(), r.bytes->size(), password);
        for (QPDFObjectHandle& object : qpdf->getAllObjects()) {
            if (object.isStream()) {
                (void)object.getRawStreamData();
            }
        }
    } catch (const std::exception& e) {
        r.error = e.what();
        return r;
    }
    for (const QPDFExc& warning : qpdf->getWarnings()) {
        r.warnings.emplace_back(warning.what());
    }
    r.qpdf = std::move(qpdf);
    return r;
}

// Values as both readers can agree on them: keys sorted, null-valued keys left
// out (qpdf treats them as absent), /Length of streams left out (its value is
// the writer's business), the literal/hex form of strings dropped.
inline Object canonical(const Object& object) {
    if (const auto* string = std::get_if<String>(&object.value)) {
        return Object{String{string->bytes, StringFormat::Literal}};
    }
    if (const auto* array = std::get_if<Array>(&object.value)) {
        Array out;
        for (const Object& item : array->items) {
            out.items.push_back(canonical(item));
        }
        return Object{std::move(out)};
    }
    auto sorted = [](const Dictionary& dict, bool drop_length) {
        std::vector<std::pair<std::string, Object>> entries;
        for (const auto& [key, value] : dict) {
            if (value.is_null() || (drop_length && key == "Length")) {
                continue;
            }
            entries.emplace_back(key, canonical(value));
        }
        std::ranges::sort(entries, {}, &std::pair<std::string, Object>::first);
        Dictionary out;
        for (auto& [key, value] : entries) {
            out.set(key, std::move(value));
        }
        return out;
    };
    if (const auto* dict = std::get_if<Dictionary>(&object.value)) {
        return Object{sorted(*dict, false)};
    }
    if (const auto* stream = std::get_if<Stream>(&object.value)) {
        return Object{Stream{sorted(stream->dict, true), stream->content, true}};
    }
    return object;
}

// qpdf's value of `handle` in our model; indirect objects below the top are references.
inline Object from_qpdf(QPDFObjectHandle handle, bool top = true) {
    if (!top && handle.isIndirect()) {
        const QPDFObjGen og = handle.getObjGen();
        return Object{ObjectId{
            static_cast<std::uint32_t>(og.getObj()), static_cast<std::uint16_t>(og.getGen())}};
    }
    if (handle.isBool()) {
        return Object{handle.getBoolValue()};
    }
    if (handle.isInteger()) {
        return Object{static_cast<std::int64_t>(handle.getIntValue())};
    }
    if (handle.isReal()) {
        return Object{std::strtof(handle.getRealValue().c_str(), nullptr)};
    }
    if (handle.isName()) {
        return Object{Name{handle.getName().substr(1)}};
    }
    if (handle.isString()) {
        return Object{String{handle.getStringValue(), StringFormat::Literal}};
    }
    if (handle.isArray()) {
        Array out;
        for (QPDFObjectHandle& item : handle.getArrayAsVector()) {
            out.items.push_back(from_qpdf(item, false));
        }
        return Object{std::move(out)};
    }
    auto dictionary = [](QPDFObjectHandle dict) {
        Dictionary out;
        for (auto& [key, value] : dict.getDictAsMap()) {
            out.set(key.substr(1), from_qpdf(value, false));
        }
        return out;
    };
    if (handle.isStream()) {
        const std::shared_ptr<Buffer> data = handle.getRawStreamData();
        std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        return canonical(Object{Stream{dictionary(handle.getDict()), std::move(content), true}});
    }
    if (handle.isDictionary()) {
        return canonical(Object{dictionary(handle)});
    }
    return Object{};
}

// Every object of `document` is in the file qpdf read, with the same value.
inline void expect_same_objects(const Document& document, QPDF& qpdf) {
    for (const auto& [id, object] : document.objects) {
        SCOPED_TRACE(::testing::Message() << "object " << id.number << " " << id.generation);
        QPDFObjectHandle handle =
            qpdf.getObject(static_cast<int>(id.number), static_cast<int>(id.generation));
        EXPECT_EQ(from_qpdf(handle), canonical(object));
    }
}

} // namespace quorvane::core::pdf::testing
