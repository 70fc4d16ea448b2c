#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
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

    // Code listeners, after the content's bindings.
    std::size_t addListener(std::function<void()> listener) {
        return listeners_.add(std::move(listener));
    }
    void removeListener(std::size_t id) { listeners_.remove(id); }
    void removeAllListeners() { listeners_.clear(); }
    void addBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    std::size_t bindingCount() const { return bindings_.size(); }

    // Content bindings first, on a copy so a call may change them, then code listeners.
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
        listeners_.notify();
    }

    std::vector<Binding> bindings_;
    // Mutable: invoking a list is not changing it, yet the walk prunes listeners of dead owners.
    mutable ListenerList<> listeners_;
};

}  // namespace glintmoor
