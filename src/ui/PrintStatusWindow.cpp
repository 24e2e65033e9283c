/*
 * Shows the progress of report generation in a fixed-size dialog: a page counter, a gauge, a line
 * of extra text, a Cancel button and a turning wheel. The report drives it by calls. showStatus
 * centres and shows it, nextPageNumber and progressChanged update the figures, processEvents lets
 * Cancel and the 250 ms animation timer be serviced, and closeStatus stops the timer and closes.
 * Clicking Cancel only sets cancelRequested_, and the window stays up.
 */
#include "ui/PrintStatusWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Four frames of a turning wheel: one of four quarters is lit per frame.
class StatusAnimation : public QWidget {
public:
    explicit StatusAnimation(QWidget* parent)
        : QWidget(parent)
    {
        setFixedWidth(47);
    }
    void advance()
    {
        frame = (frame + 1) % 4;
        update();
    }
    int frame = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half-pixel offsets put the 1-pixel outlines on pixel centres, so antialiasing keeps them
        // sharp.
        const QRectF box(5.5, 10.5, 36, 36);
        for (int q = 0; q < 4; ++q) {
            p.setPen(QPen(Qt::darkGray, 1));
            p.setBrush(q == frame ? QColor(48, 104, 194) : QColor(220, 220, 220));
            // Angles are in sixteenths of a degree and the negative span runs clockwise: quarter 0
            // covers 90° down to 0° and quarter 1 covers 0° to −90°, so as frame rises the lit
            // quarter moves clockwise.
            p.drawPie(box, (90 - q * 90) * 16, -90 * 16);
        }
    }
};

namespace {
const int gaugeSteps = 10000; // the bar's own range; our figures are 64-bit

void makeBlue(QLabel* label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(pal);
}
} // namespace

PrintStatusWindow::PrintStatusWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , lblPageGen(new QLabel(this))
    , proGauge(new QProgressBar(this))
    , lblAdditionalInfo(new QLabel(this))
    , cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , animation_(new StatusAnimation(this))
{
    setWindowTitle(QStringLiteral("Report Status"));
    setFixedSize(367, 151);
    lblPageGen->setObjectName(QStringLiteral("lblPageGen"));
    proGauge->setObjectName(QStringLiteral("proGauge"));
    lblAdditionalInfo->setObjectName(QStringLiteral("lblAdditionalInfo"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    QFont pageFont(QStringLiteral("Liberation Sans")); // the MS Sans Serif look
    pageFont.setPixelSize(13);
    lblPageGen->setFont(pageFont);
    makeBlue(lblPageGen);
    makeBlue(lblAdditionalInfo);

    proGauge->setRange(0, gaugeSteps);
    proGauge->setTextVisible(true);
    proGauge->setFormat(QStringLiteral("%p%"));
    QPalette pal = proGauge->palette();
    pal.setColor(QPalette::Highlight, QColor(48, 104, 194));
    proGauge->setPalette(pal);

    auto* column = new QVBoxLayout;
    column->addWidget(lblPageGen);
    column->addWidget(proGauge);
    column->addWidget(lblAdditionalInfo);
    column->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout(this);
    row->addWidget(animation_);
    row->addLayout(column);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, animation_, [this] { animation_->advance(); });
    // Shows the counter's starting value and sets the gauge from the current progress before the
    // window appears.
    showPageNumber(pageCounter_);
    progressChanged(false);
}

PrintStatusWindow::~PrintStatusWindow() = default;

int PrintStatusWindow::animationFrame() const
{
    return animation_->frame;
}

void PrintStatusWindow::progressChanged(bool /*immediate*/)
{
    const ProgressState& p = progress();
    const qint64 span = p.max() - p.min();
    // A span of 0 or less counts as no progress. For example, min 0, max 400 and position 100 give
    // 0.25, so the value is 2500 and the bar reads 25%.
    const double share = span > 0 ? double(p.position() - p.min()) / span : 0;
    const int value = int(share * gaugeSteps);
    // A report adds progress on every row: the bar paints itself, at once,
    // only when the value shows differently (a pixel or a percent more).
    if (value != proGauge->value())
        proGauge->setValue(value);
}

void PrintStatusWindow::showPageNumber(int n)
{
    lblPageGen->setText(QStringLiteral("Generating Page: ") + QString::number(n));
}

void PrintStatusWindow::nextPageNumber()
{
    // Pre-increments, so each call shows the page after the last one shown.
    showPageNumber(++pageCounter_);
}

void PrintStatusWindow::setStatusInfo(const QString& text)
{
    lblAdditionalInfo->setText(text);
}

void PrintStatusWindow::startAnimation()
{
    timer_.start();
}

void PrintStatusWindow::stopAnimation()
{
    timer_.stop();
}

void PrintStatusWindow::hideProgress()
{
    proGauge->hide();
}

void PrintStatusWindow::processEvents()
{
    // Called between rows: often enough for Cancel and the animation, without
    // a round trip to the display on every row.
    if (pumped_.isValid() && pumped_.elapsed() < kPumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    // When pumped_ is not yet valid the call pumps at once; restarting it after the pump measures
    // the interval from the pump's end.
    pumped_.start();
}

void PrintStatusWindow::showStatus()
{
    // Centres on the primary screen's available area; with no screen the window keeps its
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void PrintStatusWindow::closeStatus()
{
    // The timer is stopped first, so no further frame is advanced once the window is closed.
    stopAnimation();
    close();
}
