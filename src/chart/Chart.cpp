/*
 * Draws charts with Qt Charts from a plain model of ChartSeries plus public settings fields. Chart
 * owns its series in a vector, and it owns a QGraphicsScene that holds the QChart. Each render,
 * picture or saveToFile call first runs refresh, which does four things in turn: it tears down
 * every Qt series and axis, flushes deferred deletions, reapplies the look, and rebuilds the
 * series through buildSeries, addPie and addCartesian. All cartesian series share one category
 * axis and one value axis, made by the first active non-pie series, with a range taken over every
 * active non-pie series. Series colours are kept distinct through attach, colorInUse and
 * takeUnusedColor.
 */
#include "chart/Chart.h"

#include "chart/SeriesColor.h"
#include "core/Format.h"
#include "core/MonthName.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

ChartSeries::ChartSeries(SeriesKind kind)
    : kind_(kind)
{
}

void ChartSeries::addPoint(double value, const QString& label, const QColor& color)
{
    // Points are never merged, so a repeated label becomes a second point.
    points_.append({value, label, color});
}

void ChartSeries::takeUnusedColor()
{
    // Tries palette indices 0 to 99 in order and keeps the first colour no other series of the
    // chart uses. A series with no chart takes seriesColor(0). If all 100 are taken, color_ stays
    // as it was.
    for (int i = 0; i < 100; ++i) {
        const QColor c = seriesColor(i);
        if (!chart_ || !chart_->colorInUse(c, this)) {
            color_ = c;
            return;
        }
    }
}

