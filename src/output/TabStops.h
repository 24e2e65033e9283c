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
// HTML canvas so both read setTab's arguments the same way.
class TabStops {
public:
    // A negative position places the stop after the previous one (the first
    // then starts at leftMargin); margin comes in 1/100 in.
    void add(double position, Justify justify, double width, int margin, int boxLines, int shade,
        double leftMargin);
    void clear() { stops_.clear(); }
    void clearAll(); // the stops and every saved set
    void save(int set); // sets 1 to 10; others throw std::out_of_range
    void restore(int set); // a set never saved restores as no stops

    const std::vector<TabStop>& stops() const { return stops_; }
    bool empty() const { return stops_.empty(); }
    size_t size() const { return stops_.size(); }
    const TabStop& operator[](size_t i) const { return stops_[i]; }
    const TabStop& front() const { return stops_.front(); }

private:
    std::vector<TabStop> stops_;
    std::array<std::optional<std::vector<TabStop>>, 10> saved_;
};
