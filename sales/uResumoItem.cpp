/*
 * Builds the card that shows one order item and keeps its labels, grid picture and line total in
 * step with the values set on it. MontarResumoItem creates the parts under style names, and the
 * constructor finds them again by those names, so the two must change together. Pairs, multiplier
 * and the descriptive texts live only in their labels, while prices and the size grid are kept in
 * fields. The price setters end in CalculaUnitario, which refreshes the unit price and then the
 * total. ItemChange carries the editor's result into the card in one pass, and taps and gestures
 * leave as events for the owner to handle.
 */
#include "sales/uResumoItem.h"

#include "data/uPedidoItem.h"
#include "data/udmGlobal.h"
#include "library/GridPicture.h"
#include "library/MaterialIcons.h"
#include "library/fmx/Image.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesComponentes.h"
#include "library/uLayout.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

// A setting that is absent counts as "N", and without the global data module the answer is false.
bool Ligado(const char* grupo, const char* chave) {
    return dmGlobal && StringToBoolean(dmGlobal->getConfiguracao(grupo, chave, "N"));
}

// Hit testing is off so that a tap on a text reaches the card underneath; the text is trimmed when
// it outgrows the width given.
TText* Texto(QWidget* parent, const QString& estilo, float x, float y, float w, float h, float fonte,
             const QString& texto = {}, bool negrito = false) {
    auto* t = new TText(parent);
    t->SetStyleName(estilo);
    t->SetBounds(x, y, w, h);
    t->SetFontSize(fonte);
    t->SetFontBold(negrito);
    t->SetHorzTextAlign(TTextAlign::Leading);
    t->SetTrimming(true);
    t->SetText(texto);
    t->SetHitTest(false);
    return t;
}

// A fixed caption in grey before a value: never cut, so its width must hold it.
TText* Legenda(QWidget* parent, const QString& estilo, const QString& texto, float x, float y, float w) {
    TText* legenda = Texto(parent, estilo, x, y, w, 22, 13, texto);
    legenda->SetFontColor(QColor(0x70, 0x70, 0x70));
    legenda->SetTrimming(false);
    return legenda;
}

// The item discount's caption, "DESC.:" whole at its font.
constexpr float LarguraDesconto = 56;

// The right-hand block follows the card's right edge.
void Direita(TControl* c) {
    c->SetAnchors(Ui::akTop | Ui::akRight);
}

} // namespace

