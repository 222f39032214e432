// Drag and drop inside the window: one payload of any type, set where a drag
// starts, read by the widgets it passes over, taken by the one it is dropped
// on. A payload nobody took is dropped by the context at the end of the pass
// in which the primary button is released.
#pragma once

#include <any>
#include <optional>
#include <utility>

namespace quorvane::app::ui {

class DragAndDrop {
public:
    template <class T>
    void set_payload(T payload) {
        payload_ = std::move(payload);
    }
    // The payload while it is of type T (for example to show a drop target).
    template <class T>
    [[nodiscard]] const T* payload() const {
        return std::any_cast<T>(&payload_);
    }
    // Takes the payload when it is of type T; it is gone afterwards.
    template <class T>
    std::optional<T> take_payload() {
        T* p = std::any_cast<T>(&payload_);
        if (p == nullptr) {
            return std::nullopt;
        }
        std::optional<T> out(std::move(*p));
        payload_.reset();
        return out;
    }
    [[nodiscard]] bool has_any_payload() const { return payload_.has_value(); }
    void clear() { payload_.reset(); }

private:
    std::any payload_{};
};

} // namespace quorvane::app::ui
