/*
 * Prints a report definition on a ReportCanvas. Printer first sorts the bands into page headers
 * and footers, bands printed once, and sections. A section is a detail band with the column and
 * group headers written before it and the group footers written after it. Each section walks its
 * detail connection row by row, closing and reopening groups when the key changes. Each row is
 * counted and its fields summed into the report Totals and the open group Totals. y_ moves down
 * the page, and makeRoom breaks pages, which reprints the page footers, page headers and repeating
 * headers. Connections and fields are checked up front, so later lookups skip checks.
 */
#include "output/definitions/DefinitionPrinter.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "output/definitions/PatternKind.h"

#include <algorithm>

namespace rdef {

namespace {

// A detail band with the bands that belong to it.
struct Section {
    QList<const Band*> columnHeaders;
    QList<const Band*> groupHeaders; // outer to inner
    const Band* detail = nullptr;
    // A footer is matched to its group level by groupBy, not by position.
    QList<const Band*> groupFooters; // as written (inner first, usually)
};

// Running count and sums of one group level (or of the whole report).
struct Totals {
    qint64 count = 0;
    // Keys are lower case, so "Orders.Amount" and "orders.amount" share one sum.
    QHash<QString, double> sums; // "connection.field" in lower case
    void clear()
    {
        count = 0;
        sums.clear();
    }
};

QString sumKey(const QString& connection, const QString& field)
{
    return (connection + u'.' + field).toLower();
}

class Printer {
public:
    Printer(ReportCanvas& canvas, const ReportDefinition& def, const Connections& connections,
        const ReportContext& ctx)
        : c_(canvas)
        , def_(def)
        , connections_(connections)
        , ctx_(ctx)
    {
    }

    // The footer height is summed before anything prints because bottom() depends on it. The
    // margins are applied before y_ is taken from marginTop.
    void run()
    {
        openConnections();
        split();
        applyDefinitionMargins(c_, def_);
        for (const Band* b : pageFooters_)
            footerHeight_ += b->height;
        y_ = c_.marginTop();
        printPageHeaders();
        bodyTop_ = y_;
        // Bands outside any section print once, in the order of the definition, with the report
        // totals.
        for (const auto& part : parts_) {
            if (part.band)
                printBand(*part.band, reportTotals_);
            else
                printSection(sections_[part.section]);
        }
        flushColumns();
        printPageFooters();
    }

private:
    // Exactly one of band and section is set.
    struct Part {
        const Band* band = nullptr; // a band printed once
        qsizetype section = -1; // or a section
    };

    [[noreturn]] void fail(const QString& what) const
    {
        throw DefinitionError(
            QStringLiteral("%1: report \"%2\": %3").arg(def_.file, def_.name, what));
    }

    // This never returns null. An unknown name throws, and the message lists the offered names.
    DataConnection* connection(const QString& name) const
    {
        DataConnection* d = connections_.value(name);
        if (!d)
            fail(QStringLiteral("there is no data connection \"%1\" here (offered: %2)")
                     .arg(name, QStringList(connections_.keys()).join(QStringLiteral(", "))));
        return d;
    }

    int field(const QString& connectionName, const QString& name) const
    {
        const int i = connection(connectionName)->fieldIndex(name);
        if (i < 0)
            fail(QStringLiteral("connection %1 has no field \"%2\"").arg(connectionName, name));
        return i;
    }

    // Every connection on its first row; every field it reads must be there.
    void openConnections()
    {
        // Definition-level bands read each connection's current row, so every connection starts on
        // its first row.
        for (const QString& name : def_.connections())
            connection(name)->first();
        // Each Field and Sum segment is resolved once here, so a bad name fails before any output.
        for (const Band& b : def_.bands) {
            for (const Item& it : b.items)
                for (const Segment& s : it.segments)
                    if (s.kind == Segment::Field || s.kind == Segment::Sum)
                        field(s.connection, s.field);
        }
    }

    // Column and group headers collect in pending until the next detail band closes a section. A
    // group footer joins the latest section.
    void split()
    {
        Section pending;
        for (const Band& b : def_.bands) {
            switch (b.kind) {
            case BandKind::PageHeader:
                pageHeaders_ << &b;
                break;
            case BandKind::PageFooter:
                pageFooters_ << &b;
                break;
            case BandKind::ColumnHeader:
                pending.columnHeaders << &b;
                break;
            case BandKind::GroupHeader:
                pending.groupHeaders << &b;
                break;
            case BandKind::Detail:
                pending.detail = &b;
                sections_ << pending;
                parts_ << Part {nullptr, sections_.size() - 1};
                pending = Section();
                break;
            case BandKind::GroupFooter:
                sections_.last().groupFooters << &b;
                break;
            default:
                // Any other band kind is printed once, in place.
                parts_ << Part {&b, -1};
                break;
            }
        }
        // Groups break on fields of the rows their detail band walks.
        for (const Section& s : sections_)
            for (const Band* g : s.groupHeaders + s.groupFooters)
                field(s.detail->connection, g->groupBy);
    }

