/*
 * Shows the gallery's current order as a column of cards with a totals footer, and leads it
 * through price table, payment term and instalments to the checks before conclusion. Card i in
 * FResumoItens stands for item i of the purchase list, so both must change in step. An edit goes
 * from the card through UpdateItemList to the item, and UpdateFooter then has the order recompute
 * its totals. Choosing a price table clears the term and opens the term picker, whose answer
 * reprices cards and items. Prices come from the gallery, and most work is skipped without it.
 */
#include "sales/uResumo.h"

#include "data/uCaixaColetiva.h"
#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "library/fmx/Popup.h"
#include "library/fmx/SpeedButton.h"
#include "library/fmx/VertScrollBox.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "shell/uTelasPrincipal.h"
#include "lookups/uCodigosEscolhidos.h"
#include "lookups/uPesquisaMembros.h"
#include "lookups/uPesquisaPrecos.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Action.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uGaleria.h"
#include "sales/uPopParcelas.h"
#include "sales/uPopTabelaPrecos.h"
#include "sales/uPopupResumoItem.h"
#include "sales/uResumoItem.h"
#include "sales/uResumoRegras.h"

#include <QApplication>
#include <cmath>

// A QPointer reads null once the form is deleted, by whatever route, so code that tests it never
// meets a dangling form.
QPointer<TfrmResumo> frmResumo;

namespace {

bool Ligado(const char* grupo, const char* chave) {
    // Without the data module the setting counts as off, which is also what the fallback "N"
    // means.
    return dmGlobal && StringToBoolean(dmGlobal->getConfiguracao(grupo, chave, "N"));
}

void Avisar(const QString& texto, TInputCloseDialogProc depois = {}) {
    MessageBoxSys(texto, TMsgDlgType::mtWarning, mbOK, std::move(depois));
}

// The one code a single-choice picker hands back, without the quotes some pickers add.
QString CodigoEscolhido(const QString& codigos) {
    // value(0) gives an empty string for an empty list, so no choice and a blank code look the
    // same to the callers, which test isEmpty().
    return SepararCodigos(codigos).value(0).trimmed();
}

// The current term's row: its instalment rule and mean.
QString ValidacaoParcelas() {
    // This reads whatever row the query stands on and does not open it. A closed or empty query
    // gives an empty rule, which differs from "M" and so means no instalments.
    if (!dmSincronia || !dmSincronia->sqlPrazoPagamento.Active() || dmSincronia->sqlPrazoPagamento.IsEmpty())
        return {};
    return dmSincronia->sqlPrazoPagamento.FieldByName("validacaoparcelas").AsString();
}

double PrazoMedio() {
    if (!dmSincronia || !dmSincronia->sqlPrazoPagamento.Active() || dmSincronia->sqlPrazoPagamento.IsEmpty())
        return 0;
    return dmSincronia->sqlPrazoPagamento.FieldByName("prazomedio").AsFloat();
}

// Money of a check's message: "R$ 1.234,50".
QString Reais(double valor) {
    return FormatCurr("R$ #,##0.00", valor);
}

// Prices compare at the four decimals the order keeps, so a price equal to a bound passes.
double Quatro(double valor) {
    // For a bound of 10, a price of 10.00004 rounds to 10.0000 and passes as a maximum, while
    // 10.00006 rounds to 10.0001 and is above it.
    return RoundHalfUp(valor, 4);
}

} // namespace

TfrmResumo::TfrmResumo(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmResumo");
    SetCaption("Resumo");
    CriarTela();
    SetOnKeyUp([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) {
        // Zeroing the key marks it as used. When TeclaVoltar returns false the key is left as it
        // was, for others to handle.
        if ((Key == TfrmGaleria::TeclaVoltar || Key == Qt::Key_Back) && TeclaVoltar())
            Key = 0;
    });
}

TfrmResumo::~TfrmResumo() {
    // The global is cleared just when it points at this form, so destroying an old form leaves a
    // newer one in place.
    if (frmResumo == this)
        frmResumo = nullptr;
}

// ---- Screen

TAction* TfrmResumo::NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar) {
    // Action and button share one name but have different parents, so Botao, which looks among the
    // menu bar's direct children, finds the button.
    auto* acao = new TAction(aclMenuBar());
    acao->setObjectName(nome);
    acao->SetOnExecute([executar = std::move(executar)](QObject*) { executar(); });
    auto* botao = new TQKSpeedButton(flMenuBar());
    botao->setObjectName(nome);
    botao->SetSize(45, 48);
    // Without the data module the button is made without its icon but still works.
    if (dmGlobal)
        botao->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 32, 2).toImage());
    botao->SetAction(acao);
    return acao;
}

void TfrmResumo::CriarTela() {
    // Buttons line up from the right edge in the order made.
    NovaAcao("btExcluir", "delete", [this] { ExcluirExecute(); });
    NovaAcao("btCancelarSelecao", "cancel", [this] { CancelarSelecaoExecute(); });
    NovaAcao("btCopiarGrade", "copy", [this] { CopiarGradeExecute(); });
    NovaAcao("btCopiarProduto", "adicionar", [this] { CopiarProdutoExecute(); });
    NovaAcao("btGradeIgual", "equal", [this] { GradeIgualExecute(); });
    NovaAcao("btAvancar", "forward", [this] { AvancarExecute(this); });
    NovaAcao("btTabelaPreco", "price", [this] { acTabelaPrecoExecute(); });
    NovaAcao("btAlterarMarca", "marcas", [this] { AlterarMarcaExecute(); });
    NovaAcao("btReprocUnit", "price_reproc", [this] { acReprocessarPrecosExecute(); });
    NovaAcao("btAddProntaEntrega", "add_prontentrega", [this] { acAddProntaEntregaExecute(); });
    NovaAcao("btVoltar", "back", [this] { VoltarExecute(this); });

    Fbackground = new TRectangle(MainLayout());
    Fbackground->setObjectName("background");
    Fbackground->SetAlign(TAlignLayout::Client);
    Fbackground->Fill()->SetColor(Qt::white);
    Fbackground->Stroke()->SetKind(TBrushKind::None);

    FlayPrincipal = new TLayout(Fbackground);
    FlayPrincipal->setObjectName("layPrincipal");
    FlayPrincipal->SetAlign(TAlignLayout::Client);

    CriarRodape();

    FlayItens = new TQKVertScrollBox(FlayPrincipal);
    FlayItens->setObjectName("layItens");
    FlayItens->SetAlign(TAlignLayout::Client);
    FlayResumoItens = new TLayout(FlayItens);
    FlayResumoItens->setObjectName("layResumoItens");
    FlayResumoItens->SetAlign(TAlignLayout::Top);
    // The container starts with no height and grows as AddItem and OrganizeItens count the cards;
    // the scroll box around it scrolls that height.
    FlayResumoItens->SetHeight(0);
    FlayResumoItens->SetOnResize([this](QObject*) { layResumoItensResize(); });

    // The pop-up for an enlarged picture is built once and stays hidden until the editor's image
    // callback in EditItem fills and places it.
    FpopImagem = new TQKPopup(MainLayout());
    FpopImagem->setObjectName("popImagem");
    FpopImagem->SetSize(600, 450);
    FpopImagem->SetPlacement(TPlacement::Absolute);
    FpopImagem->SetVisible(false);
    auto* moldura = new TRectangle(FpopImagem);
    moldura->SetAlign(TAlignLayout::Client);
    moldura->Fill()->SetColor(Qt::white);
    moldura->Stroke()->SetColor(QColor(0xC8, 0xC8, 0xC8));
    moldura->Margins()->Set(6, 6, 6, 6);
    FimgReferencia = new TQKImage(moldura);
    FimgReferencia->setObjectName("imgReferencia");
    FimgReferencia->SetAlign(TAlignLayout::Client);

    // The mode's buttons wait for FormShow, which knows the gallery's mode.
    for (const char* nome : {"btCopiarGrade", "btGradeIgual", "btCopiarProduto", "btAlterarMarca", "btAddProntaEntrega"})
        Botao(nome)->SetVisible(false);
    // This must come after every NovaAcao call: setSelecao looks its buttons up by name and uses
    // them without testing for null.
    setSelecao(false);
}

