#pragma once

#include "reports/variable-updates/UpdateWindow.h"

// The Variable Annuity Update window.
class VannUpdateWindow : public UpdateWindow {
    Q_OBJECT
public:
    explicit VannUpdateWindow(QWidget* parent = nullptr);
};
