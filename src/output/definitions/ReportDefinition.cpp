/*
 * Reads a JSON report project into ReportDefinition values and checks it, so that every error
 * becomes one DefinitionError naming the file, the line and the report, band and item.
 * loadReportProject checks the file's kind and size and hands the bytes to parseReportProject.
 * That function runs QJsonDocument for the syntax and JsonLines for object lines and repeated
 * keys, then walks reports, bands and items through definition, band and item. Place travels down
 * that walk, adding path steps and labels, so a failure deep inside can still say where it is.
 * Field names without a connection take their band's connection while parsing.
 */
#include "output/definitions/ReportDefinition.h"

#include "core/Format.h"
#include "output/PageDocument.h"
#include "output/definitions/PatternKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace rdef {

namespace {

// The root's "format" must equal this text exactly, or the file is refused.
const QString FormatTag = QStringLiteral("merivane report definitions 1");

struct BandName {
    const char* name;
    BandKind kind;
};
// Turns a band's "band" text into its kind; the error at unknown names lists these same names.
const BandName bandNames[]
    = {{"reportHeader", BandKind::ReportHeader}, {"pageHeader", BandKind::PageHeader},
        {"columnHeader", BandKind::ColumnHeader}, {"groupHeader", BandKind::GroupHeader},
        {"detail", BandKind::Detail}, {"groupFooter", BandKind::GroupFooter},
        {"pageFooter", BandKind::PageFooter}, {"summary", BandKind::Summary}};

// Largest values a definition may hold; past them no page can be made.
constexpr int MaxColumns = 20;
constexpr double MinFontSize = 1, MaxFontSize = 144; // points
constexpr double MaxLineWidth = 72; // points
// Checked in definition() across and down the page, after the margins are taken off the paper.
constexpr double MinPrintableRoom = 1; // inches across and down, between the margins
// 4 MiB. loadReportProject reads at most one byte more than this, so a file that grew after its
// size was checked is still caught.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Where each object and array of a JSON text starts, by its path
// ("/reports/0/bands/2"), and the first key written twice in one object
// (QJsonDocument silently keeps one of them). The text is one QJsonDocument
// has already read, so it is well formed.
class JsonLines {
public:
    explicit JsonLines(const QByteArray& text)
    {
        // One open object or array. keys catches a repeated key in that object only; key or index
        // names the child now being read, so a nested '{' or '[' can build its path.
        struct Frame {
            bool object = false;
            QString path;
            QSet<QString> keys;
            QString key; // of the value being read
            int index = 0; // of the value being read
        };
        QList<Frame> stack;
        // True only while the next string is a key: right after '{' or after a comma inside an
        // object. It is cleared once a key is read, so the string value after the colon is
        // skipped.
        bool wantKey = false;
        int line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            switch (text[i]) {
            case '\n':
                ++line;
                break;
            case '{':
            case '[': {
                QString path;
                if (!stack.isEmpty()) {
                    const Frame& f = stack.last();
                    // The root has path "". In {"reports":[{...},{...}]} the '[' gets "/reports",
                    // the first '{' gets "/reports/0", and after the comma the second gets
                    // "/reports/1".
                    path = f.path + u'/' + (f.object ? step(f.key) : QString::number(f.index));
                }
                // Keeps the line of the opening brace or bracket, which is the line Place reports
                // for that value.
                lines_.insert(path, line);
                stack.append({text[i] == '{', path, {}, {}, 0});
                wantKey = text[i] == '{';
                break;
            }
            case '}':
            case ']':
                // The text is well formed, so a closing brace or bracket always has an open frame
                // to pop.
                stack.removeLast();
                wantKey = false;
                break;
            case ',':
                // A comma in an array moves on to the next index. In an object it means a key
                // comes next.
                if (stack.last().object)
                    wantKey = true;
                else
                    ++stack.last().index;
                break;
            case '"': {
                const qsizetype start = i;
                bool escaped = false;
                // A backslash skips the character after it, so \" does not end the string. Braces
                // and commas inside strings are skipped the same way and never touch the stack.
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') {
                        ++i;
                        escaped = true;
                    }
                // String values are skipped; only keys matter for paths and duplicates.
                if (!wantKey)
                    break;
                const QByteArray quoted = text.mid(start, i - start + 1);
                const QString key = escaped
                    ? QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString()
                    : QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
                Frame& f = stack.last();
                // Only the first repeat is kept. Later ones leave duplicateKey_ and duplicateLine_
                // as they are.
                if (f.keys.contains(key) && duplicateLine_ == 0) {
                    duplicateKey_ = key;
                    duplicateLine_ = line;
                }
                f.keys.insert(key);
                f.key = key;
                wantKey = false;
                break;
            }
            default:
                break;
            }
        }
    }

    // The line where the value at path starts; 0 when no object or array is there.
    int line(const QString& path) const { return lines_.value(path); }
    // The first key repeated in its object and the line of the repeat (0: none).
    QString duplicateKey() const { return duplicateKey_; }
    int duplicateLine() const { return duplicateLine_; }

    // One step of a path: a key, with "/" and "~" escaped as in a JSON pointer.
    static QString step(QString key)
    {
        // '~' is replaced first so the "~1" made from '/' is not escaped again: "a/b" gives "a~1b"
        // and "~/" gives "~0~1".
        return key.replace(u'~', QStringLiteral("~0")).replace(u'/', QStringLiteral("~1"));
    }

