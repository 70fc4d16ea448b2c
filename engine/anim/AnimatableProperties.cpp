/*
 * Keeps one process-wide table from property name to a setter taking an AnimValue. The typed add()
 * and addField() wrap their setters into a Binding that records the value type, and find() hands
 * out pointers into the table.
 */
#include "engine/anim/AnimatableProperties.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace glintmoor {

AnimatableProperties& AnimatableProperties::instance() {
    // Built on the first call, so the built-in names are present before a caller can add or look
    // up any.
    static AnimatableProperties properties;
    return properties;
}

AnimatableProperties::AnimatableProperties() {
    add<glm::vec3>("Transform.localPosition", [](GameObject& target, const glm::vec3& value) {
        target.transform().setLocalPosition(value);
        return true;
    });
    add<glm::vec3>("Transform.localScale", [](GameObject& target, const glm::vec3& value) {
        target.transform().setLocalScale(value);
        return true;
    });
    add<glm::vec3>("Transform.localEulerAngles", [](GameObject& target, const glm::vec3& value) {
        target.transform().setLocalEulerAngles(value);
        return true;
    });
    add<bool>("GameObject.active", [](GameObject& target, const bool& value) {
        target.setActive(value);
        return true;
    });
    // Unlike the setters above, these return false when the object lacks the component.
    addField("Image.color", &Image::color);
    addField("Image.fillAmount", &Image::fillAmount);
    addField("Text.color", &Text::color);
    addField("RectTransform.anchoredPosition", &RectTransform::anchoredPosition);
    addField("RectTransform.sizeDelta", &RectTransform::sizeDelta);
}

void AnimatableProperties::add(Binding binding) {
    // Assigning in place keeps the node, so pointers handed out by find() stay valid.
    std::string name = binding.name;
    bindings_[name] = std::move(binding);
}

// A pointer obtained earlier sees a later replacement under the same name, including its type.
const AnimatableProperties::Binding* AnimatableProperties::find(const std::string& name) const {
    auto it = bindings_.find(name);
    return it == bindings_.end() ? nullptr : &it->second;
}

}  // namespace glintmoor
