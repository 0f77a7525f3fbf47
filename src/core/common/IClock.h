#pragma once
#include <cstdint>

// Time as the program sees it. Each object that reads the time is handed
// its clock (tests hand in fixed ones); SystemClock() is what an object
// reads when it was handed none.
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

// The machine's clock.
const IClock& SystemClock();