QColor colorFromWin(int value)
{
    // Red is the low byte, then green, then blue, and bits above 24 are ignored. For example,
    // 16777215 gives white and 255 gives (255, 0, 0).
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int colorToWin(const QColor& color)
{
    // The inverse of colorFromWin. For example, (0, 128, 255) gives 0 + 32768 + 16711680 =
    // 16744448.
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

Chart::Chart(QObject* parent)
    : QObject(parent)
    , scene_(std::make_unique<QGraphicsScene>())
    , chart_(new QChart)
{
    titleFont = QFont(QStringLiteral("Arial"), 10);
    // The scene takes ownership of chart_, so destroying scene_ also deletes the QChart.
    scene_->addItem(chart_);
    chart_->setBackgroundRoundness(0);
    // Square corners and zero layout margins make the chart fill the scene rectangle exactly;
    // visible spacing comes only from the margins field.
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    setPixelSize(size_);
}

Chart::~Chart() = default;

ChartSeries& Chart::addSeries(SeriesKind kind)
{
    return attach(std::make_unique<ChartSeries>(kind));
}

ChartSeries& Chart::attach(std::unique_ptr<ChartSeries> series)
{
    // chart_ is set before the colour check so that takeUnusedColor can consult this chart.
    series->chart_ = this;
    // A colour the caller set is kept unless another series already uses it; an invalid colour
    // always gets a palette colour.
    if (!series->color_.isValid() || colorInUse(series->color_, series.get()))
        series->takeUnusedColor();
    series_.push_back(std::move(series));
    // The reference stays valid while the series remains in the chart, because growing the vector
    // moves only the unique_ptrs.
    return *series_.back();
}

void Chart::removeSeries(int index)
{
    // An out-of-range index is ignored. After an erase the later indices shift down by one, and
    // the Qt chart shows the old series until the next refresh.
    if (index < 0 || index >= seriesCount())
        return;
    series_.erase(series_.begin() + index);
}

bool Chart::colorInUse(const QColor& color, const ChartSeries* except) const
{
    // except lets a series ignore its own colour. Colours are compared with exact QColor equality.
    return std::any_of(series_.begin(), series_.end(),
        [&](const auto& s) { return s.get() != except && s->color_ == color; });
}

void Chart::setPixelSize(const QSize& size)
{
    // Sizes are clamped to at least 1 x 1, so (0, 300) becomes (1, 300).
    size_ = size.expandedTo(QSize(1, 1));
    chart_->resize(size_);
    // The scene rectangle matches the chart, so render's source rectangle covers exactly the
    // chart.
    scene_->setSceneRect(0, 0, size_.width(), size_.height());
}

static QBrush backgroundBrush(const QColor& fill, const GradientSettings& g)
{
    // With the gradient off, start, end and direction are all ignored.
    if (!g.enabled)
        return fill;
    if (g.direction == GradientDirection::FromCenter) {
        // Bounding-box coordinates run from 0 to 1. A radius of 0.71 is about half the unit
        // square's diagonal (0.707), so the end colour just reaches the corners.
        QRadialGradient r(0.5, 0.5, 0.71);
        r.setCoordinateMode(QGradient::ObjectBoundingMode);
        r.setColorAt(0, g.start);
        r.setColorAt(1, g.end);
        return r;
    }
    QLinearGradient l;
    l.setCoordinateMode(QGradient::ObjectBoundingMode);
    // TopToBottom and any unlisted direction fall through to the vertical default; FromBottomLeft
    // runs from the bottom-left corner to the top-right.
    switch (g.direction) {
    case GradientDirection::LeftToRight:
        l.setStart(0, 0), l.setFinalStop(1, 0);
        break;
    case GradientDirection::FromBottomLeft:
        l.setStart(0, 1), l.setFinalStop(1, 0);
        break;
    default:
        l.setStart(0, 0), l.setFinalStop(0, 1);
        break;
    }
    l.setColorAt(0, g.start);
    l.setColorAt(1, g.end);
    return l;
}

void Chart::applyLook()
{
    // Each line is escaped because the lines are joined with <br>, which the title renders as
    // HTML; a title containing "<b>" therefore shows the tag as text.
    QStringList escaped;
    for (const QString& line : titleLines)
        escaped << line.toHtmlEscaped();
    chart_->setTitle(escaped.join(QStringLiteral("<br>")));
    chart_->setTitleFont(titleFont);
    chart_->setTitleBrush(titleColor);
    chart_->setBackgroundBrush(backgroundBrush(backgroundColor, gradient));
    chart_->setBackgroundPen(frameVisible ? QPen(Qt::black) : QPen(Qt::NoPen));
    chart_->setDropShadowEnabled(view3D.enabled);
    // An invalid backWallColor hides the plot-area background altogether.
    chart_->setPlotAreaBackgroundVisible(backWallColor.isValid());
    if (backWallColor.isValid())
        chart_->setPlotAreaBackgroundBrush(backWallColor);
    chart_->legend()->setVisible(legendVisible);
    chart_->setMargins(margins);
}

void Chart::refresh()
{
    // removeAllSeries deletes the series, but removeAxis only detaches an axis, so each axis is
    // deleted by hand.
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes())
        chart_->removeAxis(axis), delete axis;
    // Qt Charts deletes the drawings of removed axes and series later, from the
    // event loop; a picture taken now would show them over the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    applyLook();
    // Click connections are remade on every refresh, so they always carry the current series
    // indices.
    buildSeries();
    chart_->resize(size_);
    // Lay out title, axes and plot now: pictures are taken without an event loop.
    chart_->layout()->invalidate();
    chart_->layout()->activate();
    // The legend lays out its entries in a layout of its own.
    if (QGraphicsLayout* legend = chart_->legend()->layout()) {
        legend->invalidate();
        legend->activate();
    }
}

void Chart::buildSeries()
{
    // This flag is shared by every addCartesian call, so only the first active cartesian series
    // builds axes and later ones attach to them.
    bool axesMade = false;
    for (int i = 0; i < seriesCount(); ++i) {
        const ChartSeries& s = series(i);
        // Inactive series are skipped, but i still counts every series, so seriesClicked reports
        // positions in series_ rather than among the drawn series.
        if (!s.isActive())
            continue;
        if (s.kind() == SeriesKind::Pie)
            addPie(i, s);
        else
            addCartesian(i, s, axesMade);
    }
}

static QColor pointColor(const ChartSeries& s, const ChartPoint& p)
{
    return p.color.isValid() ? p.color : s.color();
}

void Chart::addPie(int index, const ChartSeries& s)
{
    auto* pie = new QPieSeries;
    pie->setName(s.title());
    for (const ChartPoint& p : s.points()) {
        // A negative value becomes a zero slice, which still keeps its place in the series.
        QPieSlice* slice = pie->append(p.label, std::max(0.0, p.value));
        slice->setColor(pointColor(s, p));
        slice->setBorderColor(Qt::black);
        slice->setLabelVisible(s.showLabels);
    }
    chart_->addSeries(pie);
    // The lambda captures the index, so a click on any slice emits that series' position.
    connect(pie, &QPieSeries::clicked, this, [this, index] { emit seriesClicked(index); });
}

// Lines at x = 0..n-1 (the category positions); with the 3D view a darker
// ribbon joins each line to a copy offset by the depth.
static QList<QAbstractSeries*> makeLine(const ChartSeries& s, const View3DSettings& v, double span)
{
    // A ribbon, when made, comes first and the line comes last; addCartesian relies on the last
    // part being the real line.
    QList<QAbstractSeries*> out;
    auto* line = new QLineSeries;
    line->setName(s.title());
    line->setPen(QPen(s.color(), 2));
    line->setPointsVisible(s.showMarkers);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& p = s.points().at(i);
        line->append(i, p.value);
        // A point's own colour affects only its marker; the line pen keeps the series colour.
        if (p.color.isValid() && s.showMarkers)
            line->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, p.color);
    }
    if (v.enabled && v.depth > 0 && s.count() > 0) {
        auto* top = new QLineSeries;
        auto* bottom = new QLineSeries;
        // Offsets in category units and value units. For example, depth 15 gives dx = 0.06 of a
        // category step and dy = 0.009 x span, so a span of 500 gives 4.5.
        const double dx = v.depth / 100.0 * 0.4, dy = v.depth / 100.0 * 0.06 * span;
        for (const QPointF& p : line->points()) {
            top->append(p.x() + dx, p.y() + dy);
            bottom->append(p);
        }
        auto* ribbon = new QAreaSeries(top, bottom);
        // The two edge series are parented to the ribbon so that they are deleted with it.
        top->setParent(ribbon);
        bottom->setParent(ribbon);
        ribbon->setBrush(s.color().darker(140));
        ribbon->setPen(QPen(s.color().darker(180), 1));
        out << ribbon;
    }
    out << line;
    return out;
}

