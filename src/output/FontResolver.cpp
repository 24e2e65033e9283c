/*
 * Turns report font specs into QFonts and measures text widths with them. A face name goes through
 * a fixed alias table and then an installed-family check, and falls back to one sans family when
 * neither applies. TextMeasure measures against a 1×1 image that carries the wanted resolution. It
 * caches per-character advances and per-pair corrections, so Latin-1 widths are summed from tables
 * instead of shaping every string.
 */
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
    // Keys are lowercase and the request is trimmed and lowercased, so " Times New Roman " maps to
    // the serif family; an unlisted name comes back only trimmed.
    return map.value(requested.trimmed().toLower(), requested.trimmed());
}

} // namespace

bool FontResolver::isInstalled(const QString& family)
{
    // Results are kept for the rest of the run, so the font database is listed once per distinct
    // spelling; the cache key is the exact string while the match is case-insensitive.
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
    // A name that is neither mapped nor installed, such as an unknown face, becomes the fallback
    // rather than being left to Qt's own substitution.
    return isInstalled(family) ? family : kFallback;
}

QFont FontResolver::toQFont(const FontSpec& spec)
{
    QFont font(resolveFamily(spec.name));
    // A size of zero or below becomes 10 points.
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

#include <QImage>

#include <cmath>
#include <limits>

namespace {

// NaN marks a slot not yet measured; any real width, zero included, is a valid cached value.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

const QPaintDevice* deviceAt(double dpi)
{
    // One image per whole-number resolution, made on first request and kept; 96.0 and 96.4 dpi
    // share key 96, whose dots per metre are round(96 / 0.0254) = 3780.
    static QHash<int, QImage*> devices;
    const int key = int(std::lround(dpi));
    QImage*& image = devices[key];
    if (!image) {
        image = new QImage(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(dpi / 0.0254));
        image->setDotsPerMeterX(dpm);
        image->setDotsPerMeterY(dpm);
    }
    return image;
}

// Text the pair cache measures exactly: Latin-1, and no three-letter ligatures.
bool pairMeasurable(QStringView text)
{
    // Control characters and anything past Latin-1 go to the shaper; this range also keeps every
    // table index below 256.
    for (QChar c : text) {
        if (c.unicode() >= 256 || c.unicode() < 32)
            return false;
    }
    // Any "ff" sends the whole string to the shaper, because a pair correction cannot express a
    // ligature of three letters such as ffi.
    return !text.contains(u"ff");
}

} // namespace

TextMeasure::TextMeasure(const FontSpec& spec, double dpi)
    : metrics_(FontResolver::toQFont(spec), deviceAt(dpi))
    , advances_(256, kUnknown)
{
}

double TextMeasure::shapedWidth(QStringView text) const
{
    return metrics_.horizontalAdvance(text.toString());
}

double TextMeasure::advance(char16_t c) const
{
    // The caller guarantees c is below 256; each character is shaped once and then reused.
    double& a = advances_[c];
    if (std::isnan(a))
        a = shapedWidth(QStringView(&c, 1));
    return a;
}

double TextMeasure::pairCorrection(char16_t a, char16_t b) const
{
    // The 256 × 256 table is allocated only when a measurable string of two or more characters
    // first needs a pair.
    if (pairs_.empty())
        pairs_.assign(65536, kUnknown);
    // The index is a * 256 + b: 'A','V' (65, 86) gives 65 * 256 + 86 = 16726.
    double& p = pairs_[size_t(a) << 8 | b];
    if (std::isnan(p)) {
        const char16_t pair[2] = {a, b};
        // The correction is what shaping the pair adds to the two lone advances; a shaped "AV" of
        // 14.2 px against advances of 8.0 and 7.5 gives -1.3.
        p = shapedWidth(QStringView(pair, 2)) - advance(a) - advance(b);
    }
    return p;
}

double TextMeasure::width(QStringView text) const
{
    if (!pairMeasurable(text))
        return shapedWidth(text);
    // For "AVA" the sum is adv(A) + adv(V) + adv(A) + corr(A,V) + corr(V,A).
    double w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        w += advance(c);
        if (i > 0)
            w += pairCorrection(text[i - 1].unicode(), c);
    }
    return w;
}