void TfrmResumo::CriarRodape() {
    FrectTotais = new TRectangle(FlayPrincipal);
    FrectTotais->setObjectName("rectTotais");
    FrectTotais->SetAlign(TAlignLayout::Bottom);
    FrectTotais->SetHeight(58);
    FrectTotais->SetSides(Ui::Top);
    FrectTotais->Stroke()->SetColor(QColor(0xB8, 0xB8, 0xB8));
    FrectTotais->Fill()->SetKind(TBrushKind::Gradient);
    FrectTotais->Fill()->SetGradient({{0.0, QColor(0xE4, 0xE8, 0xEA)}, {1.0, QColor(0xF7, 0xF9, 0xFA)}},
                                     {0.5, 1}, {0.5, 0});
    // The object name matters here: the layout manager is given the labels by name when the
    // arrangements are saved below.
    const auto rotulo = [this](const char* nome, const QString& texto) {
        auto* l = new TLabel(FrectTotais);
        l->setObjectName(nome);
        l->SetFontSize(16);
        l->SetHeight(24);
        l->SetTrimming(true);
        l->SetText(texto);
        return l;
    };
    FlblRefs = rotulo("lblRefs", "Referências: 0");
    FlblPares = rotulo("lblPares", "Pares: 0");
    FlblTotBruto = rotulo("lblTotBruto", "Total bruto: R$ 0,00");
    FlblDescontos = rotulo("lblDescontos", "Descontos: R$ 0,00");
    FlblTotLiq = rotulo("lblTotLiq", "Total líquido: R$ 0,00");
    FlblTabPreco = rotulo("lblTabPreco", "");
    FlblPrazoPagto = rotulo("lblPrazoPagto", "");
    FlblTotLiq->SetFontBold(true);

    // Each arrangement is placed once and captured by the layout manager.
    struct Lugar {
        TLabel* Rotulo;
        float X, Y, W;
    };
    // Two placements of the same seven labels: layout 1 has two rows in a height of 58, for a wide
    // form, and layout 0 has three rows in 84, for an upright one. The last row ends at 28 + 24 =
    // 52 in the first and 54 + 24 = 78 in the second, which leaves 6 below in both.
    const struct {
        int Indice;
        float Altura;
        QList<Lugar> Lugares;
    } variantes[] = {
        {1,
         58,
         {{FlblRefs, 16, 4, 180},
          {FlblPares, 200, 4, 140},
          {FlblTotBruto, 344, 4, 212},
          {FlblDescontos, 560, 4, 212},
          {FlblTotLiq, 776, 4, 300},
          {FlblTabPreco, 16, 28, 422},
          {FlblPrazoPagto, 442, 28, 420}}},
        {0,
         84,
         {{FlblRefs, 16, 4, 212},
          {FlblPares, 232, 4, 212},
          {FlblTotBruto, 16, 29, 212},
          {FlblDescontos, 232, 29, 212},
          {FlblTotLiq, 448, 29, 270},
          {FlblTabPreco, 16, 54, 428},
          {FlblPrazoPagto, 448, 54, 270}}},
    };
    QStringList controles = {"rectTotais"};
    for (TLabel* l : {FlblRefs, FlblPares, FlblTotBruto, FlblDescontos, FlblTotLiq, FlblTabPreco, FlblPrazoPagto})
        controles << l->objectName();
    // Save records the controls as they stand, so each arrangement has to be placed before its own
    // Save, and the next pass then moves the same labels again.
    for (const auto& v : variantes) {
        FrectTotais->SetHeight(v.Altura);
        for (const Lugar& l : v.Lugares)
            l.Rotulo->SetBounds(l.X, l.Y, l.W, 24);
        TQKLayoutStyleItem* item = LayoutManager()->Layouts()->Items(v.Indice);
        item->SetControls(controles);
        item->Save();
    }
    // The loop ends with the upright arrangement in place, so the one that suits the form's
    // current orientation has to be selected explicitly.
    LayoutManager()->setSelectedLayout(Orientation() == TFormOrientation::foVertical ? 0 : 1);
}

TQKSpeedButton* TfrmResumo::Botao(const QString& nome) const {
    // An unknown name gives null, and callers use the result directly, so the names they pass must
    // match those given in CriarTela.
    return flMenuBar()->findChild<TQKSpeedButton*>(nome, Qt::FindDirectChildrenOnly);
}

// ---- The order

TPedido* TfrmResumo::Pedido() const {
    // The order belongs to the gallery and is fetched afresh at each call, so this form keeps no
    // pointer that could outlive it. Null means there is no gallery or no order.
    return frmGaleria ? frmGaleria->Pedido() : nullptr;
}

TListaCompraItem* TfrmResumo::ItemLista(int i) const {
    // A list given through setLista takes precedence over the order's own. An index out of range
    // gives null, including the -1 that indexOf returns for a card that is not in FResumoItens, so
    // callers can pass its result straight in.
    TListaCompra* lista = FLista ? FLista : (Pedido() ? Pedido()->FListaCompra.get() : nullptr);
    return lista && i >= 0 && i < lista->Count() ? lista->getItem(i) : nullptr;
}

bool TfrmResumo::ProntaEntrega() const {
    // Without a gallery this and Catalogo are both false, and the form behaves as for an ordinary
    // order.
    return frmGaleria && frmGaleria->Tipo() == TTipoGaleria::tgProntaEntrega;
}

bool TfrmResumo::Catalogo() const {
    return frmGaleria && frmGaleria->Tipo() == TTipoGaleria::tgCatalogo;
}

void TfrmResumo::setLista(TListaCompra* Value) {
    // Just the pointer is stored, so the list must stay alive while it is set. Cards already shown
    // are not rebuilt, and null goes back to the order's own list.
    FLista = Value;
}

// ---- Cards

