#include "output/TabStops.h"

#include <algorithm>
#include <stdexcept>

namespace {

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
    if (position < 0)
        position = m_stops.empty() ? leftMargin : m_stops.back().position + m_stops.back().width;
    TabStop stop;
    stop.position = position;
    stop.justify = justify == Justify::None ? Justify::Left : justify;
    stop.width = std::max(0.0, width);
    stop.margin = std::max(0, margin) / 100.0;
    stop.boxLines = boxLines & BoxAll;
    stop.shade = std::clamp(shade, 0, 100);
    m_stops.push_back(stop);
}

void TabStops::clearAll()
{
    m_stops.clear();
    for (auto& set : m_saved)
        set.reset();
}

void TabStops::save(int set)
{
    m_saved[setIndex(set)] = m_stops;
}

void TabStops::restore(int set)
{
    const auto& saved = m_saved[setIndex(set)];
    m_stops = saved ? *saved : std::vector<TabStop> {};
}
