/*
 * Runs the "Email To" dialog: it lays out the form, reads the e-mail settings once on opening, and
 * on Send hands a message with every attachment to an SMTP mailer whose progress callback drives
 * the status bar. Each message box, file dialog, browser launch and settings run goes through
 * EmailDialogHooks, so the flows can be driven without a desktop. The sending_ flag blocks a
 * second send and blocks closing while mailer.send runs, because the progress callback pumps
 * events during the send. Preview and Save act only on the first attachment, and Save checks its
 * target with outputRefusal before copying.
 */
#include "ui/EmailDialog.h"

#include "core/OutputGuard.h"
#include "mail/FileCopy.h"
#include "mail/MailMessage.h"
#include "mail/SmtpMailer.h"
#include "ui/EmailSettingsDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Resolution of the progress bar: bytes sent are scaled onto 0..1000, so 250 of 1000 bytes shows
// as 250 and 3 of 4 bytes as 750.
constexpr int kProgressSteps = 1000;

// Returns the chosen path, or an empty string when the user cancels; the default suffix turns a
// bare name such as report into report.html.
QString chooseSaveFileName(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save Report As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("HTML Document (*.html)"));
    dialog.setDefaultSuffix(QStringLiteral("html"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Wraps one widget in a titled group box parented to parent, ready to be placed in a layout.
QGroupBox* group(const QString& title, QWidget* child, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(child);
    return box;
}

// Sets the object name and hands the widget back, so a member initializer can create and name a
// widget in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The hooks for real use: Qt message boxes, a file dialog and QDesktopServices; askYesNo counts
// only Yes as agreement, so dismissing the box counts as No.
EmailDialogHooks EmailDialogHooks::standard()
{
    EmailDialogHooks h;
    h.askYesNo = [](QWidget* w, const QString& text) {
        return QMessageBox::warning(
                   w, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    h.inform = [](QWidget* w, const QString& text) {
        QMessageBox::information(w, QStringLiteral("Information"), text);
    };
    h.showError = [](QWidget* w, const QString& text) {
        QMessageBox::critical(w, QStringLiteral("Error"), text);
    };
    h.askSaveFileName = chooseSaveFileName;
    h.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    h.runSettings = [](EmailSettingsDialog& dialog) { dialog.exec(); };
    return h;
}

// All widgets are created in the initializer list with the dialog as parent before buildLayout
// places them; loadSettings runs last because its question needs the finished dialog as parent and
// hooks_ already set.
EmailDialog::EmailDialog(const QString& programDir, const QStringList& attachments, QWidget* parent,
    EmailDialogHooks hooks)
    : QDialog(parent)
    , txtEmailAddress(named(new QLineEdit(this), "txtEmailAddress"))
    , cmdSend(named(new QPushButton(QStringLiteral("&Send"), this), "cmdSend"))
    , cmdPreview(named(new QPushButton(QStringLiteral("&Preview Report"), this), "cmdPreview"))
    , cmdSave(named(new QPushButton(QStringLiteral("Save Report &As"), this), "cmdSave"))
    , cmdClose(named(new QPushButton(QStringLiteral("Close"), this), "cmdClose"))
    , txtSubject(named(new QLineEdit(this), "txtSubject"))
    , memEmail(named(new QPlainTextEdit(this), "memEmail"))
    , statusBar(named(new QStatusBar(this), "statusBar"))
    , barProgress(named(new QProgressBar(this), "barProgress"))
    , lblStatus(named(new QLabel(this), "lblStatus"))
    , attachments_(attachments)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("TfrmEmail"));
    setWindowTitle(QStringLiteral("Email To"));
    buildLayout();
    connect(cmdSend, &QPushButton::clicked, this, &EmailDialog::cmdSendClick);
    connect(cmdPreview, &QPushButton::clicked, this, &EmailDialog::cmdPreviewClick);
    connect(cmdSave, &QPushButton::clicked, this, &EmailDialog::cmdSaveClick);
    connect(cmdClose, &QPushButton::clicked, this, &EmailDialog::reject);
    loadSettings(programDir);
}

// Buttons stack beside the address box; stretch factor 1 on the address and message groups gives
// them the spare space when the dialog is resized.
void EmailDialog::buildLayout()
{
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdSend, cmdPreview, cmdSave, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(group(QStringLiteral("Email To:"), txtEmailAddress, this), 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group(QStringLiteral("Subject"), txtSubject, this));
    layout->addWidget(group(QStringLiteral("Quick Message"), memEmail, this), 1);
    layout->addWidget(statusBar);
    // The bar's range must match the scale that showProgress uses.
    barProgress->setRange(0, kProgressSteps);
    barProgress->setValue(0);
    barProgress->setTextVisible(false);
    statusBar->addWidget(barProgress);
    statusBar->addWidget(lblStatus, 1);
    statusBar->setSizeGripEnabled(false);
}

// When no settings file exists the user may set one up first; settings are loaded afterwards in
// either case, so declining still loads whatever EmailSettings::load gives when nothing was saved.
void EmailDialog::loadSettings(const QString& programDir)
{
    txtEmailAddress->clear();
    if (!EmailSettings::exists(programDir)
        && hooks_.askYesNo(
            this, QStringLiteral("Email Settings not found, would you like to set them now?"))) {
        EmailSettingsDialog dialog(programDir, this);
        hooks_.runSettings(dialog);
    }
    settings_ = EmailSettings::load(programDir);
}

// The report is the first attachment; with no attachments this is an empty path, which Preview
// then reports as unopenable.
QString EmailDialog::reportFile() const
{
    return attachments_.isEmpty() ? QString() : attachments_.constFirst();
}

// Maps sent/total onto the bar, clamped to 0..1000, so 512 of 2048 bytes gives 250. Events are
// pumped so the bar repaints during the blocking send, but user input is excluded so no clicks are
// handled mid-send.
void EmailDialog::showProgress(qint64 sent, qint64 total)
{
    barProgress->setValue(
        int(std::clamp<qint64>(sent * kProgressSteps / total, 0, kProgressSteps)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Sends synchronously; the flag and the disabled button stop re-entry. The memo is split into
// lines on '\n', an empty memo giving no lines rather than one empty line, and the recipient
// address is trimmed.
void EmailDialog::cmdSendClick()
{
    if (sending_)
        return;
    sending_ = true;
    cmdSend->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = memEmail->toPlainText();
    const MailMessage message {settings_.Address, txtEmailAddress->text().trimmed(),
        txtSubject->text(), text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')),
        attachments_};
    lblStatus->setText(QStringLiteral("Sending..."));
    SmtpMailer mailer(settings_.HostName, settings_.UserName);
    mailer.setProgress([this](qint64 sent, qint64 total) { showProgress(sent, total); });
    const SmtpMailer::Result result = mailer.send(message);
    QApplication::restoreOverrideCursor();
    // Enabled again after a failure too, so the user can correct and retry.
    cmdSend->setEnabled(true);
    // Bar and flag are reset before the result box appears, so the dialog can be closed from that
    // point.
    barProgress->setValue(0);
    sending_ = false;
    if (result.ok) {
        lblStatus->setText(QStringLiteral("Mail Sent"));
        hooks_.inform(this, QStringLiteral("Email Sent to ") + message.to);
    } else {
        lblStatus->clear();
        hooks_.showError(this, result.error);
    }
}

// Shows the same error whether the first attachment is not an existing file or the system cannot
// open it.
void EmailDialog::cmdPreviewClick()
{
    const QString file = reportFile();
    if (!QFileInfo(file).isFile() || !hooks_.openUrl(QUrl::fromLocalFile(file)))
        hooks_.showError(this, QStringLiteral("Cannot open file %1").arg(file));
}

// Cancelling the file dialog does nothing. The destination that copyTargetPath derives is checked
// against the configured directories, and any non-empty refusal message stops the copy before it
// starts.
void EmailDialog::cmdSaveClick()
{
    const QString target = hooks_.askSaveFileName(this);
    if (target.isEmpty())
        return;
    if (const QString refusal
        = outputRefusal(copyTargetPath(reportFile(), target), currentConfig().dirs);
        !refusal.isEmpty()) {
        hooks_.showError(this, refusal);
        return;
    }
    QString error;
    if (!copyReportFile(reportFile(), target, &error))
        hooks_.showError(this, error);
}

// Close and Escape both come here, so neither can end the dialog while a send is running.
void EmailDialog::reject()
{
    if (!sending_) // the send in progress owns the dialog until it ends
        QDialog::reject();
}
