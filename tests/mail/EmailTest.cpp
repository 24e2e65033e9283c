/*
 * Tests the mail side. MailMessage builds an ASCII-only HTML body and an encoded subject.
 * SmtpMailer checks the message and server name, then delivers to an in-process SmtpTestServer.
 * EmailSettings reads and writes the settings section of email.ini, and copyReportFile copies a
 * report to a file or into a directory. SMTP tests start a fresh server in SetUp and inspect what
 * it received through ReceivedMail::parse, headers and MIME parts alike. Failures come back as a
 * Result with ok false and a readable error, not as exceptions. Checks on the message happen
 * before any connection, which the tests confirm by an empty server message list.
 */
#include "mail/EmailSettings.h"
#include "mail/FileCopy.h"
#include "mail/MailMessage.h"
#include "mail/SmtpMailer.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Returns the path so one call both creates a file and names it; a failed or short write marks the
// test failed but still returns the path.
QString writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// A file that cannot be opened reads as an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report with markup, a non-ASCII byte sequence and a line longer than SMTP allows.
QByteArray sampleReport()
{
    // The lone "." line would end the SMTP data unless escaped, and 3000 'x' bytes exceed the SMTP
    // line limit. Delivering this report byte for byte shows the mailer's encoding handles both.
    return "<html><body bgcolor=beige>\r\n<p>A&amp;B \xc3\xa9</p>\r\n" + QByteArray(3000, 'x')
        + "\r\n.\r\n</body></html>\r\n";
}

class SmtpTest : public ::testing::Test {
protected:
    // If the server cannot listen, ASSERT in SetUp stops the test before any send.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.errorText().toStdString(); }

