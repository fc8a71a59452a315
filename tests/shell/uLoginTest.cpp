/*
 * Drives the log-in window through its fields, buttons and pop-ups, and checks the outcome in the
 * message boxes, the manager database and the requests that reached the simulated central service.
 * Where only the window's reaction matters, a stub that gives a fixed answer replaces the shell's
 * services. The data module keeps a bare pointer to that stub, so each test must hand the real
 * services back before the stub goes out of scope. ProxyConfig and the keyboard service are
 * process-wide as well, and the tests that change them restore them.
 */
#include "shell/uLogin.h"

#include "data/uSenhaProtegida.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/SpeedButton.h"
#include "library/uProxyConfig.h"
#include "lookups/uPesquisaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/DeviceServicesFake.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "server/uConfigManutencao.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uEditLista.h"
#include "shell/uPopLogin.h"
#include "shell/uServicosShell.h"
#include "tests/shell/LoginFixture.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A central service that answers every log-in check with one text.
class TServicosResposta final : public TServicosLogin {
public:
    explicit TServicosResposta(QString resposta) : Resposta(std::move(resposta)) {}
    // Ignores user and password: the text is the service's verdict, for instance "-1" for a wrong
    // log-in or "-2" for a proxy that wants credentials. The remaining overrides do nothing, so no
    // other window appears.
    QString CheckLogin(const QString&, const QString&) override { return Resposta; }
    bool CheckLocal() override { return false; }
    void ImportarRepres(int, const QString&, QWidget*) override {}
    void AplicarCores(quint32, quint32, quint32) override {}
    void EscolherRepresentante(QWidget*, const QList<TItemRepresentante>&, std::function<void(int)>,
                               std::function<void()>) override {}
    void ExibirFabricas() override {}
    void MostrarAguarde(QWidget*, const QString&) override {}
    void OcultarAguarde() override {}
    QString Resposta;
};

class LoginTest : public LoginFixture {
protected:
    // Enter pressed where the keys are, passed up to the window when the field leaves it.
    static void TeclarEnter() {
        // Sends the key to whichever widget has the focus instead of a named field, so the tests
        // also notice when the focus is in the wrong place. A failed ASSERT leaves only this
        // helper, not the calling test.
        QWidget* alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(alvo, &tecla);
    }
    // Calls the button's handler directly, so neither focus nor an active window is needed.
    void Entrar(const QString& usuario, const QString& senha) {
        FLogin->edtCNPJ()->SetText(usuario);
        FLogin->edtSenha()->SetText(senha);
        FLogin->btnOKClick();
    }
    int LinhasHistorico() { return Gerenciador().ExecSQLScalar("select count(*) from login_hist").toInt(); }
    // The row belongs to whatever RepresLogin() returns at the time of the call, so a test that
    // depends on the agency must set it first. The database name follows from the code: 7 gives
    // kq1f7.db, and DBPath of that name finds the file.
    void InserirFabrica(int codigo, bool bloqueado, const QString& cor) {
        Gerenciador().ExecSQL(
            "insert into fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, tipo, "
            "caminhobanco, inativo, representante, bloqueado, mensagem, cor) values (:codigo, 'EMPRESA', 15, "
            "'EMP', :ws, 'R', :banco, 0, :repres, :bloqueado, 'Empresa bloqueada pelo fabricante.', :cor)",
            {{"codigo", codigo},
             {"ws", FGateway.URL("ws/chaveconfig/EMPRESA/")},
             {"banco", QString("kq1f%1.db").arg(codigo)},
             {"repres", FGlobal->RepresLogin()},
             {"bloqueado", bloqueado},
             {"cor", cor}});
    }
};

} // namespace

// The limit holds for text set by the program as well, not just for typing. The leading characters
// survive, so only the final 5 is dropped; thirteen characters stay untouched.
TEST_F(LoginTest, AUserOfFifteenCharactersIsCutToFourteen) {
    FLogin->edtCNPJ()->SetText("123456789012345");
    EXPECT_EQ(FLogin->edtCNPJ()->Text(), "12345678901234");
    FLogin->edtCNPJ()->SetText("4765748100017");
    EXPECT_EQ(FLogin->edtCNPJ()->Text(), "4765748100017");
}

