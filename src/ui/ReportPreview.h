#pragma once

#include "output/PageDocument.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
struct RunRecord;

// The "Report Preview" window: one page at a time, page navigation, zoom,
// print and save as PDF. Zoom 1.0 shows the page at its real size (100 %).
class ReportPreview : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportPreview(PageDocument doc, QWidget* parent = nullptr);

    // A window that deletes itself when closed, shown maximized.
    static ReportPreview* open(PageDocument doc);

    const PageDocument& document() const { return m_doc; }
    int currentPage() const { return m_page; }
    int pageCount() const { return m_doc.pageCount(); }
    double zoom() const { return m_zoom; }
    QImage pageImage() const; // the page as shown

    void showPage(int number);
    void setZoom(double zoom);
    // Writes the document as PDF; throws RenderError.
    void savePdf(const QString& path) const;
    // The run that made the document: a file saved or a printout made from
    // here goes on record as a run of its own with these options.
    void setRunRecord(const RunRecord& run);

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void printDocument();
    void saveAsPdf();
    // Saves and says where in the status bar; a failure shows its message.
    void saveAsPdfTo(QString path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolBar();
    void refresh();
    void updateActions();
    void logOutput(const QString& destination, const QString& file) const;

    PageDocument m_doc;
    int m_page = 1;
    double m_zoom = 1.0;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prev = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    std::shared_ptr<const RunRecord> m_run;
};
