#include "app/src/ui/textures.hpp"

namespace quorvane::app::ui {

void TextureFreeQueue::push(TextureId id) {
    const std::lock_guard lock(mutex_);
    ids_.push_back(id);
}

std::vector<TextureId> TextureFreeQueue::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(ids_, {});
}

TextureHandle::Record::~Record() {
    if (queue && id.value != 0) {
        queue->push(id);
    }
}

const std::string& TextureHandle::name() const {
    static const std::string empty;
    return record_ ? record_->name : empty;
}

} // namespace quorvane::app::ui
