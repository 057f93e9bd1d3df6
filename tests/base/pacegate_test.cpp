#include "base/pacegate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// One call of a run: the clock moves on by `advance`, then due(last).
struct Step {
    std::chrono::milliseconds advance;
    bool last;
    bool due;
};

struct Calls {
    const char* name;
    std::vector<Step> steps;
};

} // namespace

// A 16 ms gate on a clock the test moves by hand.
TEST(PaceGate, ShowsTheFirstTheLastAndOneCallAFrame)
{
    const Calls runs[] = {
        {"first is due, calls within the frame are not",
         {{0ms, false, true}, {0ms, false, false}, {15ms, false, false}}},
        {"a frame after the last due call is due, measured from that call",
         {{0ms, false, true},
          {10ms, false, false},
          {6ms, false, true},
          {15ms, false, false},
          {1ms, false, true}}},
        {"the last is due within the frame and starts the next frame",
         {{0ms, false, true}, {1ms, true, true}, {15ms, false, false}, {1ms, false, true}}},
        {"a long pause lets the next call through at once",
         {{0ms, false, true}, {1000ms, false, true}, {0ms, false, false}}},
    };
    for (const Calls& run : runs) {
        SCOPED_TRACE(run.name);
        PaceGate::TimePoint now{};
        PaceGate gate(16ms, [&now] { return now; });
        for (std::size_t i = 0; i < run.steps.size(); ++i) {
            now += run.steps[i].advance;
            EXPECT_EQ(gate.due(run.steps[i].last), run.steps[i].due) << "call " << i;
        }
    }
}

// A showing that takes long counts as no work: the next interval starts
// when it ends.
TEST(PaceGate, IntervalCountsFromTheEndOfAShowing)
{
    PaceGate::TimePoint now{};
    PaceGate gate(16ms, [&now] { return now; });
    EXPECT_TRUE(gate.due());
    now += 30ms; // the showing
    gate.shown();
    now += 15ms;
    EXPECT_FALSE(gate.due());
    now += 1ms;
    EXPECT_TRUE(gate.due());
}

TEST(PaceGate, RestartMakesTheNextCallDueAsTheFirst)
{
    PaceGate::TimePoint now{};
    PaceGate gate(16ms, [&now] { return now; });
    EXPECT_TRUE(gate.due());
    EXPECT_FALSE(gate.due());
    gate.restart();
    EXPECT_TRUE(gate.due());
    EXPECT_FALSE(gate.due());
}

// Without a clock of its own the gate runs on the steady clock: a zero
// interval lets every call through, a day-long one only the first and last.
TEST(PaceGate, SteadyClockByDefault)
{
    PaceGate every(0ms);
    EXPECT_TRUE(every.due());
    EXPECT_TRUE(every.due());
    PaceGate rare(24h);
    EXPECT_TRUE(rare.due());
    EXPECT_FALSE(rare.due());
    EXPECT_TRUE(rare.due(true));
}
