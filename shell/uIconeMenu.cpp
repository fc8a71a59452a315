/*
 * Draws a named icon in the largest centred square that fits. FCor selects the source: SetEntrada
 * makes it invalid, so the name is looked up in the image list, and SetIcone sets it for a
 * Material icon. The picture is fetched at each paint.
 */
#include "shell/uIconeMenu.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"

#include <QPainter>
#include <algorithm>

TIconeMenu::TIconeMenu(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
}

void TIconeMenu::SetEntrada(const QString& nome) {
    FNome = nome;
    FCor = QColor();
    update();
}

void TIconeMenu::SetIcone(const QString& material, const QColor& cor) {
    FNome = material;
    FCor = cor;
    update();
}

void TIconeMenu::Paint(QPainter& canvas) {
    const qreal lado = std::min(Width(), Height());
    if (lado <= 0 || FNome.isEmpty())
        return;
    // An area of 60 by 40 gives a square of 40 starting at x = 10.
    const QRectF area((Width() - lado) / 2, (Height() - lado) / 2, lado, lado);
    canvas.save();
    canvas.setOpacity(AbsoluteOpacity());
    if (FCor.isValid()) {
        MaterialIcons::Draw(canvas, area, FNome, FCor);
    } else {
        // Before the data module exists the entries keep their own colours.
        static const TListaImagens Padrao = ImagensPrincipal();
        const TListaImagens& lista = dmGlobal ? *dmGlobal->imgPrincipal : Padrao;
        // The pixmap is requested for the display scale; the null source rectangle tells Qt to
        // draw all of it.
        canvas.drawPixmap(area, lista.Pixmap(FNome, lado, Scale()), QRectF());
    }
    canvas.restore();
}
