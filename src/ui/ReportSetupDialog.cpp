/*
 * Builds and runs the Report Setup dialog, where radio buttons pick preview, printer or PDF file,
 * alongside a printer list, a file name field and a paper combo. setChoice pushes a
 * ReportSetupChoice into the widgets and choice reads one back, so the constructor ends by
 * applying the initial choice. Each radio toggle recomputes which fields are enabled. accept keeps
 * the dialog open while the chosen destination cannot be used and stores the reason for
 * lastProblem.
 */
#include "ui/ReportSetupDialog.h"

#include "output/PrinterRenderer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportSetupDialog::ReportSetupDialog(const ReportSetupChoice& initial, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportSetupDialog"));
    setWindowTitle(QStringLiteral("Report Setup"));
    auto* group = new QGroupBox(tr("Destination"));
    preview_ = new QRadioButton(tr("Pre&view"));
    preview_->setObjectName(QStringLiteral("rbPreview"));
    printer_ = new QRadioButton(tr("&Printer"));
    printer_->setObjectName(QStringLiteral("rbPrinter"));
    file_ = new QRadioButton(tr("&File (PDF)"));
    file_->setObjectName(QStringLiteral("rbFile"));
    printerBox_ = new QComboBox;
    printerBox_->setObjectName(QStringLiteral("cboPrinter"));
    // The list is filled once, here; an empty list is how updateEnabled and accept tell that no
    // printer is installed.
    printerBox_->addItems(PrinterRenderer::availablePrinters());
    fileEdit_ = new QLineEdit;
    fileEdit_->setObjectName(QStringLiteral("txtFileName"));
    auto* browse = new QPushButton(tr("&Browse..."));
    connect(browse, &QPushButton::clicked, this, &ReportSetupDialog::browse);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit_);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout(group);
    form->addRow(preview_);
    form->addRow(printer_, printerBox_);
    form->addRow(file_, fileRow);

    paperBox_ = new QComboBox;
    paperBox_->setObjectName(QStringLiteral("cboPaper"));
    // Item order matters: choice and setChoice both treat index 1 as A4 and index 0 as Letter.
    paperBox_->addItems({QStringLiteral("Letter"), QStringLiteral("A4")});
    auto* paperRow = new QFormLayout;
    paperRow->addRow(tr("Paper:"), paperBox_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(paperRow);
    layout->addWidget(buttons);

    // Every toggle, including the unchecking of the previously chosen button, recomputes which
    // fields are enabled.
    for (QRadioButton* b : {preview_, printer_, file_})
        connect(b, &QRadioButton::toggled, this, &ReportSetupDialog::updateEnabled);
    setChoice(initial);
}

ReportSetupChoice ReportSetupDialog::choice() const
{
    ReportSetupChoice c;
    // Printer is tested before File, and with neither checked the result falls back to Preview.
    c.destination = printer_->isChecked() ? ReportDestination::Printer
        : file_->isChecked()              ? ReportDestination::File
                                          : ReportDestination::Preview;
    c.printerName = printerBox_->currentText();
    // Trimmed so that a name of only spaces counts as empty when accept checks it.
    c.fileName = fileEdit_->text().trimmed();
    c.paper = paperBox_->currentIndex() == 1 ? PaperSize::A4 : PaperSize::Letter;
    return c;
}

void ReportSetupDialog::setChoice(const ReportSetupChoice& c)
{
    // Each button is set from the one destination value, so exactly one of the three ends up
    // checked.
    preview_->setChecked(c.destination == ReportDestination::Preview);
    printer_->setChecked(c.destination == ReportDestination::Printer);
    file_->setChecked(c.destination == ReportDestination::File);
    // An empty name keeps the combo's current entry, which is the first printer listed; a name not
    // in the list leaves the selection unchanged.
    if (!c.printerName.isEmpty())
        printerBox_->setCurrentText(c.printerName);
    fileEdit_->setText(c.fileName);
    paperBox_->setCurrentIndex(c.paper == PaperSize::A4 ? 1 : 0);
    updateEnabled();
}

void ReportSetupDialog::updateEnabled()
{
    // With no printers installed the combo stays disabled even while Printer is chosen.
    printerBox_->setEnabled(printer_->isChecked() && printerBox_->count() > 0);
    fileEdit_->setEnabled(file_->isChecked());
}

void ReportSetupDialog::browse()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Report file"), fileEdit_->text(), tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) {
        fileEdit_->setText(path);
        // Picking a file also switches the destination to File, and the toggled signal then
        // enables the name field.
        file_->setChecked(true);
    }
}

void ReportSetupDialog::accept()
{
    const ReportSetupChoice c = choice();
    // Cleared first so lastProblem describes only this attempt.
    problem_.clear();
    if (c.destination == ReportDestination::Printer && printerBox_->count() == 0)
        problem_ = tr("No printer is installed.");
    else if (c.destination == ReportDestination::File && c.fileName.isEmpty())
        problem_ = tr("Please enter the name of the PDF file.");
    // On a refusal only the message box appears and the dialog stays open for another try.
    if (!problem_.isEmpty()) {
        QMessageBox::information(this, windowTitle(), problem_);
        return;
    }
    QDialog::accept();
}
