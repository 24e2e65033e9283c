#include "ui/LineOptionsDialog.h"

#include "chart/Chart.h"
#include "chart/LineGraphSettings.h"
#include "core/MonthName.h"
#include "ui/ChartPreview.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

LineOptionsDialog::LineOptionsDialog(const QStringList& monthTotals, QWidget* parent)
    : QDialog(parent)
    , m_color(lineGraphSettings().color)
    , m_chart(std::make_unique<Chart>())
    , m_pickColor([](QWidget* p, const QColor& c) { return QColorDialog::getColor(c, p); })
{
    setWindowTitle(QStringLiteral("Graph Options"));
    for (const QString& text : monthTotals)
        m_totals << QLocale::c().toDouble(text.trimmed()); // not a number: left out as 0

    m_chart->setPixelSize(QSize(480, 260));
    m_chart->titleLines = {QStringLiteral("Line Graph Preview")};
    m_chart->backgroundColor = QColor(192, 192, 192);
    m_chart->backWallColor = QColor(255, 255, 225);
    m_chart->legendVisible = false;
    m_chart->valueLabelPattern = QStringLiteral("\"$\"#,##0"); // balances
    m_chart->view3D.enabled = true;
    m_chart->addSeries(SeriesKind::Line);

    m_depth = new QSlider(Qt::Horizontal);
    m_depth->setRange(1, 90);
    m_depth->setValue(lineGraphSettings().depth);
    m_chart->view3D.depth = m_depth->value();
    connect(m_depth, &QSlider::valueChanged, this, [this](int value) {
        m_chart->view3D.depth = value;
        m_chart->refresh();
    });
    rebuildPreview();
    m_preview = new ChartPreview(*m_chart);
    m_preview->setFixedSize(m_chart->pixelSize());

    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_selectColor = new QPushButton(QStringLiteral("&Select Color"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &LineOptionsDialog::cmdOKClick);
    connect(m_selectColor, &QPushButton::clicked, this, &LineOptionsDialog::cmdSelectColorClick);

    auto* depthGroup = new QGroupBox(QStringLiteral("3d Adjust"));
    (new QVBoxLayout(depthGroup))->addWidget(m_depth);
    auto* colorGroup = new QGroupBox(QStringLiteral("Line Color"));
    (new QVBoxLayout(colorGroup))->addWidget(m_selectColor);
    auto* row = new QHBoxLayout;
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
    row->addWidget(depthGroup, 1);
    row->addWidget(colorGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    layout->addLayout(row);
    setFixedSize(sizeHint());
}

// The preview shows the chart's scene: it goes before the chart does.
LineOptionsDialog::~LineOptionsDialog()
{
    delete m_preview;
}

void LineOptionsDialog::rebuildPreview()
{
    ChartSeries& line = m_chart->series(0);
    line.clear();
    line.setColor(m_color);
    for (int month = 1; month <= 12 && month <= m_totals.size(); ++month) {
        const double total = m_totals.at(month - 1);
        if (total > 0)
            line.addPoint(total, MonthName(month), m_color);
    }
    m_chart->refresh();
}

void LineOptionsDialog::cmdSelectColorClick()
{
    const QColor color = m_pickColor(this, m_color);
    if (!color.isValid())
        return;
    m_color = color;
    rebuildPreview();
}

void LineOptionsDialog::cmdOKClick()
{
    lineGraphSettings().depth = m_depth->value();
    lineGraphSettings().color = m_color;
    accept();
}
