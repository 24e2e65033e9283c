#pragma once

#include <QGraphicsView>

class Chart;

// Shows a Chart on screen, scaled to the widget, with mouse clicks reaching
// its series. Call Chart::refresh() after changing the chart.
class ChartPreview : public QGraphicsView {
    Q_OBJECT
public:
    explicit ChartPreview(Chart& chart, QWidget* parent = nullptr);

    Chart& chart() const { return chart_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Chart& chart_;
};
