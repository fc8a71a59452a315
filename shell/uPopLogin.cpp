/*
 * Lays out the pop-ups of the log-in window from a few shared builders for strips, captions,
 * captioned fields, check boxes, framed groups and buttons. The constructors fill the content area
 * from top to bottom and leave the fields, boxes and buttons in public members for the owner to
 * read and connect. Two behaviours go beyond layout: the settings dialog ties the password box to
 * the history box, and the company picker fits its window and logo to the number of rows and the
 * room in the host.
 */
#include "shell/uPopLogin.h"

#include "library/MaterialIcons.h"
#include "library/StandInPicture.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "shell/uCaixaMarcacao.h"

#include <algorithm>

namespace {

const QColor CorRotulo(0x42, 0x42, 0x42);
const QColor CorBotao(0x1E, 0x6F, 0xBA);
constexpr float AlturaLinha = 34;
// A group's caption and the frame's inner margins above and below.
constexpr float ExtraGrupo = 20 + 12 + 2;

// The margin of 4 below comes on top of the height, so a strip of AlturaLinha takes 34 + 4 = 38 of
// its parent.
TLayout* Faixa(TControl* pai, float altura) {
    auto* faixa = new TLayout(pai);
    faixa->SetAlign(TAlignLayout::Top);
    faixa->SetHeight(altura);
    faixa->Margins()->Set(0, 0, 0, 4);
    return faixa;
}

TLabel* Rotulo(TControl* pai, const QString& texto) {
    auto* rotulo = new TLabel(pai);
    rotulo->SetText(texto);
    rotulo->SetFontSize(15);
    rotulo->SetFontColor(CorRotulo);
    return rotulo;
}

// A caption at the left of a text box on one row.
TEdit* CampoRotulado(TControl* pai, const QString& rotulo, float larguraRotulo) {
    // The caption has a fixed width and the box takes the rest, so rows given the same caption
    // width line up.
    TLayout* faixa = Faixa(pai, AlturaLinha);
    TLabel* legenda = Rotulo(faixa, rotulo);
    legenda->SetAlign(TAlignLayout::Left);
    legenda->SetWidth(larguraRotulo);
    auto* campo = new TEdit(faixa);
    campo->SetAlign(TAlignLayout::Client);
    campo->SetFontSize(16);
    return campo;
}

// Has no margin, unlike a strip, so it takes exactly AlturaLinha; the group heights below count on
// that.
TCaixaMarcacao* Marcacao(TControl* pai, const QString& texto) {
    auto* caixa = new TCaixaMarcacao(pai);
    caixa->SetAlign(TAlignLayout::Top);
    caixa->SetHeight(AlturaLinha);
    caixa->SetText(texto);
    return caixa;
}

// A framed group with its caption above the frame.
TRectangle* Grupo(TControl* pai, const QString& titulo, float altura) {
    TLayout* faixa = Faixa(pai, altura);
    // Replaces the margins set by Faixa, so that a group stands clear of the window's sides.
    faixa->Margins()->Set(8, 2, 8, 2);
    TLabel* legenda = Rotulo(faixa, titulo);
    legenda->SetAlign(TAlignLayout::Top);
    legenda->SetHeight(20);
    legenda->SetFontBold(true);
    auto* moldura = new TRectangle(faixa);
    moldura->SetAlign(TAlignLayout::Client);
    moldura->Fill()->SetKind(TBrushKind::None);
    moldura->Stroke()->SetColor(QColor(0xD0, 0xD0, 0xD0));
    moldura->SetXRadius(4);
    moldura->SetYRadius(4);
    moldura->Padding()->Set(8, 6, 8, 6);
    return moldura;
}

TQKSpeedButton* Botao(TControl* pai, const QString& estilo, const QString& texto, const QString& icone) {
    auto* botao = new TQKSpeedButton(pai);
    botao->SetStyleName(estilo);
    botao->SetText(texto);
    botao->SetFontSize(14);
    botao->SetFontColor(CorBotao);
    // The icon is rendered once, in the colour of the caption; a later change of the font colour
    // does not reach it.
    botao->SetImage(MaterialIcons::Pixmap(icone, CorBotao, 24, 2).toImage());
    botao->SetAlign(TAlignLayout::Left);
    botao->SetWidth(100);
    return botao;
}

} // namespace

void PrepararJanela(TPopDialog& dialogo, float largura, float altura, const QString& titulo) {
    dialogo.RectJanela()->SetSize(largura, altura);
    dialogo.Title()->SetText(titulo);
    dialogo.Title()->SetVisible(true);
}

TPopFabricas::TPopFabricas(TControl* AOwner, const QImage& logo) : TImageItemListDialog(AOwner) {
    PrepararJanela(*this, 476, 280, "Selecione a representada");
    TRectangle* janela = RectJanela();
    janela->Stroke()->SetKind(TBrushKind::Solid);
    janela->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    janela->Stroke()->SetThickness(2);
    setShadow(false);
    auto* figura = new TStandInPicture(this);
    figura->setObjectName("imgLogoFabricas");
    figura->setBitmap(logo);
    FLogo = figura;
    // Called by hand once FLogo is set, because DoResize places the logo.
    DoResize();
}

namespace {

// The company logo over the picker: its height and its gap to the window's top.
constexpr float AlturaLogo = 120;
constexpr float DistanciaLogo = 20;

} // namespace

void TPopFabricas::DoPopup() {
    // The rows are in by now; the window follows their number.
    DoResize();
    TImageItemListDialog::DoPopup();
}

