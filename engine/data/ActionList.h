#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"

namespace glintmoor {

// An event that content binds to operations of components in the same scene or template (a
// button's click calling Dialog.Close), plus listeners added in code. Content writes it as
// [{"object": "Path/To/Object", "component": "Dialog", "method": "Close"}, ...] (read by
// ActionListCodec.h, which only the registrations of such fields need).
class ActionList {
public:
    // A binding calls an operation without arguments, or one that takes the touch (`touch`) when
    // the list is invoked with one.
    struct Binding {
        Ref<Component> target;
        std::function<void(Component&)> call;
        std::function<void(Component&, const PointerEvent&)> touch;
    };

    std::size_t addListener(std::function<void()> listener) {
        std::size_t id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void removeListener(std::size_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    void addBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    std::size_t bindingCount() const { return bindings_.size(); }

    // Content bindings first, then code listeners, each on a copy so a call may change the list.
    // An operation that takes a touch is called only with one.
    void invoke() const { run(nullptr); }
    // The same for a touch: operations that take it get it.
    void invoke(const PointerEvent& touch) const { run(&touch); }

private:
    void run(const PointerEvent* touch) const {
        std::vector<Binding> bindings = bindings_;
        for (auto& b : bindings) {
            Component* c = b.target.get();
            if (c == nullptr) {
                continue;
            }
            if (b.touch) {
                if (touch != nullptr) {
                    b.touch(*c, *touch);
                }
            } else {
                b.call(*c);
            }
        }
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) {
            listener();
        }
    }

    std::vector<Binding> bindings_;
    std::vector<std::pair<std::size_t, std::function<void()>>> listeners_;
    std::size_t nextId_ = 1;
};

}  // namespace glintmoor
