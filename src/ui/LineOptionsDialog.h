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

    void setColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }

    Chart& previewChart() const { return *m_chart; }
    QSlider* depthBar() const { return m_depth; }
    QPushButton* selectColorButton() const { return m_selectColor; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QColor workingColor() const { return m_color; }

private:
    void rebuildPreview();
    void cmdSelectColorClick();
    void cmdOKClick();

    QList<double> m_totals;
    QColor m_color;
    std::unique_ptr<Chart> m_chart;
    ChartPreview* m_preview = nullptr;
    QSlider* m_depth = nullptr;
    QPushButton* m_selectColor = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    ColorPicker m_pickColor;
};
