/*
 * Tests for the email dialog and its settings dialog, run without any real desktop prompts. A
 * `Desktop` fake supplies every `EmailDialogHooks` callback: it records each question, message,
 * error and opened URL, and answers from fields the test sets beforehand. Each test gets two
 * temporary directories. Settings are saved in the program directory and read back from there, and
 * an HTML report is written to the private directory. The sending tests start a local
 * `SmtpTestServer`, point the saved host at it, click Send, and then parse what the server
 * received.
 */
#include "ui/EmailDialog.h"
#include "mail/EmailSettings.h"
#include "support/SmtpTestServer.h"
#include "ui/EmailSettingsDialog.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so comparing against a missing file
// compares with empty bytes instead of failing here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `ASSERT_TRUE` inside a void helper only returns from this helper; the calling test goes on, but
// the failure is still recorded.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Records what the dialog asks of the desktop and answers as told.
struct Desktop {
    // Each list keeps the texts in the order the dialog passed them to the hooks, so tests can
    // compare whole sequences.
    QStringList questions, infos, errors;
    QList<QUrl> opened;
    // Returned by every yes/no question, whatever its text.
    bool answerYes = false;
    // Handed back as the chosen save path; the tests clear it to act as a cancelled save.
    QString saveName;
    // By default the settings dialog is rejected, so building an `EmailDialog` with no saved
    // settings never writes a settings file.
    std::function<void(EmailSettingsDialog&)> onSettings
        = [](EmailSettingsDialog& d) { d.reject(); };

    // Every lambda captures `this`, so the `Desktop` must outlive any dialog built with these
    // hooks; as a fixture member it outlives each test's dialogs.
    EmailDialogHooks hooks()
    {
        EmailDialogHooks h;
        // The comma expression records the question first and then returns the configured answer.
        h.askYesNo = [this](QWidget*, const QString& t) { return questions << t, answerYes; };
        h.inform = [this](QWidget*, const QString& t) { infos << t; };
        h.showError = [this](QWidget*, const QString& t) { errors << t; };
        h.askSaveFileName = [this](QWidget*) { return saveName; };
        // Records the URL and always reports success, so nothing is really opened.
        h.openUrl = [this](const QUrl& u) { return opened << u, true; };
        h.runSettings = [this](EmailSettingsDialog& d) { onSettings(d); };
        return h;
    }
};

class EmailDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in `SetUp` skips the test body when either temporary directory could
        // not be made.
        ASSERT_TRUE(programDir.isValid() && privateDir.isValid());
        report = privateDir.filePath("report.html");
        // The trailing CRLF and the entity are kept byte for byte, so the attachment check below
        // compares exact bytes rather than text.
        writeFile(report, "<html><body bgcolor=beige>Blotter &amp; totals</body></html>\r\n");
    }

    // Fields are address, host and user name; saving into the program directory is what each later
    // `EmailDialog` built on that path finds.
    void writeSettings(const QString& host)
    {
        const EmailSettings settings {"officer@agency.test", host, "agency-pc"};
        ASSERT_TRUE(settings.save(programDir.path()));
    }

    // Keeping the report apart from the program directory means the settings file is the only
    // thing the settings checks see there.
    QTemporaryDir programDir, privateDir;
    QString report;
    Desktop desktop;
};

TEST_F(EmailDialogTest, ControlsAndTexts)
{
    writeSettings("mail.agency.test");
    // Arguments are the program directory, the report files (the first one is the report), no
    // parent, and the fake desktop's hooks.
    EmailDialog dialog(programDir.path(), {report}, nullptr, desktop.hooks());
    EXPECT_EQ(dialog.windowTitle(), "Email To");
    EXPECT_EQ(dialog.cmdSend->text(), "&Send");
    EXPECT_EQ(dialog.cmdPreview->text(), "&Preview Report");
    EXPECT_EQ(dialog.cmdSave->text(), "Save Report &As");
    EXPECT_TRUE(dialog.txtEmailAddress->text().isEmpty());
    QStringList groups;
    // The expected titles are compared in the order `findChildren` returns the group boxes.
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        groups << box->title();
    EXPECT_EQ(groups, QStringList({"Email To:", "Subject", "Quick Message"}));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtSubject"), dialog.txtSubject);
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memEmail"), dialog.memEmail);
    // Settings already exist, so building the dialog must not ask to create them.
    EXPECT_TRUE(desktop.questions.isEmpty());
    EXPECT_EQ(dialog.settings().HostName, "mail.agency.test");

    // A fresh settings dialog fills its fields from the file `writeSettings` saved.
    EmailSettingsDialog settings(programDir.path());
    EXPECT_EQ(settings.windowTitle(), "Email Settings");
    EXPECT_EQ(settings.cmdOk->text(), "&Ok");
    EXPECT_EQ(settings.txtAddress->text(), "officer@agency.test");
    EXPECT_EQ(settings.txtUserName->text(), "agency-pc");
    QStringList labels;
    for (const QLabel* label : settings.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"Email Address", "Outgoing Mail Server (SMTP)", "User Name"}));
}

