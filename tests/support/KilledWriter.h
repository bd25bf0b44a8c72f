#pragma once
#include <functional>

// Runs a writer in a child process that reports each value it has committed through a pipe,
// and kills it with SIGKILL once it has reported `reports` of them: what the store holds
// afterwards must contain every write the child saw committed.
struct KilledWriter {
    // `writeOne` makes one write and returns the value committed, or a negative number to
    // give up (the child then exits and `killed` stays false).
    static KilledWriter Run(int reports, const std::function<int()>& writeOne);

    int lastReported = 0;  // the last value the child reported before it died
    bool killed = false;   // it died by the SIGKILL, not by giving up
};
