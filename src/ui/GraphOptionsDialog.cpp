/*
 * Edits a GraphOptions record on three tabs (chart type, 3D sliders, fill and gradient) beside a
 * live ChartPreview of a private chart. Each widget change writes straight into that chart and
 * refreshes the preview, while the record is written only by OK, from the widgets and the chart's
 * colours; closing any other way leaves it as it was. The constructor builds the tabs and fills
 * the chart with the caller's class data or random samples, then loadOptions pushes the record
 * into the widgets and the chart. Switching tabs while 3D is off asks to turn 3D on, and the
 * switch can be undone.
 */
#include "ui/GraphOptionsDialog.h"

#include "chart/Chart.h"
#include "chart/ChartTools.h"
#include "chart/SeriesColor.h"
#include "ui/ChartPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Direction list entries in list order, with their GraphOptions codes.
struct DirectionEntry {
    const char* text;
    std::uint8_t code;
};
// Entries appear in this order in the combo box, and each item's data is its code, so loadOptions
// finds an entry by code rather than by position.
constexpr std::array<DirectionEntry, 4> kDirectionEntries {{{"Bottom To Top", 0},
    {"Left To Right", 2}, {"Bottom Left To Top Right", 6}, {"From Center", 4}}};

// The question text separates lines with '\r'; those become '\n' so the message box breaks the
// lines there.
bool askYesNo(QWidget* parent, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QMessageBox::question(
               parent, QStringLiteral("Confirm"), shown, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

// Returns an invalid colour when the user cancels, and callers test isValid before using the
// result.
QColor colorDialog(QWidget* parent, const QColor& initial)
{
    return QColorDialog::getColor(initial, parent);
}

QSlider* makeSlider(int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, maximum);
    return slider;
}

} // namespace

const QString GraphOptionsDialog::kQuestion = QStringLiteral(
    "Checked the 3 Dimensional box to adjust 3D settings\r\rShall I check it for you?");

