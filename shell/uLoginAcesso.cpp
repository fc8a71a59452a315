// The log-in window's log-in check and what follows it, the remembered log-ins, and the pop-ups
// of the machine's settings, the proxy's credentials, maintenance scripts and offered databases.

#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "lookups/uPesquisaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Edit.h"
#include "server/uDmServices.h"
#include "shell/LogCategory.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uEditLista.h"
#include "shell/uLogin.h"
#include "shell/uPopLogin.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void MostrarErro(const QString& texto) {
    MessageBoxSys(texto, TMsgDlgType::mtError, mbOK);
}

// Takes the focus from a pop-up's field before the pop-up closes. While the keyboard is up, the
// focus change also makes VerificarTeclado scroll the panel back.
void LimparFoco() {
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
}

// Returns the shared query of dmGlobal, not a copy: reopening it shows what has been written
// since, and a reference obtained earlier sees the new rows too.
TQuery& ConfigRelida() {
    TQuery& config = dmGlobal->sqlConfig;
    config.Close();
    config.Open();
    return config;
}

} // namespace

// Hands the current ProxyConfig to the requests that already exist, so callers must finish
// changing ProxyConfig before calling it. The synchronisation object may be absent.
void TfrmLogin::AplicarProxy() {
    ApplyProxyConfig(dmGlobal->Request);
    ApplyProxyConfig(dmServices->Request);
    // Switching the proxy off must reach every request too, so each gets the setting whatever it is.
    if (TSincroniaBase* sincronia = dmGlobal->Sincronia())
        sincronia->ConfigurarRequest([](TNetHTTPRequest& request) { ApplyProxyConfig(request); });
}

