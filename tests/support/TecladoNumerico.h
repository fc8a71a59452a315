#pragma once
// A finger on edits and on the on-screen keypad, the taps delivered as the windowing system
// delivers them (Fingers.h). For the suites of the library and above. Main thread only.

#include "library/fmx/NumberEdit.h"
#include "library/fmx/VirtualNumPad.h"
#include "tests/support/Fingers.h"

#include <QLineEdit>
#include <algorithm>

// Taps the edit half way down, at a share of its width from its left edge.
inline void TocarEdit(TEdit& edit, double share = 0.5) {
    auto* line = edit.findChild<QLineEdit*>();
    const int x = std::clamp(int(line->width() * share), 2, line->width() - 3);
    TapAsSystem(*line, {x, line->height() / 2});
}

// Taps keys of the open keypad at their middles: digits, "," for the lower-left key, "<" for backspace.
inline void TocarTeclas(const QString& captions) {
    for (const QChar c : captions) {
        const int index = c == ',' ? 9 : c == '<' ? 11 : c == '0' ? 10 : c.digitValue() - 1;
        TQKVirtualButton* key = TQKVirtualNumPad::Existing()->Buttons(index);
        TapAsSystem(*key, key->rect().center());
    }
}
