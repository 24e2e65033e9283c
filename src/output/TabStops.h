#pragma once

#include "output/ReportCanvas.h"

#include <array>
#include <optional>
#include <vector>

// One tab stop of a canvas, in inches.
struct TabStop {
    double position = 0;
    Justify justify = Justify::Left;
    double width = 0;
    double margin = 0;
    int boxLines = 0;
    int shade = 0; // percent
};

// The stops of a canvas and its ten saved sets, shared by the page and the
// HTML canvas so both read SetTab's arguments the same way.
class TabStops {
public:
    // A negative position places the stop after the previous one (the first
    // then starts at leftMargin); margin comes in 1/100 in.
    void add(double position, Justify justify, double width, int margin, int boxLines, int shade,
        double leftMargin);
    void clear() { m_stops.clear(); }
    void clearAll(); // the stops and every saved set
    void save(int set); // sets 1 to 10; others throw std::out_of_range
    void restore(int set); // a set never saved restores as no stops

    const std::vector<TabStop>& stops() const { return m_stops; }
    bool empty() const { return m_stops.empty(); }
    size_t size() const { return m_stops.size(); }
    const TabStop& operator[](size_t i) const { return m_stops[i]; }
    const TabStop& front() const { return m_stops.front(); }

private:
    std::vector<TabStop> m_stops;
    std::array<std::optional<std::vector<TabStop>>, 10> m_saved;
};
