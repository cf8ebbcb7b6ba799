#pragma once
#include "framework/AbstractService.h"

namespace Brackenfold {

// The framework's sound service (published as Services::Sound).
class SoundManager : public AbstractService {
public:
    void Setup() override {}
};

} // namespace Brackenfold
