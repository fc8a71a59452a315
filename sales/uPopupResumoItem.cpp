/*
 * Edits one order item in a pop-up: pairs per size, multiplier, discounts, brand and
 * personalisations. Editar loads an item through the setters and opens the dialog; AplicarNoItem
 * copies the result back, apart from the personalisation rows, which OkClick writes into the
 * item's own list. Changes of pairs, multiplier, gross price or percentage run UpdateTotal, which
 * derives the net price and the total. Where a write by code must not call back as if the user had
 * typed, SemEvento and SemEventos silence the control. The setters depend on each other's fields,
 * so their order in Editar matters.
 */
#include "sales/uPopupResumoItem.h"

#include "data/uCaixaColetiva.h"
#include "data/uDMSincronia.h"
#include "data/uPedidoItem.h"
#include "data/udmGlobal.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/VertScrollBox.h"
#include "library/fmx/VirtualNumPad.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TabControl.h"
#include "sales/LogCategory.h"
#include "sales/uGradeColuna.h"
#include "sales/uResumoCaixa.h"
#include "shell/uCaixaMarcacao.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <limits>

namespace {

constexpr float AlturaSemCaixas = 540;
constexpr float AlturaComCaixas = 600;
// Added to either height when the item can be personalised, which is when the tabs show.
constexpr float AlturaPersonalizacao = 50;
// Bounds of a column's width; columns that do not fit at the minimum run on inside the horizontal
// scroll box.
constexpr float MinColuna = 48;
constexpr float MaxColuna = 80;

double R2(double x) {
    return RoundHalfUp(x, 2);
}

QString TextoMoeda(double valor) {
    return FormatFloat("R$ 0.00", valor);
}

// A size column without its change event while code sets it.
template <class Work> void SemEvento(TGradeColuna* coluna, Work&& work) {
    // Without this, setting a column would run ColunaChange or MultChange, and pairs would be
    // added on top of the sum the caller sets itself. The handler is put back after the work, so
    // the user's changes are reported again.
    TGradeColuna::TValueChangeEvent evento = coluna->OnValueChange();
    coluna->SetOnValueChange({});
    work();
    coluna->SetOnValueChange(std::move(evento));
}

} // namespace

// The controls are found in the layout by style name. The size columns are made here once and
// reused for every item, with setNumeracao showing as many as the grid needs. They and FMultCol
// must exist before the setters at the end, because setPersonalizavel runs AjustarTamanho, which
// places them.
TPopupResumoItem::TPopupResumoItem(TControl* AOwner) : TPopDialog(AOwner), FOwner(AOwner) {
    setObjectName("popResumoItem");
    Title()->SetText("Resumo do item");
    Title()->SetVisible(true);
    FBGLayout = CriarLayResumo(RectContents());
    const auto texto = [this](const char* nome) { return FindComponentByStyle<TLabel>(FBGLayout, nome); };
    FReferencia = texto("lblRef");
    FReferenciaDesc = texto("lblRefDesc");
    FMarca = texto("lblMarca");
    FPares = texto("lblPares");
    FMult = texto("lblMult");
    FTotQtde = texto("lblTotQtde");
    FTotal = texto("lblTotal");
    FUnitario = texto("lblUnitario");
    FVrDesctoItem = texto("lblVrDescto");
    FTxtDesctoItem = texto("txtDesctoItem");
    FCXDisp = texto("txtCXDisp");
    FCXDispValue = texto("lblCXDispValue");
    FDesctoItem = FindComponentByStyle<TQKNumberEdit>(FBGLayout, "edtDesctoItem");
    FUnitarioDescto = FindComponentByStyle<TQKNumberEdit>(FBGLayout, "edtUnitarioDescto");
    FImage = FindComponentByStyle<TQKImage>(FBGLayout, "imgPad");
    FGrade = FindComponentByStyle(FBGLayout, "layGrade");
    FScrollGrade = FindComponentByStyle<TQKHorzScrollBox>(FBGLayout, "scrollGrade");
    FScrollCaixas = FindComponentByStyle<TQKHorzScrollBox>(FBGLayout, "scrollCaixas");
    FLayCaixas = FindComponentByStyle<TLayout>(FBGLayout, "layCaixas");
    FTabResumo = FindComponentByStyle<TTabControl>(FBGLayout, "tabResumo");
    FTabGrade = FindComponentByStyle<TTabItem>(FBGLayout, "tabGrade");
    FTabPersonalizacao = FindComponentByStyle<TTabItem>(FBGLayout, "tabPersonalizacao");
    FLayPersonalizacoes = FindComponentByStyle<TQKVertScrollBox>(FBGLayout, "layPersonalizacoes");
    FLayPersonalizacoesItens = FindComponentByStyle<TLayout>(FBGLayout, "layPersonalizacoesItens");
    FCheckPersonalizacaoConfirmada =
        FindComponentByStyle<TCaixaMarcacao>(FBGLayout, "CheckPersonalizacaoConfirmada");
    FSpnMarca = FindComponentByStyle(FBGLayout, "spnMarca");
    FLnMarca = FindComponentByStyle(FBGLayout, "lnMarca");

    ButtonOK()->SetOnClick([this](QObject*) { OkClick(); });
    ButtonCancel()->SetOnClick([this](QObject*) { CancelClick(); });
    FDesctoItem->SetUseMaxValue(true);
    FDesctoItem->SetMaxValue(100);
    FDesctoItem->SetOnChange([this](QObject*) { DesctoItemChange(); });
    FUnitarioDescto->SetOnChange([this](QObject*) { UnitarioDesctoChange(); });
    FImage->SetOnClick([this](QObject*) { ImageClick(); });
    FCheckPersonalizacaoConfirmada->SetOnChange([this](QObject*) { PersonalizacaoConfirmadaChange(); });
    // The three controls form one tap target; MarcaClick itself checks whether the brand may be
    // changed.
    for (TControl* marca : {static_cast<TControl*>(FMarca), FSpnMarca, FLnMarca}) {
        marca->SetHitTest(true);
        marca->SetOnClick([this](QObject*) { MarcaClick(); });
    }
    FMarca->SetOnResize([this](QObject*) { PosicionarMarca(); });
    const bool descontoItem = Ligado("PEDVENDA", "HABILITAR_DESCONTO_ITEM");
    FDesctoItem->SetVisible(descontoItem);
    FTxtDesctoItem->SetVisible(descontoItem);

    // Only the starting state: setNumeracao decides again for each item, adding the item's own
    // lock and its status.
    const bool travada = Ligado("PEDVENDA", "TRAVAR_GRADE_ITENS");
    for (int i = 0; i < MaxColunas; ++i) {
        auto* coluna = new TGradeColuna(FScrollGrade);
        coluna->setColor(AlphaColor(0xFFA8CF45));
        coluna->setFontColor(AlphaColor(0xFF2A350F));
        coluna->setBorderColor(AlphaColor(0xFF566C1C));
        coluna->setEnabled(!travada);
        // The captured index ties the column to the same position in FNumeracao.
        coluna->SetOnValueChange([this, i](TGradeColuna*, int antigo, int novo) { ColunaChange(i, antigo, novo); });
        FColunas[i] = coluna;
    }
    FMultCol = new TGradeColuna(FScrollGrade);
    FMultCol->setNumber("Mult");
    FMultCol->setColor(AlphaColor(0xFF8FAACB));
    FMultCol->setBorderColor(AlphaColor(0xFF314B6A));
    FMultCol->setFontColor(AlphaColor(0xFF314B6A));
    FMultCol->setSelectedColor(AlphaColor(0xFFB9CFF3));
    FMultCol->SetOnValueChange([this](TGradeColuna*, int, int novo) { MultChange(novo); });
    setPersonalizavel(false);
    setExibirCaixas(false);
    setMarca(QString());
    FLayCaixas->SetVisible(false);
    AjustarTamanho();
}

