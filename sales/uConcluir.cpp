/*
 * Runs the window that closes a sales order: header data, discounts, carrier and notes are edited
 * here, then the order is saved or, for ready delivery, sent to the server. The edits are kept in
 * no copy: Pedido() fetches the sales form's order and the change handlers write straight into it.
 * The constructor builds the controls, connects them and fills the choice lists; FormShow then
 * loads the order and applies the configuration. FCarregando mutes edit handlers during that load,
 * and FOcupado turns away taps while finishing is under way. Both finishing paths end in Encerrar,
 * which closes the window and hands control back to the sales form.
 */
#include "sales/uConcluir.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaCliente.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "sales/uPedidoVendas.h"
#include "server/uDmServices.h"
#include "shell/uCampoEscolha.h"
#include "shell/uTelasPrincipal.h"

#include <QApplication>
#include <QLineEdit>
#include <cmath>

// Becomes null when the window is destroyed, which is how AbrirConcluir knows whether to build a
// new one.
QPointer<TfrmConcluir> frmConcluir;

namespace {

constexpr float AlturaLinha = 44;
constexpr float LarguraRotulo = 150;
// The key handler treats this code exactly like Qt::Key_Back.
constexpr int TeclaVoltarCodigo = 137;
// Length of the pause ConcluirClick makes between taking the focus away and validating the order.
constexpr int EsperaConcluir = 900;
const QColor FundoDados(0xF2, 0xF2, 0xF2);

// Builds a percentage field: two decimals, a comma as separator and a range of 0 to 100. The
// discounts, the commissions and the pop-up's two fields share it, so a change of range here
// reaches them together.
TQKNumberEdit* NovoNumero(QWidget* parent, const QString& nome, bool somenteLeitura) {
    auto* edit = new TQKNumberEdit(parent);
    edit->setObjectName(nome);
    edit->SetDecimalSeparator(',');
    edit->SetDecimalPlaces(2);
    edit->SetMinValue(0);
    edit->SetUseMinValue(true);
    edit->SetMaxValue(100);
    edit->SetUseMaxValue(true);
    edit->SetFontSize(16);
    edit->SetReadOnly(somenteLeitura);
    return edit;
}

// A read-only field whose press is a tap: it opens the field's picker.
class TEditToque final : public TEdit {
public:
    using TEdit::TEdit;

protected:
    void EditPressed() override {
        if (OnClick())
            OnClick()(this);
    }
};

// A read-only field becomes a TEditToque, so pressing it runs its OnClick. Without a handler, as
// with edtNomeCliente, the press does nothing.
TEdit* NovoTexto(QWidget* parent, const QString& nome, bool somenteLeitura) {
    auto* edit = somenteLeitura ? new TEditToque(parent) : new TEdit(parent);
    edit->setObjectName(nome);
    edit->SetFontSize(16);
    edit->SetReadOnly(somenteLeitura);
    return edit;
}

// Created without a parent; NovoCampo gives it one when it places the field in a row.
TDateEdit* NovaData(const QString& nome) {
    auto* edit = new TDateEdit();
    edit->setObjectName(nome);
    edit->SetFontSize(16);
    return edit;
}

// The focus leaves the edit being typed in, which commits its value.
void TirarFoco(QWidget* janela) {
    // The focus is cleared only when it sits inside this window, so an edit in another window
    // keeps its own.
    if (QWidget* foco = QApplication::focusWidget(); foco && janela->isAncestorOf(foco))
        foco->clearFocus();
    janela->setFocus(Qt::OtherFocusReason);
}

} // namespace

// ---- Compound discount pop-up

TPopDescontoComposto::TPopDescontoComposto(TControl* AOwner) : TPopDialog(AOwner) {
    Title()->SetText("Descto. Composto");
    Title()->SetVisible(true);
    // The two rows of 40 and the vertical padding of 16 take 96 of the 150, which leaves 54 for
    // what the base dialog draws around the contents.
    RectJanela()->SetSize(400, 150);
    auto* conteudo = new TLayout(RectContents());
    conteudo->setObjectName("layDescontoComposto");
    conteudo->SetAlign(TAlignLayout::Client);
    conteudo->Padding()->Set(16, 8, 16, 8);
    // Stacks one captioned row and returns its edit. The caption has a fixed width, so the two
    // edits line up and take the rest of the row.
    const auto linha = [conteudo](const QString& titulo, const QString& nome) {
        auto* layout = new TLayout(conteudo);
        layout->SetAlign(TAlignLayout::Top);
        layout->SetHeight(40);
        auto* rotulo = new TLabel(layout);
        rotulo->SetAlign(TAlignLayout::Left);
        rotulo->SetWidth(130);
        rotulo->SetFontSize(16);
        rotulo->SetText(titulo);
        auto* edit = NovoNumero(layout, nome, false);
        edit->SetStyleName(nome);
        edit->SetAlign(TAlignLayout::Client);
        edit->Margins()->Set(0, 4, 0, 4);
        return edit;
    };
    edtDescto1 = linha("Desconto 1:", "edtDescto1");
    edtDescto2 = linha("Desconto 2:", "edtDescto2");
}

// ---- The window

TfrmConcluir::TfrmConcluir(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmConcluir");
    SetCaption("Concluir");
    // The order of these calls matters: ConectarEventos and the two list fillers use the controls
    // without testing them, so CriarTela has to come first.
    CriarTela();
    ConectarEventos();
    InserirTiposPedido();
    InserirPrioridades();
    SetOnKeyDown([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) {
        if (Key == TeclaVoltarCodigo || Key == Qt::Key_Back) {
            // Key is a reference; clearing it before acting keeps the caller from seeing a back
            // key still to be handled.
            Key = 0;
            TeclaVoltar();
        }
    });
}

TfrmConcluir::~TfrmConcluir() {
    // QPointer clears itself only once the base destructors run, so the global is dropped here
    // already. The comparison keeps one window's end from dropping the pointer to another.
    if (frmConcluir == this)
        frmConcluir = nullptr;
}

// Docks a 40-wide button at the right of a field. The edit beside it is aligned to Client and
// shrinks to make room. Without dmGlobal the button is still created, just without its picture.
TQKSpeedButton* TfrmConcluir::NovoBotao(TLayout* campo, const QString& nome, const QString& icone) {
    auto* botao = new TQKSpeedButton(campo);
    botao->setObjectName(nome);
    botao->SetAlign(TAlignLayout::Right);
    botao->SetWidth(40);
    if (dmGlobal)
        botao->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 28, 2).toImage());
    return botao;
}

