#include "sales/uCadCliente.h"
#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"
#include "platform/ui/LocationService.h"
#include "platform/ui/MapView.h"
#include "platform/ui/TabControl.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uCampoEscolha.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/Shots.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Types the text into the edit key by key, as the keyboard would.
void Digitar(TEdit* edit, const QString& texto) {
    for (const QChar ch : texto) {
        int key = ch.unicode();
        QChar c = ch;
        edit->KeyDown(key, c, Qt::NoModifier);
    }
}

class CadClienteTest : public ::testing::Test {
public:
    void SetUp() override {
        TfrmPadrao::ClosePause = 0;
        FDM = std::make_unique<TdmSincronia>();
        dmSincronia = FDM.get();
        FGlobal = ModuloGlobalComBanco(*FDM, "empresa.db");
        FDM->FConfig.FTipoRepres = "R";
        FDM->FConfig.FRepresentante.FCodigo = 15;
        Banco().ExecSQL("insert into tipocliente (codigo, descricao) values ('2', 'Varejo'), ('1', 'Atacado')");
        Banco().ExecSQL("insert into pais (codigo, nome) values ('030', 'Brasil'), ('105', 'Argentina')");
        Banco().ExecSQL("insert into departamento (codigo, nome) values ('1', 'Compras'), ('2', 'Financeiro')");
        Banco().ExecSQL("insert into redesocial (codigo, descricao) values ('1', 'Instagram')");
        qunsetenv("SARVELINKO_GEOCODIFICACAO_URL");
    }

    void TearDown() override {
        FecharMensagens();
        delete frmCadCliente.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("SARVELINKO_GEOCODIFICACAO_URL");
        FGlobal.reset();
        dmSincronia = nullptr;
        FDM.reset();
    }

    TConnection& Banco() { return FGlobal->sqlConn().Connection(); }
    void Configurar(const QString& chave, const QString& valor) {
        FGlobal->setConfiguracao("CADASTRO_CLIENTE", chave, valor);
    }

    // A new customer as the main window makes it, in the window, shown.
    TfrmCadCliente& Novo() {
        auto cliente = std::make_unique<TCliente>(dmSincronia);
        cliente->FTipo.clear();
        cliente->FTipoFrete.clear();
        cliente->FCNPJ = "11222333000181";
        cliente->FEnderecos->getItem(0)->setPais({QString(), "030"});
        AbrirCadastroCliente(TTipoCadCliente::tccCliente, std::move(cliente));
        frmCadCliente->SetDisplayScale(1);
        return *frmCadCliente;
    }

    // Name, type and a full principal address.
    void Preencher(TfrmCadCliente& f) {
        f.edtNome()->SetText("Calçados Silva");
        f.cbTipoCliente()->EscolherItem(2); // "Varejo"
        const auto& p = f.Endereco(0);
        p.Cep->SetText("14400000");
        p.Rua->SetText("Rua Voluntários da Franca");
        p.Numero->SetText("100");
        p.Bairro->SetText("Centro");
        p.Cidade->SetText("Franca");
        p.UF->SetText("SP");
    }

    bool Responder(const QString& inicio, const QString& botao) { return ResponderMensagem(inicio, botao); }

    int Contar(const QString& sql) {
        TQuery q(&Banco(), sql);
        q.Open();
        return q.Field(0).AsInteger();
    }

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
};

} // namespace

TEST_F(CadClienteTest, WithEveryRuleOffNameTypeAndPrincipalAddressSave) {
    TfrmCadCliente& f = Novo();
    EXPECT_FALSE(f.btExcluir()->Visible());
    EXPECT_EQ(f.tabCliente()->ActiveTab(), f.tabDadosGerais());
    // The type list: the empty item, then the table by description.
    EXPECT_EQ(f.cbTipoCliente()->Itens(), (QStringList{"", "Atacado", "Varejo"}));
    EXPECT_EQ(f.cbRegime()->Itens().size(), 5);
    Preencher(f);
    EXPECT_EQ(f.edtNomeCliente()->Text(), "Calçados Silva");
    f.ConcluirClickExecute();
    EXPECT_EQ(FecharMensagens(), QStringList{"Cliente gravado."});

    TQuery c(&Banco(), "select * from cliente");
    c.Open();
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("nome").AsString(), "Calçados Silva");
    EXPECT_EQ(c.FieldByName("tipo").AsString(), "2");
    EXPECT_EQ(c.FieldByName("bloq").AsString(), "R");
    EXPECT_EQ(c.FieldByName("situacao").AsString(), "A");
    EXPECT_EQ(c.FieldByName("tipofrete").AsString(), "1");
    TQuery e(&Banco(), "select * from clienteendereco");
    e.Open();
    ASSERT_EQ(e.RecordCount(), 1);
    EXPECT_EQ(e.FieldByName("tipo").AsString(), "00");
    EXPECT_EQ(e.FieldByName("rua").AsString(), "Rua Voluntários da Franca");
    EXPECT_EQ(e.FieldByName("pais").AsString(), "030");
}

