/*
 * A report window whose body holds only a centred, word-wrapped notice; ReportCatalogue::create()
 * builds it for any entry that has no factory, with the entry's caption passed on.
 */
#include "PlaceholderReportWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderReportWindow::PlaceholderReportWindow(const QString& caption, QWidget* parent)
    : ReportWindow(caption, parent)
{
    auto* label = new QLabel(notice(), body());
    label->setObjectName(QStringLiteral("lblNotice"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(label);
    resize(480, 320);
}

QString PlaceholderReportWindow::notice()
{
    return QStringLiteral("This report is not available yet.");
}
