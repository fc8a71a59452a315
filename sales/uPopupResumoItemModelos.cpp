// The templates of the item editor: its content and the personalisation row.

#include "sales/uPopupResumoItem.h"

#include "library/MaterialIcons.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/QKLabel.h"
#include "library/fmx/VertScrollBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TabControl.h"
#include "shell/uCaixaMarcacao.h"

#include <QPainter>

namespace {

const QColor CorLegenda(0x6B, 0x6B, 0x6B);
const QColor CorValor(0x20, 0x20, 0x20);
constexpr float FonteCabecalho = 14;

// The style name and the object name get the same string, so a label can be looked up by either.
// No position is set here: the template only creates the texts, and the code that uses it has to
// place them. The label is returned so that a caller can add a setting, as the trimmed
// descriptions do.
TLabel* Texto(QWidget* parent, const char* nome, const QString& texto, const QColor& cor, bool negrito,
              float fonte = FonteCabecalho) {
    auto* label = new TQKLabel(parent);
    label->SetStyleName(QString::fromLatin1(nome));
    label->setObjectName(QString::fromLatin1(nome));
    label->SetText(texto);
    label->SetFontColor(cor);
    label->SetFontBold(negrito);
    label->SetFontSize(fonte);
    return label;
}

// The filter lets through digits and both separators but no minus sign, so a negative discount or
// price cannot be typed.
TQKNumberEdit* Numero(QWidget* parent, const char* nome) {
    auto* edit = new TQKNumberEdit(parent);
    edit->SetStyleName(QString::fromLatin1(nome));
    edit->setObjectName(QString::fromLatin1(nome));
    edit->SetFontSize(FonteCabecalho);
    edit->SetDecimalPlaces(2);
    edit->SetFilterChar(QStringLiteral("0123456789.,"));
    return edit;
}

// A Material icon that acts on a tap: the brand picker's arrow, the pickers' search buttons.
class TIconeBotao final : public TControl {
public:
    TIconeBotao(QWidget* parent, const QString& icone, const QColor& cor)
        : TControl(parent), FIcone(icone), FCor(cor) {
        SetHitTest(true);
        SetSize(24, 24);
    }

protected:
    void Paint(QPainter& canvas) override {
        // The colour is picked at paint time from the enabled state, so disabling the control
        // greys the icon while FCor keeps its own colour for later.
        MaterialIcons::Draw(canvas, LocalRect(), FIcone, isEnabled() ? FCor : QColor(0xB0, 0xB0, 0xB0));
    }

private:
    QString FIcone;
    QColor FCor;
};

// A caption and its value on one line of the header.
void Linha(QWidget* parent, const char* legendaNome, const QString& legenda, const char* valorNome) {
    // A line whose value is typed passes nullptr as valorNome. It then gets the caption alone, and
    // the caller adds the edit with Numero right after it.
    Texto(parent, legendaNome, legenda, CorLegenda, true);
    if (valorNome)
        Texto(parent, valorNome, QString(), CorValor, false);
}

} // namespace