    // ---- values ----

    QString fieldText(const Segment& s) const
    {
        // No null or index checks are needed here because openConnections already resolved this
        // connection and field.
        const DataConnection* d = connections_.value(s.connection);
        const int i = d->fieldIndex(s.field);
        // An empty field yields an empty string whatever its pattern, which lets hideEmpty detect
        // it.
        if (d->isEmpty(i))
            return {};
        if (s.pattern.isEmpty())
            return pageText(d->text(i).trimmed());
        if (isDatePattern(s.pattern)) {
            const QDate date = d->date(i);
            return date.isValid() ? formatDate(s.pattern, date) : QString();
        }
        return formatNumber(s.pattern, d->number(i));
    }

    static QString numberText(const QString& pattern, double v)
    {
        // Without a pattern a sum shows two decimals, so 1234.5 gives "1234.50".
        return pattern.isEmpty() ? QString::number(v, 'f', 2) : formatNumber(pattern, v);
    }

    // The item's text; empty fields noted so that hideEmpty can drop it.
    QString itemText(const Item& it, const Totals& totals, bool* allFieldsEmpty) const
    {
        // allFieldsEmpty is true only when the item has at least one field and all of them gave
        // empty text, so an item of literals alone is never hidden.
        QString out;
        bool anyField = false, anyValue = false;
        for (const Segment& s : it.segments) {
            switch (s.kind) {
            case Segment::Literal:
                out += s.text;
                break;
            case Segment::Field: {
                // A footer reads the value taken from the last row of its group, not from the row
                // the connection has moved on to.
                const auto snap = snapshot_.constFind(&s);
                const QString v = snap != snapshot_.constEnd() ? *snap : fieldText(s);
                anyField = true;
                anyValue = anyValue || !v.isEmpty();
                out += v;
                break;
            }
            case Segment::Page:
                out += s.pattern.isEmpty() ? QString::number(c_.currentPage())
                                           : formatNumber(s.pattern, c_.currentPage());
                break;
            case Segment::Today:
                out += formatDate(s.pattern, ctx_.today);
                break;
            case Segment::Count:
                out += s.pattern.isEmpty() ? QString::number(totals.count)
                                           : formatNumber(s.pattern, double(totals.count));
                break;
            case Segment::Sum:
                out += numberText(s.pattern, totals.sums.value(sumKey(s.connection, s.field)));
                break;
            }
        }
        *allFieldsEmpty = anyField && !anyValue;
        return out;
    }

    // ---- layout ----

    double bottom() const { return c_.pageHeight() - c_.marginBottom() - footerHeight_; }

    void setFont(const FontDef& f)
    {
        c_.setFont(f.name, f.size);
        c_.setBold(f.bold);
        c_.setItalic(f.italic);
        c_.setUnderline(f.underline);
    }

    // left shifts the whole band for multi-column details. The font is set again for each item, so
    // a font shrunk for one uncut item does not carry over to the next.
    void drawItems(const Band& b, double top, double left, const Totals& totals)
    {
        for (const Item& it : b.items) {
            setFont(it.font);
            switch (it.kind) {
            case ItemKind::Line:
                c_.setPen(Qt::black, it.lineWidth);
                c_.moveTo(left + it.x, top + it.y);
                c_.lineTo(left + it.x2, top + it.y2);
                break;
            // A box is drawn as a closed path of four lines, clockwise from its top-left corner.
            case ItemKind::Box: {
                c_.setPen(Qt::black, it.lineWidth);
                const double x0 = left + it.x, y0 = top + it.y;
                const double x1 = x0 + it.width, y1 = y0 + it.height;
                c_.moveTo(x0, y0);
                c_.lineTo(x1, y0);
                c_.lineTo(x1, y1);
                c_.lineTo(x0, y1);
                c_.lineTo(x0, y0);
                break;
            }
            case ItemKind::Text:
                drawText(it, top, left, totals);
                break;
            }
        }
    }

