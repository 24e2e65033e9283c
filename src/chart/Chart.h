#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QChart;
class QGraphicsScene;
class QPainter;
class QPicture;
class QRectF;
class Chart;

enum class SeriesKind { Pie, Line, Bar, HorizontalBar };

enum class GradientDirection { TopToBottom, LeftToRight, FromCenter, FromBottomLeft };

struct ChartPoint {
    double value = 0;
    QString label;
    QColor color; // invalid: drawn in the series colour
};

// One data series of a Chart. Points keep their insertion order and each its
// own label and colour.
class ChartSeries {
public:
    explicit ChartSeries(SeriesKind kind);

    SeriesKind kind() const { return kind_; }
    Chart* chart() const { return chart_; }

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

    void addPoint(double value, const QString& label, const QColor& color = QColor());
    void clear() { points_.clear(); }
    const QList<ChartPoint>& points() const { return points_; }
    int count() const { return int(points_.size()); }

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    // Takes the first palette colour no other series of the chart uses.
    void takeUnusedColor();

    // Point labels ("marks") and point markers; off by default.
    bool showLabels = false;
    bool showMarkers = false;
    // Kept for charts that ask for it; every point with a colour of its own is
    // drawn in it anyway.
    bool colorEachPoint = false;

private:
    friend class Chart;
    SeriesKind kind_;
    Chart* chart_ = nullptr;
    bool active_ = true;
    QList<ChartPoint> points_;
    QString title_;
    QColor color_;
};

// 3D settings. Qt Charts draws flat charts; with the view on we draw a drop
// shadow behind the chart and a darker copy of each line, offset by the depth.
// Elevation, perspective, tilt, rotation and zoom are kept for the templates
// and the options dialog.
struct View3DSettings {
    bool enabled = false;
    int elevation = 345; // 0..360
    int perspective = 15; // 0..100
    int tilt = 0; // 0..100
    int rotation = 345;
    int depth = 15; // percent
    int zoom = 100; // percent
    bool orthogonal = true;
};

struct GradientSettings {
    bool enabled = false;
    QColor start = Qt::white;
    QColor end = Qt::white;
    GradientDirection direction = GradientDirection::TopToBottom;
};

// A chart drawn by Qt Charts from our own series model. Settings and series
// are plain data; refresh() rebuilds the Qt chart from them, and every output
// (picture, image, the preview view) refreshes first.
class Chart : public QObject {
    Q_OBJECT
public:
    explicit Chart(QObject* parent = nullptr);
    ~Chart() override;

    // Series. The chart owns them; a new one takes an unused palette colour.
    ChartSeries& addSeries(SeriesKind kind);
    ChartSeries& attach(std::unique_ptr<ChartSeries> series);
    void removeSeries(int index);
    int seriesCount() const { return int(series_.size()); }
    ChartSeries& series(int index) { return *series_.at(size_t(index)); }
    const ChartSeries& series(int index) const { return *series_.at(size_t(index)); }
    bool colorInUse(const QColor& color, const ChartSeries* except) const;

    QStringList titleLines;
    QFont titleFont;
    QColor titleColor = Qt::black;
    QColor backgroundColor = Qt::white;
    GradientSettings gradient;
    View3DSettings view3D;
    QColor backWallColor; // invalid: no wall
    bool legendVisible = true;
    bool axesVisible = true;
    bool frameVisible = true;
    QMargins margins {10, 10, 10, 10};
    int horizontalOffset = 0; // kept only

    // Value axis: automatic or fixed maximum, automatic minimum.
    bool valueAxisAutoMax = true;
    double valueAxisMax = 0;
    // A number pattern for the value axis ("\"$\"#,##0"): ticks at round
    // steps with those labels. Empty: plain numbers.
    QString valueLabelPattern;

    QSize pixelSize() const { return size_; }
    void setPixelSize(const QSize& size);

    // Rebuilds the Qt chart from the settings and series.
    void refresh();
    QChart* qchart() const { return chart_; }
    QGraphicsScene* scene() const { return scene_.get(); }

    // The chart at its pixel size as a vector picture (bounding rectangle =
    // the pixel size).
    QPicture picture();
    // Draws the chart stretched into target.
    void render(QPainter& painter, const QRectF& target);
    // PNG or BMP by the file's extension; false when it cannot be written.
    bool saveToFile(const QString& fileName);

signals:
    void seriesClicked(int index);

private:
    void applyLook();
    void buildSeries();
    void addPie(int index, const ChartSeries& s);
    void addCartesian(int index, const ChartSeries& s, bool& axesMade);
    double valueAxisMinimum() const;
    double valueAxisMaximum() const;

    std::vector<std::unique_ptr<ChartSeries>> series_;
    std::unique_ptr<QGraphicsScene> scene_;
    QChart* chart_; // owned by the scene
    QSize size_ {400, 250};
};

// A round step (1, 2, 2.5 or 5 times a power of ten) that divides span into
// about `intervals` parts.
double niceAxisStep(double span, int intervals);

// Windows colour numbers (blue x 65536 + green x 256 + red).
QColor colorFromWin(int value);
int colorToWin(const QColor& color);
