// The order shuffle of the games: for i = 0 .. n-2, exchange a[i] with a[j], j drawn from the
// first n - i places of the sequence (not from i .. n-1). The callers reseed right before.
#pragma once

#include "exercise/random.h"

#include <utility>

template <class Sequence> void orderShuffle(Sequence& a, Random& random)
{
    const int n = int(a.size());
    if (n <= 1)
        return;
    for (int i = 0; i <= n - 2; ++i) {
        const int j = random.below(n - i);
        using std::swap;
        swap(a[i], a[j]);
    }
}