TEST_F(LoginTest, EmptyFieldsAreAskedForAndNothingIsChecked) {
    Entrar("", "demo123");
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe o usuário"});
    Entrar(Agencia().CNPJ, "");
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe a senha"});
    // The missing field is caught before the network: neither attempt reached the central service.
    EXPECT_TRUE(FCentral.Requests().isEmpty());
}

TEST_F(LoginTest, EachRefusalOfTheCheckShowsItsOwnMessage) {
    struct Caso {
        QString Resposta;
        bool ProxyAtivo;
        QString Mensagem;
    };
    const Caso casos[] = {
        {"-1", false, "Usuário ou senha inválidos."},
        {"-3", false, "Falha na conexão verifique sua conexão de rede."},
        {"-3", true, "Falha na conexão verifique o usuário e senha do proxy."},
        {"", false, "Erro ao conectar ao servidor do Sarvelinko."}, // unreachable and never logged in here
    };
    const TProxyConfig antes = ProxyConfig;
    for (const Caso& caso : casos) {
        TServicosResposta servicos(caso.Resposta);
        FGlobal->setServicos(&servicos);
        // The two "-3" cases differ only in this stored flag, so the choice between the network
        // message and the proxy message has to follow the settings row.
        Gerenciador().ExecSQL("update config set proxy_ativo = :ativo", {{"ativo", caso.ProxyAtivo}});
        Entrar("47657481000176", "demo123");
        EXPECT_EQ(FecharMensagens(), QStringList{caso.Mensagem}) << caso.Resposta.toStdString();
        // The stub dies at the end of this pass, so the data module must stop pointing at it here,
        // not after the loop.
        FGlobal->setServicos(&FServicosShell);
    }
    ProxyConfig = antes;
}

TEST_F(LoginTest, TheProxyAsksForCredentialsThatStayInMemory) {
    // The answer "-2" is what makes the window open the credentials pop-up instead of showing a
    // message.
    TServicosResposta servicos("-2");
    FGlobal->setServicos(&servicos);
    const TProxyConfig antes = ProxyConfig;
    Entrar("47657481000176", "demo123");
    ASSERT_NE(FLogin->popAutenticacao(), nullptr);
    ASSERT_TRUE(FLogin->popAutenticacao()->isOpen());
    EXPECT_EQ(FLogin->popAutenticacao()->Title()->Text(), "Autenticação Obrigatória");
    FLogin->popAutenticacao()->edtUsuarioProxy->SetText("joana");
    // Space, ampersand, plus and hash have a meaning in URLs; the password must reach ProxyConfig
    // unchanged, neither escaped nor cut.
    FLogin->popAutenticacao()->edtSenhaProxy->SetText("s&nha +#");
    Fotografar(*FLogin, "login-proxy-autenticacao");
    FLogin->ButtonOKAutenticacaoClick();
    EXPECT_FALSE(FLogin->popAutenticacao()->isOpen());
    EXPECT_EQ(ProxyConfig.ProxyUsername, "joana");
    EXPECT_EQ(ProxyConfig.ProxyPassword, "s&nha +#");
    // Looks for the user name inside the stored server setting, where credentials could end up as
    // part of the proxy address.
    const QString gravado = Gerenciador()
                                .ExecSQLScalar("select count(*) from config where "
                                               "proxy_servidor like '%joana%'")
                                .toString();
    EXPECT_EQ(gravado, "0");
    // Opened again, its fields start empty.
    FLogin->AutenticacaoProxy();
    EXPECT_TRUE(FLogin->popAutenticacao()->edtUsuarioProxy->Text().isEmpty());
    FGlobal->setServicos(&FServicosShell);
    ProxyConfig = antes;
}

