#pragma once

// Small deterministic random source (splitmix64): the same seed gives the
// same numbers on every platform and library version.

#include <QtGlobal>

#include <cmath>
#include <vector>

namespace demo {

class DemoRandom {
public:
    explicit DemoRandom(quint64 seed)
        : state_(seed)
    {
    }

    quint64 next()
    {
        quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    int below(int n) { return int(next() % quint64(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); } // inclusive
    bool chance(double p) { return real() < p; }
    double normal()
    {
        const double u = 1.0 - real();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * real());
    }
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[size_t(below(int(items.size())))];
    }

private:
    quint64 state_;
};

} // namespace demo