TPopupResumoItem::~TPopupResumoItem() = default;

// Only the exact text S counts as on. A failed read is logged and taken as off, so callers need no
// error handling of their own.
bool TPopupResumoItem::Ligado(const QString& Grupo, const QString& Chave) const {
    if (!dmGlobal)
        return false;
    try {
        return dmGlobal->getConfiguracao(Grupo, Chave, "N") == "S";
    } catch (const Exception& e) {
        // Without a company database open nothing is switched on.
        qCWarning(lcSales) << "Configuração" << Grupo << Chave << "não lida:" << e.Message();
        return false;
    }
}

TLabel* TPopupResumoItem::Texto(const QString& StyleName) const {
    return FindComponentByStyle<TLabel>(FBGLayout, StyleName);
}

// ---- filling from an order item

void TPopupResumoItem::Editar(TListaCompraItem& Item, const TContextoResumoItem& Contexto) {
    // The caller's picture wins; otherwise the thumbnail is read. A failed read leaves no bytes,
    // QImage::fromData then gives a null image and setImagem empties the picture, so the dialog
    // still opens.
    QImage imagem = Contexto.Imagem;
    if (imagem.isNull() && dmGlobal) {
        QByteArray bytes;
        try {
            dmGlobal->LoadThumbPad(Item.FReferencia, Item.FPadronizacao, bytes);
        } catch (const Exception& e) {
            qCWarning(lcSales) << "Miniatura de" << Item.FReferencia << "não lida:" << e.Message();
            bytes.clear();
        }
        imagem = QImage::fromData(bytes);
    }
    setImagem(imagem);
    setCodigoMarca(Item.FCodigoMarca);
    setUnitario(Item.UnitarioBruto());
    setUnitarioVKT(Item.UnitarioBrutoVKT());
    // The status and the lock go in before the grid because setNumeracao reads both. The grid in
    // turn goes before the reference, since setReferencia loads the boxes using FNumeracao and the
    // status.
    setSituacao(Item.FSituacao);
    setMultMax(Item.FMultMax);
    setTravarGrade(Item.FTravarGrade);
    setNumeracao(Item.FGrade);
    setMult(Item.FMult);
    setReferencia(Item.FReferencia);
    if (FSituacao == "R")
        setPares(Item.Pares());
    // The colour serves as the description unless the setting asks for the product's name; a
    // failed name lookup keeps the colour.
    QString descricao = Item.FCor;
    if (Ligado("PEDVENDA", "IMPRIMIR_DESCR_PRODUTO") && dmGlobal) {
        try {
            descricao = dmGlobal->ReferenciaNome(Item.FReferencia);
        } catch (const Exception& e) {
            qCWarning(lcSales) << "Nome da referência" << Item.FReferencia << "não lido:" << e.Message();
        }
    }
    setReferenciaDesc(descricao);
    setCxColet(Item.FCxColet);
    setDesctoPedido(Contexto.DescontoPedido);
    setDesctoPedidoTab(Contexto.DescontoTabelaPedido);
    // The amount goes in before the percentage: setVrDesctoItem does not refresh the totals, while
    // setDesctoItem does and so counts both.
    setVrDesctoItem(Item.VrDesconto());
    setVrAbatimento(Item.VrAbatimento());
    setDesctoItem(Item.PDesconto());
    setPadron(Item.FPadronizacao);
    setPrecoMin(Item.FPrecoMin);
    setPrecoMax(Item.FPrecoMax);
    setCodPrecoProd(Item.CodPrecoProd());
    setPersonalizavel(Item.FPersonalizavel);
    // This is the address of the item's own list. DoPopup builds the rows from it and OkClick
    // writes the choices back through it, so Item must stay alive and in place while the dialog is
    // in use.
    setPersonalizacoes(&Item.FPersonalizacoes);
    setPersonalizacaoConfirmada(Item.FPersonalizacaoConfirmada);
    Popup();
    setMarca(Item.FMarca);
}

