/*
 * Swaps each control character for a space, one for one, so the text keeps its length.
 */
#include "core/PageText.h"

QString pageText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return out;
}