TEST_F(CadClienteTest, ChecksComeInTheirOrderAndNameTheField) {
    struct Caso {
        const char* nome;
        std::function<void(CadClienteTest&, TfrmCadCliente&)> preparar;
        QString mensagem;
        bool enderecos;
    };
    const QList<Caso> casos = {
        {"nome e tipo vazios",
         [](CadClienteTest&, TfrmCadCliente& f) {
             f.edtNome()->SetText("   ");
             f.cbTipoCliente()->EscolherItem(0);
         },
         "É necessário informar o nome do cliente.", false},
        {"rua de brancos",
         [](CadClienteTest&, TfrmCadCliente& f) { f.Endereco(0).Rua->SetText("   "); },
         "É necessário informar a rua no endereço principal do cliente.", true},
        {"rua curta",
         [](CadClienteTest& t, TfrmCadCliente& f) {
             t.Configurar("TAM_CAMPO_ENDERECO", "10");
             f.Endereco(0).Rua->SetText("Rua Curta");
         },
         "É necessário informar uma rua com no mínimo 10 caracteres.", true},
        {"comercial sem CEP",
         [](CadClienteTest&, TfrmCadCliente& f) {
             f.Endereco(1).Numero->SetFocus();
             Digitar(f.Endereco(1).Numero, "7");
             f.Endereco(1).Cep->SetText(QString());
         },
         "É necessário informar o CEP no endereço comercial do cliente.", true},
        {"contato obrigatório",
         [](CadClienteTest& t, TfrmCadCliente&) { t.Configurar("CONTATO_OBRIGATORIO", "S"); },
         "É necessário informar um contato para o cliente.", false},
        {"mínimo que não é número",
         [](CadClienteTest& t, TfrmCadCliente&) { t.Configurar("TAM_CAMPO_BAIRRO", "dez"); },
         "A configuração TAM_CAMPO_BAIRRO deve ser um número inteiro.", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TfrmCadCliente& f = Novo();
        Preencher(f);
        caso.preparar(*this, f);
        f.ConcluirClickExecute();
        EXPECT_EQ(FecharMensagens(), QStringList{caso.mensagem});
        EXPECT_EQ(Contar("select count(*) from cliente"), 0);
        if (caso.enderecos) {
            EXPECT_EQ(f.tabCliente()->ActiveTab(), f.tabEnderecos());
        }
        if (caso.mensagem.contains("contato")) {
            EXPECT_EQ(f.tabCliente()->ActiveTab(), f.tabContatos());
        }
        // The window stays with what was typed.
        EXPECT_TRUE(frmCadCliente);
        EXPECT_EQ(f.Cliente()->FEnderecos->Count(), 4);
        delete frmCadCliente.data();
        FGlobal->setConfiguracao("CADASTRO_CLIENTE", "TAM_CAMPO_ENDERECO", "");
        FGlobal->setConfiguracao("CADASTRO_CLIENTE", "TAM_CAMPO_BAIRRO", "");
        FGlobal->setConfiguracao("CADASTRO_CLIENTE", "CONTATO_OBRIGATORIO", "N");
    }
}

TEST_F(CadClienteTest, KeyFiltersAndLengthsHoldForTypingAndPasting) {
    TfrmCadCliente& f = Novo();
    Digitar(f.edtIE(), "Isento 12-3");
    EXPECT_EQ(f.edtIE()->Text(), "Isento123");
    EXPECT_EQ(f.Cliente()->FIE, "Isento123");
    Digitar(f.Endereco(0).Cep, "14.400-123");
    EXPECT_EQ(f.Endereco(0).Cep->Text(), "14.40012");
    Digitar(f.edtFone(), "(16) 3722-1234");
    EXPECT_EQ(f.edtFone()->Text(), "1637221234");
    // A paste passes the same filter and is cut to the same length.
    f.Endereco(3).Cep->SetFocus();
    QApplication::clipboard()->setText("14.400-123");
    auto* editor = f.Endereco(3).Cep->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    editor->paste();
    EXPECT_EQ(f.Endereco(3).Cep->Text(), "14.40012");
    QApplication::clipboard()->setText(QString(70, 'x'));
    f.edtNome()->findChild<QLineEdit*>()->paste();
    EXPECT_EQ(f.edtNome()->Text().size(), 60);
}

TEST_F(CadClienteTest, ThePrincipalAddressFollowsIntoTheUneditedOnes) {
    TfrmCadCliente& f = Novo();
    Digitar(f.Endereco(0).Cep, "14400000");
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_EQ(f.Endereco(slot).Cep->Text(), "14400000") << slot;
    // Typing into the "Comercial" CEP stops that block from following.
    f.Endereco(1).Cep->SetText(QString());
    Digitar(f.Endereco(1).Cep, "01310100");
    EXPECT_TRUE(f.Cliente()->FEnderecos->getItem(1)->FAlterado);
    f.Endereco(0).Cep->SetText("14401000");
    EXPECT_EQ(f.Endereco(1).Cep->Text(), "01310100");
    EXPECT_EQ(f.Endereco(2).Cep->Text(), "14401000");
    EXPECT_EQ(f.Endereco(3).Cep->Text(), "14401000");
    EXPECT_EQ(f.Cliente()->FEnderecos->getItem(3)->FCEP, "14401000");
    EXPECT_FALSE(f.Cliente()->FEnderecos->getItem(2)->FAlterado);
}

TEST_F(CadClienteTest, APostcodeAnswerFillsTheSlotAndTheUneditedOnes) {
    TfrmCadCliente& f = Novo();
    f.PesquisaCep(QString(), 0);
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe um CEP para pesquisar."});

    f.CEPExecute(nullptr, "{\"cidade\":\"São Paulo\",\"uf\":\"SP\",\"tipo_logradouro\":\"Avenida\","
                          "\"logradouro\":\"Paulista\",\"bairro\":\"Bela Vista\"}");
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(f.Endereco(slot).Rua->Text(), "Avenida Paulista");
        EXPECT_EQ(f.Endereco(slot).Bairro->Text(), "Bela Vista");
        EXPECT_EQ(f.Endereco(slot).Cidade->Text(), "Sao Paulo");
        EXPECT_EQ(f.Endereco(slot).UF->Text(), "SP");
        EXPECT_EQ(f.Cliente()->FEnderecos->getItem(slot)->FCidade, "Sao Paulo");
    }
    // An edited slot takes its own answer; apostrophes and accents go from the city.
    Digitar(f.Endereco(2).Numero, "5");
    f.PesquisaCep("99", 2); // no gateway here: only the slot is noted
    FecharMensagens();
    f.CEPExecute(nullptr, "{\"cidade\":\"Mãe d'Água\",\"uf\":\"PB\",\"tipo_logradouro\":\"Rua\","
                          "\"logradouro\":\"A\",\"bairro\":\"Centro\"}");
    EXPECT_EQ(f.Endereco(2).Cidade->Text(), "Mae dAgua");
    EXPECT_EQ(f.Cliente()->FEnderecos->getItem(2)->FCidade, "Mae dAgua");
    EXPECT_EQ(f.Endereco(0).Cidade->Text(), "Sao Paulo");

    // Not found, and not JSON: nothing changes.
    f.CEPExecute(nullptr, "{\"cidade\":\"\"}");
    EXPECT_EQ(FecharMensagens(), QStringList{"CEP não encontrado."});
    f.CEPExecute(nullptr, "<html>erro</html>");
    EXPECT_EQ(FecharMensagens(), QStringList{"Falha ao pesquisar o CEP."});
    EXPECT_EQ(f.Endereco(2).Cidade->Text(), "Mae dAgua");
}

