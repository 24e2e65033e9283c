/*
 * Runs the body events in order around a row loop that repeats while RowAfter leaves the row flag
 * set; reprintBodyHeader fires BodyHeader alone.
 */
#include "output/DetailShell.h"

void DetailShell::fire(const Event& event)
{
    if (event)
        event(*this);
}

void DetailShell::execute()
{
    rows_ = 0;
    fire(BodyBefore);
    fire(BodyHeader);
    // At least one row always starts, even when there is no data.
    do {
        ++rows_;
        rowFlag_ = true;
        fire(RowBefore);
        if (rowFlag_)
            fire(RowPrint);
        rowFlag_ = true;
        fire(RowAfter);
        // Without a RowAfter nothing could end the loop: one row only.
        if (!RowAfter)
            rowFlag_ = false;
    } while (rowFlag_);
    fire(BodyFooter);
    fire(BodyAfter);
}

void DetailShell::reprintBodyHeader()
{
    fire(BodyHeader);
}
