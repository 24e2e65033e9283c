/*
 * Parses number and date patterns and renders values through them. A number pattern is split into
 * up to three sections, and each section is tokenised into digit placeholders, a point and
 * literals; the result is cached per thread. formatNumber picks a section by the value's sign,
 * rounds the magnitude on its shortest decimal text, and render fills the tokens. Date patterns
 * are walked directly, and each run of y, m or d letters becomes one field; ddddd goes through
 * shortDate, which may call formatDate again. Any pattern that cannot be read throws FormatError
 * quoting the whole pattern.
 */
#include "core/Format.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const QString& why, const QString& pattern)
{
    throw FormatError(QStringLiteral("%1 in pattern \"%2\"").arg(why, pattern).toStdString());
}

// Splits at ";" outside quoted text; a quote left open is an error.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        // Inside quotes every character, ';' included, is kept, and only the same kind of quote
        // closes the text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        // Quote characters stay in the section text; parseNumberSection and formatDate remove them
        // later.
        current += c;
    }
    if (!quote.isNull())
        fail(QStringLiteral("Unterminated quote"), pattern);
    // The last section is pushed even when empty, so "0;" yields two sections, the second one
    // empty.
    sections << current;
    return sections;
}

// ---- numbers ----

struct Token {
    enum Kind { IntDigit, FracDigit, Point, Literal } kind;
    QString text;
};

// intPlaceholders counts 0 and # before the point. minInt counts the integer digits from the
// leftmost 0 onward. decimals counts the placeholders after the point, and minDecimals is the
// position of the last 0 among them.
struct NumberSection {
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    int minInt = 0;
    int decimals = 0;
    int minDecimals = 0;
    bool grouping = false;
};

// Returns the index of the closing quote so the caller's ++i steps past it; splitSections has
// already rejected a quote left open.
int readQuoted(const QString& s, int i, NumberSection& section)
{
    const QChar quote = s[i];
    const int end = s.indexOf(quote, i + 1);
    section.tokens.push_back({Token::Literal, s.mid(i + 1, end - i - 1)});
    return end;
}

