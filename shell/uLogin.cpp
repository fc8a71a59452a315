/*
 * Builds the log-in window, fills it from what the machine remembers, and keeps its panel placed
 * and visible as the window, the orientation or the on-screen keyboard changes. The constructor
 * creates the controls, records one layout per orientation, then loads the stored user and
 * password; FormShow adds the version and the focus. Position is computed by CentralizarPainel,
 * while the layouts hold sizes alone. FKBBounds is the state shared by the keyboard handlers:
 * non-empty means the keyboard is up and each focus change must be checked. Clearing the machine's
 * data is also done here.
 */
#include "shell/uLogin.h"

#include "data/uListaImagens.h"
#include "data/uPendentesEnvio.h"
#include "data/uSenhaProtegida.h"
#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"
#include "library/StandInPicture.h"
#include "library/fmx/JSON.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "library/uLayout.h"
#include "library/uPopup.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "server/DeviceInfo.h"
#include "server/uDmServices.h"
#include "shell/LogCategory.h"
#include "shell/uEditLista.h"
#include "shell/uPopLogin.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

TfrmLogin* frmLogin = nullptr;

namespace {

const QColor CorTexto(0x5F, 0x60, 0x62);
const QColor CorAcao(0x1E, 0x6F, 0xBA);
const QColor CorVersao(0x00, 0x00, 0xFF);
// The panel is centred by hand after every change, so only sizes change with the orientation.
const QStringList PropriedadesLayout = {"Align", "Width", "Height"};

// Creates a field's caption. Parent and top alignment are fixed here, so the caller adds it just
// before the field it names.
TLabel* Legenda(TControl* pai, const QString& texto) {
    auto* legenda = new TLabel(pai);
    legenda->SetAlign(TAlignLayout::Top);
    legenda->SetHeight(28);
    legenda->Margins()->Set(0, 8, 0, 0);
    legenda->SetFontSize(17);
    legenda->SetFontColor(CorTexto);
    legenda->SetText(texto);
    return legenda;
}

// Creates one button of the panel's bottom bar, its icon drawn in the same colour as its text. An
// empty text leaves an icon-only button, as for the settings and the clearing of data.
TQKSpeedButton* BotaoBarra(TControl* pai, const QString& nome, const QString& texto, const QString& icone,
                           TAlignLayout lado, float largura) {
    auto* botao = new TQKSpeedButton(pai);
    botao->setObjectName(nome);
    botao->SetAlign(lado);
    botao->SetWidth(largura);
    botao->SetText(texto);
    botao->SetFontSize(15);
    botao->SetFontColor(CorAcao);
    botao->SetImage(MaterialIcons::Pixmap(icone, CorAcao, 26, 2).toImage());
    return botao;
}

// A remembered password as stored: encrypted, or in clear from before passwords were encrypted.
QString LerSenhaGuardada(const QString& guardada) {
    return guardada.startsWith("v1:") ? DesprotegerSenha(guardada) : guardada;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* AOwner) : TfrmPadrao(AOwner) {
    frmLogin = this;
    setObjectName("frmLogin");
    SetCaption("Login");
    // The controls must exist before CriarLayouts, which resizes the panel and the logo to record
    // each layout.
    CriarTela();
    CriarLayouts();

    // Creation: the machine's last log-in and the remembered users.
    dmGlobal->sqlConfig.Open();
    LoadLoginHist();
    FedtCNPJ->SetText(dmGlobal->sqlConfig.FieldByName("login_usuario").AsString());
    FedtSenha->SetText(LerSenhaGuardada(dmGlobal->sqlConfig.FieldByName("login_senha").AsString()));
    frmLayout();
    frmPopup();
    FlblVersao->SetText(QString());
    FimgLogoLogin->setBitmap(dmGlobal->imgDiversos->Pixmap("logo_titulo", 120, 2).toImage());
    FbtnLimparDados->SetVisible(true);
    // Moving between fields while the keyboard is up may put the new one underneath it. Passing
    // this as context ends the connection with the window, and the guard is there because an
    // exception must not leave a slot that Qt called.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!FKBBounds.isEmpty())
            Ui::GuardEvent([this] { VerificarTeclado(); });
    });
}

TfrmLogin::~TfrmLogin() {
    // The global is cleared only if it still names this window, since a later one would have
    // replaced it.
    if (frmLogin == this)
        frmLogin = nullptr;
}

