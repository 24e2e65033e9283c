/*
 * Displays a Chart's scene in a frameless view without scrollbars, refitting it on every resize so
 * that the whole chart item shows with its aspect ratio kept.
 */
#include "ui/ChartPreview.h"

#include "chart/Chart.h"

#include <QChart>

ChartPreview::ChartPreview(Chart& chart, QWidget* parent)
    : QGraphicsView(chart.scene(), parent)
    , chart_(chart)
{
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Refreshed once here so the first paint shows the chart's current state.
    chart_.refresh();
}

void ChartPreview::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitInView(chart_.qchart(), Qt::KeepAspectRatio);
}
