/*
 * Binds the string keys used in content to the members of the interface components. registerAll
 * first fills the name tables of five enums, then registers each component under its type name
 * with its fields and, for some, methods. The keys are plain strings: the compiler checks the
 * member pointers, but a changed key leaves content that uses the old one without its member.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/ActionListCodec.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchSurface.h"

namespace glintmoor {

void UiTypes::registerAll(ComponentRegistry& registry) {
    // An enumerator needs a row in its table to have a name here; one added to the enum alone
    // would compile and stay nameless.
    EnumTable<Image::Type>::define({{"Simple", Image::Type::Simple},
                                    {"Sliced", Image::Type::Sliced},
                                    {"Filled", Image::Type::Filled}});
    EnumTable<Image::FillMethod>::define({{"Horizontal", Image::FillMethod::Horizontal},
                                          {"Vertical", Image::FillMethod::Vertical},
                                          {"Radial360", Image::FillMethod::Radial360}});
    // Nine names, three heights by three sides, each written with the height first.
    EnumTable<Text::Alignment>::define({{"UpperLeft", Text::Alignment::UpperLeft},
                                        {"UpperCenter", Text::Alignment::UpperCenter},
                                        {"UpperRight", Text::Alignment::UpperRight},
                                        {"MiddleLeft", Text::Alignment::MiddleLeft},
                                        {"MiddleCenter", Text::Alignment::MiddleCenter},
                                        {"MiddleRight", Text::Alignment::MiddleRight},
                                        {"LowerLeft", Text::Alignment::LowerLeft},
                                        {"LowerCenter", Text::Alignment::LowerCenter},
                                        {"LowerRight", Text::Alignment::LowerRight}});
    EnumTable<InputField::ContentType>::define(
        {{"Standard", InputField::ContentType::Standard},
         {"IntegerNumber", InputField::ContentType::IntegerNumber},
         {"Alphanumeric", InputField::ContentType::Alphanumeric}});
    EnumTable<ScrollRect::MovementType>::define(
        {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
         {"Elastic", ScrollRect::MovementType::Elastic},
         {"Clamped", ScrollRect::MovementType::Clamped}});

    // UiTraversal paints lower orders first and keeps creation order among equals: of canvases
    // with 0, 5 and 5, the 0 is painted first and the newer 5 last, so UiPointer::hitAt prefers
    // that one where they overlap.
    registry.add<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // With raycastTarget false, UiPointer does not count the image, and the touch can go to a
    // catching graphic painted beneath it.
    registry.add<Image>("Image")
        .field("color", &Image::color)
        .field("sprite", &Image::sprite)
        // "type" names the component in content, so the image's own type goes by another key.
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("raycastTarget", &Image::raycastTarget)
        .method("setNativeSize", &Image::setNativeSize);
    // A label with raycastTarget on catches the touch itself, and UiPointer then climbs from it to
    // the button or field above it.
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth)
        .field("raycastTarget", &Text::raycastTarget);
    // A Button catches no touch by itself: an Image or Text with raycastTarget must sit on its
    // object or below it. The click registered here is the same method that UiPointer::up calls
    // after a tap.
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("pressedScale", &Button::pressedScale)
        .method("click", &Button::click);
    registry.add<InputField>("InputField")
        .field("text", &InputField::text_)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .method("activate", &InputField::activate)
        .method("deactivate", &InputField::deactivate);
    // An enabled ScrollRect also clips everything below it to its own bounds, without needing a
    // Mask.
    registry.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .method("stopMovement", &ScrollRect::stopMovement);
    // inverted turns the clip into a hole: what is below the mask shows only outside its box.
    // showMaskGraphic affects the mask's own graphic alone, not its children.
    registry.add<Mask>("Mask")
        .field("inverted", &Mask::inverted)
        .field("showMaskGraphic", &Mask::showMaskGraphic);
    registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .field("spacing", &HorizontalLayoutGroup::spacing);
    // UiPointer looks for Button, InputField and ScrollRect only, so its touches do not run these
    // three.
    registry.add<TouchSurface>("TouchSurface")
        .field("onPointerDown", &TouchSurface::onPointerDown)
        .field("onDrag", &TouchSurface::onDrag)
        .field("onPointerUp", &TouchSurface::onPointerUp);
}

}  // namespace glintmoor
