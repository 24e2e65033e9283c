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

    const PageDocument& document() const { return doc_; }
    int currentPage() const { return page_; }
    int pageCount() const { return doc_.pageCount(); }
    double zoom() const { return zoom_; }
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

    PageDocument doc_;
    int page_ = 1;
    double zoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QAction* first_ = nullptr;
    QAction* prev_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    std::shared_ptr<const RunRecord> run_;
};