TEST_F(LoginTest, TheSettingsStoreAPortThatIsNoNumberAsZeroAndTurnThePasswordOptionWithTheHistory) {
    const TProxyConfig antes = ProxyConfig;
    FLogin->btnProxyClick();
    TPopProxy& pop = *FLogin->popProxy();
    ASSERT_TRUE(pop.isOpen());
    EXPECT_EQ(pop.Title()->Text(), "Configurações");
    EXPECT_TRUE(pop.chkSalvarHistorico->Checked()); // the machine's first row keeps a history
    pop.chkSalvarSenha->SetChecked(true);
    Fotografar(*FLogin, "login-configuracoes");
    // Turning the history off must clear the password option as well as disable it, since a
    // password cannot be remembered without its log-in. Turning it on again only enables the
    // option.
    pop.chkSalvarHistorico->Click();
    EXPECT_FALSE(pop.chkSalvarSenha->Checked());
    EXPECT_FALSE(pop.chkSalvarSenha->isEnabled());
    pop.chkSalvarHistorico->Click();
    EXPECT_TRUE(pop.chkSalvarSenha->isEnabled());

    // Only the first entry spells out std::pair; the others take their type from it. The empty
    // text comes after 3128 on purpose: it must store 0 and not leave the previous port standing.
    for (const auto& [texto, porta] : {std::pair{"abc", 0}, {"3128", 3128}, {"", 0}}) {
        FLogin->btnProxyClick();
        pop.edtServidorProxy->SetText("proxy.empresa");
        pop.edtPortaProxy->SetText(texto);
        FLogin->ButtonOKProxyClick();
        EXPECT_FALSE(pop.isOpen());
        EXPECT_EQ(Gerenciador().ExecSQLScalar("select proxy_porta from config").toInt(), porta) << texto;
        EXPECT_EQ(ProxyConfig.ProxyPort, porta);
    }
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select proxy_servidor from config").toString(), "proxy.empresa");
    // Saving three times updates the single settings row and adds none.
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select count(*) from config").toInt(), 1);
    ProxyConfig = antes;
}

TEST_F(LoginTest, TurningTheHistoryOffForgetsEveryRememberedLogIn) {
    // LembrarLogin writes to the manager database only; LoadLoginHist is what brings the row into
    // the box. Choosing the entry then fills in the password, which shows that it was stored in a
    // recoverable form.
    FGlobal->LembrarLogin("47657481000176", "demo123", true);
    FLogin->LoadLoginHist();
    ASSERT_EQ(FLogin->edtCNPJ()->Items(), QStringList{"47657481000176"});
    FLogin->edtCNPJ()->Escolher(0);
    EXPECT_EQ(FLogin->edtSenha()->Text(), "demo123");

    FLogin->btnProxyClick();
    FLogin->popProxy()->chkSalvarHistorico->SetChecked(false);
    // Nothing is forgotten until OK. That one click empties the history table, the text and list
    // of the box, its index (-1 for no choice) and the password kept in config.
    FLogin->ButtonOKProxyClick();
    EXPECT_EQ(LinhasHistorico(), 0);
    EXPECT_TRUE(FLogin->edtCNPJ()->Text().isEmpty());
    EXPECT_TRUE(FLogin->edtCNPJ()->Items().isEmpty());
    EXPECT_EQ(FLogin->edtCNPJ()->ItemIndex(), -1);
    EXPECT_TRUE(Gerenciador().ExecSQLScalar("select login_senha from config").isNull());
}

TEST_F(LoginTest, WithTheHistoryOffALogInWritesNoRememberedRow) {
    // The value "anterior" is a marker: if it is still there after UpdateLoginHist, the last user
    // was not overwritten either.
    Gerenciador().ExecSQL("update config set login_historico = 0, login_usuario = 'anterior'");
    FLogin->edtCNPJ()->SetText(Agencia().CNPJ);
    FLogin->edtSenha()->SetText("demo123");
    FLogin->UpdateLoginHist();
    EXPECT_EQ(LinhasHistorico(), 0);
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select login_usuario from config").toString(), "anterior");

    // With it on, the user is kept, and the password only encrypted and only when asked for.
    Gerenciador().ExecSQL("update config set login_historico = 1, login_historico_senha = 1");
    FLogin->UpdateLoginHist();
    EXPECT_EQ(LinhasHistorico(), 1);
    const QString guardada = Gerenciador().ExecSQLScalar("select senha from login_hist").toString();
    // The stored text must differ from the password and still decrypt to it; checking only one of
    // the two would let plain text or an unusable value pass.
    EXPECT_NE(guardada, "demo123");
    EXPECT_EQ(DesprotegerSenha(guardada), "demo123");
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select login_usuario from config").toString(), Agencia().CNPJ);
}

