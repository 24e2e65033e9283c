#pragma once

#include "output/FontSpec.h"

#include <QColor>
#include <QString>

#include <functional>

class QPicture;

// How a piece of text sits in a tab stop. None is only meaningful for
// TabJustify: it hands placement back to each stop's own justification.
enum class Justify { None, Center, Left, Right, Block };

// Box line bits of a tab stop.
enum BoxLine { BoxLeft = 1, BoxRight = 2, BoxTop = 4, BoxBottom = 8, BoxAll = 15 };

enum class Orientation { Portrait, Landscape };
enum class PaperSize { Letter, A4 };

// Thrown by the first page operation after Abort(); the job catches it and
// ends without showing or printing anything.
struct ReportAborted { };

// The page surface of the print routines. Units are inches from the paper's
// top-left corner, Y downward; YPos is the baseline of the current line.
// A job starts on page 1 under the top margin, Arial 10 pt plain black, no
// stops, margins 0.
class ReportCanvas {
public:
    using PageEvent = std::function<void(ReportCanvas&)>;

    virtual ~ReportCanvas() = default;

    // Text. Print splits at TABs; each TAB moves to the next stop.
    virtual void Print(const QString& text) = 0;
    virtual void PrintLine(const QString& text) = 0; // Print + NewLine
    virtual void PrintTab(const QString& text) = 0; // next stop, cut to its inner width
    virtual void PrintLeft(const QString& text, double x) = 0;
    virtual void PrintCenter(const QString& text, double x) = 0;
    virtual void PrintRight(const QString& text, double x) = 0;
    virtual void PrintRaw(const QString& text) = 0; // HTML only; pages ignore it
    virtual QString FitText(const QString& text, double width) const = 0;
    virtual double TextWidth(const QString& text) const = 0;

    // Amounts and identifiers (SSN, account and contract numbers, CUSIP) are
    // never cut. PrintTabUncut prints TAB and the text; where the text is
    // wider than width at the current font it prints in the largest smaller
    // half-point size of the same font that fits, but never below minSize
    // (there it runs on, whole). The font comes back afterwards. UncutSize
    // answers the size it would use.
    static constexpr double kSmallestUncutSize = 5.0;
    void PrintTabUncut(const QString& text, double width, double minSize = kSmallestUncutSize);
    double UncutSize(const QString& text, double width, double minSize = kSmallestUncutSize);

    // Tab stops. position < 0 places the stop right after the previous one;
    // margin is in 1/100 in; boxLines is a BoxLine mask; shade is 0..100 %.
    virtual void SetTab(double position, Justify justify, double width = 0, int margin = 0,
        int boxLines = 0, int shade = 0)
        = 0;
    virtual void ClearTabs() = 0;
    virtual void ClearAllTabs() = 0; // stops and the saved sets
    virtual void SaveTabs(int set) = 0; // set 1..10
    virtual void RestoreTabs(int set) = 0;
    virtual void TabJustify(Justify justify) = 0;
    virtual void ShadeColor(const QColor& color) = 0;

    // Lines and pages.
    virtual void NewLine() = 0;
    virtual void NewPage() = 0;
    virtual int LinesLeft() const = 0;
    virtual double LineHeight() const = 0; // 1.2 x size / 72
    virtual void MoveToLastLine() = 0; // last line above the bottom margin
    virtual int CurrentPage() const = 0;

    // Cursor.
    virtual double XPos() const = 0;
    virtual double YPos() const = 0;
    virtual void SetXPos(double x) = 0;
    virtual void SetYPos(double y) = 0;

    // Paper and margins (margins from the paper edges).
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    virtual void SetMarginTop(double v) = 0;
    virtual void SetMarginBottom(double v) = 0;
    virtual void SetMarginLeft(double v) = 0;
    virtual void SetMarginRight(double v) = 0;
    virtual double MarginTop() const = 0;
    virtual double MarginBottom() const = 0;
    virtual double MarginLeft() const = 0;
    virtual double MarginRight() const = 0;
    virtual void SetOrientation(Orientation o) = 0;
    virtual Orientation GetOrientation() const = 0;

    // Fonts. SetFont also resets to plain black.
    virtual void SetFont(const QString& name, double size) = 0;
    virtual void AssignFont(const FontSpec& font) = 0;
    virtual FontSpec Font() const = 0;
    virtual void SetBold(bool on) = 0;
    virtual void SetItalic(bool on) = 0;
    virtual void SetUnderline(bool on) = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(double size) = 0;
    virtual void SetFontColor(const QColor& color) = 0;

    // Graphics. Pen width is in points (1/72 in); black, width 1 by default.
    virtual void SetPen(const QColor& color, double width = 1.0, Qt::PenStyle style = Qt::SolidLine)
        = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void DrawPicture(
        const QPicture& picture, double left, double top, double right, double bottom)
        = 0;

    // Cancelling: after Abort the next page operation throws ReportAborted.
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;

    // Page events, installed by the job: the header runs at the top of each
    // page, the footer at each NewPage and at the end of the report.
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
        if (!event || m_inEvent)
            return;
        m_inEvent = true;
        try {
            event(*this);
        } catch (...) {
            m_inEvent = false;
            throw;
        }
        m_inEvent = false;
    }

private:
    bool m_inEvent = false;
};
