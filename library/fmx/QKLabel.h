#pragma once
// A label that shows ampersands as typed (no mnemonic prefix). User-interface thread only.

#include "platform/ui/Text.h"

class TQKLabel : public TLabel {
    Q_OBJECT

public:
    explicit TQKLabel(QWidget* parent = nullptr) : TLabel(parent) {}
};