// question_ and pickColor_ start as the real dialogs but are members so they can be swapped. The
// tabChanged connection is made only after setCurrentIndex(0), so adding the tabs and selecting
// the first one never asks the 3D question.
GraphOptionsDialog::GraphOptionsDialog(GraphOptions& options, const QStringList& classNames,
    const QStringList& classPercents, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    , chart_(createClassChart())
    , question_(askYesNo)
    , pickColor_(colorDialog)
{
    setWindowTitle(QStringLiteral("Graph Options"));
    // Preview-only view settings; cmdOKClick reads none of these back.
    chart_->view3D.zoom = 126;
    chart_->horizontalOffset = -27;
    chart_->margins = QMargins(20, 10, 10, 10);

    tabs_ = new QTabWidget;
    tabs_->addTab(buildTypeTab(), QStringLiteral("Chart Type"));
    tabs_->addTab(buildSettingsTab(), QStringLiteral("3D Settings"));
    tabs_->addTab(buildFillTab(), QStringLiteral("Fill Options"));
    ok_ = new QPushButton(QStringLiteral("&OK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &GraphOptionsDialog::cmdOKClick);

    auto* left = new QVBoxLayout;
    left->addWidget(tabs_);
    left->addWidget(ok_, 0, Qt::AlignRight);
    fillPreview(classNames, classPercents);
    preview_ = new ChartPreview(*chart_);
    // The preview is sized from the chart after fillPreview has loaded its data, at the chart's
    // pixel size divided by 1.25.
    preview_->setFixedSize(chart_->pixelSize() / 1.25);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(preview_);

    loadOptions();
    tabs_->setCurrentIndex(0);
    connect(tabs_, &QTabWidget::currentChanged, this, &GraphOptionsDialog::tabChanged);
    // Fixes the dialog at its laid-out size and centres it on the screen's available area when a
    // screen is known.
    setFixedSize(sizeHint());
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// The preview shows the chart's scene: it goes before the chart does.
GraphOptionsDialog::~GraphOptionsDialog()
{
    delete preview_;
}

// Maps chart types 1..4 to their radio buttons; any other value gives nullptr, and loadOptions
// then leaves every button unchecked.
QRadioButton* GraphOptionsDialog::typeButton(int chartType) const
{
    return chartType >= 1 && chartType <= 4 ? types_[chartType - 1] : nullptr;
}

// Button ids are the chart types 1..4, so idClicked passes the type straight to chartTypeClicked.
QWidget* GraphOptionsDialog::buildTypeTab()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    auto* group = new QButtonGroup(page);
    const char* captions[4] = {"Pie Chart", "Line Chart", "Bar Chart", "Horizontal Bar Chart"};
    for (int i = 0; i < 4; ++i) {
        types_[i] = new QRadioButton(QLatin1String(captions[i]));
        group->addButton(types_[i], i + 1);
        box->addWidget(types_[i]);
    }
    connect(group, &QButtonGroup::idClicked, this, &GraphOptionsDialog::chartTypeClicked);
    chk3D_ = new QCheckBox(QStringLiteral("3 Dimensional"));
    connect(chk3D_, &QCheckBox::toggled, this, [this](bool on) {
        chart_->view3D.enabled = on;
        updatePreview();
    });
    box->addWidget(chk3D_);
    box->addStretch();
    return page;
}

QWidget* GraphOptionsDialog::buildSettingsTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    elevation_ = makeSlider(360);
    perspective_ = makeSlider(100);
    tilt_ = makeSlider(100);
    form->addRow(QStringLiteral("Elevation"), elevation_);
    form->addRow(QStringLiteral("Perspective"), perspective_);
    form->addRow(QStringLiteral("Tilt"), tilt_);
    // Captures a pointer to a View3DSettings member so each slider writes its own field; moving
    // Tilt to 40 sets view3D.tilt to 40 and redraws.
    auto bind = [this](QSlider* slider, int View3DSettings::*field) {
        connect(slider, &QSlider::valueChanged, this, [this, field](int value) {
            chart_->view3D.*field = value;
            updatePreview();
        });
    };
    bind(elevation_, &View3DSettings::elevation);
    bind(perspective_, &View3DSettings::perspective);
    bind(tilt_, &View3DSettings::tilt);
    return page;
}

QWidget* GraphOptionsDialog::buildFillTab()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    fillColor_ = new QPushButton(QStringLiteral("&Fill Color"));
    connect(fillColor_, &QPushButton::clicked, this, &GraphOptionsDialog::pickFillColor);
    box->addWidget(fillColor_, 0, Qt::AlignLeft);

    auto* group = new QGroupBox(QStringLiteral("Gradient Fill"));
    auto* form = new QFormLayout(group);
    useGradient_ = new QCheckBox(QStringLiteral("Use Gradient"));
    startColor_ = new QPushButton(QStringLiteral("Start Color"));
    endColor_ = new QPushButton(QStringLiteral("End Color"));
    direction_ = new QComboBox;
    for (const DirectionEntry& entry : kDirectionEntries)
        direction_->addItem(QLatin1String(entry.text), int(entry.code));
    form->addRow(useGradient_);
    form->addRow(startColor_);
    form->addRow(endColor_);
    form->addRow(QStringLiteral("Direction"), direction_);
    box->addWidget(group);
    box->addStretch();

    connect(useGradient_, &QCheckBox::toggled, this, &GraphOptionsDialog::gradientChanged);
    connect(startColor_, &QPushButton::clicked, this, [this] { pickGradientColor(true); });
    connect(endColor_, &QPushButton::clicked, this, [this] { pickGradientColor(false); });
    // A negative index, as for an empty list, leaves the direction alone but still refreshes.
    connect(direction_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            chart_->gradient.direction
                = gradientDirectionOf(std::uint8_t(direction_->itemData(index).toInt()));
        updatePreview();
    });
    return page;
}

// With class names, the chart is filled from the two lists. Without them, six sample points each
// get one random whole number from 0 to 29, the same value in every series, coloured by point
// index.
void GraphOptionsDialog::fillPreview(const QStringList& names, const QStringList& percents)
{
    if (!names.isEmpty()) {
        fillChartFromLists(names, percents, *chart_, chart_->seriesCount());
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const double value = QRandomGenerator::global()->bounded(30);
        for (int s = 0; s < chart_->seriesCount(); ++s)
            chart_->series(s).addPoint(value, QStringLiteral("Data %1").arg(i), seriesColor(i));
    }
}

