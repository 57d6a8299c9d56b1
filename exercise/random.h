// The random draws of the games. The program draws from a generator seeded by the clock; tests
// script the draws, so a shuffle's result can be checked exactly.
#pragma once

class Random
{
public:
    virtual ~Random() = default;
    virtual void reseedFromClock() = 0;
    virtual int below(int n) = 0; // uniform in [0, n)
};