void TPopFabricas::AjustarAltura() {
    // Around the rows: the title bar, the frame's and the content's padding, the list's own edge.
    constexpr float Moldura = 50 + 2 * 2 + 2 * 2 + 2;
    constexpr float AlturaLinha = 90;
    constexpr float Margem = 10;
    // An empty list counts as one row, so the window keeps a usable height.
    const float linhas = float(std::max(1, List()->Count()));
    // The window stands in the middle of the host; the logo needs its room above it.
    const float maxima = Height() - 2 * (AlturaLogo + DistanciaLogo + Margem);
    // Moldura adds up to 60. In a host 768 high the limit is 768 - 300 = 468: four rows give 60 +
    // 360 = 420 and fit, five would need 510 and are cut to 468. The room for one row, 150, wins
    // over the limit in a very low host.
    RectJanela()->SetHeight(std::max(Moldura + AlturaLinha, std::min(Moldura + linhas * AlturaLinha, maxima)));
}

void TPopFabricas::DoResize() {
    // The height comes first, since the logo's place is taken from the window's rectangle.
    AjustarAltura();
    // The logo stands as wide as the window, its own height plus a gap above the window's top.
    constexpr float altura = AlturaLogo;
    constexpr float distancia = DistanciaLogo;
    // The logo is a child of the dialog, so the window's absolute rectangle is turned into the
    // dialog's coordinates. A window top at 200 puts the logo at 60 to 180, with a gap of 20.
    const QRectF janela = RectJanela()->AbsoluteRect().translated(-AbsoluteRect().topLeft());
    FLogo->SetBounds(float(janela.x()), float(janela.y()) - (altura + distancia), float(janela.width()),
                     altura);
    FLogo->BringToFront();
}

TPopProxy::TPopProxy(TControl* AOwner) : TPopDialog(AOwner) {
    PrepararJanela(*this, 350, 520, "Configurações");
    TControl* conteudo = RectContents();

    // Four fields of 38 and a check box of 34 make 186; ExtraGrupo adds 34, which gives 220. A
    // further row has to be added to this sum and may need a higher window.
    TRectangle* proxy = Grupo(conteudo, "Proxy", 4 * (AlturaLinha + 4) + AlturaLinha + ExtraGrupo);
    grpProxy = proxy;
    edtServidorProxy = CampoRotulado(proxy, "Servidor:", 80);
    edtPortaProxy = CampoRotulado(proxy, "Porta:", 80);
    // Only digits can be typed, so the owner reads a whole number or an empty text.
    edtPortaProxy->SetFilterChar("0123456789");
    edtUsuarioProxy = CampoRotulado(proxy, "Usuário:", 80);
    edtSenhaProxy = CampoRotulado(proxy, "Senha:", 80);
    edtSenhaProxy->SetPassword(true);
    chkAtivarProxy = Marcacao(proxy, "Ativo");

    TRectangle* login = Grupo(conteudo, "Login", 2 * AlturaLinha + ExtraGrupo);
    chkSalvarHistorico = Marcacao(login, "Salvar histórico de usuário");
    chkSalvarSenha = Marcacao(login, "Salvar senha de usuário");
    // Unticking the history also unticks and locks the password box; ticking it again only unlocks
    // that box and does not bring the old tick back.
    chkSalvarHistorico->SetOnChange([this](QObject*) {
        // Without a history there is nowhere to keep a password.
        if (!chkSalvarHistorico->Checked())
            chkSalvarSenha->SetChecked(false);
        chkSalvarSenha->SetEnabled(chkSalvarHistorico->Checked());
    });

    TRectangle* manutencao = Grupo(conteudo, "Manutenção", 32 + 40 + ExtraGrupo);
    TLabel* aviso = Rotulo(manutencao, "Efetue a manutenção caso tenha dificuldades em acessar o sistema.");
    aviso->SetAlign(TAlignLayout::Top);
    aviso->SetHeight(32);
    aviso->SetWordWrap(true);
    aviso->SetFontSize(13);
    TLayout* botoes = Faixa(manutencao, 40);
    // Left-aligned buttons follow one another in the order of their creation.
    btManutencao = Botao(botoes, "manutencao", "Reparar", "build");
    btScripts = Botao(botoes, "scripts", "Scripts", "code");
    btScripts->Margins()->Set(12, 0, 0, 0);
}

TPopAutenticacao::TPopAutenticacao(TControl* AOwner) : TPopDialog(AOwner) {
    PrepararJanela(*this, 400, 200, "Autenticação Obrigatória");
    TControl* conteudo = RectContents();
    conteudo->Padding()->Set(10, 6, 10, 6);
    TLabel* aviso = Rotulo(conteudo, "O servidor proxy requer um nome de usuário e senha.");
    aviso->SetAlign(TAlignLayout::Top);
    // Two lines: the sentence is wider than the window.
    aviso->SetWordWrap(true);
    aviso->SetHeight(44);
    edtUsuarioProxy = CampoRotulado(conteudo, "Usuário:", 80);
    edtSenhaProxy = CampoRotulado(conteudo, "Senha:", 80);
    edtSenhaProxy->SetPassword(true);
}

TPopManutencao::TPopManutencao(TControl* AOwner) : TPopDialog(AOwner) {
    PrepararJanela(*this, 350, 150, "Scripts");
    TControl* conteudo = RectContents();
    conteudo->Padding()->Set(10, 6, 10, 6);
    TLabel* aviso = Rotulo(conteudo, "Informe o código de Manutenção");
    aviso->SetAlign(TAlignLayout::Top);
    aviso->SetHeight(30);
    // Sits directly in the content without a captioned strip, since the sentence above it serves
    // as its caption.
    edtNumManutencao = new TEdit(conteudo);
    edtNumManutencao->SetStyleName("edtNumManutencao");
    edtNumManutencao->SetAlign(TAlignLayout::Top);
    edtNumManutencao->SetHeight(AlturaLinha);
    edtNumManutencao->SetFontSize(16);
}