// Colours have no widgets of their own; the colour buttons edit the chart's colours directly.
void GraphOptionsDialog::loadOptions()
{
    applyGraphOptions(*chart_, options_);
    if (QRadioButton* button = typeButton(options_.chartType))
        button->setChecked(true);
    elevation_->setValue(options_.elevation);
    perspective_->setValue(options_.perspective);
    tilt_->setValue(options_.tilt);
    const int entry = direction_->findData(int(options_.gradientDirection));
    // An unknown direction code falls back to list index 2, the Bottom Left To Top Right entry.
    direction_->setCurrentIndex(entry >= 0 ? entry : 2);
    useGradient_->setChecked(options_.useGradient);
    chk3D_->setChecked(options_.view3D);
    // The widgets' signals above may have touched the preview: the record wins.
    applyGraphOptions(*chart_, options_);
    updatePreview();
}

// Each series stands for one chart type and only series chartType-1 stays active; type 3 (Bar
// Chart) keeps series 2 and deactivates the rest.
void GraphOptionsDialog::chartTypeClicked(int chartType)
{
    for (int i = 0; i < chart_->seriesCount(); ++i)
        chart_->series(i).setActive(i == chartType - 1);
    updatePreview();
}

// On No the previous tab is selected again, and revertingTab_ stops that programmatic switch from
// asking a second time. On Yes, checking the box fires its toggled handler, which enables 3D in
// the chart.
void GraphOptionsDialog::tabChanged(int index)
{
    if (revertingTab_)
        return;
    if (!chk3D_->isChecked()) {
        if (!question_(this, kQuestion)) {
            revertingTab_ = true;
            tabs_->setCurrentIndex(currentTab_);
            revertingTab_ = false;
            return;
        }
        chk3D_->setChecked(true);
    }
    currentTab_ = index;
}

// A cancelled pick returns an invalid colour and changes nothing.
void GraphOptionsDialog::pickFillColor()
{
    const QColor color = pickColor_(this, chart_->backgroundColor);
    if (color.isValid()) {
        chart_->backgroundColor = color;
        updatePreview();
    }
}

void GraphOptionsDialog::pickGradientColor(bool start)
{
    // field refers into the chart, so the chosen colour lands directly on the gradient's start or
    // end colour.
    QColor& field = start ? chart_->gradient.start : chart_->gradient.end;
    const QColor color = pickColor_(this, field);
    if (color.isValid()) {
        field = color;
        updatePreview();
    }
}

// Re-reads the direction as well, so switching the gradient on applies the listed direction even
// if the list was never touched.
void GraphOptionsDialog::gradientChanged()
{
    chart_->gradient.enabled = useGradient_->isChecked();
    const int index = direction_->currentIndex();
    if (index >= 0)
        chart_->gradient.direction
            = gradientDirectionOf(std::uint8_t(direction_->itemData(index).toInt()));
    updatePreview();
}

// Copies the widgets and the chart's colours back into the caller's record, converting colours
// with colorToWin; if no type button is checked, chartType keeps its old value. view3D comes from
// the chart, which the 3D box keeps in step.
void GraphOptionsDialog::cmdOKClick()
{
    for (int type = 1; type <= 4; ++type)
        if (types_[type - 1]->isChecked())
            options_.chartType = type;
    options_.elevation = elevation_->value();
    options_.perspective = perspective_->value();
    options_.tilt = tilt_->value();
    options_.fillColor = colorToWin(chart_->backgroundColor);
    options_.useGradient = chart_->gradient.enabled;
    options_.gradientStart = colorToWin(chart_->gradient.start);
    options_.gradientEnd = colorToWin(chart_->gradient.end);
    options_.gradientDirection = gradientDirectionCode(chart_->gradient.direction);
    options_.view3D = chart_->view3D.enabled;
    accept();
}

// Every change handler ends here, so any change to how the preview is redrawn needs to be made
// only in this method.
void GraphOptionsDialog::updatePreview()
{
    chart_->refresh();
}