TResumoItem* TfrmResumo::NovoCard(TListaCompraItem* Item) {
    auto* card = new TResumoItem(FlayResumoItens);
    // Before the first layout the container has no width, so the card keeps its own;
    // layoutResumoItensResize or OrganizeItens stretches it later.
    card->SetWidth(FlayResumoItens->Width() > 0 ? FlayResumoItens->Width() : card->Width());
    card->FNumItem = Item->FNumItem;
    card->setReferencia(Item->FReferencia);
    card->FCor = Item->FCor;
    card->setDescPadroniz(Item->FCor);
    if (dmGlobal)
        card->setDescProd(dmGlobal->ReferenciaNome(Item->FReferencia));
    card->FPadron = Item->FPadronizacao;
    card->FCodigoMarca = Item->FCodigoMarca;
    card->setMarca(Item->FMarca);
    if (dmGlobal) {
        // This query object is shared through the data module, so it is closed again once the
        // thumbnail is read. No row or an empty blob leaves the card without a picture.
        TQuery& thumb = dmGlobal->sqlThumbPad;
        thumb.ParamByName("produto", Item->FReferencia).ParamByName("padron", Item->FPadronizacao);
        thumb.Open();
        if (!thumb.IsEmpty()) {
            const QByteArray bytes = thumb.FieldByName("thumb").AsBytes();
            if (!bytes.isEmpty())
                card->setImage(QImage::fromData(bytes));
        }
        thumb.Close();
    }
    card->FTravarGrade = Item->FTravarGrade;
    card->setNumeracao(Item->FGrade);
    card->setMult(Item->FMult);
    card->FCxColet = Item->FCxColet;
    card->setPares(Item->Pares());
    // All arguments are plain numbers, so a swapped pair would compile. The discount by value
    // comes before the percentage, here and in AplicarPrecoCard.
    card->setPrecos(Item->UnitarioBruto(), Item->UnitarioBrutoVKT(), Item->VrAbatimento(), Item->VrDesconto(),
                    Item->PDesconto(), Item->DescontoPedido(), Item->DescontoTabelaPedido());
    card->FPrecoMin = Item->FPrecoMin;
    card->FPrecoMax = Item->FPrecoMax;
    card->FCodPrecoProd = Item->CodPrecoProd();
    card->FPersonalizacaoConfirmada = Item->FPersonalizacaoConfirmada;
    // The text is cleared first, so it appears only for a confirmed customisation and only with
    // the setting on.
    card->setPersonalizacao({});
    if (Item->FPersonalizacaoConfirmada && Ligado("PEDVENDA", "VISUALIZAR_PERSONALIZACOES"))
        card->setPersonalizacao(TextoPersonalizacao(Item->FPersonalizacoes));
    card->setReadyPaint(true);

    // The handlers are attached after the card is filled, so the setters above cannot set off an
    // edit or a selection for a card that is not yet in FResumoItens.
    card->SetOnSelect([this](TResumoItem* c, bool s) { OnItemSelect(c, s); });
    // Besides marking the card, this puts the whole form into selection mode, which swaps the menu
    // buttons.
    card->SetOnSelecionar([this](TResumoItem* c) {
        c->setSelected(true);
        setSelecao(true);
    });
    card->SetOnEditar([this](TResumoItem* c) { EditItem(c); });
    card->SetOnChange([this](TResumoItem* c, const TEdicaoItem& e) {
        // The index is looked up when the edit arrives, not captured when the card is made,
        // because removing a card shifts those after it.
        const int i = int(FResumoItens.indexOf(c));
        if (TListaCompraItem* item = ItemLista(i)) {
            // Materials and colours are written to the item here because UpdateItemList does not
            // carry them. The loop stops at the shorter of the two lists, so an incomplete edit
            // leaves the remaining entries unchanged.
            for (int k = 0; k < item->FPersonalizacoes.size() && k < e.Personalizacoes.size(); ++k) {
                item->FPersonalizacoes[k].FMaterial = e.Personalizacoes[k].first;
                item->FPersonalizacoes[k].FCor = e.Personalizacoes[k].second;
            }
            c->setPersonalizacao(Ligado("PEDVENDA", "VISUALIZAR_PERSONALIZACOES")
                                     ? TextoPersonalizacao(item->FPersonalizacoes)
                                     : QString());
        }
        // The item must be up to date before the footer, whose totals are computed from the order
        // and not from the cards.
        UpdateItemList(c);
        UpdateFooter();
    });
    FResumoItens.append(card);
    // The card is already in the list, so the count less one gives its row: the fourth card starts
    // at three card heights.
    card->SetBounds(0, card->Height() * float(FResumoItens.size() - 1), card->Width(), card->Height());
    return card;
}

void TfrmResumo::AddItem(TListaCompraItem* Item) {
    if (!Item)
        return;
    NovoCard(Item);
    // With a list set through setLista the room is reserved for all its items: 10 items with 3
    // cards made so far already give a height of 10 cards. The larger of both counts is used, so
    // no card falls outside the container.
    const int itens = FLista ? FLista->Count() : int(FResumoItens.size());
    FlayResumoItens->SetHeight(TResumoItem::Altura * float(std::max(itens, int(FResumoItens.size()))));
    // In a batch the footer waits for AddItens, which recomputes the order once instead of once
    // per card.
    if (!FEmLote)
        UpdateFooter();
}

void TfrmResumo::AddItens(const QList<TListaCompraItem*>& Itens) {
    FEmLote = true;
    FlayResumoItens->BeginUpdate();
    try {
        for (TListaCompraItem* item : Itens)
            AddItem(item);
    } catch (...) {
        // An exception must not leave the batch flag or the update lock set: later AddItem calls
        // would skip the footer, and BeginUpdate would have no matching EndUpdate.
        FEmLote = false;
        FlayResumoItens->EndUpdate();
        throw;
    }
    FEmLote = false;
    FlayResumoItens->EndUpdate();
    OrganizeItens();
    UpdateFooter();
}

// This removes just the card. The caller must take the item at the same index out of the list, or
// the cards after it would be paired with the wrong items.
void TfrmResumo::RemoveItem(int Index) {
    if (Index < 0 || Index >= FResumoItens.size())
        return;
    TResumoItem* card = FResumoItens.takeAt(Index);
    if (FFirstSelectedItem == card)
        FFirstSelectedItem = nullptr;
    // The card is detached at once but deleted later by the event loop, so it survives the end of
    // any handler of its own that led here.
    card->SetParent(nullptr);
    card->deleteLater();
    OrganizeItens();
    UpdateFooter();
}

void TfrmResumo::OrganizeItens() {
    if (FResumoItens.isEmpty()) {
        FlayResumoItens->SetHeight(0);
        return;
    }
    // The first card's height serves for all of them, so the rows stay evenly spaced with no gap
    // where a card was removed.
    const float altura = FResumoItens.first()->Height();
    for (int i = 0; i < FResumoItens.size(); ++i)
        FResumoItens[i]->SetBounds(0, altura * float(i), FlayResumoItens->Width(), altura);
    const int itens = FLista ? FLista->Count() : int(FResumoItens.size());
    FlayResumoItens->SetHeight(altura * float(itens));
}

void TfrmResumo::layResumoItensResize() {
    FlayResumoItens->BeginUpdate();
    for (TResumoItem* card : FResumoItens)
        card->SetWidth(FlayResumoItens->Width());
    FlayResumoItens->EndUpdate();
}

void TfrmResumo::setOrientation(TFormOrientation Value) {
    // The menu was opened against a button that is about to move, so it is closed before the form
    // is rearranged.
    if (frmGaleria && frmGaleria->popTabelaPrecos())
        frmGaleria->popTabelaPrecos()->ClosePopup();
    // The resize handler is off while the base class rearranges the form, so intermediate widths
    // do not resize the cards. The handler is then put back and run once by hand with the final
    // width.
    FlayResumoItens->SetOnResize({});
    TfrmPadrao::setOrientation(Value);
    FlayResumoItens->SetOnResize([this](QObject*) { layResumoItensResize(); });
    FlayResumoItens->SetWidth(FlayItens->Width());
    layResumoItensResize();
}

// ---- Footer

void TfrmResumo::UpdateFooter() {
    TPedido* pedido = Pedido();
    // Order matters: the gallery brings its unit price up to date, then the order recomputes
    // discount and quantities, and then the labels are read. Reading them sooner would show the
    // totals from before the change.
    if (frmGaleria)
        frmGaleria->AtualizaUnitario();
    if (pedido) {
        // The discount computation totals the order first; the totals stand as they are after it.
        pedido->CalcularDesconto();
        pedido->CalcularQuantidade();
    }
    MostrarRodapePrazos();
    // This counts cards, so a reference present in two colours counts twice.
    FlblRefs->SetText("Referências: " + QString::number(FResumoItens.size()));
    FlblPares->SetText("Pares: " + FormatFloat("##0", pedido ? double(pedido->FQuantidadeTotal) : 0));
    const double liquido = pedido ? pedido->FValorTotal : 0;
    const double bruto = pedido ? pedido->FValorBruto : 0;
    FlblTotLiq->SetText("Total líquido: R$ " + FormatFloat("#,##0.00", liquido));
    FlblTotBruto->SetText("Total bruto: R$ " + FormatFloat("#,##0.00", bruto));
    // The discount shown is derived from the two totals beside it, so the three labels agree:
    // 1.000,00 gross and 930,00 net show 70,00.
    FlblDescontos->SetText("Descontos: R$ " + FormatFloat("#,##0.00", bruto - liquido));
    // The cache is updated last, after the totals have been recomputed.
    if (frmGaleria)
        frmGaleria->UpdateCache();
}