// Copies the edited fields into the item. With status R the grid and the pairs are left as they
// were, because the size columns are locked for that status.
void TPopupResumoItem::AplicarNoItem(TListaCompraItem& Item) const {
    if (!Ligado("PEDVENDA", "TRAVAR_GRADE_ITENS"))
        Item.FTravarGrade = FTravarGrade;
    if (FSituacao != "R") {
        for (TNumero& numero : Item.FGrade)
            numero.Quantidade = getValue(numero.Numero);
        // The pairs are counted in 64 bits and capped at the largest int before they go into the
        // item.
        Item.setPares(int(std::min<qint64>(FParesValue, std::numeric_limits<int>::max())));
    }
    // The label shows Nenhuma for an item without a brand, so that word is turned back into an
    // empty name here.
    const QString marca = getMarca();
    Item.FMarca = marca == "Nenhuma" ? QString() : marca;
    Item.FCodigoMarca = FCodigoMarca;
    Item.FMult = FMultValue;
    Item.FCxColet = FCxColet;
    Item.FPrecoMin = FPrecoMin;
    Item.FPrecoMax = FPrecoMax;
    Item.FPersonalizacaoConfirmada = FPersonalizacaoConfirmada;
    Item.setCodPrecoProd(FCodPrecoProd);
    Item.setVrAbatimento(FVrAbatimento);
    Item.setUnitarioBrutoVKT(FUnitarioVKT);
    Item.setPDesconto(FDesctoItemValue);
    Item.setVrDesconto(FVrDesctoItemValue);
    Item.setUnitarioBruto(FUnitarioValue);
    // Runs last, once the quantities, prices and discounts are all in the item.
    Item.Calcular();
}

// ---- setters

void TPopupResumoItem::setImagem(const QImage& Value) {
    if (Value.isNull())
        FImage->Clear();
    else
        FImage->setBitmap(Value);
}

// Shows the grid in the reusable columns and hides the rest. The columns are set silently and the
// pairs are summed once at the end, with negative quantities counted as 0: 2, -1 and 3 give 5
// pairs. FSituacao and FTravarGrade must already be set.
void TPopupResumoItem::setNumeracao(const TNumeracao& Grid) {
    FNumeracao = Grid;
    const bool travada = Ligado("PEDVENDA", "TRAVAR_GRADE_ITENS") || FTravarGrade;
    const bool prontaEntrega = FSituacao == "R";
    qint64 pares = 0;
    for (int i = 0; i < MaxColunas; ++i) {
        TGradeColuna* coluna = FColunas[i];
        if (i >= Grid.size()) {
            coluna->SetVisible(false);
            continue;
        }
        SemEvento(coluna, [&] {
            coluna->setNumber(Grid.at(i).Numero);
            coluna->setValue(std::max(0, Grid.at(i).Quantidade));
        });
        coluna->SetVisible(true);
        const bool habilitada = !travada && !prontaEntrega;
        coluna->setEnabled(habilitada);
        coluna->SetOpacity(habilitada ? 1.f : 0.6f);
    }
    // Sizes past the columns are not shown, but their pairs stay in the item.
    for (const TNumero& numero : Grid)
        pares += std::max(0, numero.Quantidade);
    // The multiplier has its own setting and stays editable when only the sizes are locked.
    const bool multBloqueado = Ligado("PEDVENDA", "BLOQUEAR_MULTIPLICADOR");
    FMultCol->setEnabled(!multBloqueado);
    FMultCol->SetOpacity(multBloqueado ? 0.6f : 1.f);
    setPares(pares);
    // The column width depends on how many sizes FNumeracao holds, so the layout is redone after
    // every new grid.
    AjustarTamanho();
}

void TPopupResumoItem::setPares(qint64 Value) {
    FParesValue = Value;
    FPares->SetText(QString::number(Value));
    UpdateTotal();
}

void TPopupResumoItem::setMult(int Value) {
    FMultValue = Value;
    FMult->SetText(QString::number(Value));
    // The column is set silently because the field and the label are already up to date; a change
    // made by the user arrives through MultChange instead.
    SemEvento(FMultCol, [&] { FMultCol->setValue(Value); });
    UpdateTotal();
}

void TPopupResumoItem::setMultMax(int Value) {
    FMultMax = Value;
    FCXDispValue->SetText(QString::number(Value));
}

void TPopupResumoItem::setUnitario(double Value) {
    FUnitarioValue = Value;
    FUnitario->SetText(TextoMoeda(Value));
    UpdateTotal();
}

// Raises the flag that DesctoItemChange and UnitarioDesctoChange test, then restores its former
// value rather than false, so a nested call does not end the outer one's silence early.
void TPopupResumoItem::SemEventos(TQKNumberEdit* Edit, double Value) {
    const bool antes = FAtualizando;
    FAtualizando = true;
    Edit->SetValue(Value);
    FAtualizando = antes;
}

