#pragma once

#include "reports/vupdate/UpdateWindow.h"

// The Variable Annuity Update window.
class TfrmVannUpdate : public UpdateWindow {
    Q_OBJECT
public:
    explicit TfrmVannUpdate(QWidget* parent = nullptr);
};