// Adds a row that docks below the earlier ones and lays out its own fields. Resizing triggers the
// layout; when only a field's visibility changes, AtualizarLinhas calls the same handler by hand.
TLayout* TfrmConcluir::NovaLinha() {
    auto* linha = new TLayout(layDados);
    linha->SetAlign(TAlignLayout::Top);
    linha->SetHeight(AlturaLinha);
    linha->Margins()->Set(0, 4, 0, 0);
    linha->SetOnResize([linha](QObject*) {
        // Fields share the row's width; a hidden one gives its room to the others.
        QList<TControl*> campos;
        for (TControl* c : linha->Controls())
            if (c->Visible())
                campos << c;
        // With a row 600 wide and two visible fields each gets 300, starting at 0 and 300; with
        // one hidden, the other gets 600. The empty case is split off because it would divide by
        // zero.
        const float largura = campos.isEmpty() ? 0 : linha->Width() / float(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            campos[i]->SetBounds(largura * float(i), 0, largura, linha->Height());
    });
    return linha;
}

// Wraps a control and its caption in a field, which becomes the control's parent. The control must
// have its object name before this call, because the names of the field and caption derive from
// it: edtDescto gives layDescto and lblDescto, cbTpFrete gives layTpFrete and lblTpFrete. Pass
// rotulo when the caption has to be changed later.
TLayout* TfrmConcluir::NovoCampo(TLayout* linha, const QString& titulo, TControl* controle, TLabel** rotulo) {
    auto* campo = new TLayout(linha);
    campo->setObjectName("lay" + controle->objectName().mid(controle->objectName().startsWith("edt") ? 3 : 2));
    campo->Padding()->Set(12, 0, 12, 0);
    auto* texto = new TLabel(campo);
    texto->setObjectName("lbl" + controle->objectName().mid(controle->objectName().startsWith("edt") ? 3 : 2));
    texto->SetAlign(TAlignLayout::Left);
    texto->SetWidth(LarguraRotulo);
    texto->SetFontSize(16);
    texto->SetFontColor(QColor(0x33, 0x33, 0x33));
    texto->SetText(titulo);
    controle->SetParent(campo);
    controle->SetAlign(TAlignLayout::Client);
    controle->Margins()->Set(0, 4, 0, 4);
    if (rotulo)
        *rotulo = texto;
    return campo;
}

void TfrmConcluir::CriarTela() {
    btConcluir = new TQKSpeedButton(flMenuBar());
    btExibirComissao = new TQKSpeedButton(flMenuBar());
    btDescontoComposto = new TQKSpeedButton(flMenuBar());
    btVoltar = new TQKSpeedButton(flMenuBar());
    const std::pair<TQKSpeedButton*, const char*> botoes[] = {{btConcluir, "btConcluir"},
                                                              {btExibirComissao, "btExibirComissao"},
                                                              {btDescontoComposto, "btDescontoComposto"},
                                                              {btVoltar, "btVoltar"}};
    // Runs parallel to botoes: icon i belongs to button i. A new button needs an entry in both
    // arrays and a higher loop bound.
    const char* icones[] = {"confirm", "visibility", "calculadora", "back"};
    for (int i = 0; i < 4; ++i) {
        botoes[i].first->setObjectName(botoes[i].second);
        botoes[i].first->SetSize(50, 44);
        if (dmGlobal)
            botoes[i].first->SetImage(dmGlobal->imgToolbar->Pixmap(icones[i], 32, 2).toImage());
    }

    rectTotais = new TRectangle(MainLayout());
    rectTotais->setObjectName("rectTotais");
    rectTotais->SetAlign(TAlignLayout::Bottom);
    rectTotais->SetHeight(30);
    rectTotais->Fill()->SetColor(QColor(0x45, 0x5A, 0x64));
    rectTotais->Stroke()->SetKind(TBrushKind::None);
    rectTotais->Padding()->Set(8, 0, 8, 0);
    // Splits the width inside the padding into five equal columns: at 816 wide, (816 - 16) / 5
    // gives 160, so they start at 8, 168, 328, 488 and 648. The null test covers a resize that
    // arrives before the labels below exist.
    rectTotais->SetOnResize([this](QObject*) {
        const QList<TLabel*> rotulos{lblRefs, lblPares, lblTotBruto, lblDescontos, lblTotLiq};
        const float largura = (rectTotais->Width() - 16) / float(rotulos.size());
        for (int i = 0; i < rotulos.size(); ++i)
            if (rotulos[i])
                rotulos[i]->SetBounds(8 + largura * float(i), 0, largura, 30);
    });
    const auto rodape = [this](const QString& nome, const QString& texto) {
        auto* rotulo = new TLabel(rectTotais);
        rotulo->setObjectName(nome);
        rotulo->SetFontSize(16);
        rotulo->SetFontColor(Qt::white);
        rotulo->SetText(texto);
        return rotulo;
    };
    // The object names are more than labels for the controls: UpdateFooter passes them to
    // TextoResumo to pick the text. The texts given here last until that first update.
    lblRefs = rodape("lblRefs", "Referências: 1");
    lblPares = rodape("lblPares", "Pares: 0");
    lblTotBruto = rodape("lblTotBruto", "Total bruto: R$ 0,00");
    lblDescontos = rodape("lblDescontos", "Descontos: R$ 0,00");
    lblTotLiq = rodape("lblTotLiq", "Total líquido: R$ 0,00");

    auto* fundo = new TRectangle(MainLayout());
    fundo->setObjectName("rectDados");
    fundo->SetAlign(TAlignLayout::Client);
    fundo->Fill()->SetColor(FundoDados);
    fundo->Stroke()->SetKind(TBrushKind::None);
    scrDados = new TVertScrollBox(fundo);
    scrDados->setObjectName("scrDados");
    scrDados->SetAlign(TAlignLayout::Client);
    // Docked to the top rather than filling the scroll box, because its height is the sum of the
    // rows, worked out by ajustar below.
    layDados = new TLayout(scrDados);
    layDados->setObjectName("layDados");
    layDados->SetAlign(TAlignLayout::Top);
    layDados->Padding()->Set(8, 8, 8, 8);

    // The edits are created without a parent, since NovoCampo moves them into their field anyway.
    edtNomeCliente = NovoTexto(nullptr, "edtNomeCliente", true);
    NovoCampo(NovaLinha(), "Cliente:", edtNomeCliente);

    TLayout* linha = NovaLinha();
    edtNumPedCli = NovoTexto(nullptr, "edtNumPedCli", false);
    // The same limit of 15 is applied with left(15) in FormShow and in the change handler, so the
    // three places must change together. TEdit is expected to contain a QLineEdit.
    edtNumPedCli->findChild<QLineEdit*>()->setMaxLength(15);
    NovoCampo(linha, "N Ped. Cliente:", edtNumPedCli);
    // Starts with just the blank entry; InserirTiposPedido replaces the list once the controls
    // exist.
    cbTpPedido = new TCampoEscolha("Tipo de Pedido", {""});
    cbTpPedido->setObjectName("cbTpPedido");
    NovoCampo(linha, "Tipo de Pedido:", cbTpPedido);

    linha = NovaLinha();
    edtEmissao = NovaData("edtEmissao");
    NovoCampo(linha, "Emissão:", edtEmissao);
    edtPrevEntrega = NovaData("edtPrevEntrega");
    NovoCampo(linha, "Prev. Entrega:", edtPrevEntrega, &lblPrevEntrega);

    linha = NovaLinha();
    // The position is what the order stores: blank is "0", CIF is "1" and FOB is "2". Reordering
    // these items would change the meaning of orders already saved.
    cbTpFrete = new TCampoEscolha("Tipo Frete", {"", "CIF", "FOB"});
    cbTpFrete->setObjectName("cbTpFrete");
    NovoCampo(linha, "Tipo Frete:", cbTpFrete);
    cbPrioridade = new TCampoEscolha("Prioridade", {""});
    cbPrioridade->setObjectName("cbPrioridade");
    cbPrioridade->setTextoVazio("Nenhuma");
    NovoCampo(linha, "Prioridade:", cbPrioridade);

    linha = NovaLinha();
    edtDescto = NovoNumero(nullptr, "edtDescto", false);
    NovoCampo(linha, "Desconto:", edtDescto);
    edtDesctoTab = NovoNumero(nullptr, "edtDesctoTab", false);
    NovoCampo(linha, "Desconto Tab.:", edtDesctoTab);

    edtRepres = NovoTexto(nullptr, "edtRepres", true);
    TLayout* campo = NovoCampo(NovaLinha(), "Representante:", edtRepres);
    btPesquisaRepres = NovoBotao(campo, "btPesquisaRepres", "search");

    linha = NovaLinha();
    linha->setObjectName("layComissaoRepres");
    // The representative's commissions are shown only: no rule says what an edited one would change.
    edtComissFatRep = NovoNumero(nullptr, "edtComissFatRep", true);
    NovoCampo(linha, "% Comiss. Fat.:", edtComissFatRep);
    edtComissRecRep = NovoNumero(nullptr, "edtComissRecRep", true);
    NovoCampo(linha, "% Comiss. Rec.:", edtComissRecRep);

    edtPrep = NovoTexto(nullptr, "edtPrep", true);
    campo = NovoCampo(NovaLinha(), "Preposto:", edtPrep);
    // A button despite its prefix: its click removes the chosen preposto. cbTransp and
    // cbNFTriangular work the same way.
    cbPrep = NovoBotao(campo, "cbPrep", "none");
    btPesquisaPreposto = NovoBotao(campo, "btPesquisaPreposto", "search");

    linha = NovaLinha();
    linha->setObjectName("layComissaoPrep");
    edtComissFatPrep = NovoNumero(nullptr, "edtComissFatPrep", true);
    NovoCampo(linha, "% Comiss. Fat.:", edtComissFatPrep);
    edtComissRecPrep = NovoNumero(nullptr, "edtComissRecPrep", true);
    NovoCampo(linha, "% Comiss. Rec.:", edtComissRecPrep);

    linha = NovaLinha();
    edtTabPreco = NovoTexto(nullptr, "edtTabPreco", true);
    NovoCampo(linha, "Tabela de Preço:", edtTabPreco);
    edtPrazoPagto = NovoTexto(nullptr, "edtPrazoPagto", true);
    NovoCampo(linha, "Prazo Pagamento:", edtPrazoPagto);

    edtTransp = NovoTexto(nullptr, "edtTransp", true);
    campo = NovoCampo(NovaLinha(), "Transportadora:", edtTransp);
    cbTransp = NovoBotao(campo, "cbTransp", "none");
    btPesquisaTransp = NovoBotao(campo, "btPesquisaTransp", "search");

    edtNFTriangular = NovoTexto(nullptr, "edtNFTriangular", true);
    campo = NovoCampo(NovaLinha(), "NF Triangular:", edtNFTriangular);
    cbNFTriangular = NovoBotao(campo, "cbNFTriangular", "none");
    btPesquisaNFTriangular = NovoBotao(campo, "btPesquisaNFTriangular", "search");

    linha = NovaLinha();
    // Replaces the normal row height so the notes have room for several lines.
    linha->SetHeight(120);
    rectObs = new TRectangle();
    rectObs->setObjectName("rectObs");
    rectObs->Fill()->SetColor(Qt::white);
    rectObs->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    rectObs->SetXRadius(6);
    rectObs->SetYRadius(6);
    rectObs->Padding()->Set(6, 6, 6, 6);
    edtObs = new TMemo(rectObs);
    edtObs->setObjectName("edtObs");
    edtObs->SetFrame(false); // rectObs draws the box
    edtObs->SetAlign(TAlignLayout::Client);
    TLabel* rotuloObs = nullptr;
    NovoCampo(linha, "Observação:", rectObs, &rotuloObs);
    // Keeps the caption at the top of the tall row, level with the first line of the notes.
    rotuloObs->SetVertTextAlign(TTextAlign::Leading);

    // Keeps the focused field above the on-screen keyboard.
    FEspacoTeclado = new TLayout(layDados);
    // Created last so that it docks below the other rows. Its height stays zero until
    // UpdateKBBounds needs extra room to scroll.
    FEspacoTeclado->SetAlign(TAlignLayout::Top);
    FEspacoTeclado->SetHeight(0);

    // Makes the content exactly as tall as its visible children: a normal row adds 44 plus its
    // margin of 4, the notes row 124, and the padding 16. Hiding the two commission rows therefore
    // shortens it by 96.
    const auto ajustar = [this] {
        float altura = layDados->Padding()->Top() + layDados->Padding()->Bottom();
        for (TControl* c : layDados->Controls())
            if (c->Visible())
                altura += c->Height() + c->Margins()->Top() + c->Margins()->Bottom();
        // Differences of up to half a unit are ignored, so float rounding does not set off another
        // round of layout.
        if (std::abs(layDados->Height() - altura) > 0.5f)
            layDados->SetHeight(altura);
    };
    // Both triggers are needed: the scroll box's handler is also what AtualizarLinhas calls after
    // hiding rows, while the spacer's reacts to the keyboard room growing or shrinking.
    scrDados->SetOnResize([ajustar](QObject*) { ajustar(); });
    FEspacoTeclado->SetOnResize([ajustar](QObject*) { ajustar(); });
    ajustar();
    // The choice lists open over the whole window, not inside their row.
    for (TCampoEscolha* campo : {cbTpPedido, cbTpFrete, cbPrioridade})
        campo->setHost(MainLayout());

    for (int i = 0; i < LayoutManager()->Layouts()->Count(); ++i) {
        TQKLayoutStyleItem* layout = LayoutManager()->Layouts()->Items(i);
        // These strings repeat the object names given to the two blocks above, so a block renamed
        // there must be renamed here too.
        layout->SetControls({"rectDados", "rectTotais"});
        layout->Save();
    }
}

void TfrmConcluir::ConectarEventos() {
    btConcluir->SetOnClick([this](QObject*) { ConcluirClick(); });
    // This handler and the next test FOcupado here because the methods they call do not.
    // ConcluirClick and VoltarClick make the test themselves.
    btExibirComissao->SetOnClick([this](QObject*) {
        if (!FOcupado)
            ExibirComissaoClick();
    });
    btDescontoComposto->SetOnClick([this](QObject*) {
        if (!FOcupado)
            DescontoCompostoClick();
    });
    btVoltar->SetOnClick([this](QObject*) { VoltarClick(); });

    edtDescto->SetOnChange([this](QObject*) {
        // While FormShow fills the field the value already comes from the order, so writing it
        // back would be pointless work and would update a half-loaded window.
        if (FCarregando)
            return;
        Pedido().setDesconto(edtDescto->Value());
        // The summary gets the discount read back from the order, not the field's value, so both
        // hold the same figure. The footer comes last because its texts are taken from that
        // summary.
        PedidoVendas().DefineDescontoResumo(Pedido().Desconto());
        UpdateComiss();
        UpdateFooter();
    });
    edtDesctoTab->SetOnChange([this](QObject*) {
        if (FCarregando)
            return;
        Pedido().setDescontoTabela(edtDesctoTab->Value());
        PedidoVendas().DefineDescontoTabelaResumo(Pedido().DescontoTabela());
        UpdateComiss();
        UpdateFooter();
    });
    cbTpPedido->SetOnChange([this](QObject*) {
        // The index points into FTiposPedido, which runs parallel to the list shown. The blank
        // entry at index 0 stores the code of the blank record, meaning no type chosen.
        Pedido().setTipoPedido(FTiposPedido.value(cbTpPedido->ItemIndex()).Value);
        UpdateComiss();
    });
    cbPrioridade->SetOnChange(
        [this](QObject*) { Pedido().FPrioridade = FPrioridades.value(cbPrioridade->ItemIndex()).Value; });
    // Stores the position itself as text, so choosing FOB writes "2"; FormShow turns it back into
    // an index.
    cbTpFrete->SetOnChange([this](QObject*) { Pedido().FTipoFrete = QString::number(cbTpFrete->ItemIndex()); });
    edtEmissao->SetOnChange([this](QObject*) {
        if (!FCarregando)
            Pedido().FEmissao = edtEmissao->Date();
    });
    edtPrevEntrega->SetOnChange([this](QObject*) {
        if (!FCarregando)
            Pedido().setPrevisaoEntrega(edtPrevEntrega->Date());
    });
    edtNumPedCli->SetOnChange([this](QObject*) {
        if (!FCarregando)
            Pedido().FNumeroCliente = edtNumPedCli->Text().left(15);
    });
    edtObs->SetOnChange([this](QObject*) {
        if (!FCarregando)
            Pedido().FObservacoes = edtObs->Text();
    });
    cbPrep->SetOnClick([this](QObject*) {
        // Code 0 stands for no choice: FormShow shows a name only for a code above zero. The text
        // is cleared by hand because nothing refreshes the field here.
        Pedido().FPreposto->setCodigo(0);
        edtPrep->SetText("");
    });
    cbTransp->SetOnClick([this](QObject*) {
        Pedido().FTransportadora->setCodigo(0);
        edtTransp->SetText("");
    });
    cbNFTriangular->SetOnClick([this](QObject*) {
        Pedido().FNFTriangular->setCodigo(0);
        edtNFTriangular->SetText("");
    });
    // Keeps a pointer to the window's action member, not a copy of the function. FormShow can thus
    // swap or empty the action on each showing without reconnecting anything, and an empty action
    // makes the tap do nothing. The edit and its search button share one action.
    const auto tocar = [](TControl* controle, std::function<void()>* acao) {
        controle->SetOnClick([acao](QObject*) {
            if (*acao)
                (*acao)();
        });
    };
    tocar(edtRepres, &FAcaoRepres);
    tocar(btPesquisaRepres, &FAcaoRepres);
    tocar(edtPrep, &FAcaoPrep);
    tocar(btPesquisaPreposto, &FAcaoPrep);
    tocar(edtTransp, &FAcaoTransp);
    tocar(btPesquisaTransp, &FAcaoTransp);
    tocar(edtNFTriangular, &FAcaoNFTriangular);
    tocar(btPesquisaNFTriangular, &FAcaoNFTriangular);
}

// Asks the sales form anew on each call, so the window follows whichever order that form holds at
// the moment.
TPedido& TfrmConcluir::Pedido() {
    return PedidoVendas().Pedido();
}

// Reads a parameter stored under PEDVENDA, with padrao for one that is not set. It needs dmGlobal
// to exist.
QString TfrmConcluir::Configuracao(const QString& parametro, const QString& padrao) {
    return dmGlobal->getConfiguracao("PEDVENDA", parametro, padrao);
}

// Only an exact "S" switches a parameter on; a missing one counts as "N", and so does a lower-case
// "s".
bool TfrmConcluir::Ligado(const QString& parametro) {
    return Configuracao(parametro, "N") == "S";
}

// ---- Combo boxes

void TfrmConcluir::InserirTiposPedido() {
    // Without the global data module the list keeps the single blank entry from CriarTela.
    if (!dmGlobal)
        return;
    TQuery& q = dmGlobal->sqlTiposPedido;
    // Closing first makes Open run the query again, so the list reflects the current rows even if
    // the shared query was left open elsewhere.
    q.Close();
    q.Open();
    // The blank record at index 0 matches the blank item, which keeps both lists in step: with two
    // rows in the query, the first is at index 1 in each. The handlers and IndexOfTipoPedido
    // depend on this.
    FTiposPedido = {TTipoPedido{}};
    QStringList itens{""};
    for (q.First(); !q.Eof(); q.Next()) {
        FTiposPedido << TTipoPedido{q.FieldByName("codigo").AsString(), q.FieldByName("descricao").AsString()};
        itens << FTiposPedido.last().Descricao;
    }
    cbTpPedido->setItens(itens);
}

// Follows InserirTiposPedido, with the same blank first record keeping FPrioridades and the shown
// items parallel.
void TfrmConcluir::InserirPrioridades() {
    if (!dmGlobal)
        return;
    TQuery& q = dmGlobal->sqlPrioridades;
    q.Close();
    q.Open();
    FPrioridades = {TPrioridade{}};
    QStringList itens{""};
    for (q.First(); !q.Eof(); q.Next()) {
        FPrioridades << TPrioridade{q.FieldByName("codigo").AsString(), q.FieldByName("descricao").AsString()};
        itens << FPrioridades.last().Descricao;
    }
    cbPrioridade->setItens(itens);
}

// Returns the list position of a code. An empty code and one that no longer exists both end at 0,
// the blank entry, so the result can go straight to setItemIndex.
int TfrmConcluir::IndexOfTipoPedido(const QString& codigo) const {
    for (int i = 0; i < FTiposPedido.size(); ++i)
        if (FTiposPedido[i].Value == codigo)
            return i;
    return 0;
}

int TfrmConcluir::IndexOfPrioridade(const QString& codigo) const {
    for (int i = 0; i < FPrioridades.size(); ++i)
        if (FPrioridades[i].Value == codigo)
            return i;
    return 0;
}

// ---- Show

void TfrmConcluir::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    // Raised before the first field is filled and lowered on both ways out, the normal end and the
    // catch. A flag left up would silently stop the edits from reaching the order.
    FCarregando = true;
    try {
        TPedidoVendas& vendas = PedidoVendas();
        TPedido& pedido = vendas.Pedido();
        // Comes before the fields are filled, as they show names and descriptions from the order's
        // linked records.
        vendas.CarregarTabelas();
        edtDescto->SetValue(pedido.Desconto());
        edtDesctoTab->SetValue(pedido.DescontoTabela());
        UpdateComiss();
        edtTabPreco->SetText(pedido.FTabelaPreco->FDescricao);
        edtPrazoPagto->SetText(pedido.FPrazoPagamento->FDescricao);
        edtRepres->SetText(pedido.FRepresentante->FNome);

        const TConfig& config = dmSincronia->FConfig;
        // True when the representative this device is set up for is the one configured for the
        // fair. In that mode the representative can be picked, while the preposto controls are
        // disabled further down.
        const bool feira =
            Configuracao("REPRESENTANTE_FEIRA", "-1") == QString::number(config.FRepresentante.FCodigo);
        btPesquisaRepres->SetVisible(feira);
        // An empty function here is what makes a tap on the field do nothing outside fair mode.
        FAcaoRepres = feira ? std::function<void()>([this] { PesquisarRepresentante(); }) : nullptr;

        edtPrep->SetText(pedido.FPreposto->Codigo() > 0 ? pedido.FPreposto->FNome : QString());
        // A user of type "P" gets neither the picker nor the clear button, so the preposto already
        // in the order is shown but cannot be changed here.
        const bool preposto = config.FTipoRepres == "P";
        FAcaoPrep = preposto ? nullptr : std::function<void()>([this] { PesquisarPreposto(); });
        cbPrep->SetVisible(!preposto);
        btPesquisaPreposto->SetVisible(!preposto);
        edtPrep->setEnabled(!feira);
        btPesquisaPreposto->setEnabled(!feira);
        cbPrep->setEnabled(!feira);

        edtNomeCliente->SetText(pedido.FCliente->FNome);
        edtNumPedCli->SetText(pedido.FNumeroCliente.left(15));
        cbTpPedido->setItemIndex(IndexOfTipoPedido(pedido.TipoPedido()));
        cbPrioridade->setItemIndex(IndexOfPrioridade(pedido.FPrioridade));
        edtEmissao->SetDate(pedido.FEmissao.isValid() ? pedido.FEmissao : QDate::currentDate());
        // The change handler is muted during loading, so today's date has to be written to the
        // order explicitly. Otherwise the window would show a date that the order lacks.
        if (!pedido.FEmissao.isValid())
            pedido.FEmissao = edtEmissao->Date();
        if (pedido.PrevisaoEntrega().isValid())
            edtPrevEntrega->SetDate(pedido.PrevisaoEntrega());
        // Only the caption changes; the date goes to the order's PrevisaoEntrega in both cases.
        lblPrevEntrega->SetText(Ligado("USAR_DTFATURAMENTO_DTENTREGA") ? "Prev. Faturam.:" : "Prev. Entrega:");
        bool inteiro = false;
        const int frete = pedido.FTipoFrete.toInt(&inteiro);
        // The stored text must be a whole number within the list: "2" selects FOB, while "",
        // "abc", "-1" and "3" fall back to the blank entry.
        cbTpFrete->setItemIndex(inteiro && frete >= 0 && frete < cbTpFrete->Itens().size() ? frete : 0);
        edtObs->SetText(pedido.FObservacoes);
        UpdateFooter();

        const bool ocultarPreposto = Ligado("OCULTAR_COMISSAO_PREPOSTO");
        const bool ocultarRepres = Ligado("OCULTAR_COMISSAO_REPRES");
        btExibirComissao->SetVisible(ocultarRepres);
        // Hiding the representative's commission hides the preposto's as well, whatever the
        // preposto's own parameter says. That parameter alone hides just the preposto's row.
        SetComissaoVisivel(!ocultarRepres, !ocultarRepres && !ocultarPreposto);
        if (dmGlobal)
            btExibirComissao->SetImage(
                dmGlobal->imgToolbar->Pixmap(ocultarRepres ? "visibility" : "visibility_off", 32, 2).toImage());

        const bool transportadora = Ligado("EXIBIR_TRANSPORTADORA");
        cbTransp->SetVisible(transportadora);
        edtTransp->setEnabled(transportadora);
        btPesquisaTransp->setEnabled(transportadora);
        FAcaoTransp = transportadora ? std::function<void()>([this] { PesquisarTransportadora(); }) : nullptr;
        // The name is shown even when the parameter is off, so a carrier already in the order
        // stays readable though it cannot be changed.
        edtTransp->SetText(pedido.FTransportadora->Codigo() > 0 ? pedido.FTransportadora->FNome : QString());

        const bool triangular = Ligado("NF_TRIANGULAR");
        cbNFTriangular->SetVisible(triangular);
        edtNFTriangular->setEnabled(triangular);
        btPesquisaNFTriangular->setEnabled(triangular);
        FAcaoNFTriangular = triangular ? std::function<void()>([this] { PesquisarNFTriangular(); }) : nullptr;
        edtNFTriangular->SetText(pedido.FNFTriangular->Codigo() > 0 ? pedido.FNFTriangular->FNome : QString());

        edtObs->setEnabled(!Ligado("BLOQUEAR_OBS"));
        edtEmissao->setEnabled(!Ligado("BLOQUEAR_DTEMISSAO"));
        cbTpFrete->setEnabled(!Ligado("BLOQUEAR_TIPOFRETE"));
        cbPrioridade->setEnabled(!Ligado("BLOQUEAR_PRIORIDADE"));
        edtDescto->setEnabled(!Ligado("BLOQUEAR_DESCONTO"));
        edtDesctoTab->setEnabled(!Ligado("BLOQUEAR_DESCONTO_TAB"));
        btDescontoComposto->SetVisible(Ligado("CALCULAR_DESCONTO_COMPOSTO"));

        // For ready delivery, a configured default type locks the choice; "-1" means none is
        // configured and leaves it open. Other orders can choose freely. The else branch matters
        // because the same window is reused between orders.
        if (vendas.Tipo() == TTipoGaleria::tgProntaEntrega)
            cbTpPedido->setEnabled(Configuracao("TIPO_PRONTAENTREGA_PADRAO", "-1") == "-1");
        else
            cbTpPedido->setEnabled(true);
        // The typed fields take what the window shows, so that a later save stores exactly that.
        pedido.FNumeroCliente = edtNumPedCli->Text();
    } catch (const std::exception& e) {
        // Lowered before the message appears, so edits made after a failed load still reach the
        // order.
        FCarregando = false;
        MessageBoxSys(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
        return;
    }
    FCarregando = false;
    // Buttons may have been shown or hidden above, so the menu bar has to place the remaining ones
    // again; AtualizarLinhas does the same for the rows.
    flMenuBar()->Realign();
    AtualizarLinhas();
}

// Hides the whole field, caption included, by acting on the edit's parent. AtualizarLinhas then
// collapses a row whose fields are both hidden.
void TfrmConcluir::SetComissaoVisivel(bool representante, bool preposto) {
    for (TControl* c : {static_cast<TControl*>(edtComissFatRep), static_cast<TControl*>(edtComissRecRep)})
        c->ParentControl()->SetVisible(representante);
    for (TControl* c : {static_cast<TControl*>(edtComissFatPrep), static_cast<TControl*>(edtComissRecPrep)})
        c->ParentControl()->SetVisible(preposto);
    AtualizarLinhas();
}

// Hides rows that have no visible field and lays out the others again. The spacer is skipped
// because it holds no fields and would be hidden, taking away the room needed for the keyboard.
void TfrmConcluir::AtualizarLinhas() {
    for (TControl* linha : layDados->Controls()) {
        if (linha == FEspacoTeclado)
            continue;
        bool algum = false;
        for (TControl* campo : linha->Controls())
            algum = algum || campo->Visible();
        linha->SetVisible(algum);
        // Showing or hiding a field does not change the row's size, so no resize would come by
        // itself; the handler is called directly to share out the width again.
        if (linha->OnResize())
            linha->OnResize()(linha);
    }
    // Runs after the loop because the content height depends on which rows ended up visible.
    if (scrDados->OnResize())
        scrDados->OnResize()(scrDados);
}

// Copies in one direction, from the order to the read-only fields. It has to be called after
// whatever may change the commissions, such as a new discount, order type or representative.
void TfrmConcluir::UpdateComiss() {
    TPedido& pedido = Pedido();
    edtComissFatRep->SetValue(pedido.FComissFat);
    edtComissRecRep->SetValue(pedido.FComissRec);
    edtComissFatPrep->SetValue(pedido.FComisFatP);
    edtComissRecPrep->SetValue(pedido.FComisRecP);
}

void TfrmConcluir::UpdateFooter() {
    TPedidoVendas& vendas = PedidoVendas();
    for (TLabel* rotulo : {lblRefs, lblPares, lblTotLiq, lblTotBruto, lblDescontos})
        rotulo->SetText(vendas.TextoResumo(rotulo->objectName()));
}

// ---- Actions

void TfrmConcluir::ExibirComissaoClick() {
    // The new state is the opposite of what is on screen. Showing the representative's commission
    // still leaves the preposto's hidden if the configuration says so.
    const bool visivel = !edtComissFatRep->ParentControl()->Visible();
    SetComissaoVisivel(visivel, visivel && !Ligado("OCULTAR_COMISSAO_PREPOSTO"));
    if (dmGlobal)
        btExibirComissao->SetImage(
            dmGlobal->imgToolbar->Pixmap(visivel ? "visibility_off" : "visibility", 32, 2).toImage());
}

// The pop-up is built on first use and then reused, so its handlers are attached once while its
// values are reset on every opening.
void TfrmConcluir::DescontoCompostoClick() {
    if (!popDescontoComposto) {
        popDescontoComposto = new TPopDescontoComposto(MainLayout());
        popDescontoComposto->setObjectName("popDescontoComposto");
        popDescontoComposto->ButtonOK()->SetOnClick([this](QObject*) {
            const double composto = CalcularDescontoComposto(popDescontoComposto->edtDescto1->Value(),
                                                             popDescontoComposto->edtDescto2->Value());
            // The result goes into the field, not the order; storing it and updating commissions
            // and footer is left to edtDescto's change handler.
            edtDescto->SetValue(composto);
            TirarFoco(this);
            popDescontoComposto->setIsOpen(false);
        });
        popDescontoComposto->ButtonCancel()->SetOnClick([this](QObject*) {
            TirarFoco(this);
            popDescontoComposto->setIsOpen(false);
        });
    }
    // Starts from zero so that the percentages of an earlier calculation do not reappear.
    popDescontoComposto->edtDescto1->SetValue(0);
    popDescontoComposto->edtDescto2->SetValue(0);
    popDescontoComposto->setLayout(MainLayout());
    popDescontoComposto->Popup();
}

// Leaving does not undo anything: the changes are already in the order, and taking the focus away
// first commits the value still being typed.
void TfrmConcluir::VoltarClick() {
    if (FOcupado)
        return;
    TirarFoco(this);
    Close(true);
}

// One press does one thing: if one of these pickers is open it is closed and the window stays;
// otherwise the press counts as the back button.
void TfrmConcluir::TeclaVoltar() {
    if (FOcupado)
        return;
    for (TPopDialog* aberto : {static_cast<TPopDialog*>(PesquisaPreposto.data()),
                               static_cast<TPopDialog*>(PesquisaRepresentante.data()),
                               static_cast<TPopDialog*>(PesquisaTransportadora.data())})
        if (aberto && aberto->isOpen()) {
            aberto->setIsOpen(false);
            return;
        }
    VoltarClick();
}

// ---- Pickers

void TfrmConcluir::PesquisarRepresentante() {
    if (FOcupado)
        return;
    if (!PesquisaRepresentante)
        PesquisaRepresentante = new TPesquisaRepresentante(MainLayout());
    // Set on every opening, though the picker itself is created once. An empty code leaves the
    // picker open with a warning, so the user can still choose.
    PesquisaRepresentante->setOnOKClick([this](QObject*, const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um representante para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        TirarFoco(this);
        PesquisaRepresentante->setIsOpen(false);
        TPedido& pedido = Pedido();
        // The code may come as a quoted list, of which the first entry counts: "'12','15'" is cut
        // to "'12'" and then to 12. Text that is not a number becomes 0.
        pedido.FRepresentante->setCodigo(codigo.section(',', 0, 0).remove('\'').trimmed().toInt());
        edtRepres->SetText(pedido.FRepresentante->FNome);
        // The discount is worked out again for the new representative before the commissions are
        // shown, so the fields display the new figures.
        pedido.CalcularDesconto();
        UpdateComiss();
    });
    PesquisaRepresentante->setSQLPesquisa(&dmGlobal->sqlRepresPesquisa);
    PesquisaRepresentante->setLayout(MainLayout());
    PesquisaRepresentante->Popup();
}

void TfrmConcluir::PesquisarPreposto() {
    // The enabled state is tested as well because this action can be reached from the edit as well
    // as from the button.
    if (FOcupado || !edtPrep->isEnabled())
        return;
    if (!PesquisaPreposto)
        PesquisaPreposto = new TPesquisaPreposto(MainLayout(), Pedido().FRepresentante->Codigo());
    PesquisaPreposto->setOnOKClick([this](QObject*, const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um preposto para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        TirarFoco(this);
        PesquisaPreposto->setIsOpen(false);
        TPedido& pedido = Pedido();
        // remove() changes the string in place and codigo is const, so a copy is stripped: "'7'"
        // becomes 7. No list is expected, as multiple selection is switched off below.
        pedido.FPreposto->setCodigo(QString(codigo).remove('\'').trimmed().toInt());
        edtPrep->SetText(pedido.FPreposto->FNome);
        pedido.CalcularDesconto();
        UpdateComiss();
    });
    PesquisaPreposto->setSQLPesquisa(&dmGlobal->sqlPrepostoPesquisa);
    PesquisaPreposto->setMultSelect(false);
    // Opens the picker with the order's current preposto marked; with none chosen this passes "0".
    PesquisaPreposto->setSelecionado(QString::number(Pedido().FPreposto->Codigo()));
    PesquisaPreposto->setLayout(MainLayout());
    PesquisaPreposto->Popup();
}

void TfrmConcluir::PesquisarTransportadora() {
    if (FOcupado || !edtTransp->isEnabled())
        return;
    if (!PesquisaTransportadora)
        PesquisaTransportadora = new TPesquisaTransportadora(MainLayout());
    PesquisaTransportadora->setOnOKClick([this](QObject*, const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar uma transportadora para continuar.", TMsgDlgType::mtWarning,
                          mbOK);
            return;
        }
        TirarFoco(this);
        PesquisaTransportadora->setIsOpen(false);
        TPedido& pedido = Pedido();
        // Only the code and the shown name change: unlike the representative and the preposto, a
        // carrier leads to no new discount calculation.
        pedido.FTransportadora->setCodigo(QString(codigo).remove('\'').trimmed().toInt());
        edtTransp->SetText(pedido.FTransportadora->FNome);
    });
    PesquisaTransportadora->setSQLPesquisa(&dmGlobal->sqlTranspPesquisa);
    PesquisaTransportadora->setLayout(MainLayout());
    PesquisaTransportadora->Popup();
}

