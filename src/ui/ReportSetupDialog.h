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
    QString lastProblem() const { return problem_; }

public slots:
    void accept() override;

private:
    void browse();
    void updateEnabled();

    QRadioButton* preview_ = nullptr;
    QRadioButton* printer_ = nullptr;
    QRadioButton* file_ = nullptr;
    QComboBox* printerBox_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QComboBox* paperBox_ = nullptr;
    QString problem_;
};