TEST_F(EmailDialogTest, AsksForSettingsEachTimeUntilOkWasPressed)
{
    // The first dialog gets a "No" answer. The second gets "Yes", but the settings dialog is
    // rejected. Both must ask, and no file may appear. Only an Ok in the settings dialog saves a
    // file, after which later dialogs stop asking.
    const QString question = "Email Settings not found, would you like to set them now?";
    {
        // Each inner block destroys its dialog before the next one is built, so only
        // construction-time behaviour is tested.
        EmailDialog first(programDir.path(), {report}, nullptr, desktop.hooks());
    }
    desktop.answerYes = true; // Yes, but the settings dialog is closed without Ok
    {
        EmailDialog second(programDir.path(), {report}, nullptr, desktop.hooks());
    }
    EXPECT_EQ(desktop.questions, QStringList({question, question}));
    EXPECT_FALSE(EmailSettings::exists(programDir.path()));

    // From here on, the settings dialog is filled in and confirmed with Ok, which saves the file.
    desktop.onSettings = [](EmailSettingsDialog& d) {
        d.txtAddress->setText("me@agency.test");
        d.txtHostName->setText("mail.agency.test");
        d.txtUserName->setText("front-desk");
        d.cmdOk->click();
    };
    EmailDialog third(programDir.path(), {report}, nullptr, desktop.hooks());
    // The third dialog asks once more, taking the count from 2 to 3, and then uses the values just
    // entered.
    EXPECT_EQ(desktop.questions.size(), 3);
    EXPECT_EQ(
        third.settings(), (EmailSettings {"me@agency.test", "mail.agency.test", "front-desk"}));

    EmailDialog fourth(programDir.path(), {report}, nullptr, desktop.hooks());
    // The saved file now exists, so the fourth dialog does not ask and the count stays at 3.
    EXPECT_EQ(desktop.questions.size(), 3);
}

TEST_F(EmailDialogTest, SettingsDialogOkWritesAndCloseKeepsTheFile)
{
    writeSettings("old.agency.test");
    // Raw bytes are kept so that any rewrite on reject would show, even one that saves equal
    // values.
    const QByteArray before = readFile(EmailSettings::filePath(programDir.path()));
    {
        EmailSettingsDialog dialog(programDir.path());
        dialog.txtHostName->setText("new.agency.test");
        dialog.reject();
    }
    EXPECT_EQ(readFile(EmailSettings::filePath(programDir.path())), before);
    EmailSettingsDialog dialog(programDir.path());
    dialog.txtHostName->setText("new.agency.test");
    dialog.cmdOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Ok saves the changed host and keeps the user name that was already stored.
    EXPECT_EQ(EmailSettings::load(programDir.path()).HostName, "new.agency.test");
    EXPECT_EQ(EmailSettings::load(programDir.path()).UserName, "agency-pc");
}

TEST_F(EmailDialogTest, SendsTheReportAndReportsProgress)
{
    // The test server must be listening before the settings naming its host are written.
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    writeSettings(server.hostName());
    EmailDialog dialog(programDir.path(), {report}, nullptr, desktop.hooks());
    dialog.txtEmailAddress->setText("auditor@broker.test");
    dialog.txtSubject->setText("Trade Blotter");
    dialog.memEmail->setPlainText("First line\nSecond line");
    QString statusWhileSending;
    // A zero-delay timer fires only when events are processed, so capturing "Sending..." proves
    // the send runs the event loop while the status shows it.
    QTimer::singleShot(0, &dialog, [&] { statusWhileSending = dialog.lblStatus->text(); });
    dialog.cmdSend->click();

    // Errors are checked first so that a failed send shows its message in the test output.
    EXPECT_EQ(desktop.errors, QStringList());
    EXPECT_EQ(statusWhileSending, "Sending...");
    EXPECT_EQ(desktop.infos, QStringList({"Email Sent to auditor@broker.test"}));
    EXPECT_EQ(dialog.lblStatus->text(), "Mail Sent");
    EXPECT_TRUE(dialog.cmdSend->isEnabled());
    // After a send, the progress bar is back at 0 and Send is enabled again.
    EXPECT_EQ(dialog.barProgress->value(), 0);
    const QList<QByteArray> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const ReceivedMail mail = ReceivedMail::parse(received[0]);
    EXPECT_EQ(mail.header("Subject"), "Trade Blotter");
    // The From header carries the saved address in angle brackets. The saved user name is expected
    // as the recorded HELO name.
    EXPECT_EQ(mail.header("From"), "<officer@agency.test>");
    EXPECT_EQ(mail.header("X-Helo"), "agency-pc");
    ASSERT_EQ(mail.parts.size(), 2);
    // Line breaks in the quick message come out as `<br>` followed by CRLF in the first MIME part.
    EXPECT_TRUE(mail.parts[0].content.contains("First line<br>\r\nSecond line"));
    // The second part is the attachment, named after the report file, and its content must match
    // the file's bytes exactly.
    EXPECT_TRUE(mail.parts[1].header("Content-Disposition").contains("\"report.html\""));
    EXPECT_EQ(mail.parts[1].content, readFile(report));
}