// This accessor and the four below return null before their pop-up is created and again after it
// is deleted, because they read a QPointer. They are defined here since that conversion needs the
// complete pop-up type.
TPopFabricas* TfrmLogin::popFabricas() const {
    return FpopFabricas;
}

TPopProxy* TfrmLogin::popProxy() const {
    return FpopProxy;
}

TPopAutenticacao* TfrmLogin::popAutenticacao() const {
    return FpopAutenticacao;
}

TPopManutencao* TfrmLogin::PopManutencao() const {
    return FPopManutencao;
}

TPopDialog* TfrmLogin::popInfo() const {
    return FpopInfo;
}

void TfrmLogin::CriarTela() {
    rectTit()->SetVisible(false);
    FscrLogin = new TVertScrollBox(MainLayout());
    FscrLogin->setObjectName("scrLogin");
    FscrLogin->SetAlign(TAlignLayout::Client);
    // The panel has no alignment of its own, so each change of the scroll area's size has to place
    // it again.
    FscrLogin->SetOnResize([this](QObject*) { CentralizarPainel(); });

    // An empty strip that takes no room until VerificarTeclado makes it taller, which lengthens
    // the content and allows the scroll.
    FlaySobra = new TLayout(FscrLogin);
    FlaySobra->SetBounds(0, 0, 1, 0);
    FlayLogin = new TLayout(FscrLogin);
    FlayLogin->setObjectName("layLogin");
    FlayLogin->SetSize(520, 470);

    FimgLogoLogin = new TStandInPicture(FlayLogin);
    FimgLogoLogin->setObjectName("imgLogoLogin");
    FimgLogoLogin->SetAlign(TAlignLayout::Top);
    FimgLogoLogin->SetHeight(120);
    FimgLogoLogin->Margins()->Set(0, 0, 0, 16);

    FrectJanela = new TRectangle(FlayLogin);
    FrectJanela->setObjectName("rectJanela");
    FrectJanela->SetAlign(TAlignLayout::Client);
    FrectJanela->Fill()->SetColor(Qt::white);
    FrectJanela->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    FrectJanela->Stroke()->SetThickness(2);
    FrectJanela->SetXRadius(8);
    FrectJanela->SetYRadius(8);
    FrectJanela->Padding()->Set(28, 16, 28, 12);

    FlblTitulo = new TLabel(FrectJanela);
    FlblTitulo->SetAlign(TAlignLayout::Top);
    FlblTitulo->SetHeight(40);
    FlblTitulo->SetFontSize(24);
    FlblTitulo->SetFontBold(true);
    FlblTitulo->SetFontColor(CorTexto);
    FlblTitulo->SetText("Efetuar login");

    Legenda(FrectJanela, "Usuário");
    FedtCNPJ = new TEditLista(FrectJanela);
    FedtCNPJ->setObjectName("edtCNPJ");
    FedtCNPJ->SetAlign(TAlignLayout::Top);
    FedtCNPJ->SetHeight(44);
    FedtCNPJ->Edit()->SetFontSize(20);
    // Set on the inner edit, so typing and pasting are limited; the drop-down's closing is a
    // separate event that fetches the password.
    FedtCNPJ->Edit()->SetOnChange([this](QObject*) { edtCNPJChange(); });
    FedtCNPJ->SetOnClosePopup([this](QObject*) { edtCNPJClosePopup(); });

    Legenda(FrectJanela, "Senha");
    FedtSenha = new TEdit(FrectJanela);
    FedtSenha->setObjectName("edtSenha");
    FedtSenha->SetAlign(TAlignLayout::Top);
    FedtSenha->SetHeight(44);
    FedtSenha->SetFontSize(20);
    FedtSenha->SetPassword(true);
    // Tab goes from the inner edit of the user field, the widget that really holds the focus, to
    // the password.
    QWidget::setTabOrder(FedtCNPJ->Edit(), FedtSenha);

    auto* barra = new TLayout(FrectJanela);
    barra->SetAlign(TAlignLayout::Bottom);
    barra->SetHeight(56);
    FbtnLimparDados =
        BotaoBarra(barra, "btnLimparDados", QString(), "delete_forever", TAlignLayout::Left, 56);
    FbtnLimparDados->setToolTip("Limpar dados");
    // Hidden while the window is built; the constructor shows it at its end.
    FbtnLimparDados->SetVisible(false);
    FbtnProxy = BotaoBarra(barra, "btnProxy", QString(), "settings", TAlignLayout::Left, 56);
    FbtnOK = BotaoBarra(barra, "btnOK", "OK", "login", TAlignLayout::Right, 110);
    FbtnAtualizar = BotaoBarra(barra, "btnAtualizar", "Atualizar", "sync", TAlignLayout::Right, 110);
    FbtnAtualizar->SetVisible(false);
    FbtnOK->SetOnClick([this](QObject*) { btnOKClick(); });
    FbtnAtualizar->SetOnClick([this](QObject*) { btnAtualizarClick(); });
    FbtnProxy->SetOnClick([this](QObject*) { btnProxyClick(); });
    FbtnLimparDados->SetOnClick([this](QObject*) { btnLimparDadosClick(); });

    // A child of the main layout rather than of the scroll box, so it stays in its corner while
    // the panel scrolls.
    FlblVersao = new TLabel(MainLayout());
    FlblVersao->setObjectName("lblVersao");
    FlblVersao->SetFontSize(19);
    FlblVersao->SetFontColor(CorVersao);
    FlblVersao->SetHorzTextAlign(TTextAlign::Trailing);
    // A label must take part in hit testing to receive the double tap that shows the device
    // identifier.
    FlblVersao->SetHitTest(true);
    FlblVersao->SetOnDblClick([this](QObject*) { ExibirIdDispositivo(); });

    // Key goes on by reference, so FormKeyDown can mark the key as used.
    SetOnKeyDown([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) { FormKeyDown(Key); });
}

