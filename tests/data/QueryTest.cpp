/*
 * Exercises Query against a client database opened through the shared fixture. Parameters are
 * bound by name, exec() runs the statement, next() and first() move a cursor, and typed getters
 * read the current row by column index or by field name. Every test keeps the order construct,
 * bind, exec, next before reading anything. Misuse is expected to throw DatabaseError, not to
 * return a default: an unbound or unused parameter, an unknown field, bad SQL, or a read with no
 * current row.
 */
#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"
#include "data/Query.h"

using QueryTest = ClientDatabaseFixture;

TEST_F(QueryTest, BindsEveryParameterType)
{
    auto db = open();
    Query q(*db,
        "SELECT SearchName FROM LClient WHERE ClientID = :P1 AND DependentID = :P2 "
        "AND DOB < :P3 AND IsActive = :P4 AND Tag LIKE :P5 "
        "AND EXISTS (SELECT 1 FROM Stock WHERE CurrentValue > :P6)");
    q.bind("P1", 1);
    // The name is accepted both bare ("P1") and with its leading colon (":P2"), so both spellings
    // reach the same parameter.
    q.bind(":P2", qint64(0));
    q.bind("P3", QDate(1960, 1, 1));
    q.bind("P4", true);
    q.bind("P5", QString("%Gold%"));
    q.bind("P6", 1000.25);
    q.exec();
    // Together the six conditions match exactly one fixture row, so the second next() must report
    // no row and atEnd() must then be true.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "Adams, Ann");
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.atEnd());
}

TEST_F(QueryTest, ValuesAreBoundNeverPastedIntoTheText)
{
    auto db = open();
    Query q(*db, "SELECT COUNT(*) FROM LClient WHERE SearchName = :P1");
    // The value is a quote-breaking string. Because it is bound, it is compared literally against
    // SearchName, matches nothing, and the count stays 0 instead of matching every row.
    q.bind("P1", "x' OR '1'='1");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 0);
}

TEST_F(QueryTest, FirstRunsAgainWithNewValues)
{
    auto db = open();
    Query q(*db, "SELECT SearchName FROM LClient WHERE ClientID = :P1 ORDER BY DependentID");
    q.bind("P1", 1);
    q.exec();
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "Adams, Bob");
    // first() goes back to the first row of the current result without executing again; ORDER BY
    // DependentID puts Ann before Bob for ClientID 1.
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.text(0), "Adams, Ann");
    // The same Query is rebound and executed again, and the new value replaces the old result set.
    q.bind("P1", 2);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "Baker, Carl");
}

TEST_F(QueryTest, GivesFieldNamesAndValues)
{
    auto db = open();
    Query q(
        *db, "SELECT ClientID, SearchName AS Name, DOB, IsActive FROM LClient WHERE ClientID = 2");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.fieldCount(), 4);
    EXPECT_EQ(q.fieldName(1), "Name");
    // Field names match without regard to case ("name" finds the alias "Name"), and an unknown
    // name gives -1 rather than throwing.
    EXPECT_EQ(q.fieldIndex("name"), 1);
    EXPECT_EQ(q.fieldIndex("Other"), -1);
    // Integer columns come back as qint64 variants, so the comparison needs a qint64 and not an
    // int.
    EXPECT_EQ(q.value("ClientID"), QVariant(qint64(2)));
    EXPECT_EQ(q.value("Name"), QVariant(QString("Baker, Carl")));
    // For this row IsActive reads as an invalid QVariant, not as false.
    EXPECT_FALSE(q.value("IsActive").isValid());
}

TEST_F(QueryTest, MisuseIsAnErrorNamingTheProblem)
{
    auto db = open();
    const struct {
        const char* sql;
        const char* param;
        const char* field;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM LClient WHERE ClientID = :P1", nullptr, nullptr,
            "Parameter :P1 has no value"},
        {"SELECT * FROM LClient", "P9", nullptr, "Parameter :P9 is not used"},
        {"SELECT ClientID FROM LClient", nullptr, "SearchName", "Field SearchName not found"},
        {"SELEC * FROM LClient", nullptr, nullptr, "syntax error"},
    };
    // Each case runs the whole bind, exec, next, read sequence inside one try, so the first step
    // that throws supplies the message. If nothing throws, "<no error>" stays and fails the
    // contains check.
    for (const auto& c : cases) {
        QString message = "<no error>";
        try {
            Query q(*db, c.sql);
            if (c.param)
                q.bind(c.param, 1);
            q.exec();
            q.next();
            if (c.field)
                q.text(QString::fromLatin1(c.field));
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.contains(c.expected)) << c.sql << ": " << message.toStdString();
    }
}

TEST_F(QueryTest, ReadingWithoutACurrentRowIsAnError)
{
    auto db = open();
    Query q(*db, "SELECT ClientID FROM LClient WHERE ClientID = 99");
    q.exec();
    EXPECT_FALSE(q.next());
    // Once next() has returned false there is no current row, so even a column index that exists
    // must throw.
    EXPECT_THROW(q.integer(0), DatabaseError);
}

// Control characters stored in a table never reach a report as controls.
TEST_F(QueryTest, TextTurnsControlCharactersIntoSpaces)
{
    auto db = open();
    Query q(*db, "SELECT :P1");
    const struct {
        QString stored;
        QString printed;
    } cases[] = {
        {"Smith\tJohn", "Smith John"},
        {"a\r\nb\fc\vd\x1b"
         "e",
            "a  b c d e"},
        {QString("x") + QChar(0x85) + "y" + QChar(0x2028) + "z" + QChar(0x7f), "x y z "},
        {QString::fromUtf8("Caf\xc3\xa9 & Co"), QString::fromUtf8("Caf\xc3\xa9 & Co")},
        {"", ""},
    };
    // "SELECT :P1" echoes the bound value back, so one Query serves every case: each pass rebinds,
    // executes and reads the single row.
    for (const auto& c : cases) {
        q.bind("P1", c.stored);
        q.exec();
        ASSERT_TRUE(q.next());
        // text() turns each control into one space: in the second case "\r\n" becomes two spaces
        // and \f, \v and ESC one each. QChar 0x85, 0x2028 and 0x7f are treated as controls too.
        // storedText() returns the value unchanged.
        EXPECT_EQ(q.text(0), c.printed) << c.stored.toStdString();
        EXPECT_EQ(q.storedText(0), c.stored);
    }
}