TEST_F(LoginTest, ASingleBlockedCompanyIsOfferedInThePickerInsteadOfChosen) {
    // Set before the company is inserted, because InserirFabrica copies the agency's code into the
    // row and the picker is to list the companies of agency 15.
    FGlobal->setRepresLogin(15);
    InserirFabrica(7, true, "#1E90FF");
    FLogin->ExibirFabricas(FLogin->MainLayout());
    ASSERT_NE(FLogin->popFabricas(), nullptr);
    EXPECT_TRUE(FLogin->popFabricas()->isOpen());
    EXPECT_EQ(FLogin->popFabricas()->Title()->Text(), "Selecione a representada");
    EXPECT_EQ(FLogin->popFabricas()->List()->Count(), 1);
    Fotografar(*FLogin, "login-empresa-bloqueada");

    // Choosing it shows the company's message and leaves the picker open.
    FLogin->ButtonOKFabricasClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"Empresa bloqueada pelo fabricante."});
    EXPECT_TRUE(FLogin->popFabricas()->isOpen());
    FLogin->ButtonCancelFabricasClick();
    EXPECT_FALSE(FLogin->popFabricas()->isOpen());
}

TEST_F(LoginTest, TheKeysFollowWhatIsInFrontAndEnterLogsInFromThePanelOnly) {
    // With "-1" each log-in attempt leaves exactly one message box. The test therefore reads "no
    // message" as "Enter did not log in" and the refusal text as "it did".
    TServicosResposta servicos("-1");
    FGlobal->setServicos(&servicos);
    FGlobal->setRepresLogin(15);
    InserirFabrica(7, false, "#1E90FF");
    InserirFabrica(8, false, "#1E90FF");
    FLogin->edtCNPJ()->SetText(Agencia().CNPJ);
    FLogin->edtSenha()->SetText("demo123");
    // Focus is given only in an active window, and the change arrives through the event loop.
    // Without activateWindow and processEvents the assertion on the password field could fail for
    // reasons unrelated to the log-in.
    FLogin->activateWindow();
    FLogin->edtSenha()->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(FLogin->edtSenha()->IsFocused());
    FLogin->ExibirFabricas(FLogin->MainLayout());
    ASSERT_TRUE(FLogin->popFabricas()->isOpen());
    // The hidden password field still holds the keys: Enter must not log in again.
    TeclarEnter();
    EXPECT_TRUE(FecharMensagens().isEmpty());

    // Back from the companies (or from the main window), the keys are in the panel again.
    FLogin->ButtonCancelFabricasClick();
    QApplication::processEvents();
    EXPECT_TRUE(FLogin->edtSenha()->IsFocused());
    TeclarEnter();
    EXPECT_EQ(FecharMensagens(), QStringList{"Usuário ou senha inválidos."});

    // Nor from a pop-up over the panel, which takes the keys from the field it covers and hands
    // them back to the window when it closes.
    FLogin->btnProxyClick();
    EXPECT_FALSE(FLogin->edtSenha()->IsFocused());
    TeclarEnter();
    // Enter is tried twice over the pop-up: first where the focus landed when it opened, then
    // inside one of its own fields, from which the key could travel up to the window.
    FLogin->popProxy()->edtServidorProxy->SetFocus();
    TeclarEnter();
    EXPECT_TRUE(FecharMensagens().isEmpty());
    FLogin->popProxy()->ButtonCancel()->Click();
    ASSERT_FALSE(FLogin->popProxy()->isOpen());
    TeclarEnter();
    EXPECT_EQ(FecharMensagens(), QStringList{"Usuário ou senha inválidos."});
    FGlobal->setServicos(&FServicosShell);
}

TEST_F(LoginTest, AfterSendingACopyOfADatabaseTheNextLogInStillReadsTheManagerDatabase) {
    // The maintenance address is pointed at the simulated server for the upload and put back at
    // the end, as ConfigManutencao() hands out shared settings.
    const QString antes = ConfigManutencao().ArquivosURL;
    ConfigManutencao().ArquivosURL = FCentral.URL();
    FCentral.Answer("services/analise.php", "ok");
    const QString banco = DataFolder::Banco() + "copia.db";
    // The connection is a temporary that ends with this statement, so the file is closed again
    // before the upload opens it.
    TConnection(banco).ExecScript("create table t (a integer)");
    // The transfer closes every connection of the data module while it reads the file.
    FServices->UploadDB(banco);
    // The transfer runs on after UploadDB returns. Logging in before it ends would not test the
    // state it leaves behind.
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    EXPECT_TRUE(FecharMensagens().isEmpty());

    TServicosResposta servicos("-1");
    FGlobal->setServicos(&servicos);
    Entrar(Agencia().CNPJ, "demo123");
    // Getting the ordinary refusal means the log-in came as far as the service's answer, with the
    // manager database readable again.
    EXPECT_EQ(FecharMensagens(), QStringList{"Usuário ou senha inválidos."});
    FGlobal->setServicos(&FServicosShell);
    ConfigManutencao().ArquivosURL = antes;
}

