#pragma once

#include "reports/variable-updates/UpdateWindow.h"

// The Variable Life Update window: broker and agent blocks in navy.
class VLifeUpdateWindow : public UpdateWindow {
    Q_OBJECT
public:
    explicit VLifeUpdateWindow(QWidget* parent = nullptr);
};
