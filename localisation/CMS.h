#pragma once
#include "framework/AbstractService.h"

namespace Brackenfold {

// The text service (published as Services::CMS).
class CMS : public AbstractService {
public:
    void Setup() override {}
};

} // namespace Brackenfold
