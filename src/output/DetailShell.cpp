#include "output/DetailShell.h"

void DetailShell::fire(const Event& event)
{
    if (event)
        event(*this);
}

void DetailShell::Execute()
{
    m_rows = 0;
    fire(BodyBefore);
    fire(BodyHeader);
    do {
        ++m_rows;
        m_rowFlag = true;
        fire(RowBefore);
        if (m_rowFlag)
            fire(RowPrint);
        m_rowFlag = true;
        fire(RowAfter);
        // Without a RowAfter nothing could end the loop: one row only.
        if (!RowAfter)
            m_rowFlag = false;
    } while (m_rowFlag);
    fire(BodyFooter);
    fire(BodyAfter);
}

void DetailShell::ReprintBodyHeader()
{
    fire(BodyHeader);
}