private:
    QHash<QString, int> lines_;
    QString duplicateKey_;
    int duplicateLine_ = 0;
};

// Where in the file a value sits, for messages: "CReport.rav, line 12: report
// "ClientList", band 3 (detail), item 2". The line is that of the innermost
// object the place names.
class Place {
public:
    Place(QString file, const JsonLines& lines)
        : file_(std::move(file))
        , lines_(&lines)
    {
    }
    // The value under key or index step; label, when given, is added to the text.
    Place sub(const QString& step, const QString& label = {}) const
    {
        // Works on a copy, so the parent Place is left unchanged. The line moves only when an
        // object or array starts at the new path; under a scalar key the line stays that of the
        // enclosing object.
        Place p = *this;
        p.path_ += u'/' + step;
        if (const int line = lines_->line(p.path_))
            p.line_ = line;
        if (!label.isEmpty())
            p.where_ += QStringLiteral(", ") + label;
        return p;
    }
    Place sub(qsizetype index, const QString& label) const
    {
        return sub(QString::number(index), label);
    }
    // The same value under another text (after the file name and line).
    Place titled(const QString& where) const
    {
        // Keeps the path and line and replaces only the label text.
        Place p = *this;
        p.where_ = where;
        return p;
    }
    Place onLine(int line) const
    {
        Place p = *this;
        // A line of 0 or less keeps the current line.
        if (line > 0)
            p.line_ = line;
        return p;
    }
    [[noreturn]] void fail(const QString& what) const
    {
        // With no known line, the ", line N" part is left out and the message runs straight from
        // the file name to the label.
        const QString line = line_ > 0 ? QStringLiteral(", line %1").arg(line_) : QString();
        throw DefinitionError(file_ + line + where_ + QStringLiteral(": ") + what);
    }
    QString where() const { return where_; }
    int line() const { return line_; }

private:
    QString file_;
    const JsonLines* lines_;
    QString path_; // as JsonLines records it
    int line_ = 0;
    QString where_; // ", report 2" or ": report "R", band 1"
};

int lineOf(const QByteArray& text, qsizetype offset)
{
    return int(text.left(offset).count('\n')) + 1;
}

// A missing key gives the fallback. A key that is present but not a number fails, and that
// includes JSON null.
double number(const QJsonObject& o, const char* key, const Place& at, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        at.fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
    return v.toDouble();
}