TEST_F(LoginTest, NoCompanyAsksForSupportAndMakesTheNextLogInRefreshTheUser) {
    FGlobal->setRepresLogin(15);
    // Starts with a version in vupdate, so the null found afterwards can only come from the failed
    // listing. An empty version is what makes the next log-in fetch the user again.
    Gerenciador().ExecSQL("insert into representante (codigo, nome, cnpj, senha, vupdate) "
                          "values (15, 'DEMO', '47657481000176', 'x', 'v1')");
    FLogin->ExibirFabricas(FLogin->MainLayout());
    const QStringList mensagens = FecharMensagens();
    // An assertion, because first() on an empty list is undefined. Only the start of the text is
    // compared, as a contact name follows it.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(
        mensagens.first().startsWith("Erro ao listar as empresas representadas.\nEntre em contato com o "
                                     "suporte através do Skype: "));
    EXPECT_TRUE(Gerenciador().ExecSQLScalar("select vupdate from representante where codigo = 15").isNull());
    // The picker is read without a null check: ExibirFabricas has to create it even when there is
    // no company to offer.
    EXPECT_FALSE(FLogin->popFabricas()->isOpen());
}

// The result is laid out as alpha, red, green, blue. "#1E90FF" carries no alpha, so FF is put in
// front: 0xFF1E90FF. A name that is no colour, or an empty text, gives opaque white instead of
// black or transparent.
TEST(LoginCores, TheCompanyColourIsOpaqueAndABadOneWhite) {
    EXPECT_EQ(CorFundoFabrica("#1E90FF"), 0xFF1E90FFu);
    EXPECT_EQ(CorFundoFabrica("#000000"), 0xFF000000u);
    EXPECT_EQ(CorFundoFabrica("azul"), 0xFFFFFFFFu);
    EXPECT_EQ(CorFundoFabrica(""), 0xFFFFFFFFu);
}

TEST(LoginCores, AStyleContainerIsToldFromAPicture) {
    EXPECT_TRUE(BackgroundEstilo("object TStyleContainer\n  object TRectangle\n"));
    EXPECT_FALSE(BackgroundEstilo("object TRectangle"));
    // A real PNG is built in memory, so the test needs no picture on disk. The buffer must be open
    // for writing before save() is called.
    QImage figura(4, 4, QImage::Format_RGB32);
    figura.fill(Qt::red);
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    figura.save(&saida, "PNG");
    EXPECT_FALSE(BackgroundEstilo(png));
    EXPECT_FALSE(BackgroundEstilo({}));
}

TEST_F(LoginTest, TheKeyboardScrollsTheFocusedFieldClearAndBackWhenItGoes) {
    auto teclado = std::make_unique<TFakeVirtualKeyboard>();
    // Ownership moves to DeviceServices on the next line, so this plain pointer is the only way
    // left to make the keyboard appear. It must not be used after SetKeyboard(nullptr) at the end.
    TFakeVirtualKeyboard* falso = teclado.get();
    DeviceServices::SetKeyboard(std::move(teclado));
    FLogin->activateWindow();
    FLogin->edtSenha()->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(FLogin->edtSenha()->IsFocused());
    // The bottom edge of the password field in the window's coordinates, the same ones in which
    // the keyboard's rectangle is given.
    const float fundo = float(FLogin->edtSenha()->mapTo(FLogin, QPoint(0, FLogin->edtSenha()->height())).y());
    // A keyboard whose top is above the password's bottom.
    falso->Appear(QRectF(0, fundo - 100, FLogin->Width(), FLogin->Height() - fundo + 100));
    EXPECT_TRUE(FLogin->NeedOffset());
    // The keyboard's top lies 100 units above the field's bottom, so the content has to scroll by
    // those 100 to uncover it; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(FLogin->scrLogin()->ViewportPosition().y(), 100, 1);
    falso->Disappear();
    EXPECT_FALSE(FLogin->NeedOffset());
    EXPECT_EQ(FLogin->scrLogin()->ViewportPosition().y(), 0);
    // A keyboard that stays below every field leaves the content where it is.
    falso->Appear(QRectF(0, FLogin->Height() - 10, FLogin->Width(), 10));
    EXPECT_FALSE(FLogin->NeedOffset());
    DeviceServices::SetKeyboard(nullptr);
}