// Keeps the percentage between 0 and 100. A typed 120 becomes 100 and is written back even while
// the edit has the focus, whereas a typed 12 leaves the text alone so that the cursor and a
// half-typed number are not disturbed.
void TPopupResumoItem::setDesctoItem(double Value) {
    const double p = std::clamp(Value, 0.0, 100.0);
    FDesctoItemValue = p;
    // While typing the edit keeps the user's text unless it had to be capped.
    if (!FDesctoItem->IsFocused() || p != Value)
        SemEventos(FDesctoItem, p);
    // When net prices may be edited, a percentage being typed replaces the amount discount instead
    // of adding to it. The amount is cleared before UpdateTotal so the new net price leaves it
    // out.
    if (Ligado("PEDVENDA", "EDITAR_UNITARIO_LIQUIDO") && FDesctoItem->IsFocused())
        setVrDesctoItem(0);
    UpdateTotal();
}

// Takes a net price, at most the gross one. With the setting on and the edit focused, it becomes
// an amount discount: gross 100 and typed 90 store a discount of 10 and a percentage of 0. Without
// the focus, UpdateTotal derives the net price again from the discounts.
void TPopupResumoItem::setUnitarioDescto(double Value) {
    const double x = std::min(Value, FUnitarioValue);
    FUnitarioDesctoValue = x;
    const bool focado = FUnitarioDescto->IsFocused();
    if (!focado || x != Value)
        SemEventos(FUnitarioDescto, x);
    if (Ligado("PEDVENDA", "EDITAR_UNITARIO_LIQUIDO") && focado) {
        setVrDesctoItem(FUnitarioValue - x);
        FDesctoItemValue = 0;
        SemEventos(FDesctoItem, 0);
    }
    UpdateTotal();
}

void TPopupResumoItem::DesctoItemChange() {
    if (!FAtualizando)
        setDesctoItem(FDesctoItem->Value());
}

void TPopupResumoItem::UnitarioDesctoChange() {
    if (!FAtualizando)
        setUnitarioDescto(FUnitarioDescto->Value());
}

// Stores and shows the amount only; callers must go on to something that runs UpdateTotal, as
// setDesctoItem and setUnitarioDescto do.
void TPopupResumoItem::setVrDesctoItem(double Value) {
    FVrDesctoItemValue = Value;
    FVrDesctoItem->SetText(TextoMoeda(Value));
}

void TPopupResumoItem::setTotal(double Value) {
    FTotalValue = Value;
    FTotal->SetText(TextoMoeda(Value));
}

void TPopupResumoItem::setTotQtde(qint64 Value) {
    FTotQtdeValue = Value;
    FTotQtde->SetText(QString::number(Value));
}

// An empty name is shown as Nenhuma, and getMarca returns that shown text, not an empty string.
void TPopupResumoItem::setMarca(const QString& Value) {
    FMarca->SetText(Value.isEmpty() ? QStringLiteral("Nenhuma") : Value);
    PosicionarMarca();
}

QString TPopupResumoItem::getMarca() const {
    return FMarca->Text();
}

// Also reloads the boxes, so the status and the grid have to be set before the reference.
void TPopupResumoItem::setReferencia(const QString& Value) {
    FReferencia->SetText(Value);
    CarregarCaixas();
}

QString TPopupResumoItem::getReferencia() const {
    return FReferencia->Text();
}

void TPopupResumoItem::setReferenciaDesc(const QString& Value) {
    FReferenciaDesc->SetText(Value);
}

QString TPopupResumoItem::getReferenciaDesc() const {
    return FReferenciaDesc->Text();
}

void TPopupResumoItem::setPersonalizavel(bool Value) {
    FPersonalizavel = Value;
    FTabResumo->SetTabPosition(Value ? TTabPosition::Bottom : TTabPosition::None);
    AjustarTamanho();
}

void TPopupResumoItem::setPersonalizacaoConfirmada(bool Value) {
    FPersonalizacaoConfirmada = Value;
    // The handler is taken off while the box is set, otherwise PersonalizacaoConfirmadaChange
    // would run its check and could show its warning for a value set by code.
    TNotifyEvent evento = FCheckPersonalizacaoConfirmada->OnChange();
    FCheckPersonalizacaoConfirmada->SetOnChange({});
    FCheckPersonalizacaoConfirmada->SetChecked(Value);
    FCheckPersonalizacaoConfirmada->SetOnChange(std::move(evento));
}

void TPopupResumoItem::setExibirCaixas(bool Value) {
    FExibirCaixas = Value;
    FCXDisp->SetVisible(Value);
    FCXDispValue->SetVisible(Value);
}

int TPopupResumoItem::getValue(const QString& Numero) const {
    // Sizes with a column are read from the column, and those past the last column from
    // FNumeracao. A size that is not in the grid gives 0, and with duplicates the first match
    // counts.
    for (int i = 0; i < FNumeracao.size(); ++i)
        if (FNumeracao.at(i).Numero == Numero)
            return i < MaxColunas ? std::max(0, FColunas[i]->Value()) : FNumeracao.at(i).Quantidade;
    return 0;
}

void TPopupResumoItem::setValue(const QString& Numero, int Value) {
    // For a shown size the column's change event carries the difference into the pairs through
    // ColunaChange. A size past the columns has no event, so its difference is added here: 12
    // pairs with that size going from 2 to 5 give 15. An unknown size is ignored.
    for (int i = 0; i < FNumeracao.size(); ++i)
        if (FNumeracao.at(i).Numero == Numero) {
            if (i < MaxColunas) {
                FColunas[i]->setValue(Value);
            } else {
                const int antigo = FNumeracao[i].Quantidade;
                FNumeracao[i].Quantidade = Value;
                setPares(FParesValue + Value - antigo);
            }
            return;
        }
}

