// A key-value storage held in memory, standing for the stored state file.
#pragma once

#include "app/src/ui/storage.hpp"

#include <initializer_list>
#include <map>
#include <string>

namespace quorvane::testing {

class MemoryStorage final : public app::ui::Storage {
public:
    MemoryStorage() = default;
    MemoryStorage(std::initializer_list<std::pair<const std::string, std::string>> values)
        : values_(values) {}
    explicit MemoryStorage(std::map<std::string, std::string, std::less<>> values)
        : values_(std::move(values)) {}
    [[nodiscard]] std::optional<std::string> get(std::string_view key) const override {
        const auto found = values_.find(key);
        if (found == values_.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void set(std::string_view key, std::string value) override {
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    void remove(std::string_view key) override {
        if (const auto found = values_.find(key); found != values_.end()) {
            values_.erase(found);
        }
    }
    void flush() override {}
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& values() const {
        return values_;
    }

private:
    std::map<std::string, std::string, std::less<>> values_{};
};

} // namespace quorvane::testing
