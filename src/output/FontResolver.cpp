#include "output/FontResolver.h"

#include <QFontDatabase>
#include <QHash>

namespace {

const QString kFallback = QStringLiteral("Liberation Sans");

QString mappedFamily(const QString& requested)
{
    static const QHash<QString, QString> map {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return map.value(requested.trimmed().toLower(), requested.trimmed());
}

} // namespace

bool FontResolver::isInstalled(const QString& family)
{
    static QHash<QString, bool> cache;
    auto it = cache.constFind(family);
    if (it != cache.constEnd())
        return *it;
    const QStringList families = QFontDatabase::families();
    const bool found = families.contains(family, Qt::CaseInsensitive);
    cache.insert(family, found);
    return found;
}

QString FontResolver::resolveFamily(const QString& requested)
{
    const QString family = mappedFamily(requested);
    return isInstalled(family) ? family : kFallback;
}

QFont FontResolver::toQFont(const FontSpec& spec)
{
    QFont font(resolveFamily(spec.name));
    font.setPointSizeF(spec.size > 0 ? spec.size : 10.0);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    // Layout is measured once at a fixed resolution; unhinted outlines keep the
    // widths the same on every device the page is painted on.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
