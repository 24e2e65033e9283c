#pragma once

#include <QIcon>
#include <QPixmap>

// Every picture the shell shows is drawn here in code, so the program carries
// no image files. Each report gets its own glyph on a coloured tile.
namespace AppIcons {

enum class Glyph {
    Ledger, // year to date
    Pie, // asset allocation
    Bars, // portfolio performance
    Shield, // annuity update
    Percent, // tax qualification
    Arrows, // transaction blotter
    Heart, // variable life update
    People, // client lists
    Coins, // asset reports
    Umbrella, // insurance reports
    TwoPies, // combined asset allocation
    LineChart, // fund comparison
    Info, // about
    Gear, // report setup
    Book, // broker's book
    Scales, // trade blotter
    Cross, // cross posting
    Cheque, // check receipts and disbursements
    Envelope, // e-mail setup
    Summary, // custom client summary
    Folder, // standard reports tab
    Compliance, // compliance reports tab
    Question, // report information
    Warning, // report warnings
};

QPixmap pixmap(Glyph glyph, int size);
QIcon icon(Glyph glyph); // 16 and 32 pixel renderings

} // namespace AppIcons