void TfrmConcluir::PesquisarNFTriangular() {
    if (FOcupado || !edtNFTriangular->isEnabled())
        return;
    const TConfig& config = dmSincronia->FConfig;
    // The search is limited by the representative and preposto of the device's configuration, not
    // by those chosen in the order.
    if (!PesquisaCliente)
        PesquisaCliente = new TPesquisaCliente(MainLayout(), config.FRepresentante.FCodigo,
                                               config.FPreposto.FCodigo, 0, false, false);
    PesquisaCliente->setOnOKClick([this](QObject*, const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um cliente para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        TirarFoco(this);
        PesquisaCliente->setIsOpen(false);
        TPedido& pedido = Pedido();
        // The customer picked here is stored in FNFTriangular; the order's own customer in
        // FCliente stays as it was.
        pedido.FNFTriangular->setCodigo(QString(codigo).remove('\'').trimmed().toInt());
        edtNFTriangular->SetText(pedido.FNFTriangular->FNome);
    });
    PesquisaCliente->setNFTriangular(true);
    PesquisaCliente->setSQLPesquisa(&dmGlobal->sqlClientePesquisa);
    PesquisaCliente->setLayout(MainLayout());
    PesquisaCliente->Popup();
}

// ---- Save

void TfrmConcluir::ConcluirClick() {
    if (FOcupado)
        return;
    // Raised before the pause so that a second tap during it is turned away. Each path out of here
    // must lower it again, or the window would stop reacting to its buttons.
    FOcupado = true;
    btConcluir->SetEnabled(false);
    // Commits the value still being typed, so that validation and saving see it.
    TirarFoco(this);
    // The window may be destroyed while Wait runs; after that no member may be touched, hence the
    // test on this guarded pointer.
    const QPointer<TfrmConcluir> self = this;
    Wait(EsperaConcluir);
    if (!self)
        return;
    bool valido = false;
    try {
        valido = validaPedido();
    } catch (const std::exception& e) {
        // An exception during validation counts as an invalid order: valido stays false and the
        // window is unlocked below for another try.
        MessageBoxSys(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
    }
    if (!valido) {
        FOcupado = false;
        btConcluir->SetEnabled(true);
        return;
    }
    if (PedidoVendas().Tipo() == TTipoGaleria::tgProntaEntrega)
        EnviarProntaEntrega();
    else
        SalvarPedido();
}

void TfrmConcluir::SalvarPedido() {
    // The button looks active again, but FOcupado still turns taps away until the save fails or
    // Encerrar runs.
    btConcluir->SetEnabled(true);
    try {
        dmSincronia->GravarPedido(Pedido());
    } catch (const std::exception& e) {
        // The window stays open with the order untouched, so the user can try again after reading
        // the message.
        FOcupado = false;
        MessageBoxSys(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The main window's banner offers the order for sending at once, not at its next recount.
    Recontar(TelasPrincipal().TotalizaAvisos);
    // The message is answered later, and the window may be gone by then; in that case the closing
    // steps are skipped.
    const QPointer<TfrmConcluir> self = this;
    MessageBoxSys("Pedido Concluído.", TMsgDlgType::mtInformation, mbOK, [self](TModalResult) {
        if (self)
            self->Encerrar();
    });
}

void TfrmConcluir::EnviarProntaEntrega() {
    btConcluir->SetEnabled(true);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Gerando protocolo de pronta entrega.");
    // The answer arrives through the callback, so this method returns while FOcupado is still up.
    // A refusal lowers it and leaves the window open with the order as it was.
    dmServices->EnviarProntaEntrega(Pedido(), MainLayout(), this, [this](bool aceito) {
        FOcupado = false;
        if (!aceito)
            return;
        Ui::GuardEvent([&] {
            TPedidoVendas& vendas = PedidoVendas();
            // Puts the sales form back to ordinary orders before Encerrar, whose last steps
            // already run on that form.
            if (vendas.Tipo() == TTipoGaleria::tgProntaEntrega)
                vendas.SetTipo(TTipoGaleria::tgPedido);
            Encerrar();
        });
    });
}

// The order matters: the flag is lowered while the window is still there, the window closes, and
// then the sales form goes back and finishes the order. After Close no field of this window is
// used.
void TfrmConcluir::Encerrar() {
    FOcupado = false;
    Close(true);
    TPedidoVendas& vendas = PedidoVendas();
    vendas.VoltarExecute();
    vendas.PedidoConclusao();
}

// ---- Keyboard avoidance

void TfrmConcluir::FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardShown(Sender, KeyboardVisible, Bounds);
    // The keyboard's rectangle comes in screen coordinates; it is moved into the window's own, the
    // same ones UpdateKBBounds uses for the focused field.
    FKBBounds = QRectF(mapFromGlobal(Bounds.topLeft().toPoint()), Bounds.size());
    UpdateKBBounds();
}

void TfrmConcluir::FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardHidden(Sender, KeyboardVisible, Bounds);
    // An empty rectangle means no keyboard, which UpdateKBBounds tests before moving the content.
    FKBBounds = QRectF();
    FNeedOffset = false;
    RestorePosition();
}

// Scrolls only when the keyboard really covers the focused field. With no focus in this window, no
// keyboard, or a field that is clear of it, the content returns to its normal position.
void TfrmConcluir::UpdateKBBounds() {
    QWidget* foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco) && !FKBBounds.isEmpty()) {
        const QRectF controle(foco->mapTo(this, QPoint(0, 0)), foco->size());
        if (controle.intersects(FKBBounds) && controle.bottom() > FKBBounds.top()) {
            FNeedOffset = true;
            // The content takes the spacer's height at once, so the view can move down by it right away.
            FEspacoTeclado->SetHeight(std::max(0.0, FKBBounds.height()));
            const QPointF vista = scrDados->ViewportPosition();
            // Moves the view down by just the covered part: a field ending at 700 with the
            // keyboard starting at 500 scrolls 200 further, so the field's lower edge meets the
            // keyboard's top.
            scrDados->SetViewportPosition(
                QPointF(vista.x(), vista.y() + controle.bottom() - FKBBounds.top()));
            return;
        }
    }
    RestorePosition();
}

// Takes the extra room away and scrolls to the top, not to where the user was before; the
// horizontal position is kept.
void TfrmConcluir::RestorePosition() {
    FEspacoTeclado->SetHeight(0);
    scrDados->SetViewportPosition(QPointF(scrDados->ViewportPosition().x(), 0));
}

// Reuses the window if it still exists and otherwise clears the form slot and builds one. The
// existing window needs no reset here, as FormShow reloads it from the current order.
void AbrirConcluir() {
    if (!frmConcluir) {
        ClearForm<TfrmConcluir>();
        frmConcluir = new TfrmConcluir;
    }
    LoadForm(frmConcluir);
}