void TfrmResumo::MostrarRodapePrazos() {
    TPedido* pedido = Pedido();
    // A code above 0 means that something is chosen. Otherwise the label is emptied, so the
    // description of an earlier choice does not linger.
    const bool prazo = pedido && pedido->FPrazoPagamento->Codigo() > 0;
    FlblPrazoPagto->SetText(prazo ? "Prazo Pagamento: " + pedido->FPrazoPagamento->FDescricao : QString());
    const bool tabela = pedido && pedido->FTabelaPreco->Codigo() > 0;
    FlblTabPreco->SetText(tabela ? "Tabela de Preços: " + pedido->FTabelaPreco->FDescricao : QString());
}

void TfrmResumo::DefineDescontoResumo(double Descto) {
    // Just the cards are told the percentage. The order's own discount has to be set beforehand,
    // as OKPesquisarOutroPrazoClick does, or the footer would still total with the old one.
    for (TResumoItem* card : FResumoItens)
        card->setDescontoPedido(Descto);
    UpdateFooter();
}

void TfrmResumo::DefineDescontoTabelaResumo(double Descto) {
    for (TResumoItem* card : FResumoItens)
        card->setDescontoTabelaPedido(Descto);
    UpdateFooter();
}

// ---- Selection

void TfrmResumo::OnItemSelect(TResumoItem* Item, bool Selected) {
    // The first card selected is the model that the copy commands work from. Select A and then B,
    // and A stays the model. Unselect A while B and C remain, and there is none until just one
    // card is left, which then takes the role.
    QList<TResumoItem*> selecionados;
    for (TResumoItem* card : FResumoItens)
        if (card->Selected())
            selecionados << card;
    if (selecionados.size() == 1) {
        FFirstSelectedItem = selecionados.first();
        FFirstSelectedItem->setDefault(true);
    } else if (Item == FFirstSelectedItem && !Selected) {
        FFirstSelectedItem = nullptr;
    }
    AtualizarBotoesCopia();
}

void TfrmResumo::AtualizarBotoesCopia() {
    // Counts the selected cards as long as they all have the model's grade; one that differs sets
    // it back to 0. Three alike give 3 and offer the grade copy, a single card gives 1 and offers
    // the product copy and the search for equal grades, and a mixed selection gives 0 and offers
    // nothing.
    int mesmaGrade = 0;
    // Ready-delivery orders offer no copying, so the count stays at 0 for them and the three
    // buttons stay hidden.
    if (FFirstSelectedItem && !ProntaEntrega()) {
        const QString grade = FFirstSelectedItem->Grade();
        for (TResumoItem* card : FResumoItens) {
            if (!card->Selected())
                continue;
            if (card->Grade() != grade) {
                mesmaGrade = 0;
                break;
            }
            ++mesmaGrade;
        }
    }
    Botao("btCopiarGrade")->SetVisible(mesmaGrade > 1 && !Ligado("PEDVENDA", "TRAVAR_COPIA_GRADE_ITENS"));
    Botao("btCopiarProduto")->SetVisible(mesmaGrade == 1);
    Botao("btGradeIgual")->SetVisible(mesmaGrade == 1);
    flMenuBar()->Realign();
}

void TfrmResumo::setSelecao(bool Value) {
    FSelecao = Value;
    // These navigation buttons and the two selection buttons below take turns, so moving on or
    // changing the price table is not offered while cards are being selected.
    for (const char* nome : {"btVoltar", "btTabelaPreco", "btReprocUnit", "btAvancar"})
        Botao(nome)->SetVisible(!Value);
    Botao("btCancelarSelecao")->SetVisible(Value);
    Botao("btExcluir")->SetVisible(Value);
    // Leaving the mode forgets the model and unselects the cards, so the next selection starts
    // from nothing. Commands that need the model must therefore use it before they call this.
    if (!Value) {
        for (const char* nome : {"btCopiarGrade", "btGradeIgual", "btCopiarProduto"})
            Botao(nome)->SetVisible(false);
        FFirstSelectedItem = nullptr;
        for (TResumoItem* card : FResumoItens)
            if (card->Selected())
                card->setSelected(false);
    }
    flMenuBar()->Realign();
}

void TfrmResumo::ExcluirExecute() {
    // Running from the end keeps the indices still to be visited valid when a card is taken out.
    for (int i = int(FResumoItens.size()) - 1; i >= 0; --i) {
        TResumoItem* card = FResumoItens[i];
        if (!card->Selected())
            continue;
        if (TListaCompra* lista = FLista ? FLista : (Pedido() ? Pedido()->FListaCompra.get() : nullptr)) {
            // The item is found by its number and not by the card's position, and the search stops
            // at the first match because Remove shifts the items behind it.
            for (int k = 0; k < lista->Count(); ++k)
                if (lista->getItem(k)->FNumItem == card->FNumItem) {
                    lista->Remove(k);
                    break;
                }
        }
        FResumoItens.removeAt(i);
        if (FFirstSelectedItem == card)
            FFirstSelectedItem = nullptr;
        card->SetParent(nullptr);
        card->deleteLater();
    }
    // By now the removed cards are out of FResumoItens, so this does not touch them; OrganizeItens
    // then closes the gaps they left.
    setSelecao(false);
    OrganizeItens();
    if (frmGaleria)
        frmGaleria->RecarregarPadronizacao();
    UpdateFooter();
}

void TfrmResumo::GradeIgualExecute() {
    if (!FFirstSelectedItem)
        return;
    const QString grade = FFirstSelectedItem->Grade();
    // The grade is compared just as in AtualizarBotoesCopia, so the cards added here still count
    // as one uniform selection.
    for (TResumoItem* card : FResumoItens)
        if (card != FFirstSelectedItem && !card->Selected() && card->Grade() == grade)
            card->setSelected(true);
}

void TfrmResumo::CopiarGradeExecute() {
    // The model is held in a local because setSelecao(false) at the end clears the member.
    TResumoItem* principal = FFirstSelectedItem;
    if (!principal)
        return;
    for (TResumoItem* card : FResumoItens) {
        if (card == principal || !card->Selected() || card->Grade() != principal->Grade())
            continue;
        // Quantities are changed in a copy of the card's sizes and handed back whole through
        // setNumeracao.
        TNumeracao grade = card->Numeracao();
        int pares = 0;
        for (TNumero& n : grade) {
            // Sizes are matched by number, not by position, and one that the model lacks ends at
            // 0. A model with two pairs of 37 and three of 38 turns a card with one of 37 and none
            // of 38 into two and three, and pares becomes 5.
            n.Quantidade = 0;
            for (const TNumero& origem : principal->Numeracao())
                if (origem.Numero == n.Numero) {
                    n.Quantidade = origem.Quantidade;
                    break;
                }
            pares += n.Quantidade;
        }
        card->setNumeracao(grade);
        card->setPares(pares);
        // The item copies sizes and pairs from the card, so both must be set before this call.
        UpdateItemList(card);
    }
    UpdateFooter();
    setSelecao(false);
}

void TfrmResumo::CopiarProdutoExecute() {
    TResumoItem* principal = FFirstSelectedItem;
    if (!principal || !frmGaleria || !Pedido())
        return;
    // The new item takes its sizes from the product's standard and not from the card, so
    // quantities typed on the model are not read here; brand, colour and box do come from it.
    const TNumeracao grade = dmSincronia->GradePadronizacao(principal->Referencia(), principal->FPadron, false, false);
    std::unique_ptr<TListaCompraItem> item =
        frmGaleria->CriarItemListaCompra(principal->Referencia(), principal->FPadron, principal->FCor,
                                         principal->FCxColet, principal->Marca(), principal->FCodigoMarca, grade,
                                         false, false);
    TListaCompra& lista = FLista ? *FLista : *Pedido()->FListaCompra;
    // Ownership passes to the list, and item is empty from here on. The card is built from the
    // pointer that Add returns.
    TListaCompraItem* novo = lista.Add(std::move(item));
    // Selection mode ends before the new card is added, after the last use of the model.
    setSelecao(false);
    AddItem(novo);
}

