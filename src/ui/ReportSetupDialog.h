#pragma once

#include "output/ReportCanvas.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;

enum class ReportDestination { Preview, Printer, File };

// Where a job sends its pages.
struct ReportSetupChoice {
    ReportDestination destination = ReportDestination::Preview;
    QString printerName; // empty: the default printer
    QString fileName; // PDF file, for ReportDestination::File
    PaperSize paper = PaperSize::Letter;
};

// The destination dialog "Report Setup": preview, printer or PDF file, and the
// paper size.
class ReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportSetupDialog(const ReportSetupChoice& initial, QWidget* parent = nullptr);

    ReportSetupChoice choice() const;
    void setChoice(const ReportSetupChoice& choice);
    // The text of the last refusal of OK (empty when none).
    QString lastProblem() const { return m_problem; }

public slots:
    void accept() override;

private:
    void browse();
    void updateEnabled();

    QRadioButton* m_preview = nullptr;
    QRadioButton* m_printer = nullptr;
    QRadioButton* m_file = nullptr;
    QComboBox* m_printerBox = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    QComboBox* m_paperBox = nullptr;
    QString m_problem;
};
