/*
 * Builds the read-only "Report Warnings" dialog: the warning lines in a scrolling text box beside
 * a painted warning sign, with an Ok button that accepts the dialog. warningPicture draws that
 * sign at any size, and text() answers what the box holds.
 */
#include "ui/WarningsWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPixmap warningPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath triangle;
    // The points are fractions of the side, so the sign scales with it; at size 48 the apex sits
    // at (24, 2.4) and the base runs along y = 44.16.
    triangle.moveTo(s / 2, s * 0.05);
    triangle.lineTo(s * 0.97, s * 0.92);
    triangle.lineTo(s * 0.03, s * 0.92);
    triangle.closeSubpath();
    // The outline widens with the size but never drops below one pixel: s / 32 is 1.5 at size 48
    // and would be 0.5 at size 16.
    p.setPen(QPen(Qt::black, std::max(1.0, s / 32)));
    p.setBrush(QColor(255, 204, 0));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(s * 0.46, s * 0.32, s * 0.08, s * 0.34));
    p.drawEllipse(QRectF(s * 0.455, s * 0.72, s * 0.09, s * 0.09));
    return pixmap;
}

WarningsWindow::WarningsWindow(const QStringList& warnings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , memWarnings(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Report Warnings"));
    setFixedSize(366, 278);
    memWarnings->setObjectName(QStringLiteral("memWarnings"));
    memWarnings->setReadOnly(true);
    memWarnings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memWarnings->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memWarnings->clear();
    // Trailing CR and LF are chopped because appendPlainText already starts a new paragraph for
    // each line, so "a\r\n" shows as the single line "a".
    for (QString line : warnings) {
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        memWarnings->appendPlainText(line);
    }

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgWarning"));
    picture->setPixmap(warningPicture(48));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(memWarnings, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

QString WarningsWindow::text() const
{
    return memWarnings->toPlainText();
}