void TfrmLogin::CriarLayouts() {
    // Standing, the logo and the fields grow into the taller screen; lying, they keep compact so
    // the panel stays clear of the on-screen keyboard.
    const struct { float Largura, Altura, Logo; } medidas[] = {{560, 560, 170}, {520, 470, 120}};
    for (int i = 0; i < 2; ++i) {
        // The live controls take the measures first, and Save then records them in the item. The
        // loop therefore ends with the lying sizes on screen, and the final selection puts the
        // right ones back.
        FlayLogin->SetSize(medidas[i].Largura, medidas[i].Altura);
        FimgLogoLogin->SetHeight(medidas[i].Logo);
        TQKLayoutStyleItem* item = LayoutManager()->Layouts()->Items(i);
        item->SetControls({"layLogin", "imgLogoLogin"});
        item->SetProperties(PropriedadesLayout);
        item->Save();
    }
    LayoutManager()->setSelectedLayout(int(Orientation() == TFormOrientation::foHorizontal));
}

void TfrmLogin::CentralizarPainel() {
    const float largura = FscrLogin->Width();
    const float altura = FscrLogin->Height();
    // In an area of 800 by 600 the panel of 520 by 470 goes to (140, 65). In one 460 high the
    // halved difference is -5, so the floor of 10 applies and the rest is reached by scrolling.
    FlayLogin->Position()->SetPoint(QPointF(std::max(0.0f, (largura - FlayLogin->Width()) / 2),
                                            std::max(10.0f, (altura - FlayLogin->Height()) / 2)));
    // Leaves 20 free at the right and 8 below: in a layout of 1024 by 768 the label starts at
    // (604, 728).
    FlblVersao->SetBounds(MainLayout()->Width() - 420, MainLayout()->Height() - 40, 400, 32);
}

void TfrmLogin::setOrientation(TFormOrientation Value) {
    // The base class runs first, so the centring below measures the panel after the change.
    // FlayLogin is null until CriarTela has created it.
    TfrmPadrao::setOrientation(Value);
    if (FlayLogin)
        CentralizarPainel();
}

void TfrmLogin::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    // dmServices must exist by the time the window is shown; the constructor leaves this label
    // empty.
    FlblVersao->SetText("versão " + dmServices->Versao());
    CentralizarPainel();
    FocarCampo();
}

void TfrmLogin::FocarCampo() {
    // Typing starts where it is needed: the user, or the password of the remembered user.
    if (FedtCNPJ->Text().isEmpty())
        FedtCNPJ->Edit()->SetFocus();
    else
        FedtSenha->SetFocus();
}

void TfrmLogin::FormResize(QObject* Sender) {
    TfrmPadrao::FormResize(Sender);
    CentralizarPainel();
}

void TfrmLogin::FormClose(QObject* Sender, TCloseAction& Action) {
    TfrmPadrao::FormClose(Sender, Action);
    // Deleting through the QPointer also nulls it, and deleting null is harmless, so closing
    // without a company choice needs no test.
    delete FpopFabricas;
}

