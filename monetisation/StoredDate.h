#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace Orvex::MonetisationManager {

// UTC time at second resolution, as the settings store it.
using StoredTime = std::chrono::sys_seconds;

// The manager's source of "now"; tests give it a fake.
class MonetisationClock {
public:
    virtual ~MonetisationClock() = default;
    virtual StoredTime UtcNow() const = 0;
};

// The real UTC clock.
class SystemMonetisationClock final : public MonetisationClock {
public:
    StoredTime UtcNow() const override;
};

// The earliest time a stored date can hold (01/01/0001 00:00:00); an unreadable date reads as this.
StoredTime EarliestStoredTime();

// "dd/MM/yyyy HH:mm:ss", e.g. 05/03/2026 14:07:09; taken as UTC.
std::string FormatStoredDate(StoredTime time);

// Reads exactly the format above; anything else (empty included) gives EarliestStoredTime().
StoredTime ParseStoredDate(std::string_view text);

// Whole seconds from `from` to `to` (negative when `to` is earlier).
long long SecondsBetween(StoredTime from, StoredTime to);

} // namespace Orvex::MonetisationManager