// All positions assume a width of 849; the anchors adapt them when the card is stretched. Creation
// order is also stacking order: the background comes first, and the translucent selection
// rectangle follows the picture it has to tint.
TLayout* MontarResumoItem(QWidget* parent) {
    auto* raiz = new TLayout(parent);
    raiz->SetStyleName("layResumoItem");
    raiz->SetBounds(0, 0, 849, 145);
    raiz->SetHitTest(false);

    auto* bg = new TRectangle(raiz);
    bg->SetStyleName("background");
    bg->SetBounds(0, 0, 849, 137);
    bg->SetAnchors(Ui::akLeft | Ui::akTop | Ui::akRight);
    bg->Fill()->SetColor(Qt::white);
    bg->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    bg->SetSides(Ui::Bottom);
    bg->SetHitTest(false);

    auto* img = new TQKImage(raiz);
    img->SetStyleName("imgPad");
    img->SetBounds(8, 5, 160, 127);
    img->SetHitTest(false);

    auto* selecao = new TRectangle(raiz);
    selecao->SetStyleName("rectSelecao");
    selecao->SetBounds(8, 5, 160, 127);
    selecao->Fill()->SetColor(AlphaColor(0xFF8FAACB));
    selecao->Stroke()->SetKind(TBrushKind::None);
    selecao->SetOpacity(0.45f);
    selecao->SetVisible(false);
    selecao->SetHitTest(false);

    auto* principal = new TQKImage(raiz);
    principal->SetStyleName("rectPrincipal");
    principal->SetBounds(12, 9, 32, 32);
    // Rendered on the first call and shared by all later cards.
    static const QImage marca =
        MaterialIcons::Pixmap("check_circle", QColor(0x1E, 0x88, 0xE5), 32, 2).toImage();
    principal->setBitmap(marca);
    principal->SetVisible(false);
    principal->SetHitTest(false);

    Texto(raiz, "lblRef", 178, 4, 300, 26, 18, {}, true);
    Texto(raiz, "lblDescProd", 178, 29, 340, 22, 14);
    Legenda(raiz, {}, "COR:", 178, 51, 40);
    Texto(raiz, "lblDescPadroniz", 218, 51, 150, 22, 14);
    Legenda(raiz, {}, "MARCA:", 372, 51, 56);
    Texto(raiz, "lblMarca", 428, 51, 140, 22, 14);
    Texto(raiz, "lblPersonalizacao", 178, 66, 400, 13, 10)->SetFontColor(QColor(0x55, 0x55, 0x55));

    // Quantities and money on the right, above the grid picture.
    const struct {
        const char* Legenda;
        const char* Valor;
        float X, Y, WLegenda, WValor;
        bool Negrito;
    } direita[] = {
        {"TOTAL:", "lblTotal", 600, 6, 54, 190, true},
        {"QTDE:", "lblPares", 600, 29, 46, 50, false},
        {"MULT:", "lblMult", 700, 29, 46, 40, false},
        {"UNIT:", "lblUnitario", 600, 51, 46, 84, false},
        {"DESC.:", "lblPDescto", 732, 51, 0, 60, false},
    };
    for (const auto& d : direita) {
        // A caption width of 0 marks a row whose caption is created after the loop. Its value
        // still leaves the caption's room: "DESC.:" at 732 puts the value at 732 + 56 = 788,
        // ending at 848, just inside the 849 of the card.
        if (d.WLegenda > 0) {
            Direita(Legenda(raiz, {}, d.Legenda, d.X, d.Y, d.WLegenda));
        }
        TText* valor = Texto(raiz, d.Valor, d.X + (d.WLegenda > 0 ? d.WLegenda : LarguraDesconto), d.Y, d.WValor, 22,
                             d.Negrito ? 17 : 14, {}, d.Negrito);
        Direita(valor);
    }
    // The item discount's caption is its own part: it hides with the value.
    Direita(Legenda(raiz, "txtPDescto", "DESC.:", 732, 51, LarguraDesconto));
    return raiz;
}

// One hidden model, owned by the layout form. The QPointer turns null if that form is destroyed,
// and the next call then builds a new model instead of returning a dangling pointer.
TLayout* layResumoItem() {
    static QPointer<TLayout> modelo;
    if (!modelo) {
        modelo = new TLayout(frmLayout());
        modelo->setObjectName("layResumoItem");
        modelo->SetSize(849, 145);
        modelo->SetVisible(false);
        MontarResumoItem(modelo);
    }
    return modelo;
}

// Joins the customisations with " / ", each as identification, material and colour. The colour is
// looked up only inside the matching material, so an unknown material leaves the identification
// alone and an unknown colour leaves identification and material. With a part "Sole" in "Rubber"
// and "Black", then a part "Lace" of unknown material, the result is "Sole Rubber Black / Lace".
QString TextoPersonalizacao(const TPersonalizacoes& personalizacoes) {
    QString texto;
    for (int i = 0; i < personalizacoes.size(); ++i) {
        const TPersonalizacao& p = personalizacoes[i];
        if (i > 0)
            texto += " / ";
        texto += p.FIdentif_Desc;
        for (const TMaterial& m : p.FMateriais) {
            if (m.FCodigo != p.FMaterial)
                continue;
            texto += " " + m.FDescricao;
            for (const TCor& c : m.FCores)
                if (c.FCodigo == p.FCor) {
                    texto += " " + c.FDescricao;
                    break;
                }
            break;
        }
    }
    return texto;
}

