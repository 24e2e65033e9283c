#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class Chart;
class ChartPreview;
class QPushButton;
class QSlider;

// The balance line graph's "Graph Options" dialog: previews the twelve month
// totals (texts, January first) and on "OK" stores the line colour and 3D
// depth into lineGraphSettings().
class LineOptionsDialog : public QDialog {
    Q_OBJECT
public:
    using ColorPicker = std::function<QColor(QWidget* parent, const QColor& initial)>;

    explicit LineOptionsDialog(const QStringList& monthTotals, QWidget* parent = nullptr);
    ~LineOptionsDialog() override;

    void setColorPicker(ColorPicker picker) { pickColor_ = std::move(picker); }

    Chart& previewChart() const { return *chart_; }
    QSlider* depthBar() const { return depth_; }
    QPushButton* selectColorButton() const { return selectColor_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QColor workingColor() const { return color_; }

private:
    void rebuildPreview();
    void cmdSelectColorClick();
    void cmdOKClick();

    QList<double> totals_;
    QColor color_;
    std::unique_ptr<Chart> chart_;
    ChartPreview* preview_ = nullptr;
    QSlider* depth_ = nullptr;
    QPushButton* selectColor_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    ColorPicker pickColor_;
};