// ---- grid, multiplier and totals

void TPopupResumoItem::ColunaChange(int Index, int OldValue, int NewValue) {
    // A negative old value was counted as 0 in the sum, so it is taken as 0 here too. Adding only
    // the difference keeps the pairs of sizes that have no column.
    const int antigo = std::max(0, OldValue);
    if (Index < FNumeracao.size())
        FNumeracao[Index].Quantidade = NewValue;
    setPares(FParesValue + NewValue - antigo);
}

void TPopupResumoItem::MultChange(int NewValue) {
    FMultValue = NewValue;
    FMult->SetText(QString::number(NewValue));
    UpdateTotal();
}

// Derives the quantity, net price and total from the fields. Twelve pairs with multiplier 3 give
// 36. Away from the net price edit, a gross price of 33.33 with an amount of 2.00 and 10% gives
// 3.33 for the percentage, a net of 28.00 and a total of 1008.00.
void TPopupResumoItem::UpdateTotal() {
    setTotQtde(FParesValue * FMultValue);
    const double u = FUnitarioValue;
    const bool focado = FUnitarioDescto->IsFocused();
    double n;
    // While the net price is being typed, the typed value counts, capped at the gross price; the
    // discounts are not applied to it again.
    if (focado) {
        n = std::min(FUnitarioDescto->Value(), u);
    } else {
        // Both discounts are taken from the gross price, so the percentage is not reduced by the
        // amount. Rounding to cents happens inside the percentage step.
        n = u - FVrDesctoItemValue;
        if (FDesctoItemValue > 0)
            n -= u - R2(u - R2(u * FDesctoItemValue / 100));
    }
    // The order and price-table discounts are the order's: the editor's total leaves them out.
    setTotal(double(FTotQtdeValue) * n);
    // Writing to the edit while it has the focus would replace what the user is typing.
    // FUnitarioDesctoValue takes the result either way, and ValidarGrupo1 checks that field.
    if (!focado)
        SemEventos(FUnitarioDescto, n);
    FUnitarioDesctoValue = n;
}

// Clears the quantities silently, so FParesValue and the totals keep their old values; a caller
// that goes on editing must call setPares(0), as CaixaSelect does.
void TPopupResumoItem::ZerarColunas() {
    for (TGradeColuna* coluna : FColunas)
        SemEvento(coluna, [&] { coluna->setValue(0); });
    for (TNumero& numero : FNumeracao)
        numero.Quantidade = 0;
}

void TPopupResumoItem::AjustarTamanho() {
    // Narrow windows leave 40 free across the width; wider ones use the fixed maximum.
    const float largura = Width() <= MaxLargura ? std::max(0.f, Width() - 40) : MaxLargura;
    const bool comCaixas = FLayCaixas && FLayCaixas->Visible();
    const float altura =
        (comCaixas ? AlturaComCaixas : AlturaSemCaixas) + (FPersonalizavel ? AlturaPersonalizacao : 0);
    RectJanela()->SetSize(largura, altura);
    const int tamanhos = std::min<int>(int(FNumeracao.size()), MaxColunas);
    // The extra one is the multiplier's column. At a width of 800, 11 sizes give 784 / 12, about
    // 65 each; at 400, 9 sizes would get 38.4 and are raised to 48.
    FMaxColSize = std::clamp((largura - 16) / float(tamanhos + 1), MinColuna, MaxColuna);
    float x = 8;
    for (int i = 0; i < tamanhos; ++i) {
        FColunas[i]->SetBounds(x, 8, FMaxColSize, TGradeColuna::ColumnHeight);
        // Stepping one less than the width makes neighbouring columns share a border line.
        x += FMaxColSize - 1;
    }
    FMultCol->SetBounds(x, 8, FMaxColSize, TGradeColuna::ColumnHeight);

    // The header's five lines: three columns of caption and value right of the picture.
    const float x0 = 170;
    // Each of the three columns is at least 120 wide. At a width of 778 they are (778 - 178) / 3 =
    // 200, which leaves 200 - 92 - 6 = 102 for a value.
    const float coluna = std::max(120.f, (largura - x0 - 8) / 3);
    const float legenda = 92;
    const auto linha = [](int i) { return 5 + 24.5f * i; };
    // A name that is not in the layout is skipped, and a width that comes out negative becomes 0.
    const auto por = [this](const char* nome, float px, float py, float w, float h = 23) {
        if (TControl* c = FindComponentByStyle(FBGLayout, QString::fromLatin1(nome)))
            c->SetBounds(px, py, std::max(0.f, w), h);
    };
    const auto par = [&](const char* txt, const char* valor, int col, int lin, float largo = 0) {
        const float px = x0 + col * coluna;
        por(txt, px, linha(lin), legenda);
        por(valor, px + legenda, linha(lin), (largo > 0 ? largo : coluna) - legenda - 6);
    };
    por("lblRef", x0, linha(0), 150, 24);
    por("lblRefDesc", x0 + 150, linha(0), largura - x0 - 158, 24);
    por("txtMarca", x0, linha(1), legenda);
    par("txtCXDisp", "lblCXDispValue", 2, 1);
    par("txtPares", "lblPares", 0, 2);
    par("txtMult", "lblMult", 1, 2);
    par("txtTotQtde", "lblTotQtde", 2, 2);
    par("txtUnitario", "lblUnitario", 0, 3);
    par("txtVrDescto", "lblVrDescto", 2, 3);
    par("txtTotal", "lblTotal", 1, 4);
    const float edit = std::min(120.f, coluna - legenda - 10);
    por("txtDesctoItem", x0 + coluna, linha(3), legenda);
    por("edtDesctoItem", x0 + coluna + legenda, linha(3) - 1, edit, 24);
    por("txtUnitarioDescto", x0, linha(4), legenda);
    por("edtUnitarioDescto", x0 + legenda, linha(4) - 1, edit, 24);
    // The brand's label is placed separately because its width follows its text.
    PosicionarMarca();
}

