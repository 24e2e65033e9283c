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
    m_preview = new QRadioButton(tr("Pre&view"));
    m_preview->setObjectName(QStringLiteral("rbPreview"));
    m_printer = new QRadioButton(tr("&Printer"));
    m_printer->setObjectName(QStringLiteral("rbPrinter"));
    m_file = new QRadioButton(tr("&File (PDF)"));
    m_file->setObjectName(QStringLiteral("rbFile"));
    m_printerBox = new QComboBox;
    m_printerBox->setObjectName(QStringLiteral("cboPrinter"));
    m_printerBox->addItems(PrinterRenderer::availablePrinters());
    m_fileEdit = new QLineEdit;
    m_fileEdit->setObjectName(QStringLiteral("txtFileName"));
    auto* browse = new QPushButton(tr("&Browse..."));
    connect(browse, &QPushButton::clicked, this, &ReportSetupDialog::browse);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileEdit);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout(group);
    form->addRow(m_preview);
    form->addRow(m_printer, m_printerBox);
    form->addRow(m_file, fileRow);

    m_paperBox = new QComboBox;
    m_paperBox->setObjectName(QStringLiteral("cboPaper"));
    m_paperBox->addItems({QStringLiteral("Letter"), QStringLiteral("A4")});
    auto* paperRow = new QFormLayout;
    paperRow->addRow(tr("Paper:"), m_paperBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportSetupDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(paperRow);
    layout->addWidget(buttons);

    for (QRadioButton* b : {m_preview, m_printer, m_file})
        connect(b, &QRadioButton::toggled, this, &ReportSetupDialog::updateEnabled);
    setChoice(initial);
}

ReportSetupChoice ReportSetupDialog::choice() const
{
    ReportSetupChoice c;
    c.destination = m_printer->isChecked() ? ReportDestination::Printer
        : m_file->isChecked()              ? ReportDestination::File
                                           : ReportDestination::Preview;
    c.printerName = m_printerBox->currentText();
    c.fileName = m_fileEdit->text().trimmed();
    c.paper = m_paperBox->currentIndex() == 1 ? PaperSize::A4 : PaperSize::Letter;
    return c;
}

void ReportSetupDialog::setChoice(const ReportSetupChoice& c)
{
    m_preview->setChecked(c.destination == ReportDestination::Preview);
    m_printer->setChecked(c.destination == ReportDestination::Printer);
    m_file->setChecked(c.destination == ReportDestination::File);
    if (!c.printerName.isEmpty())
        m_printerBox->setCurrentText(c.printerName);
    m_fileEdit->setText(c.fileName);
    m_paperBox->setCurrentIndex(c.paper == PaperSize::A4 ? 1 : 0);
    updateEnabled();
}

void ReportSetupDialog::updateEnabled()
{
    m_printerBox->setEnabled(m_printer->isChecked() && m_printerBox->count() > 0);
    m_fileEdit->setEnabled(m_file->isChecked());
}

void ReportSetupDialog::browse()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Report file"), m_fileEdit->text(), tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) {
        m_fileEdit->setText(path);
        m_file->setChecked(true);
    }
}

void ReportSetupDialog::accept()
{
    const ReportSetupChoice c = choice();
    m_problem.clear();
    if (c.destination == ReportDestination::Printer && m_printerBox->count() == 0)
        m_problem = tr("No printer is installed.");
    else if (c.destination == ReportDestination::File && c.fileName.isEmpty())
        m_problem = tr("Please enter the name of the PDF file.");
    if (!m_problem.isEmpty()) {
        QMessageBox::information(this, windowTitle(), m_problem);
        return;
    }
    QDialog::accept();
}