TEST_F(CadClienteTest, ContactsAreCheckedAddedAndRemoved) {
    TfrmCadCliente& f = Novo();
    const auto adicionar = [&](const QString& depto, const QString& nome, bool nfe, const QString& email) {
        f.btnAdicionarContatoClick();
        TPopContato* pop = f.popContato();
        pop->Contato->setDepartamento({QString(), depto});
        pop->cbDepartamento->SetText(pop->Contato->Departamento().Nome);
        pop->edtContato->SetText(nome);
        pop->edtEmail->SetText(email);
        pop->chkEnviarNFe->SetChecked(nfe);
        f.OKContatoClick();
        return FecharMensagens();
    };
    EXPECT_TRUE(adicionar("1", "Ana Souza", false, "").isEmpty());
    EXPECT_EQ(f.popContato()->RectJanela()->Width(), 720);
    EXPECT_EQ(f.popContato()->RectJanela()->Height(), 190);
    EXPECT_EQ(adicionar("1", "ana souza", false, ""), QStringList{"Já existe um contato com estes dados."});
    f.CancelContatoClick();
    EXPECT_EQ(adicionar("1", "Bia", true, ""), QStringList{"Informe o e-mail do contato."});
    f.CancelContatoClick();
    EXPECT_TRUE(adicionar("2", "ana souza", false, "").isEmpty()); // another department
    EXPECT_TRUE(adicionar("1", "Caio", true, "caio@x.com").isEmpty());
    ASSERT_EQ(f.ContatoItens().size(), 3);
    EXPECT_EQ(f.Cliente()->FContatos->Count(), 3);

    // Changing a contact to its own data passes.
    f.ContatoItens()[0]->ItemClick();
    f.btnAlterarContatoClick();
    f.OKContatoClick();
    EXPECT_TRUE(FecharMensagens().isEmpty());

    f.ContatoItens()[1]->ItemClick();
    EXPECT_TRUE(f.ContatoItens()[1]->Selected());
    EXPECT_EQ(f.ContatoItens()[1]->Background()->Fill()->Color(), QColor::fromRgba(0x551E90FF));
    EXPECT_FALSE(f.ContatoItens()[0]->Selected());
    TContatoItem* terceiro = f.ContatoItens()[2];
    f.btnRemoverContatoClick();
    ASSERT_EQ(f.ContatoItens().size(), 2);
    EXPECT_EQ(f.ContatoItens()[1], terceiro);
    EXPECT_EQ(terceiro->Y(), 95);
    EXPECT_EQ(f.Cliente()->FContatos->getItem(1)->FContato, "Caio");

    // Saved with the customer.
    Preencher(f);
    f.ConcluirClickExecute();
    EXPECT_EQ(FecharMensagens(), QStringList{"Cliente gravado."});
    EXPECT_EQ(Contar("select count(*) from clientecontato"), 2);
}