void TfrmLogin::btnOKClick() {
    // A second click or Enter that arrives while a check is waiting is dropped here.
    if (FEntrando)
        return;
    const TQuery& config = ConfigRelida();
    const bool proxyAtivo = config.FieldByName("proxy_ativo").AsBoolean();
    // Only a difference in the active flag reloads the proxy. While the flags agree, the
    // credentials typed in the authentication pop-up survive the next attempt; when they differ,
    // those belong to another setting and are cleared.
    if (proxyAtivo != ProxyConfig.Active) {
        ProxyConfig.ProxyServer = config.FieldByName("proxy_servidor").AsString();
        ProxyConfig.ProxyPort = config.FieldByName("proxy_porta").AsInteger();
        ProxyConfig.Active = proxyAtivo;
        ProxyConfig.ProxyUsername.clear();
        ProxyConfig.ProxyPassword.clear();
        ProxyConfig.BasicAuthentication = proxyAtivo;
        AplicarProxy();
    }
    const QString usuario = FedtCNPJ->Text();
    if (usuario.isEmpty()) {
        MessageBoxSys("Informe o usuário", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (FedtSenha->Text().isEmpty()) {
        MessageBoxSys("Informe a senha", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    int codigo = 0;
    // Set before the overlay and the call, so events handled during the wait already find it.
    FEntrando = true;
    // The check waits for the central service; the overlay keeps the window drawn and untouched.
    ShowInterminatedDialog(MainLayout(), "Efetuando login");
    try {
        codigo = dmGlobal->Login(usuario, FedtSenha->Text());
    } catch (const Exception& e) {
        // The overlay and the flag are undone before the message, leaving the window ready for
        // another attempt.
        HideInterminatedDialog();
        FEntrando = false;
        MostrarErro(e.Message());
        return;
    }
    HideInterminatedDialog();
    FEntrando = false;
    // Runs after the overlay is gone, since some results open a pop-up or start a refresh with an
    // overlay of its own.
    TratarResultado(codigo);
}

// Maps each result of the check to its next step. Cases that return have dealt with the result;
// those that break, and unknown codes, share the network message at the end.
void TfrmLogin::TratarResultado(int codigo) {
    switch (codigo) {
    case loginValido:
        ExibirFabricas(MainLayout());
        return;
    case loginUpdate:
        btnAtualizarClick();
        return;
    case loginInvalido:
        MostrarErro("Usuário ou senha inválidos.");
        return;
    case loginProxyInvalido:
        AutenticacaoProxy();
        return;
    case loginProxyAutenticacao:
        // With a proxy active, this result points to its credentials. Without one it is reported
        // as a plain connection failure.
        if (dmGlobal->sqlConfig.FieldByName("proxy_ativo").AsBoolean()) {
            MostrarErro("Falha na conexão verifique o usuário e senha do proxy.");
            return;
        }
        break;
    case loginDownloadDB:
        AbrirPesquisaBanco();
        return;
    case loginErroZundor:
        MostrarErro("Erro ao conectar ao servidor do Sarvelinko.");
        return;
    default:
        break;
    }
    MostrarErro("Falha na conexão verifique sua conexão de rede.");
}

void TfrmLogin::btnAtualizarClick() {
    ShowInterminatedDialog(MainLayout(), "Atualizando as configurações do usuário");
    // Set before the request starts, so the end cannot be missed. The overlay opened above is
    // closed only in that callback.
    dmServices->AfterUpdateLogin = [this](TdmServices*) { doAfterUpdateLogin(); };
    dmServices->UpdateLogin(FedtCNPJ->Text(), FedtSenha->Text());
}

void TfrmLogin::doAfterUpdateLogin() {
    HideInterminatedDialog();
    // The user is remembered whatever the outcome, because this comes before the test of
    // completion.
    UpdateLoginHist();
    if (dmServices->CompletedUpdateLogin())
        ExibirFabricas(MainLayout());
    else
        MostrarErro("Erro ao executar");
}

void TfrmLogin::UpdateLoginHist() {
    try {
        // Read again because the settings pop-up may have changed the two history options since
        // the last reading.
        const TQuery& config = ConfigRelida();
        if (!config.FieldByName("login_historico").AsBoolean())
            return;
        const bool lembrarSenha = config.FieldByName("login_historico_senha").AsBoolean();
        const QString usuario = FedtCNPJ->Text();
        // With passwords switched off, an empty text is passed together with the flag, so the
        // typed password does not reach the history call.
        if (!usuario.isEmpty())
            dmGlobal->LembrarLogin(usuario, lembrarSenha ? FedtSenha->Text() : QString(), lembrarSenha);
    } catch (const std::exception& e) {
        // Remembering a log-in is a help; failing to must not stop the log-in.
        qCWarning(lcShell) << "Log-in não lembrado:" << e.what();
    }
    // Outside the try: the list is refreshed even after a failed write, but not when the history
    // is switched off.
    LoadLoginHist();
}

void TfrmLogin::btnProxyClick() {
    // Handlers are connected once, with the pop-up's creation; the fields are filled again at each
    // opening, which discards edits left by a cancel.
    if (!FpopProxy) {
        FpopProxy = new TPopProxy(MainLayout());
        FpopProxy->ButtonOK()->SetOnClick([this](QObject*) { ButtonOKProxyClick(); });
        FpopProxy->ButtonCancel()->SetOnClick([this](QObject*) {
            LimparFoco();
            FpopProxy->setIsOpen(false);
        });
        FpopProxy->btManutencao->SetOnClick([this](QObject*) {
            // Closed first, so that the maintenance does not open underneath these settings.
            FpopProxy->setIsOpen(false);
            dmGlobal->Manutencao(MainLayout());
        });
        FpopProxy->btScripts->SetOnClick([this](QObject*) { AbrirScripts(); });
    }
    PreencherConfiguracoes();
    FpopProxy->Popup();
}

// Needs FpopProxy to exist. The proxy's user and password are not filled in, since the config row
// does not hold them.
void TfrmLogin::PreencherConfiguracoes() {
    const TQuery& config = ConfigRelida();
    TPopProxy& pop = *FpopProxy;
    pop.edtServidorProxy->SetText(config.FieldByName("proxy_servidor").AsString());
    pop.edtPortaProxy->SetText(QString::number(config.FieldByName("proxy_porta").AsInteger()));
    pop.chkAtivarProxy->SetChecked(config.FieldByName("proxy_ativo").AsBoolean());
    pop.chkSalvarHistorico->SetChecked(config.FieldByName("login_historico").AsBoolean());
    pop.chkSalvarSenha->SetChecked(config.FieldByName("login_historico_senha").AsBoolean());
    // Passwords are kept inside the history, so that option is available only together with it.
    pop.chkSalvarSenha->SetEnabled(pop.chkSalvarHistorico->Checked());
}

// Saves the settings, applies their effect on the remembered log-ins, then reloads ProxyConfig
// from the row and passes it on to the requests.
void TfrmLogin::ButtonOKProxyClick() {
    TPopProxy& pop = *FpopProxy;
    bool numero = false;
    const int porta = pop.edtPortaProxy->Text().trimmed().toInt(&numero);
    const bool historico = pop.chkSalvarHistorico->Checked();
    // A ticked password box counts only with the history on, so the stored pair is never passwords
    // without history.
    const bool senhas = historico && pop.chkSalvarSenha->Checked();
    TConnection& gerenciador = dmGlobal->sqlGerenciador().Connection();
    // An update on an empty table would change nothing, so a blank row is created first; the
    // update then goes to the row with the lowest id.
    if (gerenciador.ExecSQLScalar("select count(*) from config").toInt() == 0)
        gerenciador.ExecSQL("insert into config (login_usuario) values ('')");
    gerenciador.ExecSQL(
        "update config set proxy_servidor = :servidor, proxy_porta = :porta, proxy_ativo = :ativo, "
        "login_historico = :historico, login_historico_senha = :senhas "
        "where id = (select min(id) from config)",
        {{"servidor", pop.edtServidorProxy->Text()},
         {"porta", numero ? porta : 0},
         {"ativo", pop.chkAtivarProxy->Checked()},
         {"historico", historico},
         {"senhas", senhas}});
    // With both options on, nothing is erased. History alone keeps the users but wipes the
    // passwords from both tables; no history deletes the remembered users as well and empties the
    // user field.
    if (historico && !senhas) {
        gerenciador.ExecSQL("update login_hist set senha = null");
        gerenciador.ExecSQL("update config set login_senha = null");
        LoadLoginHist();
    } else if (!historico) {
        FedtCNPJ->SetText(QString());
        gerenciador.ExecSQL("delete from login_hist");
        gerenciador.ExecSQL("update config set login_senha = null");
        LoadLoginHist();
        // Leaves no item selected, so closing the drop-down later does not look up a password for
        // an entry that is gone.
        FedtCNPJ->SetItemIndex(-1);
    }
    // Memory is filled from what was stored rather than from the fields, so both agree, including
    // a port turned into 0.
    const TQuery& config = ConfigRelida();
    ProxyConfig.ProxyServer = config.FieldByName("proxy_servidor").AsString();
    ProxyConfig.ProxyPort = config.FieldByName("proxy_porta").AsInteger();
    ProxyConfig.Active = config.FieldByName("proxy_ativo").AsBoolean();
    ProxyConfig.BasicAuthentication = ProxyConfig.Active;
    // The proxy's own credentials stay in memory only.
    ProxyConfig.ProxyUsername = pop.edtUsuarioProxy->Text();
    ProxyConfig.ProxyPassword = pop.edtSenhaProxy->Text();
    AplicarProxy();
    LimparFoco();
    pop.setIsOpen(false);
}

void TfrmLogin::AutenticacaoProxy() {
    if (!FpopAutenticacao) {
        FpopAutenticacao = new TPopAutenticacao(MainLayout());
        FpopAutenticacao->ButtonOK()->SetOnClick([this](QObject*) { ButtonOKAutenticacaoClick(); });
        FpopAutenticacao->ButtonCancel()->SetOnClick([this](QObject*) {
            LimparFoco();
            FpopAutenticacao->setIsOpen(false);
        });
    }
    // Emptied at every opening, so an earlier user and password are not shown again.
    FpopAutenticacao->edtUsuarioProxy->SetText(QString());
    FpopAutenticacao->edtSenhaProxy->SetText(QString());
    FpopAutenticacao->Popup();
}

void TfrmLogin::ButtonOKAutenticacaoClick() {
    // Changes only the credentials in memory. The log-in is not repeated here; the user presses OK
    // in the panel again, and btnOKClick keeps these values while the active flag is unchanged.
    ProxyConfig.ProxyUsername = FpopAutenticacao->edtUsuarioProxy->Text();
    ProxyConfig.ProxyPassword = FpopAutenticacao->edtSenhaProxy->Text();
    AplicarProxy();
    LimparFoco();
    FpopAutenticacao->setIsOpen(false);
}

void TfrmLogin::AbrirScripts() {
    if (!FPopManutencao) {
        FPopManutencao = new TPopManutencao(MainLayout());
        FPopManutencao->ButtonOK()->SetOnClick([this](QObject*) { ButtonOKScriptsClick(); });
        FPopManutencao->ButtonCancel()->SetOnClick([this](QObject*) { FecharScripts(); });
    }
    // The pop-up is reused, so the code of the previous opening is removed.
    FPopManutencao->edtNumManutencao->SetText(QString());
    FPopManutencao->Popup();
}

void TfrmLogin::ButtonOKScriptsClick() {
    const QString codigo = FPopManutencao->edtNumManutencao->Text().trimmed();
    if (codigo.isEmpty()) {
        MessageBoxSys("Informe um código de manutenção.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // On a false result the pop-up stays open with the code still in it, ready to be corrected.
    if (dmServices->ScriptManutencao(codigo, MainLayout()))
        FecharScripts();
}

void TfrmLogin::FecharScripts() {
    FPopManutencao->edtNumManutencao->SetText(QString());
    LimparFoco();
    HideKeyboard();
    FPopManutencao->setIsOpen(false);
}

// Turns the offered databases into the JSON array the picker reads, one object with "codigo" and
// "nome" for each.
void TfrmLogin::AbrirPesquisaBanco() {
    QJsonArray bancos;
    for (const auto& [codigo, nome] : dmServices->BancosOferecidos())
        bancos.append(QJsonObject{{"codigo", codigo}, {"nome", nome}});
    // The window owns the array and the picker receives a bare pointer. Replacing it frees the
    // previous one, so setData must follow before the picker is opened again.
    FBancosOferecidos = std::make_unique<TJSONArray>(QString::fromUtf8(QJsonDocument(bancos).toJson()));
    if (!PesquisaBanco)
        PesquisaBanco = new TPesquisaBanco(MainLayout());
    // Set at every opening, because the picker is a global that outlasts this call and the handler
    // must refer to the current window.
    PesquisaBanco->setOnOKClick(
        [this](QObject*, const QString&, const QString& nomes) { OKPesquisarBanco(nomes); });
    PesquisaBanco->setMultSelect(true);
    PesquisaBanco->setData(FBancosOferecidos.get());
    PesquisaBanco->Popup();
}

void TfrmLogin::OKPesquisarBanco(const QString& nomes) {
    // Without a choice the picker has said so and stays open.
    if (nomes.isEmpty())
        return;
    // Closed before the work starts, so progress and errors appear over the log-in window.
    PesquisaBanco->setIsOpen(false);
    try {
        // The chosen names arrive in one text: "A, B" becomes the two entries "A" and "B".
        dmServices->OKPesquisarBancoClick(nomes.split(", "), MainLayout());
    } catch (const Exception& e) {
        MostrarErro(e.Message());
    }
}