// A missing key gives an empty string, so callers treat "" and absence the same way.
QString string(const QJsonObject& o, const char* key, const Place& at)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return {};
    if (!v.isString())
        at.fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return v.toString();
}

// A missing key reads as false.
bool flag(const QJsonObject& o, const char* key, const Place& at)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        at.fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return v.toBool();
}

// Keys a node may hold; anything else is a typing error worth reporting.
void onlyKeys(const QJsonObject& o, const QStringList& allowed, const Place& at)
{
    // The first key not in the list fails the whole node.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!allowed.contains(it.key()))
            at.fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
}

QList<double> numbers(const QJsonValue& v, int count, const QString& what, const Place& at)
{
    // toArray() of a non-array is empty, so isArray() is tested too. "margins": [0.5, 0.5, 1]
    // fails because it has three numbers, not four.
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != count)
        at.fail(QStringLiteral("\"%1\" must be a list of %2 numbers").arg(what).arg(count));
    QList<double> out;
    for (const QJsonValue& n : a) {
        if (!n.isDouble())
            at.fail(QStringLiteral("\"%1\" must be a list of %2 numbers").arg(what).arg(count));
        out << n.toDouble();
    }
    return out;
}

// The "font" of the object at `owner`.
FontDef font(const QJsonValue& v, FontDef base, const Place& owner)
{
    // With no "font", the band or report font is used unchanged. Each key that is given overrides
    // only its own part of base.
    if (v.isUndefined())
        return base;
    if (!v.isObject())
        owner.fail(QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = v.toObject();
    const Place at = owner.sub(QStringLiteral("font"));
    // Unknown keys are reported with a ", font" label. The other font errors use at, which has no
    // label.
    onlyKeys(o, {"name", "size", "bold", "italic", "underline"},
        owner.sub(QStringLiteral("font"), QStringLiteral("font")));
    if (o.contains(QLatin1String("name")))
        base.name = string(o, "name", at);
    base.size = number(o, "size", at, base.size);
    // Checked on the result, so an inherited size is checked again too.
    if (base.size < MinFontSize || base.size > MaxFontSize)
        at.fail(QStringLiteral("the font size must be from %1 to %2 (points)")
                    .arg(MinFontSize)
                    .arg(MaxFontSize));
    if (o.contains(QLatin1String("bold")))
        base.bold = flag(o, "bold", at);
    if (o.contains(QLatin1String("italic")))
        base.italic = flag(o, "italic", at);
    if (o.contains(QLatin1String("underline")))
        base.underline = flag(o, "underline", at);
    return base;
}

void checkPattern(const QString& pattern, const Place& at)
{
    // Runs the pattern once on a sample date or number. A FormatError is turned into a failure at
    // this place, so a bad pattern is found when the file is loaded.
    try {
        if (isDatePattern(pattern))
            formatDate(pattern, QDate(2000, 1, 1));
        else
            formatNumber(pattern, -1234.5);
    } catch (const FormatError& e) {
        at.fail(QString::fromUtf8(e.what()));
    }
}

// "{Field}", "{Connection.Field}", "{Field:pattern}", "{page}", "{today:pattern}",
// "{count}", "{sum(Field):pattern}"; "{{" and "}}" are braces.
QList<Segment> parseTemplate(const QString& text, const Place& at)
{
    // Plain text is collected here and turned into one Literal segment before each placeholder and
    // at the end.
    QList<Segment> out;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            out << Segment {Segment::Literal, literal, {}, {}, {}};
        literal.clear();
    };
    // "{{x}} {Client.Name}" gives a Literal "{x} " and then a Field segment with connection Client
    // and field Name.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'}') {
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                literal += c;
                ++i;
                continue;
            }
            at.fail(QStringLiteral("a \"}\" without its \"{\" in \"%1\" (write }} for a brace)")
                        .arg(text));
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            literal += c;
            ++i;
            continue;
        }
        // The first '}' closes the placeholder, so a pattern cannot hold a '}'.
        const qsizetype end = text.indexOf(u'}', i + 1);
        if (end < 0)
            at.fail(QStringLiteral("a \"{\" without its \"}\" in \"%1\"").arg(text));
        const QString inner = text.mid(i + 1, end - i - 1);
        i = end;
        flush();
        Segment s;
        const qsizetype colon = inner.indexOf(u':');
        // The name is trimmed and the pattern is not: "{ Amount :0.00}" gives name "Amount" and
        // pattern "0.00".
        QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
        s.pattern = colon < 0 ? QString() : inner.mid(colon + 1);
        if (name == QLatin1String("page"))
            s.kind = Segment::Page;
        else if (name == QLatin1String("today"))
            s.kind = Segment::Today;
        else if (name == QLatin1String("count"))
            s.kind = Segment::Count;
        else {
            if (name.startsWith(QLatin1String("sum(")) && name.endsWith(u')')) {
                s.kind = Segment::Sum;
                // "sum( Amount )" becomes the field "Amount".
                name = name.mid(4, name.size() - 5).trimmed();
            } else
                s.kind = Segment::Field;
            // Only the first dot splits: "A.B.C" gives connection A and field "B.C".
            const qsizetype dot = name.indexOf(u'.');
            s.connection = dot < 0 ? QString() : name.left(dot);
            s.field = dot < 0 ? name : name.mid(dot + 1);
            // "{}" and "{Client.}" both fail here.
            if (s.field.isEmpty())
                at.fail(QStringLiteral("an empty field name in \"%1\"").arg(text));
        }
        // The default pattern is itself a date pattern, so the test at 407 passes for a bare
        // {today}.
        if (s.kind == Segment::Today && s.pattern.isEmpty())
            s.pattern = QStringLiteral("mm/dd/yyyy");
        if (!s.pattern.isEmpty())
            checkPattern(s.pattern, at);
        if (s.kind == Segment::Today && !isDatePattern(s.pattern))
            at.fail(QStringLiteral("{today} needs a date pattern, not \"%1\"").arg(s.pattern));
        if (s.kind == Segment::Sum && isDatePattern(s.pattern))
            at.fail(QStringLiteral("a sum needs a number pattern, not \"%1\"").arg(s.pattern));
        out << s;
    }
    flush();
    return out;
}

