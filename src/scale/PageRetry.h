#pragma once

// A data page lost on the line (a checksum error, dropped bytes) is asked for again after one, two
// and three seconds without a page; after five seconds without one the series counts as
// interrupted. The wait counts down in ticks of 100 ms from `WaitTicks`, and starts again with
// every page that arrives; the requests already sent for a series are not made again, so a series
// gets three repeated requests at most.
namespace PageRetry {

inline constexpr int WaitTicks = 50;

// Whether the page is asked for again with `ticksLeft` ticks of the wait left, when the last repeated
// request of the series went out at `lastAskedAt` ticks left (`WaitTicks` before the first).
constexpr bool due(int ticksLeft, int lastAskedAt)
{
    return ticksLeft < lastAskedAt && ticksLeft <= WaitTicks - 10 && ticksLeft > WaitTicks - 40 &&
           ticksLeft % 10 == 0;
}

} // namespace PageRetry
