/*
 * Starts the container at 120 by 100 with hit testing off.
 */
#include "platform/ui/Layout.h"

TLayout::TLayout(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
    SetSize(120, 100);
}
