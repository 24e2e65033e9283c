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

    void Execute();
    // Fires BodyHeader again (after a page break, for instance).
    void ReprintBodyHeader();

    bool rowFlag() const { return m_rowFlag; }
    void setRowFlag(bool on) { m_rowFlag = on; }
    int rowCount() const { return m_rows; } // rows started in this run

private:
    void fire(const Event& event);

    bool m_rowFlag = true;
    int m_rows = 0;
};
