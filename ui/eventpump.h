#pragma once

#include "base/pacegate.h"

// Lets pending window events run for a long operation's progress display:
// on the first call, then on about one call a frame (see PaceGate).
class EventPump
{
public:
    void operator()();

private:
    PaceGate pace_;
};