TEST_F(CadClienteTest, ACustomerWithOrdersIsNotDeleted) {
    Banco().ExecSQL("insert into cliente (codigo, nome, lcred, datacadastro, cnpj, situacao) values (7, 'Loja Sete', 0, "
                    "'2024-01-02', '11222333000181', 'A')");
    Banco().ExecSQL("insert into clienteendereco (cliente, tipo, rua) values (7, '00', 'Rua A')");
    Banco().ExecSQL("PRAGMA foreign_keys = OFF");
    Banco().ExecSQL("insert into pedido (codigo, cliente, situacao, prontaentrega, tipo, tabelapreco, prazopagamento, "
                    "quantidadetotal, valortotal) values (1, 7, 'A', 0, '1', 1, 1, 0, 0)");
    AbrirCadastroCliente(TTipoCadCliente::tccAlterarCliente, dmSincronia->CarregarCliente(7));
    TfrmCadCliente& f = *frmCadCliente;
    EXPECT_TRUE(f.btExcluir()->Visible());
    EXPECT_EQ(f.edtNome()->Text(), "Loja Sete");
    f.ExcluirClickExecute();
    ASSERT_TRUE(Responder("Esta operação irá excluir o cliente atual.", "Sim") ||
                Responder("Esta operação irá excluir o cliente atual.", "Yes"));
    EXPECT_EQ(FecharMensagens(), QStringList{"Este cliente possui pedidos cadastrados. Exclua os pedidos antes de "
                                             "excluir o cliente."});
    EXPECT_EQ(Contar("select count(*) from cliente"), 1);
    EXPECT_EQ(Contar("select count(*) from clienteendereco"), 1);
    EXPECT_TRUE(frmCadCliente);

    // Without orders it goes, with its addresses.
    Banco().ExecSQL("delete from pedido");
    f.ExcluirClickExecute();
    ASSERT_TRUE(Responder("Esta operação irá excluir o cliente atual.", "Sim") ||
                Responder("Esta operação irá excluir o cliente atual.", "Yes"));
    EXPECT_EQ(Contar("select count(*) from cliente"), 0);
    EXPECT_EQ(Contar("select count(*) from clienteendereco"), 0);
}

