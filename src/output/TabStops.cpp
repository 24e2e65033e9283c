/*
 * Turns setTab arguments into TabStop values and keeps up to ten numbered saved copies of the stop
 * list.
 */
#include "output/TabStops.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Sets numbered 1 to 10 map to indexes 0 to 9; any other number throws.
size_t setIndex(int set)
{
    if (set < 1 || set > 10)
        throw std::out_of_range("tab set must be 1 to 10");
    return size_t(set - 1);
}

} // namespace

void TabStops::add(double position, Justify justify, double width, int margin, int boxLines,
    int shade, double leftMargin)
{
    // A negative position chains the stop onto the previous one. For example, a stop at 1.0 with
    // width 2.0 puts the next at 3.0.
    if (position < 0)
        position = stops_.empty() ? leftMargin : stops_.back().position + stops_.back().width;
    TabStop stop;
    stop.position = position;
    stop.justify = justify == Justify::None ? Justify::Left : justify;
    stop.width = std::max(0.0, width);
    // The margin is given in hundredths of an inch, so 50 becomes 0.5 and a negative margin
    // becomes 0.
    stop.margin = std::max(0, margin) / 100.0;
    stop.boxLines = boxLines & BoxAll;
    stop.shade = std::clamp(shade, 0, 100);
    stops_.push_back(stop);
}

void TabStops::clearAll()
{
    stops_.clear();
    for (auto& set : saved_)
        set.reset();
}

void TabStops::save(int set)
{
    saved_[setIndex(set)] = stops_;
}

void TabStops::restore(int set)
{
    const auto& saved = saved_[setIndex(set)];
    stops_ = saved ? *saved : std::vector<TabStop> {};
}