// A line of more points than this (a daily price history, not the months of
// a year) labels only some of them: about one per 80 pixels of chart width,
// at most twelve.
constexpr qsizetype kAllLabels = 24;
static qsizetype maxCategoryLabels(const QSize& size)
{
    // Width divided by 80, clamped to the range 2 to 12. For example, 704 px gives 8, 400 px gives
    // 5, and 100 px gives 2.
    return std::clamp<qsizetype>(size.width() / 80, 2, 12);
}

static QAbstractBarSeries* makeBars(const ChartSeries& s)
{
    // HorizontalBar gets a horizontal stacked series; every other kind passed here gets a vertical
    // one.
    QAbstractBarSeries* bars = s.kind() == SeriesKind::HorizontalBar
        ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
        : new QStackedBarSeries;
    bars->setName(s.title());
    // One set per point, zero elsewhere, so that each bar keeps its own colour.
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& p = s.points().at(i);
        auto* set = new QBarSet(p.label);
        // With three points the sets are [v0,0,0], [0,v1,0] and [0,0,v2], so each category stacks
        // one coloured bar on zeros.
        for (int j = 0; j < s.count(); ++j)
            set->append(j == i ? p.value : 0.0);
        set->setColor(pointColor(s, p));
        set->setBorderColor(Qt::black);
        bars->append(set);
    }
    bars->setBarWidth(0.6);
    return bars;
}

double Chart::valueAxisMinimum() const
{
    // Takes the lowest value of the active non-pie series. When they are all bars, the result is
    // capped at 0 so that bars rise from zero. For example, values from 400 to 560 give 400 if any
    // series is a line, and 0 for bars alone. No points at all gives 0.
    double lo = 0;
    bool any = false, barsOnly = true;
    for (const auto& s : series_) {
        if (!s->isActive() || s->kind() == SeriesKind::Pie)
            continue;
        barsOnly = barsOnly && s->kind() != SeriesKind::Line;
        for (const ChartPoint& p : s->points())
            lo = any ? std::min(lo, p.value) : p.value, any = true;
    }
    return barsOnly ? std::min(lo, 0.0) : lo;
}

