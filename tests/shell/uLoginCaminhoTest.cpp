// The whole road from the log-in window against the demo world: log in with the demo agency,
// pick a company, fetch its representative and reach the main window.

#include "shell/uLogin.h"

#include "library/fmx/ListBox.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "server/uProgresso.h"
#include "shell/uEditLista.h"
#include "shell/uPopLogin.h"
#include "shell/uPrincipal.h"
#include "shell/uTelasPrincipal.h"
#include "tests/shell/LoginFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"

namespace {

class LoginCaminhoTest : public LoginFixture {
protected:
    // Ticks the picker's row of the company.
    void Marcar(const TDemoCompany& empresa) {
        TPopFabricas& picker = *FLogin->popFabricas();
        for (int i = 0; i < picker.List()->Count(); ++i)
            if (picker.List()->ListItems(i)->Detail() == QString::number(empresa.Codigo))
                picker.UpdateCheck(picker.List()->ListItems(i), picker.List());
    }
};

} // namespace

TEST_F(LoginCaminhoTest, TheDemoAgencyLogsInPicksACompanyAndReachesTheMainWindow) {
    const TDemoCompany& empresa = Mundo().Empresas().first();
    for (const bool retrato : {false, true}) {
        Orientar(retrato);
        Fotografar(*FLogin, retrato ? "caminho-1-login-retrato" : "caminho-1-login-paisagem");
    }
    Orientar(false);

    // First log-in on this machine: the central service knows the agency, the manager database
    // does not yet, so the user and the company list are fetched.
    FLogin->edtCNPJ()->SetText(Agencia().CNPJ);
    FLogin->edtSenha()->SetText("demo123");
    FLogin->btnOKClick();
    ASSERT_TRUE(EsperarAte([&] { return FLogin->popFabricas() && FLogin->popFabricas()->isOpen(); }))
        << FecharMensagens().join('|').toStdString();
    EXPECT_EQ(FLogin->popFabricas()->List()->Count(), Mundo().Empresas().size());
    EXPECT_EQ(FGlobal->RepresLogin(), Agencia().Codigo);
    for (const bool retrato : {true, false}) {
        Orientar(retrato);
        // Every company shows whole, with nothing to scroll and no empty room under the last one.
        const TListBox& lista = *FLogin->popFabricas()->List();
        EXPECT_LE(lista.ContentSize().height(), lista.Height() + 0.5) << retrato;
        const QRectF visivel = lista.AbsoluteRect();
        for (int i = 0; i < lista.Count(); ++i)
            EXPECT_TRUE(visivel.adjusted(0, -0.5, 0, 0.5).contains(lista.ListItems(i)->AbsoluteRect())) << retrato << i;
        EXPECT_LT(visivel.bottom() - lista.ListItems(lista.Count() - 1)->AbsoluteRect().bottom(), 6) << retrato;
        Fotografar(*FLogin, retrato ? "caminho-2-empresas-retrato" : "caminho-2-empresas-paisagem");
    }
    // The log-in is remembered, its password not.
    EXPECT_EQ(FLogin->edtCNPJ()->Items(), QStringList{Agencia().CNPJ});
    EXPECT_TRUE(Gerenciador().ExecSQLScalar("select senha from login_hist").isNull());

    Marcar(empresa);
    FLogin->ButtonOKFabricasClick();
    EXPECT_EQ(FGlobal->SelectedDB(), QString::number(empresa.Codigo));
    ASSERT_NE(frmPrincipal, nullptr);
    EXPECT_TRUE(frmPrincipal->isVisible());
    EXPECT_FALSE(FLogin->popFabricas()->isOpen());
    EXPECT_EQ(frmPrincipal->BackgroundColor(), CorFundoFabrica(empresa.Cor));
    EXPECT_EQ(Config().FFabricaGateway, FDemo->GatewayURL(empresa));

    // The company database does not hold the agency yet: it is fetched behind the progress.
    EXPECT_EQ(FecharMensagens(),
              QStringList{"As informações do catálogo serão importadas. Este processo poderá "
                          "demorar alguns minutos."});
    ASSERT_TRUE(EsperarAte([&] { return Config().FRepresentante.FCodigo != 0; }, 10000));
    EXPECT_EQ(Config().FRepresentante.FCodigo, Agencia().CodigoFabrica.toInt());
    EXPECT_FALSE(Config().FRepresentante.FNome.isEmpty());
    EXPECT_GT(FGlobal->sqlConn().Connection().ExecSQLScalar("select count(*) from representante").toInt(), 0);
    // Then the catalogue comes down behind the same progress, which closes when it is in.
    ASSERT_TRUE(EsperarAte([&] { return FServices->Progress() == nullptr; }, 60000))
        << FecharMensagens().join('|').toStdString();
    EXPECT_TRUE(FecharMensagens().isEmpty());
    TConnection& banco = FGlobal->sqlConn().Connection();
    EXPECT_GT(banco.ExecSQLScalar("select count(*) from referencia").toInt(), 0);
    EXPECT_GT(banco.ExecSQLScalar("select count(*) from cliente").toInt(), 0);
    EXPECT_EQ(FGlobal->getConfiguracao("DATABASE", "ATUALIZADO", ""), "S");

    // The main window's change of company offers the companies again; its log-out shows the panel.
    TelasPrincipal().ExibirFabricas();
    EXPECT_TRUE(FLogin->popFabricas()->isOpen());
    EXPECT_FALSE(FLogin->layLogin()->Visible());
    TelasPrincipal().MostrarLogin();
    EXPECT_FALSE(FLogin->popFabricas()->isOpen());
    EXPECT_TRUE(FLogin->layLogin()->Visible());

    frmPrincipal->SetSize(1280, 800);
    Fotografar(*frmPrincipal, "caminho-3-principal-paisagem");
    frmPrincipal->SetSize(800, 1280);
    frmPrincipal->CalculateResize();
    Fotografar(*frmPrincipal, "caminho-3-principal-retrato");
}