// An item is a line, a box or a text, tried in that order. So "line" wins over "box", and either
// of them makes "text" and "field" unknown keys.
Item item(
    const QJsonValue& v, const FontDef& bandFont, const QString& bandConnection, const Place& at)
{
    if (!v.isObject())
        at.fail(QStringLiteral("an item must be an object"));
    const QJsonObject o = v.toObject();
    Item it;
    it.font = font(o.value(QLatin1String("font")), bandFont, at);
    // Read before the kind is known. A text item that has "lineWidth" is then refused by the key
    // list at 449.
    it.lineWidth = number(o, "lineWidth", at, 1);
    const auto checkLineWidth = [&] {
        if (it.lineWidth < 0 || it.lineWidth > MaxLineWidth)
            at.fail(
                QStringLiteral("\"lineWidth\" must be from 0 to %1 (points)").arg(MaxLineWidth));
    };
    if (o.contains(QLatin1String("line"))) {
        onlyKeys(o, {"line", "lineWidth"}, at);
        checkLineWidth();
        it.kind = ItemKind::Line;
        const QList<double> p = numbers(o.value(QLatin1String("line")), 4, "line", at);
        it.x = p[0], it.y = p[1], it.x2 = p[2], it.y2 = p[3];
        return it;
    }
    if (o.contains(QLatin1String("box"))) {
        onlyKeys(o, {"box", "lineWidth"}, at);
        checkLineWidth();
        it.kind = ItemKind::Box;
        const QList<double> p = numbers(o.value(QLatin1String("box")), 4, "box", at);
        it.x = p[0], it.y = p[1], it.width = p[2], it.height = p[3];
        if (it.width < 0 || it.height < 0)
            at.fail(QStringLiteral("a box cannot have a negative size"));
        return it;
    }
    onlyKeys(o,
        {"text", "field", "format", "x", "y", "width", "align", "uncut", "hideEmpty", "font"}, at);
    const bool isText = o.contains(QLatin1String("text"));
    const bool isField = o.contains(QLatin1String("field"));
    if (isText == isField)
        at.fail(QStringLiteral("an item needs exactly one of \"text\", \"field\", \"line\", "
                               "\"box\""));
    it.kind = ItemKind::Text;
    if (isField) {
        // The braces test reads the raw value. A non-string "field" gives "" here and is refused
        // by string() on the next line.
        if (o.value(QLatin1String("field")).toString().contains(u'{'))
            at.fail(QStringLiteral("a field name cannot hold braces"));
        // A field item becomes a one-placeholder template, so both shapes go through
        // parseTemplate: field "Amount" with format "0.00" becomes "{Amount:0.00}".
        QString t = u'{' + string(o, "field", at);
        if (o.contains(QLatin1String("format")))
            t += u':' + string(o, "format", at);
        it.segments = parseTemplate(t + u'}', at);
    } else {
        if (o.contains(QLatin1String("format")))
            at.fail(QStringLiteral("\"format\" belongs to a \"field\" item; in a text write "
                                   "{Field:pattern}"));
        it.segments = parseTemplate(string(o, "text", at), at);
    }
    it.x = number(o, "x", at, 0);
    it.y = number(o, "y", at, 0);
    it.width = number(o, "width", at, 0);
    const QString align = string(o, "align", at);
    if (align.isEmpty() || align == QLatin1String("left"))
        it.align = Align::Left;
    else if (align == QLatin1String("center"))
        it.align = Align::Center;
    else if (align == QLatin1String("right"))
        it.align = Align::Right;
    else
        at.fail(QStringLiteral("\"align\" is left, center or right, not \"%1\"").arg(align));
    it.uncut = flag(o, "uncut", at);
    it.hideEmpty = flag(o, "hideEmpty", at);
    // A Field or Sum with no connection takes the band's. After this, every Field or Sum segment
    // names a connection.
    for (Segment& s : it.segments)
        if ((s.kind == Segment::Field || s.kind == Segment::Sum) && s.connection.isEmpty()) {
            if (bandConnection.isEmpty())
                at.fail(QStringLiteral("field \"%1\" names no connection and the band has none")
                            .arg(s.field));
            s.connection = bandConnection;
        }
    return it;
}

