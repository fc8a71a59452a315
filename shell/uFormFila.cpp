/*
 * Builds the common frame of the list windows and keeps the page dots in step with the list. A
 * descendant calls LimparLista, adds its tiles to pgItens and then calls ConcluirLista, which
 * updates the dots and the no-result text. A resize updates the dots without such a call. NovaAcao
 * adds a toolbar action together with its button.
 */
#include "shell/uFormFila.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/PageItems.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/Action.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "shell/uItemFila.h"

const QString TfrmFila::NenhumResultado =
    QStringLiteral("Nenhum resultado encontrado. Utilize a pesquisa para refinar sua busca.");

TfrmFila::TfrmFila(const QString& prefixo, QWidget* AOwner) : TfrmPadrao(AOwner) {
    FlayClient = new TRectangle(MainLayout());
    FlayClient->setObjectName("layClient");
    FlayClient->SetAlign(TAlignLayout::Client);
    FlayClient->Fill()->SetColor(Qt::white);
    FlayClient->Stroke()->SetKind(TBrushKind::None);

    FdotItens = new TQKDotz(FlayClient);
    FdotItens->setObjectName("dot" + prefixo);
    FdotItens->SetAlign(TAlignLayout::Bottom);
    FdotItens->SetHeight(25);
    FdotItens->setButtonSize(14);
    FdotItens->SetVisible(false);

    FpgItens = new TQKPageItems(FlayClient);
    FpgItens->setObjectName("pg" + prefixo + "Itens");
    FpgItens->SetAlign(TAlignLayout::Client);
    FpgItens->setItemHeight(TItemFila::Altura);
    FpgItens->setDots(FdotItens);
    // A new height changes how many tiles fit on a page and so the number of pages. The handler
    // uses FdotItens, which is why the dots are made before the list.
    FpgItens->SetOnResize([this](QObject*) { AtualizarPaginas(); });

    FlblNenhumResultado = new TText(FlayClient);
    FlblNenhumResultado->setObjectName("lblNenhumResultado");
    // The text lies over the whole client area without taking room from the list, and with hit
    // testing off touches go through to what is beneath.
    FlblNenhumResultado->SetAlign(TAlignLayout::Contents);
    FlblNenhumResultado->SetFontSize(16);
    FlblNenhumResultado->SetFontColor(QColor(0x69, 0x69, 0x69));
    FlblNenhumResultado->SetWordWrap(true);
    FlblNenhumResultado->SetHitTest(false);
    FlblNenhumResultado->SetText(NenhumResultado);
    FlblNenhumResultado->SetVisible(false);

    // Both orientations keep the client area whole; the list fits as many tiles as its height holds.
    for (int i = 0; i < LayoutManager()->Layouts()->Count(); ++i) {
        TQKLayoutStyleItem* layout = LayoutManager()->Layouts()->Items(i);
        // Only the client rectangle is named to the layouts; the list, dots and text inside it
        // follow by their own alignment.
        layout->SetControls({"layClient"});
        layout->Save();
    }
}

TAction* TfrmFila::NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar) {
    auto* acao = new TAction(aclMenuBar());
    acao->setObjectName(nome);
    // The action keeps the function for as long as it holds this handler. It must be callable,
    // because running an empty std::function throws.
    acao->SetOnExecute([executar = std::move(executar)](QObject*) { executar(); });
    auto* botao = new TQKSpeedButton(flMenuBar());
    // The first two letters of the action's name are replaced: "acEnviar" gives "btEnviar".
    botao->setObjectName("bt" + nome.mid(2));
    botao->SetSize(50, 44);
    if (dmGlobal)
        botao->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 32, 2).toImage());
    botao->SetAction(acao);
    return acao;
}

void TfrmFila::LimparLista() {
    FpgItens->Clear();
    FlblNenhumResultado->SetVisible(false);
}

void TfrmFila::ConcluirLista() {
    // The layout is calculated before AtualizarPaginas reads the page count from it.
    FpgItens->CalculateItems();
    AtualizarPaginas();
    // The dots follow the visibility of the list, not the number of pages.
    FdotItens->SetVisible(FpgItens->Visible());
    FlblNenhumResultado->SetVisible(FpgItens->Count() == 0);
    FlblNenhumResultado->BringToFront();
}

void TfrmFila::AtualizarPaginas() {
    FdotItens->setPages(FpgItens->PageCount());
    // A negative page index is raised to 0 before it reaches the dots.
    FdotItens->setPageIndex(std::max(0, FpgItens->PageIndex()));
}