double Chart::valueAxisMaximum() const
{
    // A fixed maximum is returned even if it lies below the minimum; addCartesian then widens the
    // range.
    if (!valueAxisAutoMax)
        return valueAxisMax;
    // Starting from the minimum means an empty or flat data set gives hi == lo.
    double hi = valueAxisMinimum();
    for (const auto& s : series_)
        if (s->isActive() && s->kind() != SeriesKind::Pie)
            for (const ChartPoint& p : s->points())
                hi = std::max(hi, p.value);
    return hi;
}

namespace {

// "Sep" for "September"; other labels stay as they are.
QString shortLabel(const QString& label)
{
    // Matching ignores case, but the first three letters keep the caller's casing, so "SEPTEMBER"
    // becomes "SEP".
    for (int m = 1; m <= 12; ++m)
        if (label.compare(monthName(m), Qt::CaseInsensitive) == 0)
            return label.left(3);
    return label;
}

double widest(const QStringList& labels, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Returns the largest advance in the font, or 0 for an empty list.
    double w = 0;
    for (const QString& l : labels)
        w = std::max(w, metrics.horizontalAdvance(l));
    return w;
}

} // namespace

double niceAxisStep(double span, int intervals)
{
    // A span that is zero, negative or NaN, or fewer than one interval, gives a step of 1.
    if (!(span > 0) || intervals < 1)
        return 1;
    const double raw = span / intervals;
    // For example, span 568 over 5 intervals gives raw 113.6 and power 100: 100 is too small, so
    // the step is 200. The 1e-9 tolerance lets a raw value that equals a candidate, after
    // floating-point error, keep that candidate.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power * (1 + 1e-9))
            return m * power;
    return 10 * power;
}

