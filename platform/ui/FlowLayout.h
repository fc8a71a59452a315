#pragma once
// A container that lines its visible children up in rows, from its right edge to its left
// (toolbars), starting a new row below when a row is full. User-interface thread only.

#include "platform/ui/Layout.h"

class TFlowLayout : public TLayout {
    Q_OBJECT

public:
    explicit TFlowLayout(QWidget* parent = nullptr);

protected:
    void DoRealign() override;
    void ChildChanged(TControl* child) override;
};
