/*
 * Escapes text by walking whole code points, so a character outside the BMP becomes one &#N;
 * reference carrying its full value rather than two surrogate halves. ASCII passes through except
 * the five markup characters.
 */
#include "core/HtmlEscape.h"

#include <QList>

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const auto codes = text.toUcs4();
    for (char32_t c : codes) {
        switch (c) {
        case U'&':
            out += QLatin1String("&amp;");
            break;
        case U'<':
            out += QLatin1String("&lt;");
            break;
        case U'>':
            out += QLatin1String("&gt;");
            break;
        case U'"':
            out += QLatin1String("&quot;");
            break;
        case U'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            if (c < 0x80)
                out += QChar(char16_t(c));
            else
                out += QStringLiteral("&#%1;").arg(uint(c));
        }
    }
    return out;
}
