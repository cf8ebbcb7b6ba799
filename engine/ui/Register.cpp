/*
 * Describes the interface enums and components to the type registry, so they can be reached
 * through text names instead of C++ members. Enums come first, then the layout and canvas types,
 * then the graphics, then the controls and the event trigger. A Field entry points straight at a
 * member, so writing it runs none of the component's code; a Property entry goes through a getter
 * and a setter instead. Graphic and Selectable are registered ahead of the types here that name
 * them as base.
 */
#include "engine/ui/Register.h"

#include "engine/reflect/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycasters.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCodecs.h"

namespace engine::ui {

void Register() {
    using reflect::EnumNames;
    using reflect::Type;
    // The strings here and in the enum tables below are spelled like their enumerators but are
    // independent of them: renaming one in C++ doesn't change the name the registry holds.
    EnumNames::Register<CanvasScaleMode>(
        {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    EnumNames::Register<ImageType>({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumNames::Register<MovementType>(
        {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    EnumNames::Register<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                                          {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
    EnumNames::Register<InputContentType>(
        {{"Standard", InputContentType::Standard}, {"IntegerNumber", InputContentType::IntegerNumber}});
    EnumNames::Register<FillMethod>({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});

    // Anchors, pivot and sizeDelta are plain fields, so writing them leaves the Transform's
    // localPosition as it is until Sync or set_anchoredPosition runs. anchoredPosition is a
    // property because its getter takes in moves of the Transform and its setter writes
    // localPosition.
    Type<RectTransform>("RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
    Type<Canvas>("Canvas")
        .Base<Behaviour>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    Type<CanvasScaler>("CanvasScaler")
        .Base<Behaviour>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // Selectable reads interactable and ignoreParentGroups afresh at each check, so a plain field
    // write is enough for it to notice.
    Type<CanvasGroup>("CanvasGroup")
        .Base<Behaviour>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // The default mask -1 has every bit set, so it selects every layer.
    Type<Physics2DRaycaster>("Physics2DRaycaster").Base<Behaviour>().Field("eventMask", &Physics2DRaycaster::eventMask);
    Type<RectMask2D>("RectMask2D").Base<Behaviour>();

    Type<Graphic>("Graphic").Base<Behaviour>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    Type<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)   // "type" is the scene format's own key
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);
    // The text is a plain field here, unlike InputField's, and InputField writes its filtered text
    // straight into it.
    Type<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wordWrap", &Text::wordWrap)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("marginLeft", &Text::marginLeft)
        .Field("marginTop", &Text::marginTop)
        .Field("marginRight", &Text::marginRight)
        .Field("marginBottom", &Text::marginBottom);

    // interactable goes through its setter so that the tint changes with it at once. targetGraphic
    // may stay unset: Awake then looks for a Graphic on the same object.
    Type<Selectable>("Selectable")
        .Base<Behaviour>()
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property("interactable", &Selectable::interactable, &Selectable::set_interactable);
    Type<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
    // The settings and the event are registered; velocity and the normalized position are not.
    Type<ScrollRect>("ScrollRect")
        .Base<Behaviour>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
    Type<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::value, &Slider::set_value)
        .Field("onValueChanged", &Slider::onValueChanged);
    // text goes through set_text, which filters with the contentType and characterLimit in force
    // at that moment. Both are plain fields, so tightening them later leaves the present text
    // uncut until text is next set: "1234" stays whole when the limit becomes 2.
    Type<InputField>("InputField")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Property("text", &InputField::text, &InputField::set_text)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit);
    Type<EventTrigger>("EventTrigger")
        .Base<Behaviour>()
        .Field("pointerEnter", &EventTrigger::pointerEnter)
        .Field("pointerExit", &EventTrigger::pointerExit)
        .Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp)
        .Field("pointerClick", &EventTrigger::pointerClick)
        .Field("beginDrag", &EventTrigger::beginDrag)
        .Field("drag", &EventTrigger::drag)
        .Field("endDrag", &EventTrigger::endDrag);
}

} // namespace engine::ui