    void drawText(const Item& it, double top, double left, const Totals& totals)
    {
        bool allEmpty = false;
        QString text = itemText(it, totals, &allEmpty);
        if (text.isEmpty() || (it.hideEmpty && allEmpty))
            return;
        // A positive width bounds the text: uncut items shrink the font to fit, and the others are
        // cut with fitText.
        if (it.width > 0) {
            if (it.uncut)
                c_.setFontSize(c_.uncutSize(text, it.width));
            else
                text = c_.fitText(text, it.width);
        }
        c_.setYPos(top + it.y);
        const double x = left + it.x;
        switch (it.align) {
        case Align::Left:
            c_.printLeft(text, x);
            break;
        case Align::Center:
            // A centered item centers on the middle of its width. A right-aligned item ends at x +
            // width, and with width 0 both center and end fall on x.
            c_.printCenter(text, x + it.width / 2);
            break;
        case Align::Right:
            c_.printRight(text, x + it.width);
            break;
        }
    }

    void printPageHeaders()
    {
        for (const Band* b : pageHeaders_) {
            drawItems(*b, y_, 0, reportTotals_);
            y_ += b->height;
        }
    }

    void printPageFooters()
    {
        // The footers fill the space that footerHeight_ reserves under bottom().
        double top = bottom();
        for (const Band* b : pageFooters_) {
            drawItems(*b, top, 0, reportTotals_);
            top += b->height;
        }
    }

    // The order matters. The footers finish the old page first; then the headers set the new
    // bodyTop_. Repeating column headers and the open group headers follow, each group with its
    // running totals.
    void newPage()
    {
        printPageFooters();
        c_.newPage();
        y_ = c_.marginTop();
        printPageHeaders();
        bodyTop_ = y_;
        if (!section_)
            return;
        for (const Band* b : section_->columnHeaders)
            if (b->repeat)
                placeBand(*b, reportTotals_);
        for (qsizetype level = 0; level < section_->groupHeaders.size(); ++level)
            if (section_->groupHeaders[level]->repeat && level < groupsOpen_)
                placeBand(*section_->groupHeaders[level], groupTotals_[level]);
    }

    // Room for the band on this page, else a new page (unless the page is
    // still empty: a band taller than the page prints as far as it goes).
    void makeRoom(double height)
    {
        // With bottom at 270, y_ at 250 and a 30-high band, a new page starts, unless nothing has
        // printed under the headers yet.
        if (y_ + height > bottom() + 1e-9 && y_ > bodyTop_ + 1e-9)
            newPage();
    }

    void placeBand(const Band& b, const Totals& totals)
    {
        drawItems(b, y_, 0, totals);
        y_ += b.height;
    }

    void printBand(const Band& b, const Totals& totals)
    {
        flushColumns();
        makeRoom(b.height);
        placeBand(b, totals);
    }

    void flushColumns()
    {
        if (column_ > 0) {
            // A row of columns advances y_ only once, by the detail band's height.
            y_ += columnBandHeight_;
            column_ = 0;
        }
    }

    void printDetail(const Band& b)
    {
        // Only the first column checks for room, so all columns of one row stay on the same page.
        if (column_ == 0)
            makeRoom(b.height);
        const double room = c_.pageWidth() - c_.marginLeft() - c_.marginRight();
        // For example, 180 of room and 3 columns give a width of 60, and column 2 is drawn at left
        // offset 120.
        const double width = b.columnWidth > 0 ? b.columnWidth : room / b.columns;
        drawItems(b, y_, column_ * width, reportTotals_);
        columnBandHeight_ = b.height;
        if (++column_ >= b.columns)
            flushColumns();
    }

    void checkCancel()
    {
        if (ctx_.status)
            ctx_.status->processEvents();
        if (ctx_.cancelRequested()) {
            // The canvas is aborted before ReportAborted unwinds the print.
            c_.abort();
            throw ReportAborted {};
        }
    }

    // The key holds one raw, unformatted text per group header, from the outermost to the
    // innermost.
    QStringList groupKey(const Section& s) const
    {
        QStringList key;
        const DataConnection* d = connections_.value(s.detail->connection);
        for (const Band* g : s.groupHeaders)
            key << d->text(d->fieldIndex(g->groupBy));
        return key;
    }

    void printFooters(const Section& s, qsizetype fromLevel)
    {
        // Footers print from the innermost level out to fromLevel. Each footer gets the totals of
        // the level whose header shares its groupBy.
        for (qsizetype level = s.groupHeaders.size() - 1; level >= fromLevel; --level)
            for (const Band* f : s.groupFooters)
                if (f->groupBy == s.groupHeaders[level]->groupBy)
                    printBand(*f, groupTotals_[level]);
    }

    void openGroups(const Section& s, qsizetype fromLevel)
    {
        for (qsizetype level = fromLevel; level < s.groupHeaders.size(); ++level) {
            // A group's count and sums restart each time it opens.
            groupTotals_[level].clear();
            groupsOpen_ = level + 1;
            printBand(*s.groupHeaders[level], groupTotals_[level]);
        }
    }

