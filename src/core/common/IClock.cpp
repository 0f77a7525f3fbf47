#include "core/common/IClock.h"
#include <chrono>

int64_t CSystemClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

uint32_t CSystemClock::TickCount() const
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const IClock& SystemClock()
{
    static const CSystemClock clock;
    return clock;
}