TResumoItem::TResumoItem(QWidget* AOwner) : TLayout(AOwner) {
    SetSize(849, Altura);
    FLayout = MontarResumoItem(this);
    FLayout->SetAlign(TAlignLayout::Client);
    const auto parte = [this](const char* nome) { return FindComponentByStyle<TText>(FLayout, nome); };
    FReferencia = parte("lblRef");
    FDescProd = parte("lblDescProd");
    FDescPadroniz = parte("lblDescPadroniz");
    FMarca = parte("lblMarca");
    FPares = parte("lblPares");
    FMult = parte("lblMult");
    FUnitario = parte("lblUnitario");
    FPDesconto = parte("lblPDescto");
    FTxtPDesconto = parte("txtPDescto");
    FTotal = parte("lblTotal");
    FPersonalizacao = parte("lblPersonalizacao");
    FImage = FindComponentByStyle<TQKImage>(FLayout, "imgPad");
    FCheckPrincipal = FindComponentByStyle<TQKImage>(FLayout, "rectPrincipal");
    FBackground = FindComponentByStyle<TRectangle>(FLayout, "background");
    FRectSelecao = FindComponentByStyle<TRectangle>(FLayout, "rectSelecao");

    // The multiplier label stays empty and reads as 0, so the total remains 0 until a multiplier
    // is set.
    FPares->SetText("0");
    // These settings are read once here; a card that already exists does not follow a later
    // change.
    FPersonalizacao->SetVisible(Ligado("PEDVENDA", "VISUALIZAR_PERSONALIZACOES"));
    const bool desconto = Ligado("PEDVENDA", "HABILITAR_DESCONTO_ITEM");
    FPDesconto->SetVisible(desconto);
    FTxtPDesconto->SetVisible(desconto);
    // A layout lets taps through by default; the card is what the representative taps.
    SetHitTest(true);
    SetInteractiveGestures(Ui::igPressAndTap | Ui::igLongTap | Ui::igDoubleTap);
    // Drawing in the background's own paint puts the grid above its fill but below the texts,
    // which are later siblings.
    FBackground->SetOnPaint([this](QObject*, QPainter& canvas, const QRectF&) { PintarGrade(canvas); });
    setTotal(0);
}

TResumoItem::~TResumoItem() = default;

// ---- Prices

void TResumoItem::CalculaUnitario() {
    // The order model's own formula, so that card and item agree to the last digit.
    setUnitarioValue(
        CalcularLiquido(FUnitarioBruto, FVrDesconto, FPDescontoValue, FDescontoPedido, FDescontoTabelaPedido));
}

void TResumoItem::setUnitarioValue(double Value) {
    // The value kept is the net price that the total multiplies, while the label shows the gross
    // one.
    FUnitarioValue = Value;
    FUnitario->SetText(FormatFloat("R$ 0.00", FUnitarioBruto));
    CalculaTotal();
}

void TResumoItem::CalculaTotal() {
    // For example 12 pairs at a net 50.00 with multiplier 2 give 1200.00. Converting to double
    // first keeps the product out of integer range limits.
    setTotal(double(Pares()) * FUnitarioValue * double(Mult()));
}

void TResumoItem::setTotal(double Value) {
    // The field keeps the full value; only the label is rounded to two decimals.
    FTotalValue = Value;
    FTotal->SetText(FormatFloat("R$ 0.00", Value));
}

// Each generated setter stores its field and recalculates at once. To change several prices
// together use setPrecos, which recalculates a single time.
#define SETTER_PRECO(Name, Field)                                                                            \
    void TResumoItem::set##Name(double Value) {                                                              \
        Field = Value;                                                                                       \
        CalculaUnitario();                                                                                   \
    }
SETTER_PRECO(UnitarioBruto, FUnitarioBruto)
SETTER_PRECO(UnitarioBrutoVKT, FUnitarioBrutoVKT)
SETTER_PRECO(VrAbatimento, FVrAbatimento)
SETTER_PRECO(VrDesconto, FVrDesconto)
SETTER_PRECO(DescontoPedido, FDescontoPedido)
SETTER_PRECO(DescontoTabelaPedido, FDescontoTabelaPedido)
#undef SETTER_PRECO

void TResumoItem::setPDesconto(double Value) {
    // Written out by hand because the percentage also has a label of its own to refresh.
    FPDescontoValue = Value;
    FPDesconto->SetText(FormatFloat("0.00 %", Value));
    CalculaUnitario();
}