void TPopupResumoItem::PosicionarMarca() {
    if (!FMarca || !FSpnMarca)
        return;
    // These numbers repeat AjustarTamanho's: 170 and the 92 of the caption, the second line at
    // 29.5, and 178 as 170 + 8. Change them together, or the brand drifts away from its caption.
    const float x0 = 170 + 92;
    const float y = 5 + 24.5f;
    const float largura = RectJanela()->Width();
    // The name may span two columns less the caption and 34 for the button and a gap. At a width
    // of 778 that is 400 - 92 - 34 = 274, so the button ends 10 before the third column.
    const float maximo = std::max(40.f, 2 * std::max(120.f, (largura - 178) / 3) - 92 - 34);
    const float texto = std::min(maximo, float(FMarca->MeasureText(FMarca->Text()).width()) + 2);
    // Setting the bounds can fire the label's resize event, which calls this method again;
    // skipping an unchanged size ends that loop.
    if (std::abs(FMarca->Width() - texto) > 0.5f || FMarca->X() != x0)
        FMarca->SetBounds(x0, y, texto, 23);
    FSpnMarca->SetBounds(x0 + texto, y - 1, 24, 24);
    FLnMarca->SetBounds(x0, y + 23 - 3, texto + 24, 1);
}

void TPopupResumoItem::DoResize() {
    AjustarTamanho();
    // An open box list is laid out again for the new size.
    for (TResumoCaixa* caixa : FCaixas)
        if (caixa->PopupCaixas() && caixa->PopupCaixas()->isOpen())
            caixa->PopupCaixas()->Organize();
}

// ---- boxes

void TPopupResumoItem::CarregarCaixas() {
    // The old boxes go first, so an item without boxes, with status R or with a failed lookup ends
    // with none. A failed lookup shows its message and leaves the list empty.
    Liberar(FCaixas);
    if (dmGlobal && FSituacao != "R") {
        std::vector<TCaixaReferencia> caixas;
        try {
            caixas = CaixasReferencia(*dmGlobal, FReferencia->Text(), FNumeracao);
        } catch (const Exception& e) {
            MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        }
        float x = 8;
        for (std::size_t j = 0; j < caixas.size(); ++j) {
            auto* caixa = new TResumoCaixa(FScrollCaixas);
            caixa->setText(caixas[j].Descricao);
            caixa->setCodigo(caixas[j].Codigo);
            caixa->Position()->SetPoint(x, 0);
            x += caixa->Width() + 10;
            caixa->SetOnSelect([this](QObject* s, const TNumeracao& g) { CaixaSelect(s, g); });
            caixa->CarregarCaixas(std::move(caixas[j].Grade));
            FCaixas.append(caixa);
        }
    }
    // The row takes up space only when at least one box is visible; AjustarTamanho then picks the
    // height of 600 instead of 540.
    const bool algumaCaixa = std::any_of(FCaixas.begin(), FCaixas.end(), [](TResumoCaixa* c) { return c->Visible(); });
    FLayCaixas->SetVisible(FSituacao != "R" && algumaCaixa);
    AjustarTamanho();
}

void TPopupResumoItem::CaixaSelect(QObject*, const TNumeracao& Grid) {
    // Replaces the quantities with the box's. Clearing is silent, so the pairs are set to 0 by
    // hand, and each setValue then adds its own: sizes with 2 and 3 pairs take the sum from 0 to 2
    // to 5. Sizes missing from the item's grid are ignored.
    ZerarColunas();
    setPares(0);
    for (const TNumero& entrada : Grid)
        setValue(entrada.Numero, entrada.Quantidade);
}

// ---- opening and closing

void TPopupResumoItem::PopupResumo() {
    // Decided at each opening from the setting and the status; MarcaClick relies on this flag.
    FMarcaEditavel = Ligado("PEDVENDA", "ALTERAR_MARCA") && FSituacao != "R";
    FSpnMarca->SetVisible(FMarcaEditavel);
    FLnMarca->SetVisible(FMarcaEditavel);
    const bool descontoItem = Ligado("PEDVENDA", "HABILITAR_DESCONTO_ITEM");
    FDesctoItem->SetVisible(descontoItem);
    FTxtDesctoItem->SetVisible(descontoItem);
    PosicionarMarca();
}

void TPopupResumoItem::DoPopup() {
    TPopDialog::DoPopup();
    for (TGradeColuna* coluna : FColunas)
        coluna->Clear();
    FMultCol->Clear();
    FTabResumo->SetActiveTab(FTabGrade);
    FScrollGrade->Scroll(0, 0);
    // The rows are rebuilt from the item's list at each opening, so choices left over from an
    // earlier cancelled edit are dropped.
    LimparPersonalizacoes();
    if (FPersonalizacoes)
        for (int i = 0; i < FPersonalizacoes->size(); ++i)
            AddPersonalizacaoList(i);
    FLayPersonalizacoes->Scroll(0, 0);
    // The net price can be typed only when the order itself has no discount, so FDesctoPedido must
    // be set before the dialog opens.
    FUnitarioDescto->setEnabled(Ligado("PEDVENDA", "EDITAR_UNITARIO_LIQUIDO") && FDesctoPedido == 0);
    PopupResumo();
    AjustarTamanho();
    UpdateTotal();
}