TEST_F(EmailDialogTest, AfterAFailedSendTheUserCanCorrectAndSendAgain)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    writeSettings(server.hostName());
    EmailDialog dialog(programDir.path(), {report}, nullptr, desktop.hooks());
    dialog.txtEmailAddress->setText("auditor@broker.test");
    // A subject holding CRLF and a further header line must be refused before anything reaches the
    // server, with an error that mentions the subject.
    dialog.txtSubject->setText("Blotter\r\nBcc: someone@else.test");
    dialog.cmdSend->click();
    ASSERT_EQ(desktop.errors.size(), 1);
    EXPECT_TRUE(desktop.errors[0].contains("subject")) << desktop.errors[0].toStdString();
    EXPECT_TRUE(dialog.cmdSend->isEnabled());
    EXPECT_TRUE(server.messages().isEmpty());

    // After the subject is corrected, the same dialog sends: one message arrives, and the success
    // text names the recipient.
    dialog.txtSubject->setText("Blotter");
    dialog.cmdSend->click();
    EXPECT_EQ(desktop.infos, QStringList({"Email Sent to auditor@broker.test"}));
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(EmailDialogTest, ClosedPortShowsTheErrorAndSendStaysAvailable)
{
    // `freePort` supplies a port that no server is started on, so the connection attempt fails.
    writeSettings(QStringLiteral("127.0.0.1:%1").arg(SmtpTestServer::freePort()));
    EmailDialog dialog(programDir.path(), {report}, nullptr, desktop.hooks());
    dialog.txtEmailAddress->setText("auditor@broker.test");
    dialog.cmdSend->click();
    ASSERT_EQ(desktop.errors.size(), 1);
    EXPECT_FALSE(desktop.errors[0].isEmpty());
    EXPECT_TRUE(desktop.infos.isEmpty());
    EXPECT_TRUE(dialog.cmdSend->isEnabled());
    // A failed connection produces exactly one error and no success message, leaves Send enabled,
    // and never shows "Mail Sent".
    EXPECT_NE(dialog.lblStatus->text(), "Mail Sent");
}

TEST_F(EmailDialogTest, SaveReportAsCopiesTheFirstFile)
{
    writeSettings("mail.agency.test");
    QTemporaryDir target;
    EmailDialog dialog(programDir.path(), {report}, nullptr, desktop.hooks());

    // Several cases run in sequence. Saving to a directory keeps the report's own file name, and a
    // full path copies to that name. An empty name does nothing. A target directory that does not
    // exist gives "Cannot create file", and a missing source gives "Cannot open file". The two
    // errors are expected in that order.
    desktop.saveName = target.path(); // a directory keeps the report's own name
    dialog.cmdSave->click();
    EXPECT_EQ(readFile(target.filePath("report.html")), readFile(report));
    desktop.saveName = target.filePath("march.html");
    dialog.cmdSave->click();
    EXPECT_EQ(readFile(target.filePath("march.html")), readFile(report));
    desktop.saveName.clear(); // cancelled
    dialog.cmdSave->click();
    EXPECT_TRUE(desktop.errors.isEmpty());

    desktop.saveName = target.filePath("missing/dir/x.html");
    dialog.cmdSave->click();
    // This dialog's only report file was never written, so saving it fails at the source.
    EmailDialog gone(
        programDir.path(), {privateDir.filePath("none.html")}, nullptr, desktop.hooks());
    desktop.saveName = target.filePath("y.html");
    gone.cmdSave->click();
    EXPECT_EQ(desktop.errors,
        QStringList({"Cannot create file " + target.filePath("missing/dir/x.html"),
            "Cannot open file " + privateDir.filePath("none.html")}));
}

TEST_F(EmailDialogTest, PreviewOpensTheReportWithTheSystemBrowser)
{
    writeSettings("mail.agency.test");
    // Only the first file in the list is previewed; the second is never opened.
    EmailDialog dialog(
        programDir.path(), {report, privateDir.filePath("other.txt")}, nullptr, desktop.hooks());
    dialog.cmdPreview->click();
    EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(report)}));
    EXPECT_TRUE(desktop.errors.isEmpty());
}

} // namespace