    // Formatted values of the footers' fields on the row just printed: a
    // footer comes after the connection has moved on.
    void takeSnapshot(const Section& s)
    {
        for (const Band* f : s.groupFooters)
            for (const Item& it : f->items)
                for (const Segment& seg : it.segments)
                    if (seg.kind == Segment::Field)
                        snapshot_.insert(&seg, fieldText(seg));
    }

    void count(const Section& s)
    {
        // Each row counts once in the report totals and in each open group.
        const DataConnection* d = connections_.value(s.detail->connection);
        QList<Totals*> all = {&reportTotals_};
        for (qsizetype level = 0; level < groupsOpen_; ++level)
            all << &groupTotals_[level];
        for (Totals* t : all)
            ++t->count;
        for (const QString& key : sumKeys_) {
            // The key is split at its first dot, so "orders.amount" gives connection "orders" and
            // field "amount". fieldIndex ignores case, so the lowered name still resolves. Only
            // sums on the detail's own connection grow, and empty fields add nothing.
            const QString conn = key.section(u'.', 0, 0);
            if (conn != s.detail->connection.toLower())
                continue;
            const int i = d->fieldIndex(key.section(u'.', 1));
            if (d->isEmpty(i))
                continue;
            const double v = d->number(i);
            for (Totals* t : all)
                t->sums[key] += v;
        }
    }

    void printSection(const Section& s)
    {
        // Sum keys are gathered once from every band and reused for later sections.
        if (sumKeys_.isEmpty())
            for (const Band& b : def_.bands)
                for (const Item& it : b.items)
                    for (const Segment& seg : it.segments)
                        if (seg.kind == Segment::Sum)
                            sumKeys_ << sumKey(seg.connection, seg.field);
        flushColumns();
        section_ = &s;
        groupsOpen_ = 0;
        // Each section starts with fresh group totals, one per group header.
        groupTotals_ = QList<Totals>(s.groupHeaders.size());
        for (const Band* b : s.columnHeaders)
            printBand(*b, reportTotals_);
        DataConnection* d = connections_.value(s.detail->connection);
        QStringList lastKey;
        bool any = false;
        for (bool row = d->first(); row; row = d->next()) {
            checkCancel();
            const QStringList key = groupKey(s);
            // changed ends as the first group level whose key differs. With last ["A","X"] and key
            // ["A","Y"] it is 1, so level 1 closes and reopens. When nothing differs it equals
            // key.size() and no group changes.
            qsizetype changed = any ? 0 : -1;
            if (any) {
                while (changed < key.size() && key[changed] == lastKey[changed])
                    ++changed;
                if (changed < key.size()) {
                    printFooters(s, changed);
                    // The footers have used the snapshot, so it is cleared for the new group.
                    snapshot_.clear();
                }
            }
            if (!any)
                openGroups(s, 0);
            else if (changed < key.size())
                openGroups(s, changed);
            // The row is counted before the detail band prints, so totals on the detail include
            // it.
            count(s);
            printDetail(*s.detail);
            takeSnapshot(s);
            lastKey = key;
            any = true;
        }
        // A partly filled row of columns is closed before the final footers.
        flushColumns();
        // A section without rows still prints its column headers, but no group headers or footers.
        if (any)
            printFooters(s, 0);
        snapshot_.clear();
        section_ = nullptr;
        groupsOpen_ = 0;
    }

    ReportCanvas& c_;
    const ReportDefinition& def_;
    const Connections& connections_;
    const ReportContext& ctx_;
    QList<const Band*> pageHeaders_, pageFooters_;
    QList<Section> sections_;
    QList<Part> parts_;
    double footerHeight_ = 0;
    double y_ = 0; // top of the next band
    double bodyTop_ = 0; // under the page header of this page
    int column_ = 0; // next column of a multi-column detail band
    double columnBandHeight_ = 0;
    const Section* section_ = nullptr; // while its rows print
    qsizetype groupsOpen_ = 0;
    QList<Totals> groupTotals_;
    Totals reportTotals_;
    QStringList sumKeys_;
    QHash<const Segment*, QString> snapshot_;
};

} // namespace

// Copies the definition's four margins onto the canvas.
void applyDefinitionMargins(ReportCanvas& canvas, const ReportDefinition& definition)
{
    canvas.setMarginTop(definition.marginTop);
    canvas.setMarginBottom(definition.marginBottom);
    canvas.setMarginLeft(definition.marginLeft);
    canvas.setMarginRight(definition.marginRight);
}

// Propagates DefinitionError from bad names and ReportAborted from cancellation.
void executeDefinition(ReportCanvas& canvas, const ReportDefinition& definition,
    const Connections& connections, const ReportContext& ctx)
{
    Printer(canvas, definition, connections, ctx).run();
}

} // namespace rdef