void TfrmLogin::FormKeyDown(int& Key) {
    // Enter logs in from the panel only: not from a pop-up over it, nor from a field of the hidden
    // panel while the companies are offered.
    if (!FlayLogin->Visible() || !ActivePopup().isEmpty())
        return;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Zero marks the key as consumed, so the focused control does not handle it as well.
        Key = 0;
        btnOKClick();
    }
}

void TfrmLogin::edtCNPJChange() {
    const QString texto = FedtCNPJ->Text();
    // Sixteen pasted digits keep their first fourteen. Should SetText raise the change again, the
    // second pass finds a text within the limit and stops.
    if (texto.size() > TamanhoUsuario)
        FedtCNPJ->SetText(texto.left(TamanhoUsuario));
}

void TfrmLogin::edtCNPJClosePopup() {
    // An index of -1 means nothing was picked from the list, so a password already typed is left
    // alone.
    if (FedtCNPJ->ItemIndex() == -1 || FedtCNPJ->Text().isEmpty())
        return;
    try {
        FedtSenha->SetText(dmGlobal->SenhaLembrada(FedtCNPJ->Text()));
    } catch (const std::exception& e) {
        // A history that cannot be read only leaves the password to be typed.
        qCWarning(lcShell) << "Senha lembrada não lida:" << e.what();
    }
}

void TfrmLogin::LoadLoginHist() {
    QStringList usuarios;
    try {
        TQuery& historico = dmGlobal->sqlLoginHist;
        // Closing first makes Open run the query again, which picks up log-ins added or deleted
        // since the last reading.
        historico.Close();
        historico.Open();
        for (; !historico.Eof(); historico.Next())
            usuarios.append(historico.FieldByName("cnpj").AsString());
    } catch (const std::exception& e) {
        // The list keeps what was read before the failure.
        qCWarning(lcShell) << "Histórico de log-ins não lido:" << e.what();
    }
    FedtCNPJ->SetItems(usuarios);
}

void TfrmLogin::ExibirIdDispositivo() {
    DeviceInfoByPlatform();
    // Built on the first use and reused afterwards; the button only closes it.
    if (!FpopInfo) {
        FpopInfo = new TPopDialog(MainLayout());
        PrepararJanela(*FpopInfo, 659, 200, "ID do dispositivo");
        FpopInfo->ButtonCancel()->SetVisible(false);
        FpopInfo->ButtonOK()->SetText("OK");
        auto* texto = new TLabel(FpopInfo->RectContents());
        texto->setObjectName("lblIdDispositivo");
        texto->SetAlign(TAlignLayout::Client);
        texto->Margins()->Set(20, 0, 20, 10);
        texto->SetWordWrap(true);
        texto->SetFontSize(18);
        // The desktop build has no device of its own to name.
        texto->SetText("{{SIMULADOR}}");
        FpopInfo->ButtonOK()->SetOnClick([this](QObject*) { FpopInfo->setIsOpen(false); });
    }
    FpopInfo->Popup();
}

namespace {

QString Quantidade(int n, const char* singular, const char* plural) {
    return QString::number(n) + ' ' + QString::fromUtf8(n == 1 ? singular : plural);
}

// The question of "Limpar dados", naming what would be lost that the companies never received.
QString PerguntaLimparDados(const TPendentesEnvio& pendentes) {
    const QString pergunta =
        "Esta operação irá excluir todas as bases de dados e o banco gerenciador. Deseja continuar?";
    if (pendentes.Total() == 0)
        return pergunta;
    QStringList partes;
    if (pendentes.Pedidos > 0)
        partes << Quantidade(pendentes.Pedidos, "pedido", "pedidos");
    if (pendentes.Clientes > 0)
        partes << Quantidade(pendentes.Clientes, "cliente", "clientes");
    if (pendentes.Visitas > 0)
        partes << Quantidade(pendentes.Visitas, "visita", "visitas");
    // A single part stands alone; otherwise all but the last are joined by commas and the last
    // follows " e ". This relies on a total other than zero giving at least one part, because
    // last() must not be called on an empty list.
    const QString lista = partes.size() == 1 ? partes.first()
                                             : QStringList(partes.mid(0, partes.size() - 1)).join(", ") +
                                                   " e " + partes.last();
    return QString("Esta operação irá excluir todas as bases de dados e o banco gerenciador. ") +
           (pendentes.Total() == 1 ? "Existe " : "Existem ") + lista +
           (pendentes.Total() == 1 ? " ainda não enviado à fábrica, que será perdido."
                                   : " ainda não enviados à fábrica, que serão perdidos.") +
           " Deseja continuar?";
}

} // namespace