// room: the width between the margins, where the detail's columns must fit.
Band band(const QJsonValue& v, const FontDef& reportFont, double room, const Place& at0)
{
    if (!v.isObject())
        at0.fail(QStringLiteral("a band must be an object"));
    const QJsonObject o = v.toObject();
    onlyKeys(o,
        {"band", "height", "connection", "groupBy", "repeat", "columns", "columnWidth", "font",
            "items"},
        at0);
    const QString kind = string(o, "band", at0);
    // Later messages add the kind to the label, as in ", band 3 (detail)". The unknown-kind error
    // uses at0, because the kind text is not valid.
    const Place at = at0.titled(at0.where() + QStringLiteral(" (%1)").arg(kind));
    Band b;
    b.line = at.line();
    bool known = false;
    for (const BandName& n : bandNames)
        if (kind == QLatin1String(n.name)) {
            b.kind = n.kind;
            known = true;
        }
    if (!known)
        at0.fail(QStringLiteral("unknown band \"%1\" (reportHeader, pageHeader, columnHeader, "
                                "groupHeader, detail, groupFooter, pageFooter, summary)")
                     .arg(kind));
    // The -1 fallback makes "height" required.
    b.height = number(o, "height", at, -1);
    if (b.height < 0)
        at.fail(QStringLiteral("a band needs a \"height\" of 0 or more (inches)"));
    // Rows of no height would all print on one line.
    if (b.kind == BandKind::Detail && b.height == 0)
        at.fail(QStringLiteral("a detail band needs a \"height\" above 0 (inches)"));
    b.connection = string(o, "connection", at);
    b.groupBy = string(o, "groupBy", at);
    b.repeat = flag(o, "repeat", at);
    // JSON numbers are doubles, so "whole" is checked with floor: 2.5 fails, and so do 0 and 21.
    const double columns = number(o, "columns", at, 1);
    if (columns != std::floor(columns) || columns < 1 || columns > MaxColumns)
        at.fail(QStringLiteral("\"columns\" must be a whole number from 1 to %1").arg(MaxColumns));
    b.columns = int(columns);
    b.columnWidth = number(o, "columnWidth", at, 0);
    if (b.columnWidth < 0)
        at.fail(QStringLiteral("\"columnWidth\" cannot be negative"));
    // A columnWidth of 0 always fits. With 7.5 in of room, 3 columns of 2.5 fit and 4 of 2 do not.
    // The 1e-9 keeps an exact fit from failing on rounding.
    if (b.columns * b.columnWidth > room + 1e-9)
        at.fail(QStringLiteral("%1 columns of %2 in do not fit in the %3 in between the margins")
                    .arg(b.columns)
                    .arg(b.columnWidth)
                    .arg(room));
    if (b.kind == BandKind::Detail && b.connection.isEmpty())
        at.fail(QStringLiteral("a detail band needs a \"connection\""));
    if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) && b.groupBy.isEmpty())
        at.fail(QStringLiteral("a group band needs \"groupBy\""));
    if (b.columns < 1 || (b.columns > 1 && b.kind != BandKind::Detail))
        at.fail(QStringLiteral("\"columns\" is 1 or more, on a detail band only"));
    const FontDef bandFont = font(o.value(QLatin1String("font")), reportFont, at);
    // A missing or non-list "items" gives a band with no items.
    const QJsonArray items = o.value(QLatin1String("items")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i)
        b.items << item(items[i], bandFont, b.connection,
            at.sub(QStringLiteral("items")).sub(i, QStringLiteral("item %1").arg(i + 1)));
    return b;
}