void TPopupResumoItem::setIsOpen(bool Value) {
    // Read before the base call changes the state, so DoClose runs only when an open dialog closes
    // and not when a closed one is told to close again.
    const bool fechando = isOpen() && !Value;
    TPopDialog::setIsOpen(Value);
    if (fechando)
        DoClose();
}

void TPopupResumoItem::DoClose() {
    for (TGradeColuna* coluna : FColunas)
        coluna->Clear();
    FMultCol->Clear();
    // Box lists still open are closed with the dialog, so none is left over the form.
    for (TResumoCaixa* caixa : FCaixas)
        if (caixa->PopupCaixas() && caixa->PopupCaixas()->isOpen())
            caixa->PopupCaixas()->ClosePopup();
}

void TPopupResumoItem::RemoverFoco() {
    // A pending custom quantity is taken as typed, as leaving its cell would.
    if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing(); pad && pad->IsOpen())
        pad->Close();
    // Only a focus inside this dialog is dropped; other controls of the window keep theirs.
    if (QWidget* foco = window()->focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
}

// ---- personalisations

void TPopupResumoItem::LimparPersonalizacoes() {
    Liberar(FPersonalizacaoItens);
    FLayPersonalizacoesItens->SetHeight(0);
}

void TPopupResumoItem::AddPersonalizacaoList(int Index) {
    const TPersonalizacao& personalizacao = FPersonalizacoes->at(Index);
    auto* item = new TPersonalizacaoItem(FLayPersonalizacoesItens, FOwner);
    // The row remembers its position in the list, which OkClick uses to write the choices back to
    // the right entry.
    item->FIdx = Index;
    item->setIdentificacao(personalizacao.FIdentif_Desc);
    item->setMateriais(&personalizacao.FMateriais);
    item->setMaterial(personalizacao.FMaterial);
    item->setCor(personalizacao.FCor);
    item->setTipo(personalizacao.FTipo);
    item->setConfirmacao(FCheckPersonalizacaoConfirmada);
    item->SetBounds(0, TPersonalizacaoItem::RowHeight * Index, FLayPersonalizacoesItens->Width(),
                    TPersonalizacaoItem::RowHeight);
    item->SetAnchors(Ui::akLeft | Ui::akTop | Ui::akRight);
    FPersonalizacaoItens.append(item);
    FLayPersonalizacoesItens->SetHeight(TPersonalizacaoItem::RowHeight * FPersonalizacoes->size());
}

void TPopupResumoItem::PersonalizacaoConfirmadaChange() {
    // Ticking is refused while a row is incomplete: the box is unticked silently, which also
    // resets the field. Unticking needs no check.
    if (FCheckPersonalizacaoConfirmada->Checked())
        for (const TPersonalizacaoItem* item : FPersonalizacaoItens)
            if (!item->Preenchida()) {
                MessageBoxSys("É necessário preencher todas as personalizações.", TMsgDlgType::mtWarning, mbOK);
                setPersonalizacaoConfirmada(false);
                return;
            }
    FPersonalizacaoConfirmada = FCheckPersonalizacaoConfirmada->Checked();
}

// ---- brand and picture

void TPopupResumoItem::MarcaClick() {
    if (!FMarcaEditavel || !dmGlobal)
        return;
    // The brand search is created at the first use and kept for later ones; its query and handler
    // are set again each time.
    if (!PesquisaMarca)
        PesquisaMarca = new TPesquisaMarca(FOwner);
    TPesquisaMarca& pesquisa = *PesquisaMarca;
    pesquisa.setLayout(FOwner);
    pesquisa.setSQLPesquisa(&dmGlobal->sqlMarcaPesquisa);
    // The search belongs to the owner and may outlive this dialog, so the handler checks the
    // guarded pointer before touching it.
    QPointer<TPopupResumoItem> self(this);
    pesquisa.setOnOKClick([self](QObject* Sender, const QString& Codigo, const QString& Texto) {
        static_cast<TPesquisaMarca*>(Sender)->setIsOpen(false);
        if (!self)
            return;
        // A code that arrives in single quotes loses them, so '12' becomes 12; the length check
        // leaves a lone quote as it is.
        QString codigo = Codigo.trimmed();
        if (codigo.size() >= 2 && codigo.startsWith('\'') && codigo.endsWith('\''))
            codigo = codigo.mid(1, codigo.size() - 2);
        self->setMarca(Texto);
        // The code must be stored before the price is worked out again, because
        // ReprocessarUnitario reads FCodigoMarca.
        self->setCodigoMarca(codigo);
        self->ReprocessarUnitario();
    });
    pesquisa.Popup();
}