// Only the root is returned, so the parts have to be reached through it by the style names given
// here. Renaming one means renaming it wherever it is looked up.
TLayout* CriarLayResumo(QWidget* parent) {
    auto* conteudo = new TLayout(parent);
    conteudo->setObjectName("layResumo");
    conteudo->SetStyleName("layResumo");
    conteudo->SetSize(TPopupResumoItem::MaxLargura, 650);
    conteudo->SetAlign(TAlignLayout::Client);

    auto* cabecalho = new TRectangle(conteudo);
    cabecalho->SetStyleName("layHeader");
    cabecalho->SetAlign(TAlignLayout::Top);
    cabecalho->SetHeight(130);
    cabecalho->Fill()->SetColor(Qt::white);
    cabecalho->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    cabecalho->SetSides(Ui::Bottom);

    auto* imagem = new TQKImage(cabecalho);
    imagem->SetStyleName("imgPad");
    // The picture ends at 6 + 118 = 124, which leaves the same 6 free below it as above it in the
    // header of 130.
    imagem->SetBounds(8, 6, 150, 118);
    imagem->SetHitTest(true);

    Texto(cabecalho, "lblRef", QString(), CorValor, true, 18);
    Texto(cabecalho, "lblRefDesc", QString(), CorValor, false, 16)->SetTrimming(true);
    Linha(cabecalho, "txtMarca", "MARCA:", "lblMarca");
    // The underline of the brand is a filled rectangle 1 high with its stroke off, since a stroke
    // would thicken it. It takes taps, like the arrow beside it.
    auto* linhaMarca = new TRectangle(cabecalho);
    linhaMarca->SetStyleName("lnMarca");
    linhaMarca->SetHeight(1);
    linhaMarca->Stroke()->SetKind(TBrushKind::None);
    linhaMarca->Fill()->SetColor(QColor(0x31, 0x4B, 0x6A));
    linhaMarca->SetHitTest(true);
    auto* seta = new TIconeBotao(cabecalho, "arrow_drop_down", QColor(0x31, 0x4B, 0x6A));
    seta->SetStyleName("spnMarca");
    Linha(cabecalho, "txtCXDisp", "CX.DISP:", "lblCXDispValue");
    Linha(cabecalho, "txtPares", "QTDE:", "lblPares");
    Linha(cabecalho, "txtMult", "MULT:", "lblMult");
    // Two captions read "TOTAL:". This one goes with lblTotQtde and the last one of the header
    // with lblTotal, so only the style names tell them apart.
    Linha(cabecalho, "txtTotQtde", "TOTAL:", "lblTotQtde");
    Linha(cabecalho, "txtUnitario", "UNITÁRIO:", "lblUnitario");
    Linha(cabecalho, "txtDesctoItem", "% DESC.:", nullptr);
    Numero(cabecalho, "edtDesctoItem");
    Linha(cabecalho, "txtVrDescto", "VR.DESC:", "lblVrDescto");
    Linha(cabecalho, "txtUnitarioDescto", "UNIT. LIQ.:", nullptr);
    Numero(cabecalho, "edtUnitarioDescto");
    Linha(cabecalho, "txtTotal", "TOTAL:", "lblTotal");

    // The tabs take what the header leaves. At the design size that is 650 - 130 = 520, of which
    // 49 go to the tab bar at the bottom and 471 to the page.
    auto* abas = new TTabControl(conteudo);
    abas->SetStyleName("tabResumo");
    abas->SetAlign(TAlignLayout::Client);
    abas->SetTabPosition(TTabPosition::Bottom);
    abas->SetTabHeight(49);
    abas->SetTabColors(Qt::white, QColor(0xEC, 0xEC, 0xEC), QColor(0x31, 0x4B, 0x6A), QColor(0x6B, 0x6B, 0x6B));

    TTabItem* abaGrade = abas->AddTab("Grade");
    abaGrade->SetStyleName("tabGrade");
    auto* layGrade = new TLayout(abaGrade);
    layGrade->SetStyleName("layGrade");
    layGrade->SetAlign(TAlignLayout::Client);
    auto* layCaixas = new TLayout(layGrade);
    layCaixas->SetStyleName("layCaixas");
    layCaixas->SetAlign(TAlignLayout::Bottom);
    layCaixas->SetHeight(60);
    auto* scrollCaixas = new TQKHorzScrollBox(layCaixas);
    scrollCaixas->SetStyleName("scrollCaixas");
    scrollCaixas->SetAlign(TAlignLayout::Client);
    // The top margin parts the boxes from the size strip above, so 60 - 8 = 52 remain for the
    // boxes themselves.
    scrollCaixas->Margins()->Set(0, 8, 0, 0);
    scrollCaixas->SetShowScrollBars(false);
    auto* scrollGrade = new TQKHorzScrollBox(layGrade);
    scrollGrade->SetStyleName("scrollGrade");
    scrollGrade->SetAlign(TAlignLayout::Client);
    scrollGrade->Fill()->SetKind(TBrushKind::Solid);
    scrollGrade->Fill()->SetColor(QColor(0xE4, 0xE4, 0xE4));
    scrollGrade->Stroke()->SetKind(TBrushKind::None);

    TTabItem* abaPersonalizacao = abas->AddTab("Personalização");
    abaPersonalizacao->SetStyleName("tabPersonalizacao");
    auto* confirmada = new TCaixaMarcacao(abaPersonalizacao);
    confirmada->SetStyleName("CheckPersonalizacaoConfirmada");
    confirmada->SetText("Personalização Confirmada");
    confirmada->SetAlign(TAlignLayout::Bottom);
    confirmada->SetHeight(44);
    confirmada->Margins()->Set(12, 0, 0, 0);
    auto* lista = new TQKVertScrollBox(abaPersonalizacao);
    lista->SetStyleName("layPersonalizacoes");
    lista->SetAlign(TAlignLayout::Client);
    auto* itens = new TLayout(lista);
    itens->SetStyleName("layPersonalizacoesItens");
    itens->SetAlign(TAlignLayout::Top);
    // The container starts empty. Top alignment gives it the width of the scroll box but not a
    // height, so the height has to grow with the rows: three rows of 65 need 195. Left at 0, the
    // list would have nothing to scroll.
    itens->SetHeight(0);
    return conteudo;
}

// Builds the row without any part's data: kind, identification, material and colour start empty,
// and the texts and edits are left unplaced.
TLayout* CriarLayPersonalizacao(QWidget* parent) {
    auto* linha = new TLayout(parent);
    linha->setObjectName("layPersonalizacao");
    linha->SetHeight(TPersonalizacaoItem::RowHeight);
    // The background is created first so that it lies under the row's texts and edits. Its hit
    // test is off, so it does not take the taps itself.
    auto* fundo = new TRectangle(linha);
    fundo->SetStyleName("bg");
    fundo->SetAlign(TAlignLayout::Client);
    fundo->Fill()->SetColor(Qt::white);
    fundo->Stroke()->SetColor(QColor(0xE0, 0xE0, 0xE0));
    fundo->SetSides(Ui::Bottom);
    fundo->SetHitTest(false);

    Texto(linha, "txtTipo", "Tipo:", CorLegenda, true);
    Texto(linha, "lblTipo", QString(), CorValor, false);
    Texto(linha, "txtIdentificacao", "Identif:", CorLegenda, true);
    Texto(linha, "lblIdentificacao", QString(), CorValor, false)->SetTrimming(true);
    Texto(linha, "txtMaterial", "Material:", CorLegenda, true);
    // The edit is read-only because its text stands for a code picked from a list; typed text
    // would have no code behind it. The same holds for the colour.
    auto* material = new TEdit(linha);
    material->SetStyleName("comboMaterial");
    material->SetReadOnly(true);
    material->SetFontSize(FonteCabecalho);
    (new TIconeBotao(linha, "search", QColor(0x31, 0x4B, 0x6A)))->SetStyleName("comboMaterialBtn");
    Texto(linha, "txtCor", "Cor:", CorLegenda, true);
    auto* cor = new TEdit(linha);
    cor->SetStyleName("comboCor");
    cor->SetReadOnly(true);
    cor->SetFontSize(FonteCabecalho);
    (new TIconeBotao(linha, "search", QColor(0x31, 0x4B, 0x6A)))->SetStyleName("comboCorBtn");
    return linha;
}
