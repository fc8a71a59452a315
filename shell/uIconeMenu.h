#pragma once
// An icon of the main window: an entry of the main-menu image list (dmGlobal->imgPrincipal,
// tinted with the selected company's icon colour) or a Material icon in a fixed colour, drawn
// as large as fits and centred. Taps pass through to the tile or button beneath.
// User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>

class TIconeMenu final : public TControl {
    Q_OBJECT

public:
    explicit TIconeMenu(QWidget* parent = nullptr);

    // The entry of the main-menu image list; drawn in the list's current tint.
    void SetEntrada(const QString& nome);
    // A Material icon in a fixed colour, when the icon is not one of the list's.
    void SetIcone(const QString& material, const QColor& cor);
    const QString& Nome() const { return FNome; }

protected:
    void Paint(QPainter& canvas) override;

private:
    QString FNome;
    QColor FCor; // invalid: the name is an entry of the image list
};
