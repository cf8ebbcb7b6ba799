#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "framework/MulticastEvent.h"

// A year-of-birth gate panel: the entered year passes when the age it gives lies within
// minAge..maxAge. It raises one outcome; its owner closes it.
class DOBPanelEntry final : public engine::Behaviour {
public:
    using OnSuccessHandler = Brackenfold::MulticastEvent<>;
    using OnFailHandler = Brackenfold::MulticastEvent<>;

    int minAge = 18;
    int maxAge = 120;
    engine::Ref<engine::ui::InputField> DOBInput;
    OnSuccessHandler OnSuccess;
    OnFailHandler OnFail;

    void Start() override;
    void OnDisable() override;

    void HandleSubmitDOB();
    void handleSuccess();
    void handleFail();

    // The device's current year, local time.
    static int CurrentYear();
    // A whole number that fits an int (surrounding spaces and a sign allowed), or none.
    static std::optional<int> ParseYear(std::string_view text);

private:
    std::optional<std::string> _storedScreen;
    bool _decided = false;
};
