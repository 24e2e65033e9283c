/*
 * Declares the class chart's options dialog, which edits a GraphOptions object it holds by
 * reference and owns the Chart shown in its preview. Every control is reachable through a const
 * accessor. The Yes/No question and the colour dialog are std::function hooks that the setters
 * replace, so the dialog's prompts can be swapped without changing the class.
 */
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
    // Declared here and defined out of line because Chart is only forward-declared, and
    // std::unique_ptr<Chart> needs the complete type where it is destroyed.
    ~GraphOptionsDialog() override;

    void setQuestion(Question question) { question_ = std::move(question); }
    void setColorPicker(ColorPicker picker) { pickColor_ = std::move(picker); }

    // Dereferences chart_, so the reference is only usable while the dialog that owns the chart
    // exists.
    Chart& previewChart() const { return *chart_; }
    QTabWidget* tabs() const { return tabs_; }
    QRadioButton* typeButton(int chartType) const; // 1..4
    QCheckBox* chk3D() const { return chk3D_; }
    QSlider* elevationSlider() const { return elevation_; }
    QSlider* perspectiveSlider() const { return perspective_; }
    QSlider* tiltSlider() const { return tilt_; }
    QPushButton* fillColorButton() const { return fillColor_; }
    QCheckBox* useGradientBox() const { return useGradient_; }
    QPushButton* startColorButton() const { return startColor_; }
    QPushButton* endColorButton() const { return endColor_; }
    QComboBox* directionList() const { return direction_; }
    QPushButton* okButton() const { return ok_; }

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

    // The caller's object, not a copy, so it must outlive the dialog.
    GraphOptions& options_;
    std::unique_ptr<Chart> chart_;
    ChartPreview* preview_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QRadioButton* types_[4] = {};
    QCheckBox* chk3D_ = nullptr;
    QSlider* elevation_ = nullptr;
    QSlider* perspective_ = nullptr;
    QSlider* tilt_ = nullptr;
    QPushButton* fillColor_ = nullptr;
    QCheckBox* useGradient_ = nullptr;
    QPushButton* startColor_ = nullptr;
    QPushButton* endColor_ = nullptr;
    QComboBox* direction_ = nullptr;
    QPushButton* ok_ = nullptr;
    int currentTab_ = 0;
    bool revertingTab_ = false;
    // Both hooks are plain std::function values that the setters above overwrite.
    Question question_;
    ColorPicker pickColor_;
};
