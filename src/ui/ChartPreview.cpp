#include "ui/ChartPreview.h"

#include "chart/Chart.h"

#include <QChart>

ChartPreview::ChartPreview(Chart& chart, QWidget* parent)
    : QGraphicsView(chart.scene(), parent)
    , m_chart(chart)
{
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_chart.refresh();
}

void ChartPreview::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitInView(m_chart.qchart(), Qt::KeepAspectRatio);
}
