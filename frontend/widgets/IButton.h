#pragma once

namespace Assets::scripts::ui {

enum class BUTTONSTATE { DEFAULT = 0, ACTIVE = 1 };

// What every front-end button answers to; scenes bind the pointer events to these.
class IButton {
public:
    virtual ~IButton() = default;
    virtual void onClick() = 0;
    virtual void onActive() = 0;
    virtual void onPressed() = 0;
    virtual void onDefault() = 0;
};

} // namespace Assets::scripts::ui
