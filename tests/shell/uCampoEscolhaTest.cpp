/*
 * Checks the choice field from the outside: it opens the picker, reads back what the list shows
 * and presses its buttons. The recurring point is the gap between item index and row index, since
 * an empty item without a caption has no row while the indices of the others still count it. The
 * first test compares the rows of freshly opened pickers with a table, the second follows one
 * field through two openings and counts its change events. Both need Escolher before the dialog is
 * read.
 */
#include "shell/uCampoEscolha.h"

#include "library/fmx/ListBox.h"
#include "library/uDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "tests/support/Shots.h"

#include <gtest/gtest.h>

namespace {

struct TLinha {
    QString Texto;
    bool Marcada;
    bool operator==(const TLinha&) const = default;
};

// GoogleTest prints a TLinha through this operator when a comparison fails, as in "FOB [x]". It
// finds it by argument lookup, so it must stay in the same namespace as the type.
std::ostream& operator<<(std::ostream& os, const TLinha& l) {
    return os << l.Texto.toStdString() << (l.Marcada ? " [x]" : " [ ]");
}

// Reads the rows in display order with their ticks, so a single comparison covers count, order,
// captions and selection.
std::vector<TLinha> Linhas(const TItemListDialog& dialogo) {
    std::vector<TLinha> linhas;
    for (const TListBoxItem* linha : ListBoxRows(*dialogo.List()))
        linhas.push_back({linha->Text(), linha->IsChecked()});
    return linhas;
}

} // namespace

TEST(CampoEscolha, ThePickerHasItsTitleAndAnEmptyItemIsNoRowUnlessItIsAChoice) {
    const struct {
        QStringList Itens;
        QString TextoVazio;
        int Atual;
        std::vector<TLinha> Esperadas;
    } casos[] = {
        // Nothing chosen yet: no row stands for it and none is ticked.
        {{"", "CIF", "FOB"}, {}, 0, {{"CIF", false}, {"FOB", false}}},
        {{"", "CIF", "FOB"}, {}, 2, {{"CIF", false}, {"FOB", true}}},
        // "None" is a choice of its own, under its caption.
        {{"", "Alta", "Baixa"}, "Nenhuma", 0, {{"Nenhuma", true}, {"Alta", false}, {"Baixa", false}}},
        {{"Mapa", "Relatório"}, {}, 1, {{"Mapa", false}, {"Relatório", true}}},
    };
    for (const auto& c : casos) {
        TForm form;
        form.SetClientSize(1024, 700);
        auto* host = new TLayout(&form);
        host->SetAlign(TAlignLayout::Client);
        auto* campo = new TCampoEscolha("Tipo Frete", c.Itens, host);
        campo->setHost(host);
        // Caption and index are set before Escolher, so the picker opens with them. With items "",
        // CIF, FOB and index 2, the second row, FOB, is the ticked one.
        campo->setTextoVazio(c.TextoVazio);
        campo->setItemIndex(c.Atual);
        campo->Escolher();
        TItemListDialog* dialogo = campo->Dialogo();
        ASSERT_NE(dialogo, nullptr);
        ASSERT_TRUE(dialogo->isOpen());
        EXPECT_TRUE(dialogo->Title()->isVisibleTo(&form));
        EXPECT_EQ(dialogo->Title()->Text(), "Tipo Frete");
        EXPECT_EQ(Linhas(*dialogo), c.Esperadas) << c.Itens.join(',').toStdString();
        // The window holds its rows and no more.
        EXPECT_FLOAT_EQ(dialogo->RectJanela()->Height(), 60 + 90 * float(c.Esperadas.size()));
        for (const TListBoxItem* linha : ListBoxRows(*dialogo->List()))
            EXPECT_EQ(linha->TextFont().Size(), 16);
        // True for the first case alone, so one pair of pictures is kept; it is drawn before
        // Cancel closes the window.
        if (c.Atual == 0 && c.TextoVazio.isEmpty())
            for (const qreal ratio : {1.0, 2.0})
                KeepShot(RenderAt(form, ratio), QString("campo-escolha@%1x.png").arg(ratio));
        dialogo->ButtonCancel()->Click();
    }
}

TEST(CampoEscolha, DoneChangesTheChoiceOnlyWhenARowIsTicked) {
    TForm form;
    form.SetClientSize(1024, 700);
    auto* campo = new TCampoEscolha("Tipo Frete", {"", "CIF", "FOB"}, &form);
    int mudancas = 0;
    campo->SetOnChange([&](QObject*) { ++mudancas; });
    campo->Escolher();
    TItemListDialog* dialogo = campo->Dialogo();
    dialogo->ButtonOK()->Click();
    EXPECT_FALSE(dialogo->isOpen());
    EXPECT_EQ(campo->ItemIndex(), 0);
    EXPECT_EQ(mudancas, 0);

    campo->Escolher();
    // Row 1 is FOB because the empty item has no row, yet its item index is 2. The dialog pointer
    // from the first opening is used again, so the field has to keep one dialog across openings.
    dialogo->UpdateCheck(ListBoxRows(*dialogo->List()).at(1), dialogo->List());
    dialogo->ButtonOK()->Click();
    EXPECT_EQ(campo->ItemIndex(), 2);
    EXPECT_EQ(campo->Text(), "FOB");
    EXPECT_EQ(mudancas, 1);
}
