#pragma once

#include "output/FontSpec.h"

#include <QColor>
#include <QString>

#include <functional>

class QPicture;

// How a piece of text sits in a tab stop. None is only meaningful for
// tabJustify: it hands placement back to each stop's own justification.
enum class Justify { None, Center, Left, Right, Block };

// Box line bits of a tab stop.
enum BoxLine { BoxLeft = 1, BoxRight = 2, BoxTop = 4, BoxBottom = 8, BoxAll = 15 };

enum class Orientation { Portrait, Landscape };
enum class PaperSize { Letter, A4 };

// Thrown by the first page operation after abort(); the job catches it and
// ends without showing or printing anything.
struct ReportAborted { };

// The page surface of the print routines. Units are inches from the paper's
// top-left corner, Y downward; yPos is the baseline of the current line.
// A job starts on page 1 under the top margin, Arial 10 pt plain black, no
// stops, margins 0.
class ReportCanvas {
public:
    using PageEvent = std::function<void(ReportCanvas&)>;

    virtual ~ReportCanvas() = default;

    // Text. Print splits at TABs; each TAB moves to the next stop.
    virtual void print(const QString& text) = 0;
    virtual void printLine(const QString& text) = 0; // Print + newLine
    virtual void printTab(const QString& text) = 0; // next stop, cut to its inner width
    virtual void printLeft(const QString& text, double x) = 0;
    virtual void printCenter(const QString& text, double x) = 0;
    virtual void printRight(const QString& text, double x) = 0;
    virtual void printRaw(const QString& text) = 0; // HTML only; pages ignore it
    virtual QString fitText(const QString& text, double width) const = 0;
    virtual double textWidth(const QString& text) const = 0;

    // Amounts and identifiers (SSN, account and contract numbers, CUSIP) are
    // never cut. printTabUncut prints TAB and the text; where the text is
    // wider than width at the current font it prints in the largest smaller
    // half-point size of the same font that fits, but never below minSize
    // (there it runs on, whole). The font comes back afterwards. uncutSize
    // answers the size it would use.
    static constexpr double kSmallestUncutSize = 5.0;
    void printTabUncut(const QString& text, double width, double minSize = kSmallestUncutSize);
    double uncutSize(const QString& text, double width, double minSize = kSmallestUncutSize);

    // Tab stops. position < 0 places the stop right after the previous one;
    // margin is in 1/100 in; boxLines is a BoxLine mask; shade is 0..100 %.
    virtual void setTab(double position, Justify justify, double width = 0, int margin = 0,
        int boxLines = 0, int shade = 0)
        = 0;
    virtual void clearTabs() = 0;
    virtual void clearAllTabs() = 0; // stops and the saved sets
    virtual void saveTabs(int set) = 0; // set 1..10
    virtual void restoreTabs(int set) = 0;
    virtual void tabJustify(Justify justify) = 0;
    virtual void shadeColor(const QColor& color) = 0;

    // Lines and pages.
    virtual void newLine() = 0;
    virtual void newPage() = 0;
    virtual int linesLeft() const = 0;
    virtual double lineHeight() const = 0; // 1.2 x size / 72
    virtual void moveToLastLine() = 0; // last line above the bottom margin
    virtual int currentPage() const = 0;

    // Cursor.
    virtual double xPos() const = 0;
    virtual double yPos() const = 0;
    virtual void setXPos(double x) = 0;
    virtual void setYPos(double y) = 0;

    // Paper and margins (margins from the paper edges).
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    virtual void setMarginTop(double v) = 0;
    virtual void setMarginBottom(double v) = 0;
    virtual void setMarginLeft(double v) = 0;
    virtual void setMarginRight(double v) = 0;
    virtual double marginTop() const = 0;
    virtual double marginBottom() const = 0;
    virtual double marginLeft() const = 0;
    virtual double marginRight() const = 0;
    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation getOrientation() const = 0;

    // Fonts. setFont also resets to plain black.
    virtual void setFont(const QString& name, double size) = 0;
    virtual void assignFont(const FontSpec& font) = 0;
    virtual FontSpec font() const = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double size) = 0;
    virtual void setFontColor(const QColor& color) = 0;

    // Graphics. Pen width is in points (1/72 in); black, width 1 by default.
    virtual void setPen(const QColor& color, double width = 1.0, Qt::PenStyle style = Qt::SolidLine)
        = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void drawPicture(
        const QPicture& picture, double left, double top, double right, double bottom)
        = 0;

    // Cancelling: after abort the next page operation throws ReportAborted.
    virtual void abort() = 0;
    virtual bool aborted() const = 0;

    // Page events, installed by the job: the header runs at the top of each
    // page, the footer at each newPage and at the end of the report.
    virtual void setPageHeaderEvent(PageEvent event) = 0;
    virtual void setPageFooterEvent(PageEvent event) = 0;
    // The job brackets the print routine with these; they fire the events of
    // the first page and the last footer.
    virtual void beginReport() = 0;
    virtual void endReport() = 0;

protected:
    // Runs a page event unless one is running already: an event that starts a
    // new page must not fire the events of that page again.
    void fireEvent(const PageEvent& event)
    {
        if (!event || inEvent_)
            return;
        inEvent_ = true;
        try {
            event(*this);
        } catch (...) {
            inEvent_ = false;
            throw;
        }
        inEvent_ = false;
    }

private:
    bool inEvent_ = false;
};
