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
constexpr std::array<DirectionEntry, 4> kDirectionEntries {{{"Bottom To Top", 0},
    {"Left To Right", 2}, {"Bottom Left To Top Right", 6}, {"From Center", 4}}};

bool askYesNo(QWidget* parent, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QMessageBox::question(
               parent, QStringLiteral("Confirm"), shown, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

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

GraphOptionsDialog::GraphOptionsDialog(GraphOptions& options, const QStringList& classNames,
    const QStringList& classPercents, QWidget* parent)
    : QDialog(parent)
    , m_options(options)
    , m_chart(createClassChart())
    , m_question(askYesNo)
    , m_pickColor(colorDialog)
{
    setWindowTitle(QStringLiteral("Graph Options"));
    m_chart->view3D.zoom = 126;
    m_chart->horizontalOffset = -27;
    m_chart->margins = QMargins(20, 10, 10, 10);

    m_tabs = new QTabWidget;
    m_tabs->addTab(buildTypeTab(), QStringLiteral("Chart Type"));
    m_tabs->addTab(buildSettingsTab(), QStringLiteral("3D Settings"));
    m_tabs->addTab(buildFillTab(), QStringLiteral("Fill Options"));
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &GraphOptionsDialog::cmdOKClick);

    auto* left = new QVBoxLayout;
    left->addWidget(m_tabs);
    left->addWidget(m_ok, 0, Qt::AlignRight);
    fillPreview(classNames, classPercents);
    m_preview = new ChartPreview(*m_chart);
    m_preview->setFixedSize(m_chart->pixelSize() / 1.25);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_preview);

    loadOptions();
    m_tabs->setCurrentIndex(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &GraphOptionsDialog::tabChanged);
    setFixedSize(sizeHint());
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// The preview shows the chart's scene: it goes before the chart does.
GraphOptionsDialog::~GraphOptionsDialog()
{
    delete m_preview;
}

QRadioButton* GraphOptionsDialog::typeButton(int chartType) const
{
    return chartType >= 1 && chartType <= 4 ? m_types[chartType - 1] : nullptr;
}

QWidget* GraphOptionsDialog::buildTypeTab()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    auto* group = new QButtonGroup(page);
    const char* captions[4] = {"Pie Chart", "Line Chart", "Bar Chart", "Horizontal Bar Chart"};
    for (int i = 0; i < 4; ++i) {
        m_types[i] = new QRadioButton(QLatin1String(captions[i]));
        group->addButton(m_types[i], i + 1);
        box->addWidget(m_types[i]);
    }
    connect(group, &QButtonGroup::idClicked, this, &GraphOptionsDialog::chartTypeClicked);
    m_chk3D = new QCheckBox(QStringLiteral("3 Dimensional"));
    connect(m_chk3D, &QCheckBox::toggled, this, [this](bool on) {
        m_chart->view3D.enabled = on;
        updatePreview();
    });
    box->addWidget(m_chk3D);
    box->addStretch();
    return page;
}

QWidget* GraphOptionsDialog::buildSettingsTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_elevation = makeSlider(360);
    m_perspective = makeSlider(100);
    m_tilt = makeSlider(100);
    form->addRow(QStringLiteral("Elevation"), m_elevation);
    form->addRow(QStringLiteral("Perspective"), m_perspective);
    form->addRow(QStringLiteral("Tilt"), m_tilt);
    auto bind = [this](QSlider* slider, int View3DSettings::*field) {
        connect(slider, &QSlider::valueChanged, this, [this, field](int value) {
            m_chart->view3D.*field = value;
            updatePreview();
        });
    };
    bind(m_elevation, &View3DSettings::elevation);
    bind(m_perspective, &View3DSettings::perspective);
    bind(m_tilt, &View3DSettings::tilt);
    return page;
}

