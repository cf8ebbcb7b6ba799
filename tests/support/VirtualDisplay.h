#pragma once
#include <string>
#include <sys/types.h>

namespace testsupport {

// An Xvfb server of the test's own on a free display number, for a window that must really
// open. Start() is false when no Xvfb can be had (the test then skips). While it runs,
// DISPLAY names it; the earlier value comes back when it stops.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Start();
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
    bool hadDisplay_ = false;
    std::string oldDisplay_;
};

} // namespace testsupport
