#pragma once
// A container without a look of its own that only groups and places its children; taps
// pass through it. User-interface thread only.

#include "platform/ui/Control.h"

class TLayout : public TControl {
    Q_OBJECT

public:
    explicit TLayout(QWidget* parent = nullptr);
};