void TfrmResumo::UpdateItemList(TResumoItem* Item) {
    // A card with no item behind it, because it is not in FResumoItens or the list is shorter, is
    // ignored.
    TListaCompraItem* item = ItemLista(int(FResumoItens.indexOf(Item)));
    if (!item)
        return;
    // "Nenhuma" is what a card shows for no brand. The item stores that as an empty name, so the
    // word does not get into the order.
    item->FMarca = Item->Marca() == "Nenhuma" ? QString() : Item->Marca();
    item->setUnitarioBruto(Item->UnitarioBruto());
    item->setUnitarioBrutoVKT(Item->UnitarioBrutoVKT());
    item->setVrAbatimento(Item->VrAbatimento());
    item->FCodigoMarca = Item->FCodigoMarca;
    item->FTravarGrade = Item->FTravarGrade;
    item->FGrade = Item->Numeracao();
    item->FMult = Item->Mult();
    item->setPares(Item->Pares());
    item->FCxColet = Item->FCxColet;
    item->setPDesconto(Item->PDesconto());
    item->setVrDesconto(Item->VrDesconto());
    item->FPrecoMin = Item->FPrecoMin;
    item->FPrecoMax = Item->FPrecoMax;
    item->FPersonalizacaoConfirmada = Item->FPersonalizacaoConfirmada;
}

// ---- Brand and prices

void TfrmResumo::AlterarMarcaExecute() {
    // The picker is built on first use and kept. Its handler, query and layout are set at each
    // opening, as for the other pickers of this form.
    if (!PesquisaMarca)
        PesquisaMarca = new TPesquisaMarca(MainLayout());
    PesquisaMarca->setOnOKClick(
        [this](QObject* Sender, const QString& Marca, const QString& Descr) { OKPesquisarMarcaClick(Sender, Marca, Descr); });
    PesquisaMarca->setSQLPesquisa(&dmGlobal->sqlMarcaPesquisa);
    PesquisaMarca->setLayout(MainLayout());
    PesquisaMarca->setMultSelect(false);
    PesquisaMarca->Popup();
}

void TfrmResumo::OKPesquisarMarcaClick(QObject*, const QString& Marca, const QString& Descr) {
    const QString codigo = CodigoEscolhido(Marca);
    if (codigo.isEmpty()) {
        // The picker stays open after the warning, so the user can still choose.
        Avisar("É necessário selecionar uma marca para continuar.");
        return;
    }
    if (PesquisaMarca)
        PesquisaMarca->setIsOpen(false);
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    // The description comes back in the same list form as the code, so its first entry is taken in
    // the same way.
    pedido->FMarca = SepararCodigos(Descr).value(0).trimmed();
    pedido->FCodigoMarca = codigo;
    UpdateMarcaItens();
    if (frmGaleria)
        frmGaleria->UpdateCache();
}

void TfrmResumo::UpdateMarcaItens() {
    TPedido* pedido = Pedido();
    // An order without a brand leaves the cards as they are, so brands set on single items are not
    // wiped out.
    if (!pedido || pedido->FMarca.isEmpty())
        return;
    for (int i = 0; i < FResumoItens.size(); ++i) {
        TResumoItem* card = FResumoItens[i];
        card->FCodigoMarca = pedido->FCodigoMarca;
        card->setMarca(pedido->FMarca);
        // Prices depend on the brand: the new brand's row, the representative's discounts kept.
        AplicarPrecoCard(card, CalculaUnitario(card->Referencia(), card->FPadron, card->FCodigoMarca), true);
        // The item is repriced by the gallery and not copied from the card, so this step is needed
        // as well; without it the card would show new prices while the order kept the old ones.
        if (TListaCompraItem* item = ItemLista(i)) {
            item->FMarca = pedido->FMarca;
            item->FCodigoMarca = pedido->FCodigoMarca;
            if (frmGaleria)
                frmGaleria->ReprocessarUnitario(*item);
        }
    }
    UpdateFooter();
}

TPrecoItem TfrmResumo::CalculaUnitario(const QString& pRef, const QString& pPad, const QString& pMarca) {
    // Without a gallery the result is a default-built TPrecoItem, not an error.
    return frmGaleria ? frmGaleria->CalcularPrecos(pRef, pPad, pMarca) : TPrecoItem();
}

// ManterDescontos decides where the item's own discounts come from: true keeps those on the card,
// false takes those that came with the price. The discounts of the whole order are kept in both
// cases.
void TfrmResumo::AplicarPrecoCard(TResumoItem* Card, const TPrecoItem& Preco, bool ManterDescontos) {
    Card->FPrecoMin = Preco.PrecoMin;
    Card->FPrecoMax = Preco.PrecoMax;
    Card->FCodPrecoProd = Preco.CodPrecoProd;
    Card->setPrecos(Preco.UnitarioBruto, Preco.UnitarioBrutoVKT, Preco.VrAbatimento,
                    ManterDescontos ? Card->VrDesconto() : Preco.VrDesconto,
                    ManterDescontos ? Card->PDesconto() : Preco.pDesconto, Card->DescontoPedido(),
                    Card->DescontoTabelaPedido());
}

void TfrmResumo::AtualizarPrecos(TResumoItem* Item) {
    // False lets the new price bring its own item discounts. That suits a new payment term, the
    // case in which this is used, where discounts start over.
    AplicarPrecoCard(Item, CalculaUnitario(Item->Referencia(), Item->FPadron, Item->FCodigoMarca), false);
}

void TfrmResumo::ReprocessarUnitarios() {
    for (int i = 0; i < FResumoItens.size(); ++i) {
        TResumoItem* card = FResumoItens[i];
        // Prices are looked up again with the card's present brand, but discounts already granted
        // on it survive.
        AplicarPrecoCard(card, CalculaUnitario(card->Referencia(), card->FPadron, card->FCodigoMarca), true);
        if (TListaCompraItem* item = ItemLista(i); item && frmGaleria)
            frmGaleria->ReprocessarUnitario(*item);
    }
    UpdateFooter();
}

void TfrmResumo::acReprocessarPrecosExecute() {
    // The answer comes through a callback, and the form may be gone by then; the QPointer turns
    // that case into doing nothing.
    QPointer<TfrmResumo> self(this);
    MessageBoxSys("Esta operação irá reprocessar o preço unitário dos itens. Deseja continuar?",
                  TMsgDlgType::mtConfirmation, mbYes | mbNo, [self](TModalResult r) {
                      if (self && r == mrYes)
                          self->ReprocessarUnitarios();
                  });
}

void TfrmResumo::acAddProntaEntregaExecute() {
    // The first pair of parentheses fetches the stored function and the second runs it; while none
    // has been assigned, the user is told that the function is unavailable.
    if (AbrirProntaEntrega())
        AbrirProntaEntrega()();
    else
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
}

// ---- Editor

