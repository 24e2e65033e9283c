/*
 * Table-driven checks of the two command-line parsers: parseClientKey turns one
 * "client[/dependent]" text into a ClientKey or nothing, and clientListItems splits a list of such
 * texts on semicolons and commas while leaving whitespace for the caller to trim.
 */
#include "cli/ReportArguments.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ReportArguments, ReadsOneClientKey)
{
    const struct {
        QString text;
        // An empty optional marks text that must be rejected.
        std::optional<ClientKey> key;
    } cases[] = {
        {"1001", ClientKey {1001, 0}},
        {"1001/0", ClientKey {1001, 0}},
        {"1001/2", ClientKey {1001, 2}},
        {"0", ClientKey {0, 0}},
        {"123456789/12345", ClientKey {123456789, 12345}},
        {"", std::nullopt},
        {"1234567890", std::nullopt}, // ten digits
        {"1001/123456", std::nullopt}, // six-digit dependent
        {"1001/", std::nullopt},
        {"/2", std::nullopt},
        {"1001/2/3", std::nullopt},
        {" 1001", std::nullopt}, // callers trim where they allow blanks
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"abc", std::nullopt},
        {"1001;1002", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<ClientKey> key = parseClientKey(c.text);
        // Presence is asserted first, so the fields are read only when both sides hold a key.
        ASSERT_EQ(key.has_value(), c.key.has_value());
        if (key) {
            EXPECT_EQ(key->ClientID, c.key->ClientID);
            EXPECT_EQ(key->DependentID, c.key->DependentID);
        }
    }
}

TEST(ReportArguments, SplitsListsOnSemicolonsAndCommas)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {"1001", {"1001"}},
        {"1001;1002/1;1003", {"1001", "1002/1", "1003"}},
        {"1001,1002/1,1003", {"1001", "1002/1", "1003"}},
        {"1001;1002,1003", {"1001", "1002", "1003"}},
        {"1001; 1002 ,1003", {"1001", " 1002 ", "1003"}}, // left for the caller to trim
        {";;1001,,", {"1001"}},
        {"", {}},
        {";,", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(clientListItems(c.text), c.items);
    }
}

} // namespace