void TResumoItem::setPrecos(double bruto, double brutoVKT, double abatimento, double vrDesconto,
                            double pDesconto, double descontoPedido, double descontoTabela) {
    // The fields are filled directly and the percentage goes last, since setPDesconto triggers the
    // recalculation and must find all the other values in place.
    FUnitarioBruto = bruto;
    FUnitarioBrutoVKT = brutoVKT;
    FVrAbatimento = abatimento;
    FVrDesconto = vrDesconto;
    FDescontoPedido = descontoPedido;
    FDescontoTabelaPedido = descontoTabela;
    setPDesconto(pDesconto);
}

// ---- Pairs, multiplier, grid

int TResumoItem::Pares() const {
    // The label's text is the stored value; an empty or non-numeric text counts as 0.
    return StrToIntDef(FPares->Text(), 0);
}

void TResumoItem::setPares(int Value) {
    FPares->SetText(QString::number(Value));
    // Zero pairs show in red.
    FPares->SetFontColor(Value == 0 ? AlphaColor(0xFFFF0000) : QColor(Qt::black));
    CalculaTotal();
}

int TResumoItem::Mult() const {
    return StrToIntDef(FMult->Text(), 0);
}

void TResumoItem::setMult(int Value) {
    FMult->SetText(QString::number(Value));
    // The line total follows the multiplier too: a card must never show a stale total.
    CalculaTotal();
}

void TResumoItem::setNumeracao(const TNumeracao& Grid) {
    // The picture is rendered from the stored grid, so the grid must be assigned first and the
    // repaint requested last. Pairs and total are not derived from it; they are set separately.
    FNumeracao = Grid;
    CreateGridBuffer();
    FBackground->Repaint();
}

void TResumoItem::Clear() {
    // The sizes stay and only their quantities become 0. The picture and the pairs label keep
    // their state until they are set again.
    for (TNumero& n : FNumeracao)
        n.Quantidade = 0;
}

void TResumoItem::setReadyPaint(bool Value) {
    // While the flag is false no new picture is rendered; turning it on renders the grid that was
    // set meanwhile.
    FReadyPaint = Value;
    CreateGridBuffer();
    FBackground->Repaint();
}

void TResumoItem::CreateGridBuffer() {
    if (!FReadyPaint)
        return;
    // The picture depends on the card's width and on the scale, which is why Resize renders it
    // again.
    FGrade = DesenharGrade(CelulasGrade(FNumeracao), {double(Width()) - GradeX, 20, 48, Scale()});
}

void TResumoItem::PintarGrade(QPainter& canvas) {
    // There is no picture before the card is ready, and a picture left from an earlier grid must
    // not show once the grid is empty.
    if (FGrade.isNull() || FNumeracao.isEmpty())
        return;
    // The picture's device pixel ratio is the scale: drawn at its size divided by the scale, at
    // the opacity the card is painted with.
    canvas.drawImage(QPointF(GradeX, GradeY), FGrade);
}

void TResumoItem::Resize() {
    TLayout::Resize();
    // The constructor sets the size before it has looked up the background, so a resize can arrive
    // when there is neither grid nor background.
    if (!FNumeracao.isEmpty() && FBackground) {
        CreateGridBuffer();
        FBackground->Repaint();
    }
}

// ---- Texts

QString TResumoItem::Referencia() const { return FReferencia->Text(); }
void TResumoItem::setReferencia(const QString& Value) { FReferencia->SetText(Value); }
QString TResumoItem::Marca() const { return FMarca->Text(); }
void TResumoItem::setMarca(const QString& Value) { FMarca->SetText(Value); }
QString TResumoItem::DescProd() const { return FDescProd->Text(); }
void TResumoItem::setDescProd(const QString& Value) { FDescProd->SetText(Value); }
QString TResumoItem::DescPadroniz() const { return FDescPadroniz->Text(); }
void TResumoItem::setDescPadroniz(const QString& Value) { FDescPadroniz->SetText(Value); }
QString TResumoItem::Personalizacao() const { return FPersonalizacao->Text(); }
void TResumoItem::setPersonalizacao(const QString& Value) { FPersonalizacao->SetText(Value); }
QImage TResumoItem::getImage() const { return FImage->Bitmap(); }
void TResumoItem::setImage(const QImage& Value) { FImage->setBitmap(Value); }

