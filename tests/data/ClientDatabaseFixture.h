/*
 * A GoogleTest fixture that builds a small agency in a temporary directory for ClientDatabase
 * tests. SetUp lays out the directories with makeAgencyDirs. It then writes LClient and STOCK into
 * the data directory, BROKERS into the system directory and RECCODE into the shared directory with
 * demo::writeTable. Tests open a database over these with open(), may rewrite LClient with extra
 * rows to make a change, and compare clientFileHashes() before and after to show that no client
 * file was altered.
 */
#pragma once

#include "data/ClientDatabase.h"
#include "data/demo/FixtureWriter.h"
#include "support/AgencyDirs.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

using paradox::FieldType;

// A small agency database in a temporary directory: data, system, shared and
// private directories and the tables the tests query.
class ClientDatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below comes from root, so SetUp stops here if the temporary directory could
        // not be made.
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        writeClients({});
        writeStock();
        demo::writeTable(dirs.SystemDir + "/BROKERS.DB",
            {{"Name", FieldType::Alpha, 40}, {"City", FieldType::Alpha, 25}},
            {{"Northgate Securities", "Denver"}});
        demo::writeTable(dirs.SharedDir + "/RECCODE.DB", {{"RecordCode", FieldType::Alpha, 10}},
            {{"BUY"}, {"SELL"}});
    }

    // LClient with three rows; extra rows can be added to show a change.
    void writeClients(const QList<QVariantList>& extra)
    {
        // The base rows cover empty fields. Bob has no DOB or Tag and a false IsActive, which is a
        // value. Carl has no IsActive at all.
        QList<QVariantList> rows = {
            {1, 0, "Adams, Ann", QDate(1950, 3, 4), "VIP,Gold", true},
            {1, 1, "Adams, Bob", QVariant(), QVariant(), false},
            {2, 0, "Baker, Carl", QDate(1948, 12, 31), "Gold", QVariant()},
        };
        rows += extra;
        // The file keeps the lowercase ".db" name, unlike STOCK.DB. Rewriting it changes the file
        // on disk, which the refresh and cache tests rely on.
        demo::writeTable(dirs.DataDir + "/LClient.db",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SearchName", FieldType::Alpha, 40}, {"DOB", FieldType::Date},
                {"Tag", FieldType::Alpha, 60}, {"IsActive", FieldType::Logical}},
            rows);
    }

    void writeStock()
    {
        // The rows set a zero CurrentValue beside an empty CostBasis, and a negative value beside
        // an empty AsOf, so zero and empty can be told apart.
        demo::writeTable(dirs.DataDir + "/STOCK.DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"CurrentValue", FieldType::Number}, {"AsOf", FieldType::Date},
                {"CostBasis", FieldType::Money}},
            {{1, 0, 1, "A-100", 1250.5, QDate(2024, 6, 30), 1000.0},
                {1, 0, 2, "A-200", 0.0, QDate(2023, 1, 15), QVariant()},
                {2, 0, 1, "B-100", -3.25, QVariant(), 10.0}});
    }

    std::unique_ptr<ClientDatabase> open(const DatabaseSettings& settings = {})
    {
        // Each call builds a new database over the same directories, so a later call sees whatever
        // cache an earlier one left.
        return std::make_unique<ClientDatabase>(dirs, settings);
    }

    // Path -> SHA-256 of every file under the client directories.
    QMap<QString, QByteArray> clientFileHashes() const
    {
        // Only the data, system and shared directories are hashed; the private directory is left
        // out. Files that cannot be opened are skipped and so are missing from the map.
        QMap<QString, QByteArray> hashes;
        for (const QString& dir : {dirs.DataDir, dirs.SystemDir, dirs.SharedDir}) {
            QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                hashes.insert(file.fileName(),
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
            }
        }
        return hashes;
    }

    // The temporary directory and all it holds are removed when the fixture is destroyed.
    QTemporaryDir root;
    Directories dirs;
};