NumberSection parseNumberSection(const QString& s, const QString& pattern)
{
    NumberSection section;
    bool seenPoint = false;
    int firstZero = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            i = readQuoted(s, i, section);
        } else if (c == u'0' || c == u'#') {
            if (seenPoint) {
                ++section.decimals;
                if (c == u'0')
                    section.minDecimals = section.decimals;
                section.tokens.push_back({Token::FracDigit, {}});
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = section.intPlaceholders;
                ++section.intPlaceholders;
                section.tokens.push_back({Token::IntDigit, {}});
            }
        } else if (c == u',') {
            // A comma after the point is dropped: it is neither grouping nor a literal.
            if (!seenPoint)
                section.grouping = true;
        } else if (c == u'.') {
            if (seenPoint)
                fail(QStringLiteral("Second decimal point"), pattern);
            seenPoint = true;
            section.tokens.push_back({Token::Point, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size()
            && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            fail(QStringLiteral("Scientific notation is not supported"), pattern);
        } else {
            section.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    // Example: "#,#00.0#" gives intPlaceholders 4 and firstZero 2, so minInt is 2; it also gives
    // decimals 2 and minDecimals 1.
    if (firstZero >= 0)
        section.minInt = section.intPlaceholders - firstZero;
    return section;
}

// |value| as decimal digits, rounded half away from zero at `decimals`.
struct Digits {
    std::string integer; // no leading zeros; empty for 0
    std::string fraction; // exactly `decimals` digits
    bool isZero() const
    {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Example: 1.005 at 2 decimals has shortest text "1.005". The fraction digit at index 2 is '5', so
// the value rounds up: "100" becomes "101", which splits into integer "1" and fraction "01".
Digits roundedDigits(double magnitude, int decimals)
{
    // Large enough for fixed notation of any finite double.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    const std::string text(buf, res.ptr);
    const auto point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const bool roundUp = int(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string all = integer + fraction;
    if (roundUp) {
        int i = int(all.size()) - 1;
        // Trailing 9s turn to 0 and carry leftward. When every digit was 9, a leading 1 is added:
        // 9.99 at 1 decimal gives "99", which becomes "100", that is, integer "10" and fraction
        // "0".
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
    }
    Digits d;
    d.fraction = all.substr(all.size() - decimals);
    d.integer = all.substr(0, all.size() - decimals);
    // Leading zeros are removed, so a magnitude below one has an empty integer; render pads it
    // back to minInt.
    d.integer.erase(0, d.integer.find_first_not_of('0'));
    if (d.integer.find_first_not_of('0') == std::string::npos)
        d.integer.clear();
    return d;
}

// A comma goes before each digit whose count of remaining digits is a multiple of three: "1234567"
// becomes "1,234,567".
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// The digits arrive by value because trailing optional fraction zeros are popped here.
QString render(const NumberSection& section, Digits d)
{
    QString integer = QString::fromStdString(d.integer);
    if (integer.size() < section.minInt)
        integer = QString(section.minInt - integer.size(), u'0') + integer;
    if (section.grouping)
        integer = groupThousands(integer);
    // Fraction zeros past the last '0' placeholder are dropped: 2.50 under "0.0#" prints "2.5".
    while (int(d.fraction.size()) > section.minDecimals && d.fraction.back() == '0')
        d.fraction.pop_back();

    QString out;
    bool integerDone = false;
    int fracIndex = 0;
    for (const Token& t : section.tokens) {
        switch (t.kind) {
        // The whole integer, however long, is written at the first integer placeholder and later
        // ones add nothing, so 12345 under "00" still prints in full.
        case Token::IntDigit:
            if (!integerDone)
                out += integer;
            integerDone = true;
            break;
        case Token::Point:
            // A pattern with a point but no integer placeholder still gets its integer here.
            if (!integerDone)
                out += integer;
            integerDone = true;
            // The point is printed only when a fraction digit survives, so 3 under "0.##" prints
            // "3".
            if (!d.fraction.empty())
                out += u'.';
            break;
        case Token::FracDigit:
            if (fracIndex < int(d.fraction.size()))
                out += QChar(d.fraction[fracIndex]);
            ++fracIndex;
            break;
        case Token::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// ---- dates ----

const char* const monthNames[] = {"January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
// Listed Monday first to match QDate::dayOfWeek, which numbers Monday as 1.
const char* const dayNames[]
    = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString pad(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// run is the length of a run of one letter in either case. A y run of 3 or more prints four
// digits, an m run of 4 or more gives the full month name, and a d run longer than five fails.
QString dateField(QChar letter, int run, const QDate& date, const QString& pattern)
{
    switch (letter.toLower().unicode()) {
    case 'y':
        // Two-digit years keep only the last two digits, e.g. 2024 prints "24".
        return run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
    case 'm':
        if (run == 1)
            return QString::number(date.month());
        if (run == 2)
            return pad(date.month(), 2);
        if (run == 3)
            return QString::fromLatin1(monthNames[date.month() - 1]).left(3);
        return QString::fromLatin1(monthNames[date.month() - 1]);
    case 'd':
        if (run <= 2)
            return run == 1 ? QString::number(date.day()) : pad(date.day(), 2);
        if (run == 3)
            return QString::fromLatin1(dayNames[date.dayOfWeek() - 1]).left(3);
        if (run == 4)
            return QString::fromLatin1(dayNames[date.dayOfWeek() - 1]);
        // shortDate may call formatDate again with its own fixed pattern.
        if (run == 5)
            return shortDate(date);
        break;
    }
    fail(QStringLiteral("Unknown date field \"%1\"").arg(QString(run, letter)), pattern);
}

bool isDateLetter(QChar c)
{
    const char16_t l = c.toLower().unicode();
    return l == 'y' || l == 'm' || l == 'd';
}

// These letters are rejected instead of copied, so a time pattern given to formatDate fails at
// once.
bool isTimeLetter(QChar c)
{
    const char16_t l = c.toLower().unicode();
    return l == 'h' || l == 'n' || l == 's' || l == 'z' || l == 't';
}

} // namespace

namespace {

struct NumberPattern {
    std::vector<NumberSection> sections;
    bool ownNegative = false; // a second section, not empty
    bool ownZero = false; // a third section, not empty
};

NumberPattern parseNumberPattern(const QString& pattern)
{
    if (pattern.isEmpty())
        fail(QStringLiteral("Empty number pattern"), pattern);
    const QStringList texts = splitSections(pattern);
    if (texts.size() > 3)
        fail(QStringLiteral("More than three sections"), pattern);
    NumberPattern parsed;
    for (const QString& s : texts)
        parsed.sections.push_back(parseNumberSection(s, pattern));
    // An empty second section, as in "0;;0", means negatives use the first section with a minus
    // sign.
    parsed.ownNegative = texts.size() >= 2 && !texts[1].isEmpty();
    parsed.ownZero = texts.size() == 3 && !texts[2].isEmpty();
    return parsed;
}

// A report formats thousands of figures with a handful of patterns: each is
// parsed once per thread (a faulty one is not kept and fails every time).
const NumberPattern& numberPattern(const QString& pattern)
{
    thread_local QHash<QString, NumberPattern> parsed;
    if (auto it = parsed.constFind(pattern); it != parsed.constEnd())
        return *it;
    NumberPattern p = parseNumberPattern(pattern);
    // The per-thread cache is bounded: at 256 entries it is emptied wholesale before the new
    // pattern goes in.
    if (parsed.size() >= 256)
        parsed.clear();
    return *parsed.insert(pattern, std::move(p));
}

} // namespace

QString formatNumber(const QString& pattern, double value)
{
    // The pattern is parsed, and may throw, before the value is checked, so a bad pattern fails
    // even for NaN.
    const NumberPattern& parsed = numberPattern(pattern);
    const std::vector<NumberSection>& sections = parsed.sections;
    if (!std::isfinite(value))
        return nonFinite(value);

    const bool negative = value < 0;
    const bool ownNegative = negative && parsed.ownNegative;
    const NumberSection& chosen = ownNegative ? sections[1] : sections[0];
    // Rounding uses the chosen section's decimals, so the negative section may round differently
    // from the positive one.
    const Digits digits = roundedDigits(std::fabs(value), chosen.decimals);
    // Example: -0.004 under "0.00;(0.00)" rounds to zero and prints "0.00" from the first section,
    // not "(0.00)".
    if (digits.isZero()) {
        if (parsed.ownZero)
            return render(sections[2], roundedDigits(0.0, sections[2].decimals));
        return render(sections[0], roundedDigits(0.0, sections[0].decimals));
    }
    const QString text = render(chosen, digits);
    // The minus sign goes before everything, literals included, and only when there is no negative
    // section of its own.
    return negative && !ownNegative ? u'-' + text : text;
}

QString formatDate(const QString& pattern, const QDate& date)
{
    if (pattern.isEmpty())
        fail(QStringLiteral("Empty date pattern"), pattern);
    splitSections(pattern); // rejects an open quote before anything is printed
    // An invalid date yields an empty string, but only after the pattern checks above.
    if (!date.isValid())
        return {};
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            // splitSections has already checked that this quote is closed.
            const int end = pattern.indexOf(c, i + 1);
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (isDateLetter(c)) {
            int run = 1;
            // The run counts neighbouring letters of the same kind regardless of case, so "Mmm" is
            // a three-letter month.
            while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
                ++run;
            out += dateField(c, run, date, pattern);
            i += run;
        } else if (isTimeLetter(c)) {
            fail(QStringLiteral("A date has no time field \"%1\"").arg(c), pattern);
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QLocale locale = QLocale::system();
    // Without a configured locale, the agency's US form.
    if (locale.language() == QLocale::C)
        return formatDate(QStringLiteral("m/d/yyyy"), date);
    return locale.toString(date, QLocale::ShortFormat);
}
