/*
 * Builds the "About this report" box: a question picture beside a read-only text box, above a
 * centred Ok row. The text box holds the given lines, one paragraph per entry. The dialog is fixed
 * at 366 by 278 pixels.
 */
#include "AboutReportDialog.h"

#include "app/DialogParts.h"
#include "ui/AppIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AboutReportDialog::AboutReportDialog(const QStringList& aboutReportLines, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutReport"));
    setWindowTitle(QStringLiteral("About this report"));
    auto* picture = new QLabel;
    picture->setFixedWidth(128);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(AppIcons::pixmap(AppIcons::Glyph::Question, 64));
    memAbout_ = new QPlainTextEdit;
    memAbout_->setObjectName(QStringLiteral("memAbout"));
    memAbout_->setReadOnly(true);
    // The vertical scroll bar stays visible even when every line fits.
    memAbout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memAbout_->clear();
    for (const QString& line : aboutReportLines)
        memAbout_->appendPlainText(line);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    // The text box takes all the spare width beside the 128-pixel picture column.
    top->addWidget(memAbout_, 1);

    QHBoxLayout* bottom = centredOkRow(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    setFixedSize(366, 278);
}
