#include "shell/uEditLista.h"

#include "library/fmx/Popup.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "tests/support/Shots.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Height in pixels of what is drawn dark on the light row.
int AlturaDaTinta(const QImage& imagem) {
    int topo = imagem.height();
    int base = -1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128) {
                topo = std::min(topo, y);
                base = std::max(base, y);
            }
    return base < topo ? 0 : base - topo + 1;
}

} // namespace

TEST(EditLista, RememberedRowsReadInTheBoxsOwnFontSize) {
    TEditLista lista;
    lista.SetSize(460, 44);
    lista.Edit()->SetFontSize(20);
    lista.SetItems({"47657481000176"});
    auto* linha = lista.findChild<TListBoxItem*>();
    ASSERT_NE(linha, nullptr);
    // The list is as wide as the box when it drops down.
    lista.findChild<TQKPopup*>()->SetSize(460, 46);
    const QImage linhaDesenhada = RenderAt(*linha, 1);
    EXPECT_TRUE(KeepShot(linhaDesenhada, "editlista-linha@1.png"));
    // Digits of a 20-unit font stand about 14 pixels tall; the default font's about 9.
    EXPECT_GE(AlturaDaTinta(linhaDesenhada), 13);
}