// A calculator function, when set, takes the place of the database lookup; with neither, the
// current price stays.
void TPopupResumoItem::ReprocessarUnitario() {
    const QString marca = FCodigoMarca;
    TPrecoItem preco;
    if (FCalculaUnitario)
        preco = FCalculaUnitario(FReferencia->Text(), FPadron, marca);
    else if (dmSincronia)
        preco = BuscarPrecoItem(*dmSincronia, FReferencia->Text(), FPadron, marca);
    else
        return;
    setVrAbatimento(preco.VrAbatimento);
    setUnitario(preco.UnitarioBruto);
    setUnitarioVKT(preco.UnitarioBrutoVKT);
    setPrecoMin(preco.PrecoMin);
    setPrecoMax(preco.PrecoMax);
    // The amount is set before the percentage so that the UpdateTotal run by setDesctoItem sees
    // the new price and both new discounts.
    setVrDesctoItem(preco.VrDesconto);
    setDesctoItem(preco.pDesconto);
    setCodPrecoProd(preco.CodPrecoProd);
}

void TPopupResumoItem::ImageClick() {
    if (!dmGlobal || !FMostrarImagem)
        return;
    QByteArray imagem;
    // The picture is read for the current reference and FPadron at each tap, and nothing opens
    // when no bytes come back.
    dmGlobal->LoadPad(FReferencia->Text(), FPadron, imagem);
    if (!imagem.isEmpty())
        FMostrarImagem(imagem);
}

// ---- OK and Cancel

QString TPopupResumoItem::ValidarGrupo1() const {
    // Returns the message of the first rule that fails, or an empty string when all pass.
    if (Ligado("PEDVENDA", "PREENCHER_MARCA") && FCodigoMarca.isEmpty())
        return "Preenchimento da Marca é obrigatório.";
    if (FMultValue == 0)
        return "Multiplicador de grade inválido.";
    if (FParesValue == 0)
        return "Quantidade de pares inválida.";
    // A limit of 0 means no limit. The price is the one UpdateTotal left: gross 10 with an amount
    // of 8 and 30% gives 10 - 8 - 3 = -1, which the last rule refuses even without a minimum.
    const double n = FUnitarioDesctoValue;
    if (FPrecoMax > 0 && n > FPrecoMax)
        return "O Preço Unitario Líquido não pode ser superior a " + FormatCurr("R$ #,##0.00", FPrecoMax);
    if (FPrecoMin > 0 && n < FPrecoMin)
        return "O Preço Unitario Líquido não pode ser inferior a " + FormatCurr("R$ #,##0.00", FPrecoMin);
    // An amount discount together with a percentage can take the price below nothing.
    if (R2(n) < 0)
        return "O Preço Unitario Líquido não pode ser inferior a " + FormatCurr("R$ #,##0.00", 0);
    return {};
}

QString TPopupResumoItem::ValidarGrupo2() const {
    // With status R only the stock counts: the multiplier is the number of boxes and may not pass
    // FMultMax. The rules below do not apply to it.
    if (FSituacao == "R") {
        if (FMultValue > FMultMax)
            return QStringLiteral("Este produto possui apenas %1 caixa(s) no estoque.").arg(FMultMax);
        return {};
    }
    if (!ValidaCxColetiva(FParesValue, FMultValue, FCxColet, Ligado("PEDVENDA", "MULTIPLICADOR_OBRIGATORIO")))
        return "A quantidade de pares não pode ser diferente de: " + FCxColet;
    // Stays -1, meaning no limit, when the setting is missing, is not a number or cannot be read;
    // 0 also sets no limit.
    int limite = -1;
    if (dmGlobal) {
        try {
            limite = StrToIntDef(dmGlobal->getConfiguracao("ITENSPV", "QTDE_MAX_PARES", "-1"), -1);
        } catch (const Exception& e) {
            qCWarning(lcSales) << "Limite de pares por item não lido:" << e.Message();
            limite = -1;
        }
    }
    // The limit applies to pairs times multiplier: 12 pairs with multiplier 3 are 36 and fail a
    // limit of 30.
    if (limite > 0 && FTotQtdeValue > limite)
        return QStringLiteral("A quantidade de pares não pode ser maior que %1 pares.").arg(limite);
    if (FPersonalizavel && !FCheckPersonalizacaoConfirmada->Checked())
        return "É necessário confirmar a personalização.";
    return {};
}

void TPopupResumoItem::OkClick() {
    // Pending typing is settled first, so the checks see the final quantities and prices.
    RemoverFoco();
    QString erro = ValidarGrupo1();
    // Both groups are checked, and a message from the second replaces one from the first, so only
    // one message is shown.
    if (const QString segundo = ValidarGrupo2(); !segundo.isEmpty())
        erro = segundo;
    if (!erro.isEmpty()) {
        MessageBoxSys(erro, TMsgDlgType::mtError, mbOK);
        return;
    }
    // Material and colour go straight into the item's list. The index is checked in case the list
    // has become shorter since the rows were built.
    if (FPersonalizavel && FPersonalizacoes)
        for (const TPersonalizacaoItem* item : FPersonalizacaoItens)
            if (item->FIdx < FPersonalizacoes->size()) {
                TPersonalizacao& personalizacao = (*FPersonalizacoes)[item->FIdx];
                personalizacao.FMaterial = item->Material();
                personalizacao.FCor = item->Cor();
            }
    FImage->Clear();
    // The result is set before closing, and FOnChange is called once the dialog is closed. The
    // quantities are cleared only after that, because a handler that calls AplicarNoItem still
    // reads them through getValue.
    SetModalResult(mrOk);
    setIsOpen(false);
    if (FOnChange)
        FOnChange(this);
    ZerarColunas();
}

// Leaves the item alone: FOnChange is not called and the rows' choices are not written back. The
// quantities are cleared as after OK.
void TPopupResumoItem::CancelClick() {
    FImage->Clear();
    RemoverFoco();
    SetModalResult(mrCancel);
    setIsOpen(false);
    ZerarColunas();
}
