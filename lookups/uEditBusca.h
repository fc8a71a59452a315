#pragma once
// A read-only field with a search glyph that opens a picker when tapped (the customer picker's
// group and city filters): it shows what the picker chose. User-interface thread only.

#include "platform/ui/Edit.h"

class TEditBusca final : public TEdit {
    Q_OBJECT

public:
    explicit TEditBusca(QWidget* parent = nullptr);

protected:
    // A press anywhere on the field taps it.
    void EditPressed() override;
};