    SmtpTestServer server;
    // The temporary directory and the files written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(SmtpTest, DeliversHeadersHtmlBodyAndAttachmentsIntact)
{
    const QByteArray report = sampleReport();
    const QString reportFile = writeFile(dir.filePath("report.html"), report);
    const QString extraFile
        = writeFile(dir.filePath("notes.bin"), QByteArray("\x00\x01\xff\r\n", 5));
    MailMessage message {"officer@agency.test", "auditor@broker.test", "Trade Blotter",
        {"Please find the blotter attached.", "Totals <all> & more"}, {reportFile, extraFile}};
    SmtpMailer mailer(server.hostName(), "agency-pc");
    qint64 lastSent = -1, lastTotal = -1;
    // Records the last progress values. After send, sent must equal total, and total must exceed
    // the report size because headers and encoding add bytes.
    mailer.setProgress([&](qint64 sent, qint64 total) { lastSent = sent, lastTotal = total; });

    const SmtpMailer::Result result = mailer.send(message);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_GT(lastTotal, report.size());
    EXPECT_EQ(lastSent, lastTotal);

    const QList<QByteArray> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const ReceivedMail mail = ReceivedMail::parse(received[0]);
    EXPECT_EQ(mail.header("From"), "<officer@agency.test>");
    EXPECT_EQ(mail.header("To"), "<auditor@broker.test>");
    EXPECT_EQ(mail.header("Subject"), "Trade Blotter");
    // The server adds X-Helo, X-MailFrom and X-RcptTo from the SMTP commands, so these lines check
    // the greeting name and envelope addresses the mailer used.
    EXPECT_EQ(mail.header("X-Helo"), "agency-pc");
    EXPECT_EQ(mail.header("X-MailFrom"), "officer@agency.test");
    EXPECT_EQ(mail.header("X-RcptTo"), "auditor@broker.test");
    EXPECT_FALSE(mail.header("Date").isEmpty());
    // One HTML part for the text lines, then one part per attachment in the given order.
    ASSERT_EQ(mail.parts.size(), 3);

    EXPECT_EQ(mail.parts[0].header("Content-Type"), "text/html; charset=us-ascii");
    // The body lines are joined with "<br>\r\n", and <, > and & are escaped.
    EXPECT_TRUE(mail.parts[0].content.contains(
        "Please find the blotter attached.<br>\r\nTotals &lt;all&gt; &amp; more"));

    const ReceivedPart& attached = mail.parts[1];
    EXPECT_EQ(attached.header("Content-Transfer-Encoding"), "base64");
    EXPECT_TRUE(attached.header("Content-Disposition").contains("filename=\"report.html\""));
    EXPECT_TRUE(attached.header("Content-Type").startsWith("text/html"));
    // The base64 part, once parsed, must equal the report bytes exactly, including the long line
    // and the dot line.
    EXPECT_EQ(attached.content, report);
    EXPECT_TRUE(mail.parts[2].header("Content-Disposition").contains("filename=\"notes.bin\""));
    EXPECT_EQ(mail.parts[2].content, QByteArray("\x00\x01\xff\r\n", 5));
}

TEST_F(SmtpTest, MessageWithoutSubjectOrTextStillCarriesTheAttachment)
{
    const QString reportFile = writeFile(dir.filePath("report.html"), "<html></html>");
    const SmtpMailer::Result result
        = SmtpMailer(server.hostName(), "pc")
              .send({"a@agency.test", "b@broker.test", {}, {}, {reportFile}});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QList<QByteArray> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const ReceivedMail mail = ReceivedMail::parse(received[0]);
    ASSERT_EQ(mail.parts.size(), 2);
    EXPECT_EQ(mail.parts[1].content, "<html></html>");
}

TEST_F(SmtpTest, LineBreaksInHeadersAreRefusedBeforeConnecting)
{
    struct Case {
        MailMessage message;
        const char* complaint;
    };
    // Each message must be refused with an error naming the bad field. A CR or LF in an address or
    // subject could add a header or an SMTP command, and a blank address would go out as "<>".
    const Case cases[] = {
        {{"a@x.test", "b@y.test\r\nBcc: victim@z.test", "s", {}, {}}, "recipient"},
        {{"a@x.test", "b@y.test>\r\nRCPT TO:<victim@z.test", "s", {}, {}}, "recipient"},
        {{"a@x.test", "b@y.test", "Hi\nBcc: victim@z.test", {}, {}}, "subject"},
        {{"a@x.test", "b@y.test", "Hi\rX-Spam: yes", {}, {}}, "subject"},
        {{"a@x.test\nBcc: v@z.test", "b@y.test", "Hi", {}, {}}, "sender"},
        // Empty addresses would go out as "<>".
        {{"a@x.test", "", "Hi", {}, {}}, "recipient"},
        {{"a@x.test", "  ", "Hi", {}, {}}, "recipient"},
        {{"", "b@y.test", "Hi", {}, {}}, "sender"},
    };
    for (const Case& c : cases) {
        const SmtpMailer::Result result = SmtpMailer(server.hostName(), "pc").send(c.message);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(c.complaint)) << result.error.toStdString();
    }
    // Nothing reached the server, so all these checks run before a connection is made.
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(SmtpTest, MissingAttachmentIsNamedAndNothingIsSent)
{
    const QString missing = dir.filePath("gone.html");
    const SmtpMailer::Result result
        = SmtpMailer(server.hostName(), "pc").send({"a@x.test", "b@y.test", "s", {}, {missing}});
    EXPECT_FALSE(result.ok);
    // The error names the full path of the attachment that could not be opened.
    EXPECT_EQ(result.error, "Cannot open file " + missing);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(SmtpFailureTest, RefusedGreetingIsAuthenticationFailed)
{
    // In RejectGreeting mode the server answers the opening with 554. The mailer reports that as
    // an authentication failure and quotes the server's reply in parentheses.
    SmtpTestServer server(SmtpTestServer::Mode::RejectGreeting);
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const SmtpMailer::Result result
        = SmtpMailer(server.hostName(), "pc").send({"a@x.test", "b@y.test", "s", {"t"}, {}});
    EXPECT_FALSE(result.ok);
    // The server's own words follow.
    EXPECT_EQ(result.error, "Authentication failed (the server said: 554 Greeting refused)");
}

TEST(SmtpFailureTest, ClosedPortGivesTheConnectionError)
{
    // Nothing listens on this port, so the connection fails; the 5-second timeout bounds the wait.
    const int port = SmtpTestServer::freePort();
    SmtpMailer mailer(QStringLiteral("127.0.0.1:%1").arg(port), "pc");
    mailer.setTimeoutSeconds(5);
    const SmtpMailer::Result result = mailer.send({"a@x.test", "b@y.test", "s", {"t"}, {}});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.error.startsWith("Authentication failed"));
    // A connection error must name the port and must not be mistaken for a refused greeting.
    EXPECT_TRUE(result.error.contains(QString::number(port))) << result.error.toStdString();
}

TEST(SmtpMailerTest, AServerNameWithABadPortIsRefused)
{
    // A port outside 1 to 65535, an empty or non-numeric port, and a missing host are all refused.
    // send() returns exactly the checkHostName message. The last good case shows that surrounding
    // spaces are trimmed.
    for (const char* bad : {"mail.agency.test:99999", "mail.agency.test:0",
             "mail.agency.test:", "mail.agency.test:25x", "mail.agency.test:-25", ":25", ""}) {
        EXPECT_FALSE(SmtpMailer::checkHostName(bad).isEmpty()) << bad;
        const SmtpMailer::Result r
            = SmtpMailer(bad, "pc").send({"a@x.test", "b@y.test", "s", {"t"}, {}});
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_EQ(r.error, SmtpMailer::checkHostName(bad)) << bad;
    }
    for (const char* good : {"mail.agency.test", "mail.agency.test:587", " 127.0.0.1:65535 "})
        EXPECT_EQ(SmtpMailer::checkHostName(good), "") << good;
}

TEST(SmtpMailerTest, ServerNameGivesHostPortAndGreeting)
{
    const struct {
        const char* host;
        const char* greeting;
        const char* url;
    } cases[] = {
        {"mail.agency.test", "agency-pc", "smtp://mail.agency.test:25/agency-pc"},
        {"127.0.0.1:2525", "pc", "smtp://127.0.0.1:2525/pc"},
        {" mail.agency.test ", "", "smtp://mail.agency.test:25"},
        {"mail.agency.test", "front desk", "smtp://mail.agency.test:25/front%20desk"},
    };
    // url() uses port 25 when none is given and puts the greeting, percent-encoded, in the path;
    // an empty greeting leaves the path out.
    for (const auto& c : cases)
        EXPECT_EQ(SmtpMailer(c.host, c.greeting).url(), c.url) << c.host;
}

TEST(MailMessageTest, BodyAndSubjectStayUsAscii)
{
    const MailMessage m {"a@x.test", "b@y.test", QString::fromUtf8("R\xc3\xa9sum\xc3\xa9"),
        {QString::fromUtf8("Caf\xc3\xa9 <b>"), "it's \"done\""}, {}};
    const QByteArray body = m.htmlBody();
    // A non-ASCII character becomes a numeric character reference (&#233;), and quotes and angle
    // brackets become entities, so every byte is below 0x80.
    EXPECT_TRUE(body.contains("Caf&#233; &lt;b&gt;<br>\r\nit&#39;s &quot;done&quot;"));
    EXPECT_TRUE(std::all_of(body.begin(), body.end(), [](char c) { return uchar(c) < 0x80; }));
    // The subject is sent as an encoded word: the UTF-8 bytes in base64 between "=?UTF-8?B?" and
    // "?=".
    EXPECT_EQ(m.encodedSubject(),
        "=?UTF-8?B?" + QString::fromUtf8("R\xc3\xa9sum\xc3\xa9").toUtf8().toBase64() + "?=");
}

TEST(EmailSettingsTest, ReadsKeysWithoutRegardToCaseAndMissingKeysAreEmpty)
{
    QTemporaryDir dir;
    // Without the file, exists() is false and load() gives default-constructed settings.
    EXPECT_FALSE(EmailSettings::exists(dir.path()));
    EXPECT_EQ(EmailSettings::load(dir.path()), EmailSettings());
    // The Address under [Other] must be ignored. Section and key names match in any case, and the
    // spaces around " me@... " are trimmed.
    writeFile(dir.filePath("email.ini"),
        "[Other]\r\nAddress=wrong@x.test\r\n[SETTINGS]\r\naddress = me@agency.test \r\n"
        "HOSTNAME=mail.agency.test\r\n");
    EXPECT_TRUE(EmailSettings::exists(dir.path()));
    const EmailSettings s = EmailSettings::load(dir.path());
    EXPECT_EQ(s.Address, "me@agency.test");
    EXPECT_EQ(s.HostName, "mail.agency.test");
    // A key missing from the file reads as empty.
    EXPECT_EQ(s.UserName, "");
}

TEST(EmailSettingsTest, SaveWritesTheKeysAndKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("email.ini"),
        "[Other]\r\nKeep=1\r\n[settings]\r\nhostname=old.test\r\nExtra=2\r\n\r\n[Last]\r\nK=3\r\n");
    const EmailSettings s {"me@agency.test", "mail.agency.test:2525", "agency-pc"};
    ASSERT_TRUE(s.save(dir.path()));
    EXPECT_EQ(EmailSettings::load(dir.path()), s);
    const QByteArray text = readFile(dir.filePath("email.ini"));
    EXPECT_TRUE(text.contains("[Other]\r\nKeep=1\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("Extra=2\r\n"));
    EXPECT_TRUE(text.contains("[Last]\r\nK=3\r\n"));
    // save() rewrites hostname in place rather than adding a second HostName line, and leaves the
    // other keys and sections as they were.
    EXPECT_EQ(text.count("HostName="), 1) << text.constData();

    QTemporaryDir fresh;
    ASSERT_TRUE(s.save(fresh.path()));
    EXPECT_EQ(EmailSettings::load(fresh.path()), s);
    QString error;
    // Saving into a directory that does not exist fails, and the reason comes back through the
    // error argument.
    EXPECT_FALSE(s.save(fresh.filePath("missing/dir"), &error));
    EXPECT_TRUE(error.startsWith("Cannot create file")) << error.toStdString();
}

TEST(FileCopyTest, CopiesToFileOrIntoDirectoryAndNamesFailures)
{
    QTemporaryDir dir;
    // More than 20000 bytes, enough that the copy takes several blocks.
    const QByteArray data = sampleReport() + QByteArray(20000, 'y'); // several blocks
    const QString source = writeFile(dir.filePath("report.html"), data);
    QDir(dir.path()).mkdir("out");
    QString error;

    // A destination that is a directory, with or without a trailing slash, receives a file with
    // the source's name; any other path is the target file itself.
    ASSERT_TRUE(copyReportFile(source, dir.filePath("out"), &error)) << error.toStdString();
    EXPECT_EQ(readFile(dir.filePath("out/report.html")), data);
    ASSERT_TRUE(copyReportFile(source, dir.filePath("out/"), &error));
    ASSERT_TRUE(copyReportFile(source, dir.filePath("out/blotter.html"), &error));
    EXPECT_EQ(readFile(dir.filePath("out/blotter.html")), data);

    const QString missing = dir.filePath("none.html");
    EXPECT_FALSE(copyReportFile(missing, dir.filePath("x.html"), &error));
    EXPECT_EQ(error, "Cannot open file " + missing);
    const QString badTarget = dir.filePath("no/such/dir/x.html");
    EXPECT_FALSE(copyReportFile(source, badTarget, &error));
    EXPECT_EQ(error, "Cannot create file " + badTarget);
}

TEST(FileCopyTest, CopyOntoItselfKeepsTheReport)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("report.html"), sampleReport());
    QString error;
    // The destination directory holds the source itself, so the copy targets its own file, and the
    // report must come out unchanged rather than truncated.
    EXPECT_TRUE(copyReportFile(source, dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(source), sampleReport());
}

} // namespace