// Bands that belong to a detail band must stand next to it: column and group
// headers before it, group footers after it, with the same group fields.
void checkSections(const ReportDefinition& r, const Place& at)
{
    // Order rules are checked on the finished band list. [groupHeader Client, columnHeader,
    // detail, groupFooter Client] passes. [groupHeader, summary] fails at the header's line.
    QStringList headers; // group fields since the last detail
    const Band* headerPending = nullptr; // the first of them
    QStringList lastGroups; // group fields of the last detail
    bool afterDetail = false;
    for (const Band& b : r.bands) {
        switch (b.kind) {
        case BandKind::ColumnHeader:
        case BandKind::GroupHeader:
            if (b.kind == BandKind::GroupHeader)
                headers << b.groupBy;
            if (!headerPending)
                headerPending = &b;
            afterDetail = false;
            break;
        case BandKind::Detail:
            lastGroups = headers;
            headers.clear();
            headerPending = nullptr;
            afterDetail = true;
            break;
        case BandKind::GroupFooter:
            // afterDetail stays true across group footers, so several footers may follow one
            // detail. Any other band in between clears it.
            if (!afterDetail || !lastGroups.contains(b.groupBy))
                at.onLine(b.line).fail(
                    QStringLiteral("group footer \"%1\" must follow the detail band of a "
                                   "group header on that field")
                        .arg(b.groupBy));
            break;
        default:
            // Any other band, a page header included, that comes between a header and its detail
            // fails.
            if (headerPending)
                at.onLine(headerPending->line)
                    .fail(QStringLiteral("a column or group header must be followed by its "
                                         "detail band"));
            afterDetail = false;
            break;
        }
    }
    // A header at the end of the list has no detail after it.
    if (headerPending)
        at.onLine(headerPending->line)
            .fail(QStringLiteral("a column or group header must be followed by its detail band"));
}