void TfrmResumo::EditItem(TResumoItem* Item) {
    TListaCompraItem* item = ItemLista(int(FResumoItens.indexOf(Item)));
    if (!item)
        return;
    // The editor is created once and reused, so callbacks that do not depend on the card are set
    // here, while those bound to one card are set at each opening below.
    if (!FPopupResumoItem) {
        FPopupResumoItem = new TPopupResumoItem(MainLayout());
        FPopupResumoItem->SetCalculaUnitario(
            [this](const QString& Ref, const QString& Pad, const QString& Marca) {
                return CalculaUnitario(Ref, Pad, Marca);
            });
        FPopupResumoItem->SetMostrarImagem([this](const QByteArray& Imagem) {
            FimgReferencia->setBitmap(QImage::fromData(Imagem));
            // The picture is centred on the form: on one 1000 by 750, a pop-up of 600 by 450 goes
            // to 200, 150.
            FpopImagem->SetPlacementRectangle(QRectF((Width() - FpopImagem->Width()) / 2,
                                                     (Height() - FpopImagem->Height()) / 2,
                                                     FpopImagem->Width(), FpopImagem->Height()));
            FpopImagem->Popup(this, false);
        });
    }
    FPopupResumoItem->setExibirCaixas(ProntaEntrega());
    // The card can be deleted while the editor is still open. The QPointer then reads null and the
    // change is dropped.
    QPointer<TResumoItem> card(Item);
    // Each opening replaces the handler, so changes go to the card being edited now and not to the
    // one before it.
    FPopupResumoItem->SetOnChange([this, card](QObject*) {
        if (!card || !FPopupResumoItem)
            return;
        const TPopupResumoItem& e = *FPopupResumoItem;
        // The editor's values are gathered into one structure for the card; the handler installed
        // in NovoCard takes the same structure on to the item and the footer.
        TEdicaoItem edicao;
        edicao.TravarGrade = e.TravarGrade();
        edicao.Situacao = e.Situacao();
        edicao.Numeracao = e.Numeracao();
        edicao.Pares = int(e.Pares());
        edicao.UnitarioBruto = e.Unitario();
        edicao.UnitarioBrutoVKT = e.UnitarioVKT();
        edicao.Mult = e.Mult();
        edicao.CxColet = e.CxColet();
        edicao.CodigoMarca = e.CodigoMarca();
        edicao.Marca = e.getMarca();
        edicao.PDesconto = e.DesctoItem();
        edicao.VrDesconto = e.VrDesctoItem();
        edicao.VrAbatimento = e.VrAbatimento();
        edicao.PersonalizacaoConfirmada = e.PersonalizacaoConfirmada();
        card->ItemChange(edicao);
    });
    // The editor loads the list's item, while the order's discounts and the picture come from the
    // card.
    FPopupResumoItem->Editar(*item, {Item->DescontoPedido(), Item->DescontoTabelaPedido(), Item->getImage()});
}

std::function<void()>& TfrmResumo::AbrirConcluir() {
    // One static function serves the whole program. It is returned by reference, so start-up code
    // can assign it, and it is empty until then.
    static std::function<void()> abrir;
    return abrir;
}

std::function<void()>& TfrmResumo::AbrirProntaEntrega() {
    static std::function<void()> abrir;
    return abrir;
}

// ---- Price table, term and instalments

void TfrmResumo::FecharMenu() {
    if (frmGaleria && frmGaleria->popTabelaPrecos())
        frmGaleria->popTabelaPrecos()->ClosePopup();
}

void TfrmResumo::acTabelaPrecoExecute() {
    if (!frmGaleria || !frmGaleria->popTabelaPrecos())
        return;
    TPopTabelaPrecos* menu = frmGaleria->popTabelaPrecos();
    // The menu belongs to the gallery, so its four choices are pointed at this form each time it
    // is opened from here.
    menu->Vincular([this] { CbTabPrecoClick(); }, [this] { CbTabPrazoClick(); }, [this] { CbOutroPrazoClick(); },
                   [this] { CbParcelasClick(); });
    // The instalment entry shows just when the current term's rule is "M".
    menu->MostrarParcelas(ValidacaoParcelas() == "M", 152);
    menu->Abrir(this, Botao("btTabelaPreco"));
}

void TfrmResumo::CbTabPrecoClick() {
    PesquisarTabelaPreco(MainLayout());
}

void TfrmResumo::CbTabPrazoClick() {
    // The term picker lists by price table, so a table has to be chosen first.
    if (!Pedido() || Pedido()->FTabelaPreco->Codigo() <= 0) {
        Avisar("É necessário selecionar uma tabela de preços para escolher o prazo de pagamento.");
        return;
    }
    PesquisarPrazoPagamento(MainLayout());
}

void TfrmResumo::CbOutroPrazoClick() {
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    const int tabela = pedido->FTabelaPreco->Codigo();
    const int prazo = pedido->FPrazoPagamento->Codigo();
    // Both choices are needed, and the table is asked for first: with both codes at 0 the user is
    // told about the table and not about the term.
    if (tabela > 0 && prazo > 0)
        PesquisarOutrosPrazos(MainLayout());
    else if (tabela == 0)
        Avisar("É necessário informar uma tabela de preços para continuar.");
    else if (prazo == 0)
        Avisar("É necessário informar um prazo de pagamento para continuar.");
}

void TfrmResumo::CbParcelasClick() {
    FecharMenu();
    AbrirParcelas(MainLayout());
}

void TfrmResumo::PesquisarTabelaPreco(TControl* Owner) {
    FecharMenu();
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    const QString atual = QString::number(pedido->FTabelaPreco->Codigo());
    if (!PesquisaTabelaPreco) {
        const TConfig& config = dmSincronia->FConfig;
        // A representative type of "P" searches with the FPreposto code, any other with the
        // FRepresentante code. It is passed just when the picker is built, so the first value
        // stays for the picker's life.
        const int repres = config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
        PesquisaTabelaPreco = new TPesquisaTabelaPreco(Owner, atual, repres);
    }
    TPesquisaTabelaPreco* p = PesquisaTabelaPreco;
    // The picker outlives one use, so client, mode and current table are handed over at each
    // opening; otherwise it would still work with those of an earlier order.
    p->setOnOKClick([this](QObject* Sender, const QString& Tabela) { OKPesquisarTabelaPrecoClick(Sender, Tabela); });
    p->setSQLPesquisa(&dmGlobal->sqlTabelasPrecoPesquisa);
    p->setLayout(Owner);
    p->setCliente(pedido->FCliente.get());
    p->setMultSelect(false);
    p->setProntaEntrega(ProntaEntrega());
    p->setSelecionado(atual);
    p->Popup();
}

void TfrmResumo::OKPesquisarTabelaPrecoClick(QObject*, const QString& TabelaPrecos) {
    const QString codigo = CodigoEscolhido(TabelaPrecos);
    if (codigo.isEmpty()) {
        Avisar("É necessário selecionar uma tabela de preços para continuar.");
        return;
    }
    // The picker's host is read before it closes, because the term picker opened at the end goes
    // into the same one.
    TControl* host = PesquisaTabelaPreco ? PesquisaTabelaPreco->Layout() : MainLayout();
    if (PesquisaTabelaPreco) {
        PesquisaTabelaPreco->clearFocus();
        PesquisaTabelaPreco->setIsOpen(false);
    }
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    // toInt gives 0 for text that is not a number, and 0 is treated throughout as no table chosen.
    const int id = codigo.toInt();
    pedido->FTabelaPreco->setCodigo(id);
    if (frmGaleria) {
        frmGaleria->setFTabelaPreco(id);
        frmGaleria->lblTabelaPreco()->SetText(pedido->FTabelaPreco->FDescricao);
        frmGaleria->lblTabelaPrazo()->SetText("Selecione um prazo de pagamento");
    }
    // A term chosen under the old table is dropped, so ValidarCabecalho blocks the order until a
    // new one is picked, even if the user cancels the picker opened below.
    pedido->FPrazoPagamento->setCodigo(0);
    pedido->FPrazoPagamento->FDescricao.clear();
    if (!Catalogo())
        UpdateFooter();
    PesquisarPrazoPagamento(host ? host : MainLayout());
}

void TfrmResumo::PesquisarPrazoPagamento(TControl* Owner) {
    FecharMenu();
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    const int tabela = pedido->FTabelaPreco->Codigo();
    const QString atual = QString::number(pedido->FPrazoPagamento->Codigo());
    if (!PesquisaTabelaPrazo)
        PesquisaTabelaPrazo = new TPesquisaTabelaPrazo(Owner, atual, tabela);
    TPesquisaTabelaPrazo* p = PesquisaTabelaPrazo;
    p->setOnOKClick([this](QObject* Sender, const QString& Prazo, const QString& Desc) {
        OKPesquisarTabelaPrazoClick(Sender, Prazo, Desc);
    });
    p->setSQLPesquisa(&dmGlobal->sqlTabelaPrazoPesquisa);
    p->setLayout(Owner);
    p->setMultSelect(false);
    // The constructor was given these values too, but a kept picker would show those of its first
    // opening, so the current term and table are set again.
    p->setSelecionado(atual);
    p->setTabPreco(tabela);
    p->Popup();
}

