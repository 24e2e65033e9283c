#pragma once

#include "chart/GraphOptions.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class Chart;
class ChartPreview;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

// The class chart's "Graph Options" dialog. It previews the caller's classes
// (names and percentage texts; six random sample points when there are none)
// and writes its state into the caller's options only on "&OK".
class GraphOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Asks a Yes/No question; true for Yes.
    using Question = std::function<bool(QWidget* parent, const QString& text)>;
    // A colour dialog; an invalid colour when cancelled.
    using ColorPicker = std::function<QColor(QWidget* parent, const QColor& initial)>;

    GraphOptionsDialog(GraphOptions& options, const QStringList& classNames = {},
        const QStringList& classPercents = {}, QWidget* parent = nullptr);
    ~GraphOptionsDialog() override;

    void setQuestion(Question question) { m_question = std::move(question); }
    void setColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }

    Chart& previewChart() const { return *m_chart; }
    QTabWidget* tabs() const { return m_tabs; }
    QRadioButton* typeButton(int chartType) const; // 1..4
    QCheckBox* chk3D() const { return m_chk3D; }
    QSlider* elevationSlider() const { return m_elevation; }
    QSlider* perspectiveSlider() const { return m_perspective; }
    QSlider* tiltSlider() const { return m_tilt; }
    QPushButton* fillColorButton() const { return m_fillColor; }
    QCheckBox* useGradientBox() const { return m_useGradient; }
    QPushButton* startColorButton() const { return m_startColor; }
    QPushButton* endColorButton() const { return m_endColor; }
    QComboBox* directionList() const { return m_direction; }
    QPushButton* okButton() const { return m_ok; }

    static const QString kQuestion;

private:
    QWidget* buildTypeTab();
    QWidget* buildSettingsTab();
    QWidget* buildFillTab();
    void fillPreview(const QStringList& names, const QStringList& percents);
    void loadOptions();
    void chartTypeClicked(int chartType);
    void tabChanged(int index);
    void pickFillColor();
    void pickGradientColor(bool start);
    void gradientChanged();
    void cmdOKClick();
    void updatePreview();

    GraphOptions& m_options;
    std::unique_ptr<Chart> m_chart;
    ChartPreview* m_preview = nullptr;
    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_types[4] = {};
    QCheckBox* m_chk3D = nullptr;
    QSlider* m_elevation = nullptr;
    QSlider* m_perspective = nullptr;
    QSlider* m_tilt = nullptr;
    QPushButton* m_fillColor = nullptr;
    QCheckBox* m_useGradient = nullptr;
    QPushButton* m_startColor = nullptr;
    QPushButton* m_endColor = nullptr;
    QComboBox* m_direction = nullptr;
    QPushButton* m_ok = nullptr;
    int m_currentTab = 0;
    bool m_revertingTab = false;
    Question m_question;
    ColorPicker m_pickColor;
};
