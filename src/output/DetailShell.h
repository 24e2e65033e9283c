#pragma once

#include <functional>

// The row-loop driver of a report body: BodyBefore, BodyHeader, then for each
// row RowBefore, RowPrint, RowAfter, then BodyFooter, BodyAfter.
//
// The row flag is set before RowBefore and again before RowAfter: RowBefore
// clears it to skip RowPrint for this row, RowAfter clears it to end the loop.
// Skipping one row therefore never ends the report by accident.
class DetailShell {
public:
    using Event = std::function<void(DetailShell&)>;

    Event BodyBefore;
    Event BodyHeader;
    Event RowBefore;
    Event RowPrint;
    Event RowAfter;
    Event BodyFooter;
    Event BodyAfter;

    void execute();
    // Fires BodyHeader again (after a page break, for instance).
    void reprintBodyHeader();

    bool rowFlag() const { return rowFlag_; }
    void setRowFlag(bool on) { rowFlag_ = on; }
    int rowCount() const { return rows_; } // rows started in this run

private:
    void fire(const Event& event);

    bool rowFlag_ = true;
    int rows_ = 0;
};