TEST_F(CadClienteTest, TheMapPlacesThePrincipalAndTheEditedAddresses) {
    TSimulatedServer geocoder(TSimulatedServer::TService::Gateway);
    geocoder.Handle("maps/api/geocode/json", [](const TReceivedRequest& pedido) {
        TRouteAnswer resposta;
        const bool entrega = pedido.QueryValue("address").startsWith("Rua,B");
        resposta.Body = QString("{\"status\":\"OK\",\"results\":[{\"geometry\":{\"location\":"
                                "{\"lat\":%1,\"lng\":%2}}}]}")
                            .arg(entrega ? "-20.55" : "-20.5386", entrega ? "-47.38" : "-47.4008")
                            .toUtf8();
        return resposta;
    });
    qputenv("SARVELINKO_GEOCODIFICACAO_URL", geocoder.URL().toUtf8());
    TfrmCadCliente& f = Novo();
    Preencher(f);
    f.Endereco(0).Pais->SetText("Brasil");
    // "Entrega" edited by the user; "Comercial" and "Cobrança" only mirror the principal.
    const auto& entrega = f.Endereco(3);
    entrega.Rua->SetText(QString());
    Digitar(entrega.Rua, "Rua B");
    Digitar(entrega.Numero, "9");
    f.tabCliente()->SetActiveTab(f.tabLocalizacao());
    f.tabLocalizacaoClick();
    ASSERT_TRUE(EsperarAte([&] { return f.Mapa()->Visible(); }, 15000));
    const QList<TMapMarker*> marcas = f.Mapa()->Markers();
    ASSERT_EQ(marcas.size(), 2);
    EXPECT_EQ(marcas[0]->Descriptor().Title, "Principal");
    EXPECT_EQ(marcas[1]->Descriptor().Title, "Entrega");
    EXPECT_DOUBLE_EQ(f.Mapa()->Location().Latitude, -20.5386);
    EXPECT_DOUBLE_EQ(f.Mapa()->Location().Longitude, -47.4008);
    EXPECT_EQ(f.Mapa()->Zoom(), 10);
    const QList<TReceivedRequest> pedidos = geocoder.Requests("maps/api/geocode/json");
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].QueryValue("address"), "Rua,Voluntários,da,Franca,100,,Centro,Franca,SP,Brasil");
    EXPECT_TRUE(FecharMensagens().isEmpty());

    // Positions found stay: a second visit asks nothing; another tab hides the map.
    f.tabLocalizacaoClick();
    ASSERT_TRUE(EsperarAte([&] { return f.Mapa()->Markers().size() == 2; }));
    EXPECT_EQ(geocoder.Requests("maps/api/geocode/json").size(), 2);
    f.tabCliente()->SetActiveTab(f.tabEnderecos());
    EXPECT_FALSE(f.Mapa()->Visible());
}