// Counts what was never sent, asks, and deletes only on a yes. The answer arrives in the callback,
// after this method has gone on to adjust the open box.
void TfrmLogin::btnLimparDadosClick() {
    TPendentesEnvio pendentes;
    try {
        pendentes = ContarPendentesEnvio(*dmGlobal);
    } catch (const Exception& e) {
        // Without the manager database there is nothing to count; the question still stands.
        qCWarning(lcShell) << "Registros não enviados não contados:" << e.Message();
    }
    MessageBoxSys(
        PerguntaLimparDados(pendentes), TMsgDlgType::mtConfirmation, mbYes | mbNo, [this](TModalResult resultado) {
            if (resultado != mrYes)
                return;
            // The connection is closed before files are removed, because some systems refuse to
            // delete a file that is still open.
            dmGlobal->sqlConn().Close();
            // The list of company databases has to be read out before the manager file is deleted
            // further down.
            TQuery& fabricas = dmGlobal->sqlLimparFabricas;
            fabricas.Close();
            fabricas.Open();
            for (; !fabricas.Eof(); fabricas.Next()) {
                const QString banco = fabricas.FieldByName("caminhobanco").AsString();
                // Only files of the database folder are ever deleted.
                if (NomeBancoValido(banco))
                    QFile::remove(dmGlobal->DBPath(banco));
            }
            fabricas.Close();
            // Closed, deleted and opened again in this order, so the window goes on with a manager
            // connection; the reload then brings the drop-down in line with it.
            dmGlobal->sqlGerenciador().Close();
            QFile::remove(dmGlobal->DBPath("gerenciador.db"));
            dmGlobal->sqlGerenciador().Open();
            LoadLoginHist();
        });
    // "Não" answers Enter: a slip of the key must never delete what the companies never received.
    if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        for (QAbstractButton* botao : caixa->buttons())
            if (caixa->buttonRole(botao) == QMessageBox::NoRole)
                caixa->setDefaultButton(qobject_cast<QPushButton*>(botao));
}

void TfrmLogin::FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardShown(Sender, KeyboardVisible, Bounds);
    // Stored before the check, which reads it, and kept for the focus changes that follow.
    FKBBounds = Bounds;
    VerificarTeclado();
}

void TfrmLogin::FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardHidden(Sender, KeyboardVisible, Bounds);
    // The empty rectangle also switches off the check on focus changes; the extra room and the
    // scroll are then undone.
    FKBBounds = QRectF();
    FNeedOffset = false;
    FlaySobra->SetHeight(0);
    FscrLogin->SetViewportPosition(QPointF(0, 0));
}

void TfrmLogin::VerificarTeclado() {
    QWidget* foco = QApplication::focusWidget();
    // A focus outside this window, or none at all, needs no room made for it.
    if (!foco || !isAncestorOf(foco)) {
        FNeedOffset = false;
        FscrLogin->SetViewportPosition(QPointF(0, 0));
        return;
    }
    // mapTo gives the place on screen, which already includes the scroll. Adding it back yields
    // the place in the content: a field seen at 456 with a scroll of 94 lies at 550.
    const float rolagem = float(FscrLogin->ViewportPosition().y());
    const QRectF controle(QPointF(foco->mapTo(this, QPoint(0, 0))) + QPointF(0, rolagem),
                          QSizeF(foco->size()));
    const QRectF naTela = controle.translated(0, -rolagem);
    FNeedOffset = naTela.intersects(FKBBounds) && FKBBounds.top() < naTela.bottom();
    if (!FNeedOffset) {
        FlaySobra->SetHeight(0);
        FscrLogin->SetViewportPosition(QPointF(0, 0));
        return;
    }
    // Room below the panel, so the content can scroll the field above the keyboard.
    if (FKBBounds.top() > 0)
        FlaySobra->SetHeight(float(2 * Height() - FKBBounds.top()));
    // The new height has to be laid out before scrolling, or the position could be limited to the
    // old content. Other pending events run here too.
    QCoreApplication::processEvents();
    // Puts the field's lower edge on the keyboard's upper edge: a bottom at 544 and a keyboard at
    // 450 give a scroll of 94.
    FscrLogin->SetViewportPosition(QPointF(0, controle.bottom() - FKBBounds.top()));
}

void AbrirLogin() {
    // Both template forms are requested before the window is constructed and handed to LoadForm
    // for hosting.
    frmLayout();
    frmPopup();
    LoadForm(new TfrmLogin);
}
