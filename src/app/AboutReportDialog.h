#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// "About this report": the description the last report window handed over.
class AboutReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutReportDialog(const QStringList& aboutReportLines, QWidget* parent = nullptr);

    QPlainTextEdit* memAbout() const { return memAbout_; }

private:
    QPlainTextEdit* memAbout_ = nullptr;
};
