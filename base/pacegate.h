#pragma once

#include <chrono>
#include <functional>

// Paces a long loop's progress display: showing progress and letting window
// events run after every item costs far more than the work of a small item,
// while a screen shows no more than one frame in about 16 ms. The first call
// is due; after it, a call is due once `interval` has passed since the last
// showing (its due call, or its end when the caller tells it), and a call for
// the last item always is.
class PaceGate
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    // About one frame of a 60 Hz screen.
    static constexpr std::chrono::milliseconds kFrame{16};

    // `clock` stands in for the steady clock (for tests); none: the steady clock.
    explicit PaceGate(std::chrono::nanoseconds interval = kFrame, Clock clock = {});

    // True when the caller is to show its progress now: on the first call,
    // when `last` is set, and when `interval` has passed since the last call
    // that answered true.
    bool due(bool last = false);
    // The caller's showing ends now: the next interval counts from here, so a
    // slow showing does not take the place of the work between showings.
    void shown() { lastDue_ = now(); }
    // The next call is due again, as the first.
    void restart() { started_ = false; }

private:
    TimePoint now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    std::chrono::nanoseconds interval_;
    Clock clock_;
    TimePoint lastDue_{};
    bool started_ = false;
};
