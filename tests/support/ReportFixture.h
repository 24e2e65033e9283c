#pragma once

#include "data/ClientDatabase.h"
#include "data/demo/DemoSchema.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "support/AgencyDirs.h"
#include "support/DemoTables.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

using demo::DemoTable;

// A small agency in a temporary directory, the job's context and the
// document the last run recorded. A report's fixture writes its clients and
// holdings in SetUp (after this one) and says how its report prints.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
    }

    // Writes a demo table with only the named fields set.
    void write(DemoTable table, const QList<QVariantMap>& rows)
    {
        writeDemoTable(dirs, table, rows);
    }
    void writeEmpty(std::initializer_list<DemoTable> tables)
    {
        for (DemoTable t : tables)
            write(t, {});
    }

    // The agency's database, opened on first use and given to the context.
    ClientDatabase& db()
    {
        if (!database)
            database = std::make_unique<ClientDatabase>(dirs);
        ctx.database = database.get();
        return *database;
    }

    // Records one job on a fresh Letter canvas.
    const PageDocument& record(const std::function<void(PageCanvas&)>& print,
        Orientation orientation = Orientation::Portrait)
    {
        db();
        canvas = std::make_unique<PageCanvas>(PaperSize::Letter, orientation);
        canvas->beginReport();
        print(*canvas);
        canvas->endReport();
        return canvas->document();
    }

    const PageDocument& doc() const { return canvas->document(); }

    // Every printed line of every page, in order.
    QStringList allLines() const
    {
        QStringList lines;
        for (int p = 1; p <= doc().pageCount(); ++p)
            lines << doc().textLines(p);
        return lines;
    }
    // The first printed line of page `page` (0: any page) that starts with `first`.
    QString lineStartingWith(const QString& first, int page = 0) const
    {
        for (int p = 1; p <= doc().pageCount(); ++p) {
            if (page && p != page)
                continue;
            for (const QString& line : doc().textLines(p))
                if (line.startsWith(first))
                    return line;
        }
        return {};
    }
    // Every text of every page in order, empty pieces left out.
    QStringList allTexts() const
    {
        QStringList out;
        for (int p = 1; p <= doc().pageCount(); ++p)
            for (const QString& t : doc().texts(p))
                if (!t.isEmpty())
                    out << t;
        return out;
    }

    // The text on the page, or null with a failure that lists the page's texts.
    static const TextOp* textOn(const PageDocument& doc, int page, const QString& text)
    {
        const TextOp* t = doc.findText(page, text);
        EXPECT_NE(t, nullptr) << text.toStdString() << " not on page " << page << ": "
                              << doc.texts(page).join(" | ").toStdString();
        return t;
    }
    // The texts on the line of `head` on page p, left to right, empty pieces left out.
    QStringList textsBeside(int p, const TextOp& head) const
    {
        QList<const TextOp*> pieces;
        for (const PageOp& op : doc().page(p).ops)
            if (const auto* t = std::get_if<TextOp>(&op))
                if (!t->text.isEmpty() && std::abs(t->y - head.y) < 1e-6)
                    pieces << t;
        std::sort(pieces.begin(), pieces.end(),
            [](const TextOp* a, const TextOp* b) { return a->x < b->x; });
        QStringList texts;
        for (const TextOp* t : pieces)
            texts << t->text;
        return texts;
    }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> database;
    ReportContext ctx;
    std::unique_ptr<PageCanvas> canvas;
};
