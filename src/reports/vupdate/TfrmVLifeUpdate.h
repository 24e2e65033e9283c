#pragma once

#include "reports/vupdate/UpdateWindow.h"

// The Variable Life Update window: broker and agent blocks in navy.
class TfrmVLifeUpdate : public UpdateWindow {
    Q_OBJECT
public:
    explicit TfrmVLifeUpdate(QWidget* parent = nullptr);
};