QWidget* GraphOptionsDialog::buildFillTab()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    m_fillColor = new QPushButton(QStringLiteral("&Fill Color"));
    connect(m_fillColor, &QPushButton::clicked, this, &GraphOptionsDialog::pickFillColor);
    box->addWidget(m_fillColor, 0, Qt::AlignLeft);

    auto* group = new QGroupBox(QStringLiteral("Gradient Fill"));
    auto* form = new QFormLayout(group);
    m_useGradient = new QCheckBox(QStringLiteral("Use Gradient"));
    m_startColor = new QPushButton(QStringLiteral("Start Color"));
    m_endColor = new QPushButton(QStringLiteral("End Color"));
    m_direction = new QComboBox;
    for (const DirectionEntry& entry : kDirectionEntries)
        m_direction->addItem(QLatin1String(entry.text), int(entry.code));
    form->addRow(m_useGradient);
    form->addRow(m_startColor);
    form->addRow(m_endColor);
    form->addRow(QStringLiteral("Direction"), m_direction);
    box->addWidget(group);
    box->addStretch();

    connect(m_useGradient, &QCheckBox::toggled, this, &GraphOptionsDialog::gradientChanged);
    connect(m_startColor, &QPushButton::clicked, this, [this] { pickGradientColor(true); });
    connect(m_endColor, &QPushButton::clicked, this, [this] { pickGradientColor(false); });
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_chart->gradient.direction
                = gradientDirectionOf(std::uint8_t(m_direction->itemData(index).toInt()));
        updatePreview();
    });
    return page;
}

void GraphOptionsDialog::fillPreview(const QStringList& names, const QStringList& percents)
{
    if (!names.isEmpty()) {
        FillChartFromLists(names, percents, *m_chart, m_chart->seriesCount());
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const double value = QRandomGenerator::global()->bounded(30);
        for (int s = 0; s < m_chart->seriesCount(); ++s)
            m_chart->series(s).addPoint(value, QStringLiteral("Data %1").arg(i), SeriesColor(i));
    }
}

void GraphOptionsDialog::loadOptions()
{
    ApplyGraphOptions(*m_chart, m_options);
    if (QRadioButton* button = typeButton(m_options.chartType))
        button->setChecked(true);
    m_elevation->setValue(m_options.elevation);
    m_perspective->setValue(m_options.perspective);
    m_tilt->setValue(m_options.tilt);
    const int entry = m_direction->findData(int(m_options.gradientDirection));
    m_direction->setCurrentIndex(entry >= 0 ? entry : 2);
    m_useGradient->setChecked(m_options.useGradient);
    m_chk3D->setChecked(m_options.view3D);
    // The widgets' signals above may have touched the preview: the record wins.
    ApplyGraphOptions(*m_chart, m_options);
    updatePreview();
}

void GraphOptionsDialog::chartTypeClicked(int chartType)
{
    for (int i = 0; i < m_chart->seriesCount(); ++i)
        m_chart->series(i).setActive(i == chartType - 1);
    updatePreview();
}

void GraphOptionsDialog::tabChanged(int index)
{
    if (m_revertingTab)
        return;
    if (!m_chk3D->isChecked()) {
        if (!m_question(this, kQuestion)) {
            m_revertingTab = true;
            m_tabs->setCurrentIndex(m_currentTab);
            m_revertingTab = false;
            return;
        }
        m_chk3D->setChecked(true);
    }
    m_currentTab = index;
}

void GraphOptionsDialog::pickFillColor()
{
    const QColor color = m_pickColor(this, m_chart->backgroundColor);
    if (color.isValid()) {
        m_chart->backgroundColor = color;
        updatePreview();
    }
}

void GraphOptionsDialog::pickGradientColor(bool start)
{
    QColor& field = start ? m_chart->gradient.start : m_chart->gradient.end;
    const QColor color = m_pickColor(this, field);
    if (color.isValid()) {
        field = color;
        updatePreview();
    }
}

void GraphOptionsDialog::gradientChanged()
{
    m_chart->gradient.enabled = m_useGradient->isChecked();
    const int index = m_direction->currentIndex();
    if (index >= 0)
        m_chart->gradient.direction
            = gradientDirectionOf(std::uint8_t(m_direction->itemData(index).toInt()));
    updatePreview();
}

void GraphOptionsDialog::cmdOKClick()
{
    for (int type = 1; type <= 4; ++type)
        if (m_types[type - 1]->isChecked())
            m_options.chartType = type;
    m_options.elevation = m_elevation->value();
    m_options.perspective = m_perspective->value();
    m_options.tilt = m_tilt->value();
    m_options.fillColor = colorToWin(m_chart->backgroundColor);
    m_options.useGradient = m_chart->gradient.enabled;
    m_options.gradientStart = colorToWin(m_chart->gradient.start);
    m_options.gradientEnd = colorToWin(m_chart->gradient.end);
    m_options.gradientDirection = gradientDirectionCode(m_chart->gradient.direction);
    m_options.view3D = m_chart->view3D.enabled;
    accept();
}

void GraphOptionsDialog::updatePreview()
{
    m_chart->refresh();
}