TEST_F(LoginTest, OfferedDatabasesAreDownloadedByTheNamesTicked) {
    // Answers the log-in check with two databases to restore instead of a user, which opens the
    // database picker.
    FCentral.Answer("login/validateuser",
                    "{\"COD_RE\":\"-111\",\"DATABASE\":[{\"codigo\":\"1\",\"nome\":\"kq1f1.db\"},"
                    "{\"codigo\":\"2\",\"nome\":\"kq1f2.db\"}]}");
    const QByteArray banco = BytesDeBanco("restaurado");
    FCentral.Answer("download.php", banco);
    Entrar(Agencia().CNPJ, "demo123");
    ASSERT_NE(PesquisaBanco, nullptr);
    TPesquisaBanco& bancos = *PesquisaBanco;
    ASSERT_TRUE(bancos.isOpen());
    ASSERT_EQ(bancos.Lista()->Count(), 2);
    // Pressed with nothing ticked: the picker must ask for a choice and stay open, without
    // starting a download.
    bancos.ButtonOK()->Click();
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário selecionar um banco de dados para continuar."});
    EXPECT_TRUE(bancos.isOpen());
    // Index 1 is the second entry, kq1f2.db. One request with that file name, and no kq1f1.db on
    // disk, show that the ticked row decides and not the whole list.
    bancos.Lista()->ListItems(1)->SetIsChecked(true);
    Fotografar(*FLogin, "login-bancos-oferecidos");
    bancos.ButtonOK()->Click();
    EXPECT_FALSE(bancos.isOpen());
    EXPECT_EQ(FCentral.Requests("download.php").size(), 1);
    EXPECT_EQ(FCentral.Requests("download.php").first().QueryValue("filename"), "kq1f2.db");
    QFile restaurado(FGlobal->DBPath("kq1f2.db"));
    ASSERT_TRUE(restaurado.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a download that was cut short or converted as text would fail.
    EXPECT_EQ(restaurado.readAll(), banco);
    EXPECT_FALSE(QFile::exists(FGlobal->DBPath("kq1f1.db")));
    // PesquisaBanco is a global window, so the test ends it here instead of leaving it to the next
    // one.
    TPesquisaBanco::Die();
}

TEST_F(LoginTest, ClearingTheDataWithoutCompaniesStillMakesANewManagerDatabase) {
    // Leaves one remembered row, so the count of 0 afterwards shows that the old manager database
    // is really gone.
    FGlobal->LembrarLogin("47657481000176", "", false);
    FLogin->btnLimparDadosClick();
    // Only after the user says yes.
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible()) {
            EXPECT_EQ(caixa->text(),
                      "Esta operação irá excluir todas as bases de dados e o banco gerenciador. "
                      "Deseja continuar?");
            for (QAbstractButton* botao : caixa->buttons())
                if (caixa->buttonRole(botao) == QMessageBox::YesRole)
                    botao->click();
        }
    QApplication::processEvents();
    EXPECT_EQ(LinhasHistorico(), 0);
    // The new manager database must come with its one settings row already in place, since the
    // log-in window reads it.
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select count(*) from config").toInt(), 1);
    EXPECT_TRUE(FLogin->edtCNPJ()->Items().isEmpty());
}

