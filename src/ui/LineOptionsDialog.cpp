/*
 * Builds a fixed-size dialog around a 3D line chart of month totals, where the user tries a line
 * colour and a depth before keeping them. The constructor parses the totals, sets up the chart and
 * wires the depth slider to refresh the chart directly. A colour change goes through
 * rebuildPreview, which refills the single line series. Nothing reaches lineGraphSettings() until
 * OK, so Cancel drops both changes.
 */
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
    , color_(lineGraphSettings().color)
    , chart_(std::make_unique<Chart>())
    , pickColor_([](QWidget* p, const QColor& c) { return QColorDialog::getColor(c, p); })
{
    setWindowTitle(QStringLiteral("Graph Options"));
    // A text that fails to parse becomes 0, and rebuildPreview skips totals that are not above 0,
    // so such a month draws no point.
    for (const QString& text : monthTotals)
        totals_ << QLocale::c().toDouble(text.trimmed()); // not a number: left out as 0

    chart_->setPixelSize(QSize(480, 260));
    chart_->titleLines = {QStringLiteral("Line Graph Preview")};
    chart_->backgroundColor = QColor(192, 192, 192);
    chart_->backWallColor = QColor(255, 255, 225);
    chart_->legendVisible = false;
    chart_->valueLabelPattern = QStringLiteral("\"$\"#,##0"); // balances
    chart_->view3D.enabled = true;
    chart_->addSeries(SeriesKind::Line);

    depth_ = new QSlider(Qt::Horizontal);
    depth_->setRange(1, 90);
    depth_->setValue(lineGraphSettings().depth);
    // Read back from the slider, which clamps to 1..90, so a stored depth of 0 starts the preview
    // at 1. The connection is made afterwards, so this first value triggers no refresh.
    chart_->view3D.depth = depth_->value();
    connect(depth_, &QSlider::valueChanged, this, [this](int value) {
        chart_->view3D.depth = value;
        chart_->refresh();
    });
    rebuildPreview();
    preview_ = new ChartPreview(*chart_);
    preview_->setFixedSize(chart_->pixelSize());

    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setDefault(true);
    selectColor_ = new QPushButton(QStringLiteral("&Select Color"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &LineOptionsDialog::cmdOKClick);
    connect(selectColor_, &QPushButton::clicked, this, &LineOptionsDialog::cmdSelectColorClick);

    auto* depthGroup = new QGroupBox(QStringLiteral("3d Adjust"));
    (new QVBoxLayout(depthGroup))->addWidget(depth_);
    auto* colorGroup = new QGroupBox(QStringLiteral("Line Color"));
    (new QVBoxLayout(colorGroup))->addWidget(selectColor_);
    auto* row = new QHBoxLayout;
    row->addWidget(cancel_);
    row->addWidget(ok_);
    row->addWidget(depthGroup, 1);
    row->addWidget(colorGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_);
    layout->addLayout(row);
    setFixedSize(sizeHint());
}

// The preview shows the chart's scene: it goes before the chart does.
LineOptionsDialog::~LineOptionsDialog()
{
    // Deleting the child here, in the destructor body, removes it from the dialog's children and
    // destroys it before chart_, a member that is destroyed after the body runs.
    delete preview_;
}

void LineOptionsDialog::rebuildPreview()
{
    ChartSeries& line = chart_->series(0);
    line.clear();
    line.setColor(color_);
    // Bounded by both twelve months and the list: with 14 texts the last two are ignored, and with
    // 5 only January to May are considered.
    for (int month = 1; month <= 12 && month <= totals_.size(); ++month) {
        const double total = totals_.at(month - 1);
        if (total > 0)
            line.addPoint(total, monthName(month), color_);
    }
    chart_->refresh();
}

void LineOptionsDialog::cmdSelectColorClick()
{
    const QColor color = pickColor_(this, color_);
    if (!color.isValid())
        return;
    color_ = color;
    rebuildPreview();
}

void LineOptionsDialog::cmdOKClick()
{
    // Only this path writes the shared settings; reject leaves them as they were, whatever the
    // preview showed.
    lineGraphSettings().depth = depth_->value();
    lineGraphSettings().color = color_;
    accept();
}
