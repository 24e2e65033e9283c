#pragma once

#include "output/FontRole.h"
#include "output/Furniture.h"
#include "ui/ReportWindow.h"

#include <QDate>
#include <QFont>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class MultiSelectGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class TableExport;
struct BlotterOptions;

// The first and last day of the month before today's.
std::pair<QDate, QDate> previousCalendarMonth(const QDate& today);

// What the blotter windows ask of the desktop; tests replace these.
struct ComplianceHooks {
    std::function<void(QWidget*, const QString&)> inform; // information box, OK
    std::function<std::optional<QFont>(QWidget*, const QFont&)> chooseFont; // font dialog
    std::function<void(QWidget*, const QStringList&)> showEmail; // "Email To", modal
    static ComplianceHooks& current();
};

// The window every compliance blotter shares: the agent list, the date
// range, the client and product-type grids, the product kinds, the quick
// search, the font panel with the six roles, Print / Preview, "&Email.." and
// Close. A blotter gives its title, its print routine and its HTML edition.
class ComplianceWindow : public ReportWindow {
    Q_OBJECT
public:
    ComplianceWindow(const QString& caption, const QString& section, QWidget* parent = nullptr);

    // Opens the lists and selects every client and product type (throws
    // DatabaseError); the factory calls it once the window is built.
    void formCreate();

    QComboBox* cboRep = nullptr;
    QDateEdit* dateStart = nullptr;
    QDateEdit* dateEnd = nullptr;
    MultiSelectGrid* gridClients = nullptr;
    MultiSelectGrid* prodGrid = nullptr;
    QPushButton* cmdClientSelectAll = nullptr;
    QPushButton* cmdClientUnSelectAll = nullptr;
    QPushButton* cmdProductSelectAll = nullptr;
    QPushButton* cmdProductUnSelectAll = nullptr;
    QCheckBox* chkStocks = nullptr;
    QCheckBox* chkvann = nullptr;
    QCheckBox* chkVLife = nullptr;
    QCheckBox* chkArchival = nullptr; // PDF files as PDF/A-1b
    QLineEdit* txtSearchName = nullptr;
    QComboBox* cboFSettings = nullptr;
    QLabel* lblFont = nullptr;
    QPushButton* cmdChangeFont = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdExport = nullptr; // rows as XLSX or CSV
    QPushButton* cmdClose = nullptr;

    const FontRoles& fonts() const { return fonts_; }
    // The chosen agent's row; Name empty when none is chosen.
    AgentInfo chosenAgent() const;
    // The agent, the dates and the clients as the window shows them now.
    void fillBlotterOptions(BlotterOptions& options) const;

    // Builds and fills a blotter's window, then finishes it; the catalogue's
    // factories.
    template <class Window, class Finish> static Window* createFilled(Finish finish)
    {
        auto* window = new Window;
        try {
            window->formCreate();
            finish(window);
        } catch (...) {
            delete window;
            throw;
        }
        return window;
    }
    template <class Window> static Window* createFilled()
    {
        return createFilled<Window>([](Window*) {});
    }
    QStringList SelectedClients; // rebuilt at each pass
    QStringList SelectedProductTypes;
    void buildClientList();
    void buildProductList();

    // The company grid of the blotters that filter on companies; null
    // elsewhere.
    MultiSelectGrid* companyGrid = nullptr;
    QPushButton* cmdCompanySelectAll = nullptr;
    QPushButton* cmdCompanyUnSelectAll = nullptr;
    QStringList SelectedCompanies;
    void buildCompanyList();

    void showFontSample();
    void cmdChangeFontClick();
    void txtSearchNameChange(const QString& text);
    void cmdEmailClick();
    QString statusText() const; // the second panel at rest

    QString settingsSection() const override { return section_; }
    void printReport(ReportCanvas& canvas) override;

protected:
    // Variations of the shared window, chosen in a blotter's constructor.
    void hideProductTypes(); // every product type is reported
    void selectNoClientsAtOpen() { selectClientsAtOpen_ = false; }
    void selectNoProductTypesAtOpen() { selectProductTypesAtOpen_ = false; }
    // Adds "Companies to Include" over COMPANY.
    void addCompanyGrid(bool selectedAtOpen);
    // Another group at the foot of the options panel.
    void addOptionGroup(QGroupBox* group);
    // The second panel's text at rest, when it is not the caption's.
    void setStatusText(const QString& text);
    QGroupBox* datesGroup() const { return datesGroup_; }
    QGroupBox* kindsGroup() const { return kindsGroup_; }
    FontRoles& fontRoles() { return fonts_; }

    // The blotter's paper edition and HTML edition, with the options read
    // from the window.
    virtual void printBlotter(ReportCanvas& canvas, ReportContext& ctx) = 0;
    virtual void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx) = 0;
    // The printout's rows as data, for a blotter that can export (canExport()).
    virtual void exportBlotter(TableExport&, ReportContext&) { }
    void exportRows(TableExport& out, ReportContext& ctx) override;

    bool collectOptions() override;
    void configureJob(ReportSystem& job) override;
    void describeRun(RunRecord& record) const override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildOptionsPanel();
    QWidget* buildListsPanel();
    QWidget* buildFontPanel();
    QWidget* buildButtons();
    bool agentChosen();
    QString writeEmailEdition(const QString& file);
    void restoreAtRest();

    QString section_;
    QString statusText_;
    QVBoxLayout* options_ = nullptr;
    bool selectClientsAtOpen_ = true;
    bool selectProductTypesAtOpen_ = true;
    bool selectCompaniesAtOpen_ = true;
    QGroupBox* datesGroup_ = nullptr;
    QGroupBox* kindsGroup_ = nullptr;
    QGroupBox* productsGroup_ = nullptr;
    QSplitter* lists_ = nullptr;
    FontRoles fonts_ = FontRoles::compliance();
};