ReportDefinition definition(const QJsonValue& v, const QString& file, const Place& at0)
{
    if (!v.isObject())
        at0.fail(QStringLiteral("a report must be an object"));
    const QJsonObject o = v.toObject();
    onlyKeys(o, {"name", "orientation", "margins", "font", "bands"}, at0);
    ReportDefinition r;
    r.file = file;
    r.name = string(o, "name", at0);
    if (r.name.isEmpty())
        at0.fail(QStringLiteral("a report needs a \"name\""));
    // The report's name replaces the ", report N" label once it is known.
    const Place at = at0.titled(QStringLiteral(": report \"%1\"").arg(r.name));
    const QString orientation = string(o, "orientation", at);
    // A missing orientation, or "portrait", keeps the default portrait.
    if (orientation == QLatin1String("landscape"))
        r.orientation = Orientation::Landscape;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        at.fail(QStringLiteral("\"orientation\" is portrait or landscape"));
    if (o.contains(QLatin1String("margins"))) {
        const QList<double> m = numbers(o.value(QLatin1String("margins")), 4, "margins", at);
        // The margins are in the order top, bottom, left, right.
        r.marginTop = m[0], r.marginBottom = m[1], r.marginLeft = m[2], r.marginRight = m[3];
        if (std::any_of(m.begin(), m.end(), [](double d) { return d < 0; }))
            at.fail(QStringLiteral("\"margins\" cannot be negative"));
    }
    // The paper of the printout: the canvas' Letter, turned for landscape.
    const bool landscape = r.orientation == Orientation::Landscape;
    const double paperW
        = landscape ? paperHeight(PaperSize::Letter) : paperWidth(PaperSize::Letter);
    const double paperH
        = landscape ? paperWidth(PaperSize::Letter) : paperHeight(PaperSize::Letter);
    // room is the width between the margins. band() checks each detail band's columns against it.
    const double room = paperW - r.marginLeft - r.marginRight;
    if (room < MinPrintableRoom || paperH - r.marginTop - r.marginBottom < MinPrintableRoom)
        at.fail(QStringLiteral("the margins leave less than %1 in to print on across or down "
                               "the %2 x %3 in page")
                    .arg(MinPrintableRoom)
                    .arg(paperW)
                    .arg(paperH));
    // The report font starts from the FontDef defaults. Bands and items inherit from it in turn.
    const FontDef reportFont = font(o.value(QLatin1String("font")), FontDef(), at);
    const QJsonValue bands = o.value(QLatin1String("bands"));
    if (!bands.isArray())
        at.fail(QStringLiteral("a report needs a list of \"bands\""));
    const QJsonArray list = bands.toArray();
    for (qsizetype i = 0; i < list.size(); ++i)
        r.bands << band(list[i], reportFont, room,
            at.sub(QStringLiteral("bands")).sub(i, QStringLiteral("band %1").arg(i + 1)));
    checkSections(r, at);
    return r;
}

} // namespace

QStringList ReportDefinition::connections() const
{
    // Names in first-seen order, with no repeats. Segments that are not fields have an empty
    // connection and are skipped.
    QStringList names;
    const auto add = [&](const QString& n) {
        if (!n.isEmpty() && !names.contains(n))
            names << n;
    };
    for (const Band& b : bands) {
        add(b.connection);
        for (const Item& it : b.items)
            for (const Segment& s : it.segments)
                add(s.connection);
    }
    return names;
}

const ReportDefinition& ReportProject::report(const QString& name) const
{
    // The message gives only the file's name, without its directory.
    const auto it = reports.constFind(name);
    if (it == reports.constEnd())
        throw DefinitionError(
            QStringLiteral("%1: there is no report \"%2\"").arg(QFileInfo(file).fileName(), name));
    return *it;
}

