#pragma once
// Where the price menu's pointer ends, against the middle of the button that opened it, both in
// the form's coordinates. Main thread only.

#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Form.h"
#include "platform/ui/Bounds.h"

#include <cmath>
#include "sales/uPopTabelaPrecos.h"

// The horizontal distance between the menu's pointer and the middle of `botao`.
inline float DesvioPontaMenu(TForm& forma, TPopTabelaPrecos& menu, TControl& botao) {
    const auto* moldura = menu.findChild<TCalloutRectangle*>("rectTabelaPrecos");
    const float ponta = menu.Position()->X() + moldura->CalloutOffset();
    const float meio = float((botao.LocalToAbsolute({0, 0}) - forma.LocalToAbsolute({0, 0})).x()) +
                       botao.Width() / 2;
    return std::abs(ponta - meio);
}
