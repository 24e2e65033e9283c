/*
 * Holds the fixed lists the demo generator draws from. Each function builds its list once, as a
 * function-local static on first call, and returns it by reference. Callers pick entries at random
 * or walk a whole list, so list order and size feed straight into the generated data. Fund lists
 * also index price books, so a fund's position in its list is its index there.
 */
#include "data/demo/DemoCatalog.h"

namespace demo {

// The last two entries have an empty fund code and dailyPrices false. They get no price history
// rows, and their account numbers use a fixed prefix in place of a code. The entry with start
// price 1.00 and zero drift and volatility is held at exactly 1.0 by the price book.
const std::vector<DemoFund>& mutualFunds()
{
    static const std::vector<DemoFund> funds = {
        {"41372A101", "HGF101", "Harbor Growth Fund A", "Harbor Crest Funds", "Large Cap Growth",
            24.10, 0.09, 0.19, true},
        {"41372A200", "HIF102", "Harbor Income Fund A", "Harbor Crest Funds", "Corporate Bond",
            10.35, 0.03, 0.05, true},
        {"41372A309", "HSC103", "Harbor Small Cap A", "Harbor Crest Funds", "Small Cap", 17.80,
            0.10, 0.24, true},
        {"58291B105", "MVF201", "Meridian Value Fund", "Meridian Investments", "Large Cap Value",
            31.55, 0.07, 0.16, true},
        {"58291B204", "MIE202", "Meridian Intl Equity", "Meridian Investments", "International",
            14.20, 0.06, 0.20, true},
        {"58291B303", "MMM203", "Meridian Money Market", "Meridian Investments", "Money Market",
            1.00, 0.0, 0.0, true},
        {"67430C109", "PBF301", "Pinecrest Balanced", "Pinecrest Capital", "Balanced", 19.75, 0.06,
            0.11, true},
        {"67430C208", "PMB302", "Pinecrest Muni Bond", "Pinecrest Capital", "Municipal Bond", 11.05,
            0.025, 0.04, true},
        {"67430C307", "PEI303", "Pinecrest Equity Income", "Pinecrest Capital", "Equity Income",
            22.40, 0.07, 0.14, true},
        {"80112D104", "SIX401", "Summit 500 Index", "Summit Street Funds", "Large Cap Blend", 45.60,
            0.08, 0.17, true},
        {"80112D203", "SEM402", "Summit Emerging Markets", "Summit Street Funds",
            "Emerging Markets", 12.90, 0.05, 0.26, true},
        {"80112D302", "SGN403", "Summit GNMA", "Summit Street Funds", "Government Bond", 9.85, 0.02,
            0.04, true},
        {"02376R102", "", "Apex Industries Common", "Apex Industries", "Common Stock", 52.30, 0.08,
            0.28, false},
        {"90341T107", "", "Bayline Energy Common", "Bayline Energy", "Common Stock", 38.10, 0.05,
            0.32, false},
    };
    return funds;
}

// Company is empty for every entry, so the Company table gets no names from this list. The money
// market entry starts at 10.00 and has a nonzero drift, so unlike the one in the other list it is
// not pinned and rises smoothly. The entry with iclass "Fixed" has no daily prices; contract rows
// give it a rate of 3.0.
const std::vector<DemoFund>& subAccountFunds()
{
    static const std::vector<DemoFund> funds = {
        {"VA0000101", "GRW01", "Growth Portfolio", "", "Large Cap Growth", 18.20, 0.08, 0.18, true},
        {"VA0000200", "BND02", "Bond Portfolio", "", "Corporate Bond", 12.40, 0.03, 0.05, true},
        {"VA0000309", "INT03", "International Portfolio", "", "International", 15.10, 0.06, 0.21,
            true},
        {"VA0000408", "IDX04", "Stock Index Portfolio", "", "Large Cap Blend", 27.30, 0.08, 0.16,
            true},
        {"VA0000507", "SMC05", "Small Company Portfolio", "", "Small Cap", 21.60, 0.09, 0.24, true},
        {"VA0000606", "MMK06", "Money Market Portfolio", "", "Money Market", 10.00, 0.015, 0.0,
            true},
        {"VA0000705", "FIX07", "Fixed Account", "", "Fixed", 1.00, 0.03, 0.0, false},
    };
    return funds;
}

// An agent's name is the key a person's agent is matched on when the agent number is written, so
// names must stay distinct. Each phone has 12 characters, the length the agent code table keeps.
const std::vector<DemoAgent>& agents()
{
    static const std::vector<DemoAgent> list = {
        {"Margaret A. Holloway", "617-555-0142", "AG1001"},
        {"Daniel R. Ostrowski", "617-555-0177", "AG1002"},
        {"Priya Natarajan", "508-555-0119", "AG1003"},
        {"Thomas J. Whitfield", "781-555-0163", "AG1004"},
        {"Rosa Delgado-Meyer", "978-555-0121", "AG1005"},
        {"Kevin O'Brien", "617-555-0198", "AG1006"},
        {"Linda Chen", "401-555-0134", "AG1007"},
        {"Samuel K. Adeyemi", "603-555-0185", "AG1008"},
    };
    return list;
}

// The last entries carry accented letters, so text paths meet non-ASCII characters.
const std::vector<QString>& firstNames()
{
    static const std::vector<QString> list = {"James", "Mary", "Robert", "Patricia", "John",
        "Jennifer", "Michael", "Linda", "William", "Elizabeth", "David", "Barbara", "Richard",
        "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Charles", "Karen", "Christopher", "Nancy",
        "Daniel", "Lisa", "Matthew", "Margaret", "Anthony", "Betty", "Mark", "Sandra", "Donald",
        "Ashley", "Steven", "Dorothy", "Paul", "Kimberly", "Andrew", "Emily", "Joshua", "Donna",
        "Kenneth", "Michelle", "Kevin", "Carol", "Brian", "Amanda", "George", "Melissa", "Edward",
        "Deborah", "José", "Renée", "Zoë", "André"};
    return list;
}

// Includes an apostrophe, an umlaut and a name with spaces, so names exercise quoting, non-ASCII
// and multi-word values. The pick is made once per household and shared by all its members.
const std::vector<QString>& lastNames()
{
    static const std::vector<QString> list = {"Smith", "Johnson", "Williams", "Brown", "Jones",
        "Garcia", "Miller", "Davis", "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez",
        "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin", "Lee", "Perez",
        "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis", "Robinson", "Walker",
        "Young", "Allen", "King", "Wright", "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green",
        "Adams", "Nelson", "Baker", "Hall", "Rivera", "Campbell", "Mitchell", "Carter", "Roberts",
        "O'Connor", "Müller", "Van der Berg", "Kowalski"};
    return list;
}

// Combined with a random house number from 2 to 2400 to make a household's street line.
const std::vector<QString>& streets()
{
    static const std::vector<QString> list = {"Maple Street", "Oak Avenue", "Pine Road",
        "Cedar Lane", "Elm Street", "Washington Street", "Lake Drive", "Hillside Avenue",
        "Park Place", "River Road", "Chestnut Street", "Highland Avenue", "Summer Street",
        "Prospect Hill Road", "Beacon Street", "Harbor View Drive"};
    return list;
}

// Zip codes are strings, so leading zeros survive. City, state and zip are shared by a whole
// household and reused for its real estate.
const std::vector<DemoCity>& cities()
{
    static const std::vector<DemoCity> list
        = {{"Boston", "MA", "02116"}, {"Cambridge", "MA", "02139"}, {"Newton", "MA", "02458"},
            {"Worcester", "MA", "01602"}, {"Quincy", "MA", "02169"}, {"Providence", "RI", "02903"},
            {"Warwick", "RI", "02886"}, {"Nashua", "NH", "03060"}, {"Manchester", "NH", "03101"},
            {"Portsmouth", "NH", "03801"}, {"Hartford", "CT", "06103"}, {"Stamford", "CT", "06901"},
            {"Burlington", "VT", "05401"}, {"Portland", "ME", "04101"}, {"Salem", "MA", "01970"}};
    return list;
}

// A person draws up to three tags; a repeated draw is dropped, so the joined list can be shorter.
const std::vector<QString>& tags()
{
    static const std::vector<QString> list = {"VIP", "Retired", "Newsletter", "Prospect", "Estate",
        "Review", "Referral", "Seminar", "Widowed", "Business"};
    return list;
}

// Contracts, annuities and policies pick their company here. Every entry also goes into the
// Company code table.
const std::vector<QString>& insurers()
{
    static const std::vector<QString> list = {"Granite State Life Insurance Co.",
        "Northfield Mutual Life", "Atlantic Assurance Company", "Keystone Annuity & Life"};
    return list;
}

// Other assets pick a bank from here, except real estate, which gets none.
const std::vector<QString>& banks()
{
    static const std::vector<QString> list = {"First Harbor Savings Bank", "Commonwealth Trust",
        "Granite Federal Credit Union", "Bay Colony Bank"};
    return list;
}

// Written one entry per line, each ending in a newline, into the disclaimer text file.
const std::vector<QString>& disclaimerLines()
{
    static const std::vector<QString> list = {
        "Securities offered through Harborview Securities, Inc., member FINRA/SIPC.",
        "This report is provided for information only and is not an official statement of account.",
        "Values shown are believed reliable but are not guaranteed; please refer to your official "
        "statements.",
        "Past performance does not guarantee future results. Investment values fluctuate."};
    return list;
}

} // namespace demo
