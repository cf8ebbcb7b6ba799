#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class InputContentType { Standard, IntegerNumber };

// A one-line text entry. A tap selects it and it takes keyboard text (and Backspace, Enter)
// while selected; Enter or losing the selection ends the edit (onEndEdit). Enter also
// submits the text (onSubmit, before onEndEdit); losing the selection does not. The text, also
// when set by code, keeps only what the content type allows (IntegerNumber: digits with an
// optional leading '-') and at most characterLimit characters (0: no limit).
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public ITextInputHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSubmit;

    std::string text() const { return text_; }
    void set_text(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void OnPointerClick(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const TextInputEvent& e) override;

private:
    // `value` cut to what the content type and the limit allow after `kept` characters.
    std::string Filter(const std::string& value, const std::string& kept) const;
    void Show();

    std::string text_;
    bool focused_ = false;
};

} // namespace engine::ui
