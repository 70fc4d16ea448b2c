#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimValue.h"
#include "engine/core/GameObject.h"

namespace glintmoor {

// The properties clips may drive, by the names controller files use ("Transform.localPosition",
// "Image.color"). The transform, the active flag and the image colour come built in; other
// components add theirs once, next to their content registration.
class AnimatableProperties {
public:
    struct Binding {
        std::string name;
        AnimValueType type = AnimValueType::Float;
        // Writes a value of `type`; false when the object lacks what the property belongs to.
        std::function<bool(GameObject&, const AnimValue&)> set;
    };

    static AnimatableProperties& instance();

    // Registering a name again replaces its binding.
    void add(Binding binding);

    template <class V>
    void add(const std::string& name, std::function<bool(GameObject&, const V&)> set) {
        add(Binding{name, animValueTypeOf<V>(),
                    [set = std::move(set)](GameObject& target, const AnimValue& value) {
                        return set(target, std::get<V>(value));
                    }});
    }

    // A plain field of a component on the animated object.
    template <class C, class V>
    void addField(const std::string& name, V C::*member) {
        add<V>(name, [member](GameObject& target, const V& value) {
            C* component = target.getComponent<C>();
            if (component == nullptr) {
                return false;
            }
            component->*member = value;
            return true;
        });
    }

    // Null when no property has that name. The pointer stays valid for the process.
    const Binding* find(const std::string& name) const;

private:
    AnimatableProperties();
    std::map<std::string, Binding> bindings_;
};

}  // namespace glintmoor