// Checks run in this order: JSON syntax, repeated keys, root shape, root keys, format tag, then
// each report. Repeated keys must be found here, because the parsed document has already dropped
// all but one copy.
ReportProject parseReportProject(const QByteArray& json, const QString& fileName)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw DefinitionError(QStringLiteral("%1, line %2: %3")
                                  .arg(fileName)
                                  .arg(lineOf(json, error.offset))
                                  .arg(error.errorString()));
    const JsonLines lines(json);
    const Place at(fileName, lines);
    if (lines.duplicateLine() > 0)
        at.onLine(lines.duplicateLine())
            .fail(QStringLiteral("the key \"%1\" is written twice in one object")
                      .arg(lines.duplicateKey()));
    if (!doc.isObject())
        at.fail(QStringLiteral("the file must hold one object"));
    const QJsonObject root = doc.object();
    onlyKeys(root, {"format", "comment", "reports"}, at);
    if (root.value(QLatin1String("format")).toString() != FormatTag)
        at.fail(QStringLiteral("not a report definition file (\"format\": \"%1\" expected)")
                    .arg(FormatTag));
    ReportProject p;
    p.file = fileName;
    // A missing "reports" gives a project with no reports, not an error.
    const QJsonArray reports = root.value(QLatin1String("reports")).toArray();
    for (qsizetype i = 0; i < reports.size(); ++i) {
        // The place gets the path "/reports/i" for line lookups, and for now the label ", report
        // i+1". definition() swaps that label for the report's name.
        const Place report = at.sub(QStringLiteral("reports")).sub(i, {});
        ReportDefinition r = definition(reports[i], fileName,
            report.titled(report.where() + QStringLiteral(", report %1").arg(i + 1)));
        // A report name may appear only once in the file.
        if (p.reports.contains(r.name))
            report.fail(QStringLiteral("report \"%1\" is there twice").arg(r.name));
        p.reports.insert(r.name, r);
    }
    return p;
}

ReportProject loadReportProject(const QString& path)
{
    // Messages start with the bare file name and then give the full native path in brackets.
    const QString name = QFileInfo(path).fileName();
    const QString shown = QDir::toNativeSeparators(path);
    QFile f(path);
    if (!f.exists())
        throw DefinitionError(
            QStringLiteral("%1: the report definition file is missing (%2)").arg(name, shown));
    // Checked before it is opened: opening a FIFO waits for a writer, and a
    // device never ends. The link's target is what would be read.
    std::error_code ec;
    // Converted with the local file-name encoding so std::filesystem sees the same path QFile
    // does.
    const std::filesystem::path fsPath(QFile::encodeName(path).toStdString());
    // status() follows links. When the status cannot be read, the file is not treated as regular
    // and this error is thrown.
    if (!std::filesystem::is_regular_file(std::filesystem::status(fsPath, ec)))
        throw DefinitionError(
            QStringLiteral("%1: the report definition file is not a regular file (%2)")
                .arg(name, shown));
    const QString tooLarge
        = QStringLiteral("%1: the report definition file is larger than %2 MiB (%3)")
              .arg(name)
              .arg(MaxFileSize / (1024 * 1024))
              .arg(shown);
    // A size error is ignored here; the bounded read at 736 still limits what is read.
    const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
    if (!ec && size > std::uintmax_t(MaxFileSize))
        throw DefinitionError(tooLarge);
    if (!f.open(QIODevice::ReadOnly))
        throw DefinitionError(QStringLiteral("%1: cannot read it: %2").arg(path, f.errorString()));
    // It may have grown since.
    const QByteArray text = f.read(MaxFileSize + 1);
    if (text.size() > MaxFileSize)
        throw DefinitionError(tooLarge);
    ReportProject p = parseReportProject(text, name);
    // Messages carry the bare name, but the project keeps the full path.
    p.file = path;
    return p;
}

} // namespace rdef
