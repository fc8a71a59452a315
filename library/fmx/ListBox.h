#pragma once
// The list box of the item-list dialogs: emptying it also lays out and repaints what it
// shows at once. User-interface thread only.

#include "platform/ui/ListBox.h"

class TQKListBox : public TListBox {
    Q_OBJECT

public:
    explicit TQKListBox(QWidget* parent = nullptr);

    void Clear() override;
};