void Chart::addCartesian(int index, const ChartSeries& s, bool& axesMade)
{
    const bool horizontal = s.kind() == SeriesKind::HorizontalBar;
    // The range is recomputed over all series on each call, so every cartesian part sees the same
    // range.
    double lo = valueAxisMinimum();
    double hi = valueAxisMaximum();
    // A flat or inverted range is widened by one; for example, all values 0 give a range of 0 to
    // 1.
    if (hi <= lo)
        hi = lo + 1;
    QList<QAbstractSeries*> parts;
    if (s.kind() == SeriesKind::Line)
        parts = makeLine(s, view3D, hi - lo);
    else
        parts << makeBars(s);
    for (QAbstractSeries* part : parts) {
        chart_->addSeries(part);
        // The 3D ribbon belongs to its line: no legend entry of its own.
        if (part != parts.last())
            for (QLegendMarker* marker : chart_->legend()->markers(part))
                marker->setVisible(false);
    }
    if (!axesMade) {
        QAbstractAxis* categories = nullptr;
        if (s.kind() == SeriesKind::Line && s.points().size() > kAllLabels) {
            // A long line (a daily price history) labels only some of its
            // points: every label would be cut to nothing.
            auto* some = new QCategoryAxis;
            some->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            some->setRange(0, double(s.points().size() - 1));
            const qsizetype n = s.points().size();
            const qsizetype most = maxCategoryLabels(size_);
            // step = ceil(n / most). For example, 250 points at 704 px give most 8 and step 32, so
            // labels go at 0, 32, …, 224: eight labels.
            const qsizetype step = (n + most - 1) / most;
            for (qsizetype i = 0; i < n; i += step)
                some->append(s.points()[i].label, double(i));
            categories = some;
        } else {
            auto* all = new QBarCategoryAxis;
            QStringList labels;
            for (const ChartPoint& p : s.points())
                labels << p.label;
            // Twelve month names do not fit a report-width chart at the
            // default size: a smaller font, and where they still do not fit
            // their slot the axis would cut them ("Septem…"): three letters.
            QFont font = all->labelsFont();
            // With more than eight labels, the font is capped at 6 pt.
            if (labels.size() > 8)
                font.setPointSizeF(std::min(font.pointSizeF(), 6.0));
            all->setLabelsFont(font);
            const int along = horizontal ? size_.height() : size_.width();
            // The slot is 85% of the chart length minus 120 px, divided among the labels. For
            // example, 593 px with 12 labels gives 0.85 x 473 / 12 ≈ 33.5 px.
            const double slot
                = 0.85 * std::max(1, along - 120) / std::max<qsizetype>(1, labels.size());
            // If the widest label overflows its slot, every month name is shortened; other labels
            // are left unchanged.
            if (widest(labels, font) > slot) {
                QStringList shorter;
                for (const QString& l : labels)
                    shorter << shortLabel(l);
                labels = shorter;
            }
            all->append(labels);
            categories = all;
        }
        QValueAxis* values = nullptr;
        if (!valueLabelPattern.isEmpty() && hi > lo) {
            // Ticks at round steps, labelled with the pattern ("$150,000").
            const double step = niceAxisStep(hi - lo, 5);
            if (valueAxisAutoMax) {
                // With an automatic maximum the range is rounded outward to whole steps: 0 to 568
                // with step 200 becomes 0 to 600. With a fixed maximum of 568, the ticks stop at
                // 0, 200 and 400.
                hi = std::ceil(hi / step - 1e-9) * step;
                lo = std::floor(lo / step + 1e-9) * step;
            }
            auto* ticks = new QCategoryAxis;
            ticks->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            ticks->setStartValue(lo - step * 1e-6);
            // Labels each step multiple from lo up to hi, with a small tolerance so that a tick
            // exactly at hi is kept.
            for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step)
                ticks->append(formatNumber(valueLabelPattern, v), v);
            values = ticks;
            values->setRange(lo, hi);
        } else {
            values = new QValueAxis;
            values->setRange(lo, hi);
            // Qt's nice numbers may widen the range, so they are applied only with an automatic
            // maximum; a fixed maximum keeps the exact range.
            if (valueAxisAutoMax)
                values->applyNiceNumbers();
            if (hi - lo >= 10)
                values->setLabelFormat(QStringLiteral("%.0f"));
        }
        // Horizontal bars swap the axes: categories go on the left and values along the bottom.
        chart_->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        chart_->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        values->setVisible(axesVisible);
        // Without axes, point labels still show as the category texts.
        categories->setVisible(axesVisible || s.showLabels);
        categories->setLineVisible(axesVisible);
        categories->setGridLineVisible(axesVisible);
        axesMade = true;
    }
    for (QAbstractSeries* part : parts) {
        // Every part attaches to both axes, including ones made by an earlier series.
        for (QAbstractAxis* axis : chart_->axes())
            part->attachAxis(axis);
    }
    auto clicked = [this, index] { emit seriesClicked(index); };
    // The click is connected on the last part, which is the line and not the ribbon.
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(parts.last()))
        connect(bars, &QAbstractBarSeries::clicked, this, clicked);
    else if (auto* line = qobject_cast<QXYSeries*>(parts.last()))
        connect(line, &QXYSeries::clicked, this, clicked);
}

void Chart::render(QPainter& painter, const QRectF& target)
{
    // render refreshes every time, so changes to settings or series always show. The chart's pixel
    // area is stretched into target.
    refresh();
    scene_->render(&painter, target, QRectF(QPointF(0, 0), QSizeF(size_)));
}

QPicture Chart::picture()
{
    QPicture picture;
    {
        // The painter is scoped so that it ends before the bounding rectangle is set and the
        // picture returned.
        QPainter painter(&picture);
        render(painter, QRectF(QPointF(0, 0), QSizeF(size_)));
    }
    // The picture reports the chart's pixel size, whatever the drawn items cover.
    picture.setBoundingRect(QRect(QPoint(0, 0), size_));
    return picture;
}

bool Chart::saveToFile(const QString& fileName)
{
    // Takes the text after the last dot, ignoring case, so "Chart.PNG" gives png. A name with no
    // dot is used whole, so it gives a format only when it is "png" or "bmp".
    const QString suffix = fileName.section(QLatin1Char('.'), -1).toLower();
    const char* format = suffix == QLatin1String("png") ? "PNG"
        : suffix == QLatin1String("bmp")                ? "BMP"
                                                        : nullptr;
    if (!format)
        return false;
    QImage image(size_, QImage::Format_RGB32);
    // White fill covers any area the chart leaves unpainted.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        render(painter, QRectF(image.rect()));
    }
    // Returns false if writing the image fails.
    return image.save(fileName, format);
}