// ---- Selection

void TResumoItem::setSelected(bool Value) {
    // Any call removes the default mark, even one that selects again, so setDefault has to come
    // after setSelected. The event fires last, also when the value did not change, and its handler
    // sees the finished state.
    FSelected = Value;
    FRectSelecao->SetVisible(Value);
    FBackground->Fill()->SetColor(Value ? AlphaColor(0xFFB0C4DE) : QColor(Qt::white));
    FDefault = false;
    FCheckPrincipal->SetVisible(false);
    if (FOnSelect)
        FOnSelect(this, Value);
}

void TResumoItem::setDefault(bool Value) {
    // Only a selected card can be the default; on an unselected one a request for true ends as
    // false. Other cards are untouched, so the caller clears the previous default.
    FDefault = Value && FSelected;
    FCheckPrincipal->SetVisible(FDefault);
    FCheckPrincipal->BringToFront();
}

void TResumoItem::ItemClick(Qt::KeyboardModifiers modificadores) {
    // With Control held the tap asks only for selection: lacking a selection handler, it does not
    // fall through to editing.
    if (modificadores & Qt::ControlModifier) {
        if (FOnSelecionar)
            FOnSelecionar(this);
    } else if (FOnEditar) {
        FOnEditar(this);
    }
}

void TResumoItem::Click() {
    TLayout::Click();
    // Click carries no modifiers, so the keyboard state is asked for at this moment.
    ItemClick(QGuiApplication::keyboardModifiers());
}

void TResumoItem::CMGesture(const TGestureEventInfo& EventInfo) {
    TLayout::CMGesture(EventInfo);
    // Only the beginning of a long tap counts; its further notifications would otherwise ask for
    // selection again.
    if (EventInfo.GestureID == igiLongTap && (EventInfo.Flags & gfBegin)) {
        if (FOnSelecionar)
            FOnSelecionar(this);
    } else if (EventInfo.GestureID == igiDoubleTap) {
        if (FOnEditar)
            FOnEditar(this);
    }
}

void TResumoItem::ItemChange(const TEdicaoItem& Editor) {
    // The editor's grid lock is taken over only while the general setting is off; otherwise the
    // card keeps its own.
    if (!Ligado("PEDVENDA", "TRAVAR_GRADE_ITENS"))
        FTravarGrade = Editor.TravarGrade;
    // In situation "R" the card keeps its quantities and pairs, while the multiplier, brand and
    // prices below are still taken over.
    if (Editor.Situacao != "R") {
        for (TNumero& n : FNumeracao) {
            // The card's sizes rule: one the editor lacks becomes 0, and one only the editor has
            // is ignored. A card with 37, 38, 39 and an editor with 38: 2 and 40: 1 ends as 0, 2,
            // 0.
            n.Quantidade = 0;
            for (const TNumero& e : Editor.Numeracao)
                if (e.Numero == n.Numero) {
                    n.Quantidade = e.Quantidade;
                    break;
                }
        }
        // Pairs and multiplier go straight to their labels because setPrecos further down
        // recalculates the total once, with everything in place.
        FPares->SetText(QString::number(Editor.Pares));
        FPares->SetFontColor(Editor.Pares == 0 ? AlphaColor(0xFFFF0000) : QColor(Qt::black));
    }
    // Handing the grid to its own setter renders the picture from the quantities just changed.
    setNumeracao(FNumeracao);
    FMult->SetText(QString::number(Editor.Mult));
    FCxColet = Editor.CxColet;
    FCodigoMarca = Editor.CodigoMarca;
    setMarca(Editor.Marca == "Nenhuma" ? QString() : Editor.Marca);
    FPersonalizacaoConfirmada = Editor.PersonalizacaoConfirmada;
    // The order's discounts are passed back unchanged, as the card's own values apply to them. The
    // change event comes after this, so its handler reads the new total.
    setPrecos(Editor.UnitarioBruto, Editor.UnitarioBrutoVKT, Editor.VrAbatimento, Editor.VrDesconto,
              Editor.PDesconto, FDescontoPedido, FDescontoTabelaPedido);
    if (FOnChange)
        FOnChange(this, Editor);
}