TEST_F(CadClienteTest, WithoutAGeocoderUnplacedAddressesStayOffTheMap) {
    TfrmCadCliente& f = Novo();
    Preencher(f);
    f.tabCliente()->SetActiveTab(f.tabLocalizacao());
    f.tabLocalizacaoClick();
    ASSERT_TRUE(EsperarAte([&] { return f.Mapa()->Visible(); }));
    EXPECT_TRUE(f.Mapa()->Markers().isEmpty());
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

// A customer without an address has no marker: the map stands where the representative is (the
// sensor's last fix), else in the middle of the country until the sensor, started for it, reports.
TEST_F(CadClienteTest, TheMapOfACustomerWithoutAnAddressStandsWhereTheRepresentativeIs) {
    const auto centro = [](const TfrmCadCliente& f) {
        return std::make_pair(f.Mapa()->Location().Latitude, f.Mapa()->Location().Longitude);
    };
    for (const bool comPosicao : {true, false}) {
        SCOPED_TRACE(comPosicao);
        auto sensor = std::make_unique<TFakeLocation>();
        TFakeLocation* local = sensor.get();
        DeviceServices::SetLocation(std::move(sensor));
        if (comPosicao)
            local->Report(-20.5386, -47.4008);
        TfrmCadCliente& f = Novo();
        f.tabCliente()->SetActiveTab(f.tabLocalizacao());
        f.tabLocalizacaoClick();
        ASSERT_TRUE(EsperarAte([&] { return f.Mapa()->Visible(); }));
        EXPECT_TRUE(f.Mapa()->Markers().isEmpty());
        EXPECT_TRUE(FecharMensagens().isEmpty());
        if (comPosicao) {
            EXPECT_EQ(centro(f), std::make_pair(-20.5386, -47.4008));
            EXPECT_EQ(local->Starts(), 0);
        } else {
            EXPECT_EQ(centro(f),
                      std::make_pair(TLocationService::CentroLatitude, TLocationService::CentroLongitude));
            ASSERT_EQ(local->Starts(), 1);
            local->Report(-23.5505, -46.6333);
            EXPECT_EQ(centro(f), std::make_pair(-23.5505, -46.6333));
            EXPECT_FALSE(local->Active()); // started for the one fix, stopped after it
            local->Report(-3.7, -38.5);
            EXPECT_EQ(centro(f), std::make_pair(-23.5505, -46.6333));
        }
        for (const qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(f, ratio), QString("cliente-mapa-sem-endereco-%1-%2x.png")
                                                         .arg(comPosicao ? "posicao" : "centro")
                                                         .arg(ratio)));
        delete frmCadCliente.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeviceServices::SetLocation(nullptr);
    }
}

TEST_F(CadClienteTest, PicturesOfTheTabsAndTheContactPopup) {
    TSimulatedServer geocoder(TSimulatedServer::TService::Gateway);
    geocoder.Answer("maps/api/geocode/json",
                    "{\"status\":\"OK\",\"results\":[{\"geometry\":{\"location\":{\"lat\":-20.5386,\"lng\":-47.4008}}}]}");
    qputenv("SARVELINKO_GEOCODIFICACAO_URL", geocoder.URL().toUtf8());
    TfrmCadCliente& f = Novo();
    Preencher(f);
    f.edtFantasia()->SetText("Silva Calçados");
    f.edtEmail()->SetText("compras@silva.com.br");
    Digitar(f.Endereco(3).Numero, "250");
    f.btnAdicionarContatoClick();
    f.popContato()->Contato->setDepartamento({QString(), "1"});
    f.popContato()->cbDepartamento->SetText("Compras");
    f.popContato()->edtContato->SetText("Ana Souza");
    f.popContato()->edtFone->SetText("16988887777");
    f.popContato()->edtEmail->SetText("ana@silva.com.br");
    f.popContato()->chkEnviarNFe->SetChecked(true);
    f.OKContatoClick();
    f.btnAdicionarContatoClick();
    f.popContato()->edtContato->SetText("Bruno Lima");
    const struct {
        const char* nome;
        QSize tamanho;
    } orientacoes[] = {{"paisagem", QSize(1280, 727)}, {"retrato", QSize(800, 1207)}};
    for (const auto& o : orientacoes) {
        f.SetClientSize(o.tamanho.width(), o.tamanho.height());
        f.CalculateResize();
        QApplication::processEvents();
        for (const qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(f, ratio), QString("cadcliente-popcontato-%1-%2x.png").arg(o.nome).arg(ratio)));
    }
    f.CancelContatoClick();
    for (const auto& o : orientacoes) {
        f.SetClientSize(o.tamanho.width(), o.tamanho.height());
        f.CalculateResize();
        for (int aba = 0; aba < 5; ++aba) {
            f.tabCliente()->SetTabIndex(aba);
            if (aba == 4) {
                f.tabLocalizacaoClick();
                ASSERT_TRUE(EsperarAte([&] { return f.Mapa()->Visible(); }, 15000));
                f.Mapa()->SelectMarker(f.Mapa()->Markers().value(0));
            }
            QApplication::processEvents();
            for (const qreal ratio : {1.0, 2.0})
                EXPECT_TRUE(KeepShot(RenderAt(f, ratio),
                                     QString("cadcliente-aba%1-%2-%3x.png").arg(aba).arg(o.nome).arg(ratio)));
        }
    }
    EXPECT_TRUE(FecharMensagens().isEmpty());
}