void TfrmResumo::OKPesquisarTabelaPrazoClick(QObject*, const QString& Prazo, const QString& Desc) {
    const QString codigo = CodigoEscolhido(Prazo);
    if (codigo.isEmpty()) {
        Avisar("É necessário selecionar um prazo para continuar.");
        return;
    }
    TControl* host = PesquisaTabelaPrazo ? PesquisaTabelaPrazo->Layout() : MainLayout();
    if (PesquisaTabelaPrazo)
        PesquisaTabelaPrazo->setIsOpen(false);
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    const int id = codigo.toInt();
    pedido->FPrazoPagamento->setCodigo(id);
    TPopTabelaPrecos* menu = frmGaleria ? frmGaleria->popTabelaPrecos() : nullptr;
    if (frmGaleria) {
        frmGaleria->setFTabelaPrazo(id);
        frmGaleria->lblTabelaPrazo()->SetText(SepararCodigos(Desc).value(0).trimmed());
    }
    // In catalogue mode there are no order items to reprice, so the gallery's unit price is
    // refreshed and the rest is skipped. frmGaleria needs no test here, because Catalogo is true
    // only when it exists.
    if (Catalogo()) {
        if (menu)
            menu->MostrarParcelas(false);
        frmGaleria->AtualizaUnitario();
        return;
    }
    // Card and item are repriced separately, each from the new term, and neither keeps its old
    // item discounts.
    for (int i = 0; i < FResumoItens.size(); ++i) {
        AtualizarPrecos(FResumoItens[i]);
        if (TListaCompraItem* item = ItemLista(i); item && frmGaleria)
            frmGaleria->AtualizarPrecos(*item);
    }
    // A new term starts without discounts, on the order and on every card alike, so that card
    // and item keep agreeing.
    pedido->setDesconto(0);
    pedido->setDescontoTabela(0);
    for (TResumoItem* card : FResumoItens) {
        card->setDescontoPedido(0);
        card->setDescontoTabelaPedido(0);
    }
    // Unless the price table has FAlterarComissao set, the order goes back to the configured
    // representative's rates. Type "P" adds two further rates from the sqlPreposto row, and
    // without such a row those two stay as they were.
    if (!pedido->FTabelaPreco->FAlterarComissao) {
        const TConfig& config = dmSincronia->FConfig;
        pedido->FComissFat = config.FRepresentante.FComissFat;
        pedido->FComissRec = config.FRepresentante.FComissRec;
        if (config.FTipoRepres == "P") {
            TQuery& preposto = dmSincronia->sqlPreposto;
            preposto.ParamByName("preposto", config.FPreposto.FCodigo);
            preposto.Open();
            if (!preposto.IsEmpty()) {
                pedido->FComisFatP = preposto.FieldByName("comissfat").AsFloat();
                pedido->FComisRecP = preposto.FieldByName("comissrec").AsFloat();
            }
        }
    }
    // The rule is read after the order has taken the new term, and it decides both the menu entry
    // and whether the instalment window opens by itself.
    const bool parcelas = ValidacaoParcelas() == "M";
    if (menu)
        menu->MostrarParcelas(parcelas, 153);
    // Totals are recomputed before the instalments open, so that window works with the order's new
    // value.
    UpdateFooter();
    if (parcelas)
        AbrirParcelas(host ? host : MainLayout());
}

void TfrmResumo::PesquisarOutrosPrazos(TControl* Owner) {
    FecharMenu();
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    // The surcharge stays 0 unless a term is chosen and the term query stands on a row.
    double acrescimo = 0;
    if (pedido->FPrazoPagamento->Codigo() > 0 && dmSincronia->sqlTabelaPrazo.Active() &&
        !dmSincronia->sqlTabelaPrazo.IsEmpty())
        acrescimo = dmSincronia->sqlTabelaPrazo.FieldByName("percacrescimo").AsFloat();
    const int tabela = pedido->FTabelaPreco->Codigo();
    if (!PesquisaOutroPrazo)
        PesquisaOutroPrazo = new TPesquisaOutroPrazo(
            Owner, QString::number(pedido->FPrazoPagamento->Codigo()), tabela, acrescimo);
    TPesquisaOutroPrazo* p = PesquisaOutroPrazo;
    p->setOnOKClick([this](QObject* Sender, const QString& OutroPrazo, const QString& Descr, double Descto) {
        OKPesquisarOutroPrazoClick(Sender, OutroPrazo, Descr, Descto);
    });
    p->setSQLPesquisa(&dmGlobal->sqlOutrosPrazosPesquisa);
    p->setLayout(Owner);
    p->setTabPreco(tabela);
    p->setAcresc(acrescimo);
    p->Popup();
}

void TfrmResumo::OKPesquisarOutroPrazoClick(QObject*, const QString& OutroPrazo, const QString& Descr,
                                            double Descto) {
    // An empty choice is ignored without a message, and the picker stays open.
    if (OutroPrazo.trimmed().isEmpty())
        return;
    if (PesquisaOutroPrazo)
        PesquisaOutroPrazo->setIsOpen(false);
    TPedido* pedido = Pedido();
    if (!pedido)
        return;
    // Without a recorded maximum (−1) the order takes no discount: never a negative one.
    const double maximo = std::max(0.0, dmSincronia->buscaDescMaxTabelaPreco(
                                            pedido->FTabelaPreco->Codigo(), pedido->FPrazoPagamento->Codigo(),
                                            pedido->TipoPedido()));
    // With a maximum of 5, a request for 3 is applied as it is, and one for 8 becomes 5 with a
    // notice. Without a recorded maximum the limit is 0, so a request for 3 becomes 0, also with a
    // notice.
    if (Descto <= maximo) {
        pedido->setDesconto(Descto);
    } else {
        pedido->setDesconto(maximo);
        MessageBoxSys("O desconto aplicado foi de " + FormatFloat("##0.00", maximo) +
                          "% devido ao prazo de pagamento do pedido possuir um desconto máximo.",
                      TMsgDlgType::mtInformation, mbOK);
    }
    if (frmGaleria)
        frmGaleria->lblOutrosPrazos()->SetText(Descr);
    // The value is read back from the order, so the cards get the limited discount and not the one
    // requested.
    DefineDescontoResumo(pedido->Desconto());
}

void TfrmResumo::AbrirParcelas() {
    AbrirParcelas(MainLayout());
}

void TfrmResumo::AbrirParcelas(TControl* Owner) {
    // The window is created once under the main layout; the host it should appear in is passed at
    // each opening.
    if (!FpopParcelas)
        FpopParcelas = new TPopParcelas(MainLayout());
    FpopParcelas->Abrir(Pedido(), PrazoMedio(), Owner ? Owner : MainLayout());
}

// ---- Advance

bool TfrmResumo::ValidarCabecalho() {
    TPedido* pedido = Pedido();
    if (!pedido)
        return false;
    QPointer<TfrmResumo> self(this);
    // The checks run in the order in which the user makes the choices, and the first that fails
    // ends the attempt. The first two go on to the matching picker once the message is closed.
    if (pedido->FTabelaPreco->Codigo() <= 0) {
        Avisar("É necessário informar uma tabela de preços para continuar.", [self](TModalResult) {
            if (self)
                self->PesquisarTabelaPreco(self->MainLayout());
        });
        return false;
    }
    if (pedido->FPrazoPagamento->Codigo() <= 0) {
        Avisar("É necessário informar um prazo de pagamento para continuar.", [self](TModalResult) {
            if (self)
                self->CbTabPrazoClick();
        });
        return false;
    }
    if (FResumoItens.isEmpty()) {
        Avisar("É necessário incluir ao menos um produto para continuar.");
        return false;
    }
    // Checked just for orders that are not ready delivery, and against the table the gallery
    // holds.
    if (!ProntaEntrega() && frmGaleria && dmGlobal->TabelaPrecoProntaEntrega(frmGaleria->TabelaPreco())) {
        Avisar("A tabela de preço informada é exclusiva para pronta entrega");
        return false;
    }
    return true;
}

