/*
 * Holds an entry field's text and decides which typed or assigned characters enter it. Text from
 * code comes through set_text and typed text through OnTextInput; both go through Filter, which
 * works on whole UTF-8 characters, and raise onValueChanged only when the result differs. Typing
 * is taken only while focused_ is set, which a click or selection does on an interactable field
 * and a deselection or Submit undoes.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// UTF-8 code points of the text, each as its bytes.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray byte
        // counts as one character, so the loop keeps advancing.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::string InputField::Filter(const std::string& value, const std::string& kept) const {
    std::string out = kept;
    size_t count = Characters(kept).size();
    for (const std::string& ch : Characters(value)) {
        if (characterLimit > 0 && int(count) >= characterLimit) break;
        if (contentType == InputContentType::IntegerNumber) {
            const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // A minus counts only as the very first character, kept text included: "1-2" filters
            // to "12".
            const bool sign = ch == "-" && out.empty();
            if (!digit && !sign) continue;
        } else if (ch == "\n" || ch == "\r") {
            continue;
        }
        out += ch;
        ++count;
    }
    return out;
}

void InputField::set_text(std::string value) {
    std::string filtered = Filter(value, {});
    if (filtered == text_) return;
    text_ = std::move(filtered);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Start() { Show(); }

void InputField::Show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->gameObject().SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem::current().currentSelectedGameObject() != &gameObject())
        EventSystem::current().SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deselects the field can't end the same edit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnTextInput(const TextInputEvent& e) {
    if (!focused_ || !IsInteractable()) return;
    switch (e.kind) {
        case TextInputEvent::Kind::Text: {
            std::string next = Filter(e.text, text_);
            if (next == text_) return;
            text_ = std::move(next);
            Show();
            onValueChanged.Invoke(text_);
            break;
        }
        case TextInputEvent::Kind::Backspace: {
            auto chars = Characters(text_);
            if (chars.empty()) return;
            text_.resize(text_.size() - chars.back().size());
            Show();
            onValueChanged.Invoke(text_);
            break;
        }
        case TextInputEvent::Kind::Submit: {
            // A copy, since a listener may change text_ while the event runs; onEndEdit then gets
            // the changed text.
            const std::string submitted = text_;
            onSubmit.Invoke(submitted);
            DeactivateInputField();
            break;
        }
    }
}

} // namespace engine::ui
