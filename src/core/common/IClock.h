#pragma once
#include <cstdint>

// Time as the program sees it; tests inject fixed values.
class IClock {
public:
    virtual ~IClock() = default;
    // Calendar time in seconds since the epoch.
    virtual int64_t Now() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t TickCount() const = 0;
};

class CSystemClock : public IClock {
public:
    int64_t Now() const override;
    uint32_t TickCount() const override;
};

// The clock every part of the program uses; never null.
IClock& GetClock();
// Installs another clock (tests); nullptr restores the system clock.
void SetClock(IClock* clock);