QString TfrmResumo::ValidarCard(TResumoItem* Card, int Indice) {
    const QString p = "Produto: " + Card->Referencia() + " - " + Card->FCor;
    // The net price is rounded before any test, so a remainder such as 0.00004 counts as 0 and the
    // card is reported as missing from the table.
    const double liquido = Quatro(Card->Unitario());
    const int pares = Card->Pares();
    const int mult = Card->Mult();
    // From here the first rule broken supplies the message, and an empty result means the card
    // passed. The brand is required just when the setting says so.
    if (Ligado("PEDVENDA", "PREENCHER_MARCA") && Card->FCodigoMarca.isEmpty())
        return p + ": Marca não informada.";
    // Discounts above the price leave it at 0, which must not pass for an item missing from the table.
    if (DescontoAlemDoPreco(Card->UnitarioBruto(), Card->VrDesconto(), Card->PDesconto()))
        return p + ": O Preço Unitario Líquido não pode ser inferior a " + Reais(0);
    if (liquido == 0)
        return p + ": O item não está na tabela de preços selecionada.";
    if (pares == 0)
        return p + ": Quantidade de pares zerada.";
    // The index ties the card to its item, because the flag for customisable products is kept
    // there and not on the card.
    if (TListaCompraItem* item = ItemLista(Indice); item && item->FPersonalizavel && !Card->FPersonalizacaoConfirmada)
        return p + ": O item é personalizável e a personalização não foi confirmada.";
    if (mult == 0)
        return p + ": Multiplicador de grade inválido.";
    if (!ValidaCxColetiva(pares, mult, Card->FCxColet, Ligado("PEDVENDA", "MULTIPLICADOR_OBRIGATORIO")))
        return p + ": A quantidade de pares não pode ser diferente de: " + Card->FCxColet;
    // A limit that is not a whole number sets no limit.
    bool inteiro = false;
    const qint64 maximo = dmGlobal->getConfiguracao("ITENSPV", "QTDE_MAX_PARES", "-1").trimmed().toLongLong(&inteiro);
    // The limit applies to pairs times multiplier: with a limit of 100, 12 pairs pass with 8
    // grades (96) and fail with 9 (108). Multiplying as qint64 keeps large values from overflowing
    // an int.
    if (inteiro && maximo > 0 && qint64(pares) * mult > maximo)
        return p + ": A quantidade de pares não pode ser maior que " + QString::number(maximo) + " pares.";
    // A bound of 0 or less sets no limit, here and for the minimum below.
    if (Card->FPrecoMax > 0 && liquido > Quatro(Card->FPrecoMax))
        return p + ": O Preço Unitario Líquido não pode ser superior a " + Reais(Card->FPrecoMax);
    if (Card->FPrecoMin > 0 && liquido < Quatro(Card->FPrecoMin))
        return p + ": O Preço Unitario Líquido não pode ser inferior a " + Reais(Card->FPrecoMin);
    return {};
}

void TfrmResumo::AvancarExecute(QObject*) {
    if (!ValidarCabecalho())
        return;
    // Checking stops at the first card with an error, so the user gets one message at a time and
    // the order does not move on until all cards pass.
    for (int i = 0; i < FResumoItens.size(); ++i) {
        const QString erro = ValidarCard(FResumoItens[i], i);
        if (!erro.isEmpty()) {
            Avisar(erro);
            return;
        }
    }
    if (AbrirConcluir())
        AbrirConcluir()();
    else
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
}

// ---- Back, show, close

void TfrmResumo::VoltarExecute(QObject*) {
    // An ordinary order stays with the gallery when this form closes, so nothing is asked; a
    // ready-delivery order would be lost, so that needs a confirmation.
    if (!ProntaEntrega()) {
        Close(true);
        return;
    }
    QPointer<TfrmResumo> self(this);
    MessageBoxSys("Você irá perder o pedido de pronta entrega. Deseja continuar?", TMsgDlgType::mtConfirmation,
                  mbYes | mbNo, [self](TModalResult r) {
                      if (!self || r != mrYes)
                          return;
                      // After Close the form itself is no longer used; the rest goes through the
                      // gallery, which is tested because it may be gone.
                      self->Close(true);
                      if (frmGaleria)
                          frmGaleria->PedidoConclusao();
                  });
}

// Returns true when the key has been used. With the on-screen keyboard showing it returns false,
// so the key passes on and the form stays open.
bool TfrmResumo::TeclaVoltar() {
    TVirtualKeyboardService& teclado = DeviceServices::Keyboard();
    if (teclado.IsVisible())
        return false;
    // The editor and the pickers are dialogs: the one opened last closes first.
    if (!ActivePopup().isEmpty()) {
        TPopDialog* dialogo = ActivePopup().last();
        // A visible cancel button with a handler is run as if pressed, so any work that handler
        // does on cancelling still happens. Other dialogs are simply closed.
        if (dialogo->ButtonCancel() && dialogo->ButtonCancel()->Visible() && dialogo->ButtonCancel()->OnClick())
            dialogo->ButtonCancel()->OnClick()(dialogo->ButtonCancel());
        else
            dialogo->setIsOpen(false);
        return true;
    }
    VoltarExecute(this);
    return true;
}

void TfrmResumo::Mostrar() {
    LoadForm(this);
}

void TfrmResumo::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    MostrarRodapePrazos();
    if (frmGaleria)
        frmGaleria->lblOutrosPrazos()->SetText("Nenhuma tabela selecionada");
    // The gallery's mode is read at each showing and decides between the two mode buttons: one
    // belongs to ready delivery, the other to ordinary orders with the setting on.
    const bool prontaEntrega = ProntaEntrega();
    Botao("btAlterarMarca")->SetVisible(!prontaEntrega && Ligado("PEDVENDA", "ALTERAR_MARCA_TODOS_ITENS"));
    Botao("btAddProntaEntrega")->SetVisible(prontaEntrega);
    flMenuBar()->Realign();
    raise();
}

void TfrmResumo::FormClose(QObject* Sender, TCloseAction& Action) {
    TfrmPadrao::FormClose(Sender, Action);
    // A form about to be freed is taken out of the global at once, so the next request builds a
    // new one instead of getting a form on its way out.
    if (Action == TCloseAction::Free && frmResumo == this)
        frmResumo = nullptr;
}

void TfrmResumo::LimparMemoria() {
    TfrmPadrao::LimparMemoria();
    // Just the cards go: the order and its items are not touched. Clearing the list and the model
    // afterwards leaves no pointer to cards awaiting deletion.
    for (TResumoItem* card : FResumoItens) {
        card->SetParent(nullptr);
        card->deleteLater();
    }
    FResumoItens.clear();
    FFirstSelectedItem = nullptr;
}

// ---- Start-up wiring

void RegistrarResumo() {
    TFabricaResumoPedido fabrica;
    // The functions capture nothing and read the global at each call, so they keep working however
    // often the form is freed and made again.
    fabrica.Atual = []() -> TResumoPedido* { return frmResumo.data(); };
    fabrica.Criar = []() -> TResumoPedido* {
        // An existing form is reused, so there is one summary at a time.
        if (!frmResumo)
            frmResumo = new TfrmResumo();
        return frmResumo.data();
    };
    fabrica.Liberar = [] {
        if (frmResumo) {
            // The global is emptied before the clean-up, so from here on the form counts as gone
            // although deleteLater waits for the event loop. A new one can be created meanwhile,
            // and the old form's destructor leaves it in place because it compares before
            // clearing.
            TfrmResumo* resumo = frmResumo;
            frmResumo = nullptr;
            resumo->LimparMemoria();
            resumo->deleteLater();
        }
    };
    RegistrarResumoPedido(std::move(fabrica));
}
