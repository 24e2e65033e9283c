#pragma once

#include <QString>

namespace rdef {

// A date pattern holds d, m or y outside quoted text; a number pattern never does.
inline bool isDatePattern(const QString& pattern)
{
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (QStringLiteral("dmyDMY").contains(c))
            return true;
    }
    return false;
}

} // namespace rdef