TEST_F(LoginTest, ClearingTheDataSaysWhatWasNeverSentAndEnterKeepsEverything) {
    InserirFabrica(1, false, "#FF0000");
    const QString banco = FGlobal->DBPath("kq1f1.db");
    {
        // The inner block closes this connection before the clean-up question is asked, so the
        // window opens the company database by itself.
        TConnection empresa(banco);
        empresa.ExecScript("create table pedido (codigo integer, situacao text);"
                           "create table cliente (codigo integer, situacao text);"
                           "create table visita (codigo integer, situacao text);"
                           "insert into pedido values (1, 'A'), (2, 'A'), (3, 'E'), (4, 'E'), (5, 'R');"
                           "insert into cliente values (1, 'A'), (2, 'R'), (3, 'R');");
    }
    FLogin->btnLimparDadosClick();
    QMessageBox* caixa = nullptr;
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* aberta = qobject_cast<QMessageBox*>(janela); aberta && aberta->isVisible())
            caixa = aberta;
    ASSERT_NE(caixa, nullptr);
    // Orders in situation A and E count as unsent, two of each, which makes 4; the one in R does
    // not. Of the customers only the one in A counts, hence the singular "1 cliente". The empty
    // visit table is left out of the sentence.
    EXPECT_EQ(caixa->text(), QString::fromUtf8(
                                 "Esta operação irá excluir todas as bases de dados e o banco gerenciador. "
                                 "Existem 4 pedidos e 1 cliente ainda não enviados à fábrica, que serão "
                                 "perdidos. Deseja continuar?"));
    ASSERT_NE(caixa->defaultButton(), nullptr);
    EXPECT_EQ(caixa->defaultButton()->text(), QString::fromUtf8("Não"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // Enter goes to the box itself and so presses the default button, which is "Não". Both the
    // file and the company row must still be there afterwards.
    QApplication::sendEvent(caixa, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(banco));
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select count(*) from fabrica").toInt(), 1);
}

TEST_F(LoginTest, MaintenanceCodeAndDeviceIdentifierPopUps) {
    FLogin->btnProxyClick();
    FLogin->popProxy()->btScripts->Click();
    ASSERT_NE(FLogin->PopManutencao(), nullptr);
    TPopManutencao& scripts = *FLogin->PopManutencao();
    EXPECT_TRUE(scripts.isOpen());
    Fotografar(*FLogin, "login-scripts");
    // An empty code is refused with a message. Cancel then has to clear the typed 123, so that a
    // code left behind is not run at the next opening.
    scripts.ButtonOK()->Click();
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe um código de manutenção."});
    scripts.edtNumManutencao->SetText("123");
    scripts.ButtonCancel()->Click();
    EXPECT_FALSE(scripts.isOpen());
    EXPECT_TRUE(scripts.edtNumManutencao->Text().isEmpty());
    FLogin->popProxy()->setIsOpen(false);

    // Calls the label's double-click handler directly with the label as sender; no mouse events
    // are simulated.
    FLogin->lblVersao()->OnDblClick()(FLogin->lblVersao());
    ASSERT_NE(FLogin->popInfo(), nullptr);
    EXPECT_TRUE(FLogin->popInfo()->isOpen());
    EXPECT_EQ(FLogin->popInfo()->Title()->Text(), "ID do dispositivo");
    // The identifier is only shown, so there is nothing to cancel and OK is the single way out.
    EXPECT_FALSE(FLogin->popInfo()->ButtonCancel()->Visible());
    Fotografar(*FLogin, "login-id-dispositivo");
    FLogin->popInfo()->ButtonOK()->Click();
    EXPECT_FALSE(FLogin->popInfo()->isOpen());
}

TEST_F(LoginTest, AManagerPicksTheRepresentativeOrGoesBackToTheCompanies) {
    const QList<TItemRepresentante> itens = {{"ANA", 3}, {"BRUNO", 8}};
    int escolhido = 0;
    int cancelados = 0;
    FServicosShell.EscolherRepresentante(
        FLogin->MainLayout(), itens, [&](int codigo) { escolhido = codigo; }, [&] { ++cancelados; });
    TItemListDialog& picker = *FServicosShell.popRepresentantes();
    EXPECT_TRUE(picker.isOpen());
    EXPECT_EQ(picker.Title()->Text(), "Selecione o representante");
    // Row 1 is BRUNO, and the callback receives his code 8, not the row number.
    picker.UpdateCheck(picker.List()->ListItems(1), picker.List());
    Fotografar(*FLogin, "login-representantes");
    picker.ButtonOK()->Click();
    EXPECT_EQ(escolhido, 8);
    EXPECT_FALSE(picker.isOpen());
    FServicosShell.EscolherRepresentante(
        FLogin->MainLayout(), itens, [&](int) {}, [&] { ++cancelados; });
    FServicosShell.popRepresentantes()->ButtonCancel()->Click();
    // Both openings count cancellations in the same variable. A total of 1 shows that Cancel
    // reported once and that the earlier OK did not also call the cancel callback.
    EXPECT_EQ(cancelados, 1);
}
