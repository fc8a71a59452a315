/*
 * Drives the customer-visit windows against a simulated gateway, a test database and a fake
 * location sensor, then checks what the user sees, what is posted and what is saved. The fixture
 * builds the data modules and fills the tables. Tests act through the windows' own click and
 * execute methods, and FecharMensagens gives back the messages shown so that they can be compared.
 * Searches answer later than the click, so tests wait with EsperarAte before reading markers or
 * records. Saved visits are read back with direct queries. Windows and modules are reached through
 * globals, so teardown order matters.
 */
#include "data/uDMSincronia.h"
#include "data/uVisita.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/fmx/SpeedButton.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/TableView.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/LocationService.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uDesistir.h"
#include "sales/uVisitaDialog.h"
#include "sales/uVisitas2.h"
#include "server/uDmServices.h"
#include "server/uTempos.h"
#include "shell/uCampoEscolha.h"
#include "tests/sales/BuscaSemEspera.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/Shots.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Googletest builds a new fixture for each TEST_F, so the request list of the gateway and the
// visit table start afresh and tests can count on exact numbers such as one request or one row.
class VisitasTest : public ::testing::Test {
public:
    // The order matters: Config() reads through FDM, Banco() reads through FGlobal, and
    // ModuloGlobalComBanco needs the FDM object, so both modules must exist before the settings
    // and the inserts.
    void SetUp() override {
        // These settings live outside the fixture and TearDown does not restore them, so they stay
        // in force for whatever runs later in the same process.
        TfrmPadrao::ClosePause = 0;
        TfrmDesistir::PausaConfirmacao = 0;
        TemposServidor.EsperaTentativa = 5;
        TemposServidor.EsperaFalha = 5;
        FDM = std::make_unique<TdmSincronia>();
        dmSincronia = FDM.get();
        FGlobal = ModuloGlobalComBanco(*FDM, "empresa.db");
        // The three codes differ on purpose of comparison: 15, 501 and 7 let an assertion tell
        // which of them a request or a saved visit took.
        Config().FTipoRepres = "R";
        Config().FRepresentante.FCodigo = 15;
        Config().FPreposto.FCodigo = 501;
        Config().FGerente = 7;
        Config().FFabricaGateway = FGateway.URL("ws/chaveconfig/EMPRESA1/");
        FServices = std::make_unique<TdmServices>();
        // The body is a JSON string, quotes included. The search test expects the bare value sess1
        // back as the "sessao" query parameter.
        FGateway.Answer("sistema/login", "\"sess1\"");
        // The codes are not in the alphabetical order of the descriptions. Tests that pick a type
        // by position depend on this: sorted, code 5 comes first and code 3 second.
        Banco().ExecSQL("insert into tipovisita (codigo, descricao) values (1, 'Visita comercial'), "
                        "(2, 'Cliente sem estoque'), (3, 'Cliente fechado'), (4, 'Sem interesse'), "
                        "(5, 'Apresentação de coleção')");
        Banco().ExecSQL("insert into cliente (codigo, nome, lcred, datacadastro, cnpj, situacao) values (7, 'Loja Sete', 0, "
                    "'2024-01-02', '11222333000181', 'A')");
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Tests use it to report positions while DeviceServices holds the object.
        auto fake = std::make_unique<TFakeLocation>();
        FLocal = fake.get();
        DeviceServices::SetLocation(std::move(fake));
    }

    // Windows go first, then the services, then the global module and FDM last, so that nothing is
    // destroyed while an object built on top of it still stands.
    void TearDown() override {
        FecharMensagens();
        // A test may have closed its window already. The pointer is then null, and deleting null
        // does nothing.
        delete frmVisitas2.data();
        delete frmDesistir.data();
        TPedidoVisita::Die();
        // Objects released with deleteLater are destroyed only when their event is delivered.
        // Delivering it here makes that happen while the data modules still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeviceServices::SetLocation(nullptr);
        FServices.reset();
        // The condition is never true, so the wait lasts its full 50 ms. It stands after the
        // services are gone and before the database modules are.
        EsperarAte([] { return false; }, 50);
        FGlobal.reset();
        // The global only borrows the object owned by FDM, so it is cleared before the object is
        // destroyed and does not dangle.
        dmSincronia = nullptr;
        FDM.reset();
    }

    TConfig& Config() { return FDM->FConfig; }
    TConnection& Banco() { return FGlobal->sqlConn().Connection(); }

    // Opens the window through the same function as the program and returns the global instance.
    // After a test deletes the window, a second call gives a new one. Scale 1 keeps the sizes in
    // the tests free of any display factor.
    TfrmVisitas2& Visitas() {
        AbrirVisitas();
        frmVisitas2->SetDisplayScale(1);
        return *frmVisitas2;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    std::unique_ptr<TdmServices> FServices;
    // Not owned: valid only until TearDown replaces the location service.
    TFakeLocation* FLocal = nullptr;
};

// Reply with two customers. The %1 is filled with the last purchase date of the first one; the
// second has a text that is no date, to exercise the unreadable case. With the current position,
// the map ends up with three markers.
const char* const Proximos = R"([
 {"NOME_CL":"Calçados Lima","FONE_CL":"(16) 3722-1234","RUA_CL":"Rua A","ENDER_NUMERO_CL":"100",
  "BAIRRO_CL":"Centro","CIDADE_CL":"Franca","UF_CL":"SP","LATITUDE_CL":-20.54,"LONGITUDE_CL":-47.40,
  "ULTIMA_COMPRA":"%1","DISTANCIA_KM":1.25},
 {"NOME_CL":"Loja Nova","FONE_CL":"(16) 3722-9999","RUA_CL":"Rua B","ENDER_NUMERO_CL":"9",
  "BAIRRO_CL":"Vila","CIDADE_CL":"Franca","UF_CL":"SP","LATITUDE_CL":-20.53,"LONGITUDE_CL":-47.41,
  "ULTIMA_COMPRA":"sem data","DISTANCIA_KM":2.5}])";

} // namespace

// A month counts as 30 days and each limit belongs to the better colour. With 6 and 12 months, day
// 180 is still green, 181 to 360 are yellow and 361 is red.
TEST(Visitas, MarkerColoursFollowTheActiveAndInactiveMonths) {
    struct Caso {
        int dias, ativo, inativo;
        const char* cor;
    };
    // When both limits are 1 month there is no room for yellow: day 30 is green and day 31 is red
    // at once.
    for (const Caso c : {Caso{100, 6, 12, "marcador_verde"}, Caso{180, 6, 12, "marcador_verde"},
                         Caso{181, 6, 12, "marcador_amarelo"}, Caso{360, 6, 12, "marcador_amarelo"},
                         Caso{361, 6, 12, "marcador_vermelho"}, Caso{400, 6, 12, "marcador_vermelho"},
                         Caso{30, 1, 1, "marcador_verde"}, Caso{31, 1, 1, "marcador_vermelho"}})
        EXPECT_EQ(MarcadorPorDias(c.dias, c.ativo, c.inativo), c.cor) << c.dias << " " << c.ativo;
}

TEST(Visitas, TheLegendAndTheNumbersTheGatewayReads) {
    // Every legend line starts with ten spaces, and the comparisons include them.
    const QString e(10, ' ');
    EXPECT_EQ(LegendaClientesProximos(6, 12),
              (QStringList{e + "Posição Atual", e + "Pedidos nos ultimos 6 meses", e + "Nenhum pedido nos ultimos 6 meses",
                           e + "Nenhum pedido nos ultimos 12 meses"}));
    EXPECT_EQ(LegendaClientesProximos(1, 12)[1], e + "Pedidos no ultimo mês");
    EXPECT_EQ(LegendaClientesProximos(1, 12)[2], e + "Nenhum pedido no ultimo mês");
    EXPECT_EQ(LegendaClientesProximos(1, 1)[3], e + "Nenhum pedido no ultimo mês");
    // The numbers are written with a dot, whatever the language of the screen, with no trailing
    // zeros, no thousands separator and no exponent. With one decimal, -0.000001 rounds to zero
    // and must come out as "0", not "-0".
    EXPECT_EQ(NumeroPonto(-20.5386, 14), "-20.5386");
    EXPECT_EQ(NumeroPonto(-47.4008, 14), "-47.4008");
    EXPECT_EQ(NumeroPonto(0.5, 1), "0.5");
    EXPECT_EQ(NumeroPonto(5, 1), "5");
    EXPECT_EQ(NumeroPonto(-0.000001, 1), "0");
    EXPECT_EQ(NumeroPonto(1234567.125, 14), "1234567.125");
}

TEST_F(VisitasTest, ANearbySearchSendsThePositionAndRadiusAndPlacesColouredMarkers) {
    // A handler builds the date from today, so the purchase is 200 days old on whatever day the
    // test runs. That lies between 181 and 360, the yellow band for 6 and 12 months.
    FGateway.Handle("clientes/listarlocalizacao", [](const TReceivedRequest&) {
        TRouteAnswer r;
        r.Body = QString(Proximos).arg(QDate::currentDate().addDays(-200).toString("dd/MM/yyyy")).toUtf8();
        return r;
    });
    TfrmVisitas2& v = Visitas();
    // Opening the window is enough to start the sensor, and it is started once.
    EXPECT_EQ(FLocal->Starts(), 1);
    // No fix yet: nothing is asked.
    v.btClientesProximosPesquisarClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"Não foi possível definir a posição atual."});
    EXPECT_TRUE(FGateway.Requests("clientes/listarlocalizacao").isEmpty());

    FLocal->Report(-20.5386, -47.4008);
    // The same radius has two forms: the label shows "0,5 km" with a comma, while the form posts
    // "0.5" with a dot.
    v.tbProximidade()->SetValue(0.5);
    EXPECT_EQ(v.lblProximidade()->Text(), "0,5 km");
    v.btClientesProximosPesquisarClick();
    // Three markers are the current position plus the two customers. This is an ASSERT because the
    // lines below index the list and take the last request, which would be invalid on empty lists.
    ASSERT_TRUE(EsperarAte([&] { return v.mapa()->Markers().size() == 3; }, 15000));
    const TReceivedRequest pedido = FGateway.Requests("clientes/listarlocalizacao").last();
    EXPECT_EQ(pedido.QueryValue("sessao"), "sess1");
    EXPECT_EQ(pedido.FormValue("proximidade"), "0.5");
    EXPECT_EQ(pedido.FormValue("latAtual"), "-20.5386");
    EXPECT_EQ(pedido.FormValue("longAtual"), "-47.4008");
    EXPECT_EQ(pedido.FormValue("identific"), "R");
    EXPECT_EQ(pedido.FormValue("repres"), "15");
    EXPECT_EQ(pedido.FormValue("preposto"), "501");

    // The current position comes first, then the customers in the order of the reply.
    const QList<TMapMarker*> marcas = v.mapa()->Markers();
    EXPECT_EQ(marcas[0]->Descriptor().Title, "Posição Atual");
    EXPECT_EQ(marcas[1]->Descriptor().Title, "Calçados Lima");
    EXPECT_EQ(marcas[1]->Descriptor().Snippet,
              "Fone: (16) 3722-1234\nEndereço: Rua A,100,Centro\nFranca - SP");
    EXPECT_EQ(v.mapa()->Zoom(), 16);
    EXPECT_TRUE(v.mapa()->Visible());
    const QString e(10, ' ');
    EXPECT_EQ(v.lblInformacao(1)->Text(), e + "Posição Atual");
    EXPECT_EQ(v.lblInformacao(4)->Text(), e + "Nenhum pedido nos ultimos 12 meses");
    // 200 days is yellow, an unreadable date red: the icons are those of the list.
    EXPECT_EQ(marcas[1]->Descriptor().Icon.size(), marcas[2]->Descriptor().Icon.size());
    EXPECT_NE(marcas[1]->Descriptor().Icon, marcas[2]->Descriptor().Icon);
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(v, ratio), QString("visitas-mapa-%1x.png").arg(ratio)));

    // An empty answer takes the old customers off the map.
    FGateway.Answer("clientes/listarlocalizacao", "[]");
    v.btClientesProximosPesquisarClick();
    // The map must be wholly empty: the marker of the current position goes too. The check below
    // confirms that an empty result raises no message.
    ASSERT_TRUE(EsperarAte([&] { return v.mapa()->Markers().isEmpty(); }, 15000));
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

// The map's legend shows every line whole, side by side where they fit and in more rows where they do
// not: lying and standing, with the filter panel open or closed, at ratio 1 and 2.
TEST_F(VisitasTest, TheLegendShowsEveryLineWhole) {
    FGateway.Answer("clientes/listarlocalizacao", QString(Proximos).arg("01/01/2025").toUtf8());
    TfrmVisitas2& v = Visitas();
    v.SetClientSize(1280, 727);
    // A position has to be reported before the search, which otherwise stops with a message and
    // leaves the map without markers.
    FLocal->Report(-20.5386, -47.4008);
    v.btClientesProximosPesquisarClick();
    ASSERT_TRUE(EsperarAte([&] { return v.mapa()->Markers().size() == 3; }, 15000));
    const struct {
        const char* nome;
        QSize tamanho;
        bool filtros;
        int fileiras; // rows the four lines take
    } casos[] = {{"paisagem", {1280, 727}, false, 1},
                 {"paisagem-filtros", {1280, 727}, true, 2},
                 {"retrato", {727, 1280}, false, 2},
                 {"retrato-filtros", {727, 1280}, true, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        v.SetClientSize(c.tamanho.width(), c.tamanho.height());
        v.setFiltros(c.filtros);
        // Lets the new size and the filter panel reach the layout before anything is measured.
        QApplication::processEvents();
        TRectangle* legenda = v.rectLegenda();
        ASSERT_TRUE(legenda->isVisible());
        EXPECT_TRUE(CutTexts(*legenda).isEmpty()) << CutTexts(*legenda).join('|').toStdString();
        // Both rectangles are absolute, so subtracting the corner of the main layout gives
        // coordinates inside it, comparable with its height.
        const QRectF naJanela = legenda->AbsoluteRect().translated(-v.MainLayout()->AbsoluteRect().topLeft());
        EXPECT_NEAR(naJanela.bottom(), v.MainLayout()->Height(), 0.5);
        // The bottom of the legend equals the bottom of the map plus the legend's height, which
        // means the legend begins where the map ends and covers none of it.
        EXPECT_NEAR(naJanela.bottom(), v.mapa()->AbsoluteRect().bottom() - v.MainLayout()->AbsoluteRect().top() +
                                           legenda->Height(), 0.5);
        // Lines in one row share the same top, so the number of distinct tops is the number of
        // rows: tops 0, 0, 20, 20 would give 2.
        QSet<int> topos;
        for (int i = 1; i <= 4; ++i) {
            const TText* linha = v.lblInformacao(i);
            EXPECT_TRUE(QRectF(0, 0, legenda->Width(), legenda->Height()).contains(linha->BoundsRect())) << i;
            topos << int(linha->Y());
            // Starting at i + 1 compares each pair once, six pairs for four lines.
            for (int j = i + 1; j <= 4; ++j)
                EXPECT_FALSE(linha->BoundsRect().intersects(v.lblInformacao(j)->BoundsRect())) << i << "," << j;
        }
        EXPECT_EQ(topos.size(), c.fileiras);
        for (const qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(v, ratio), QString("visitas-legenda-%1-%2x.png").arg(c.nome).arg(ratio)));
    }
}

TEST_F(VisitasTest, MonthChecksComeBeforeAnyRequest) {
    TfrmVisitas2& v = Visitas();
    FLocal->Report(-20.5386, -47.4008);
    v.edtAtivoClientes()->SetValue(0);
    v.btClientesProximosPesquisarClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"A quantidade de meses deve ser maior que zero"});
    // 13 active months exceed the 12 months of inactivity, which this test leaves as the window
    // opened with them.
    v.edtAtivoClientes()->SetValue(13);
    v.btClientesProximosPesquisarClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"A quantidade de meses de inatividade não pode ser inferior que a "
                                             "quantidade de meses de atividade"});
    EXPECT_TRUE(FGateway.Requests("clientes/listarlocalizacao").isEmpty());
    // The sensor that cannot start is said at show.
    delete frmVisitas2.data();
    // The old window is deleted first because the sensor is started on opening: only a new window
    // meets the failure.
    FLocal->SetDisponivel(false);
    Visitas();
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Ocorreu um erro ao ativar a localização. Verifique as permissões do aplicativo."});
}

TEST_F(VisitasTest, ReportsGetTheirColumnsAndTheNoInformationText) {
    FGateway.Answer("visitas/listarvisitas", "[]");
    FGateway.Answer("clientes/listarlocalizacao", QString(Proximos).arg("01/01/2025").toUtf8());
    TfrmVisitas2& v = Visitas();
    v.SetClientSize(1280, 727);
    FLocal->Report(-20.5386, -47.4008);
    // As a report the same reply fills the grid instead of the map, so two records are expected
    // and not three: the current position is no row.
    v.cbTipoVisita()->EscolherItem(TfrmVisitas2::tvRelatorio);
    v.btClientesProximosPesquisarClick();
    ASSERT_TRUE(EsperarAte([&] { return v.Records() == 2; }, 15000));
    // The window as wide as makes the grid 1000 wide.
    const auto grade1000 = [&] {
        // Adds what the grid lacks to the window's width. If the window is 1280 and the grid 900,
        // the window becomes 1380, provided that the space around the grid stays the same. The
        // columns are then recomputed for the new width.
        v.SetClientSize(v.Width() + 1000 - v.gridVisitas()->Width(), 727);
        QApplication::processEvents();
        EXPECT_EQ(int(v.gridVisitas()->Width()), 1000);
        v.AjustarColunas();
    };
    grade1000();
    const auto larguras = [&] {
        QList<std::pair<QString, int>> colunas;
        for (int i = 0; i < v.gridVisitas()->Columns()->Count(); ++i)
            colunas.append({v.gridVisitas()->Columns()->GetItem(i)->Name(),
                            int(v.gridVisitas()->Columns()->GetItem(i)->Width())});
        return colunas;
    };
    // The widths add up to the whole grid: 380 + 380 + 120 + 120 = 1000.
    EXPECT_EQ(larguras(), (QList<std::pair<QString, int>>{{"Cliente", 380}, {"Cidade", 380}, {"Fone", 120}, {"Distância", 120}}));
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(v, ratio), QString("visitas-relatorio-%1x.png").arg(ratio)));

    v.cbFiltroMapa()->EscolherItem(TfrmVisitas2::fmVisitas);
    v.cbTipoVisita()->EscolherItem(TfrmVisitas2::tvRelatorio);
    v.edtVisitasInicio()->SetDate(QDate(2025, 1, 1));
    v.edtVisitasFim()->SetDate(QDate(2025, 1, 31));
    v.btPesquisarVisitasClick();
    // Two waits, because the request reaching the gateway does not yet mean that the window has
    // handled the reply.
    ASSERT_TRUE(EsperarAte([&] { return FGateway.Requests("visitas/listarvisitas").size() == 1; }, 15000));
    ASSERT_TRUE(EsperarAte([&] { return v.lblVisitaNenhum()->Visible(); }, 15000));
    const TReceivedRequest pedido = FGateway.Requests("visitas/listarvisitas").last();
    EXPECT_EQ(pedido.FormValue("inicio"), "2025-01-01");
    EXPECT_EQ(pedido.FormValue("fim"), "2025-01-31");
    EXPECT_EQ(pedido.FormValue("tipo"), "1");
    // Group and region were left empty: they are not posted at all.
    QStringList nomes;
    for (const auto& [nome, valor] : pedido.Form) {
        nomes << nome;
        EXPECT_FALSE(valor.isEmpty()) << nome.toStdString();
    }
    // Compares the whole list, so an extra field, a missing one or a change of order fails the
    // test.
    EXPECT_EQ(nomes, (QStringList{"identific", "repres", "preposto", "tipo", "inicio", "fim"}));
    EXPECT_EQ(v.lblVisitaNenhum()->Text(),
              "Nenhuma informação foi encontrada. Utilize a pesquisa para refinar sua busca.");
    FGateway.Answer("visitas/listarvisitas",
                    R"([{"ULTIMA_VISITA":"10/01/2025","NOME_CL":"Loja Sete","CIDADE_CL":"Franca","FONE_CL":"1633334444"}])");
    v.btPesquisarVisitasClick();
    ASSERT_TRUE(EsperarAte([&] { return v.Records() == 1; }, 15000));
    grade1000();
    // Visits have a date column and other shares, again filling the grid: 110 + 590 + 180 + 120 =
    // 1000.
    EXPECT_EQ(larguras(), (QList<std::pair<QString, int>>{{"Data", 110}, {"Cliente", 590}, {"Cidade", 180}, {"Fone", 120}}));
    v.setFiltros(true);
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(v, ratio), QString("visitas-filtros-%1x.png").arg(ratio)));
    // With the filter panel open, going back closes the panel and leaves the window standing, so
    // it can still be read below.
    v.acVoltarExecute();
    EXPECT_FALSE(v.Filtros());
}

TEST_F(VisitasTest, ANoSaleVisitFromTheGallerySavesOnceAndEndsTheOrderOnce) {
    // Both openings of the window below pass a callback that raises this one counter, so a final
    // value of 1 also shows that the first callback did not run as well.
    int fimPedido = 0;
    TfrmDesistir* d = AbrirDesistir(false, 7, "Loja Sete", [&] { ++fimPedido; });
    d->SetDisplayScale(1);
    // The visit types, by description, after the empty one.
    ASSERT_GE(d->TiposVisita().size(), 3);
    // The empty entry holds position 0 with the value -1, so the real types start at position 1.
    EXPECT_EQ(d->TiposVisita()[0].Value, "-1");
    EXPECT_EQ(d->TiposVisita()[1].Descricao, "Apresentação de coleção");
    EXPECT_EQ(d->TiposVisita()[1].Value, "5");
    EXPECT_EQ(d->TiposVisita()[2].Descricao, "Cliente fechado");
    EXPECT_EQ(d->TiposVisita()[2].Value, "3");
    EXPECT_FALSE(d->btPesquisarCliente()->Visible());

    // The checks run one at a time, reason before type, and each failed confirmation leaves the
    // window open for the next try.
    d->acConfirmarExecute();
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe o motivo da desistência."});
    d->edtMotivo()->SetText("Cliente com estoque alto");
    d->acConfirmarExecute();
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário selecionar um tipo de visita para continuar."});
    // Position 2 is "Cliente fechado", whose code is 3. The code, not the position, is what the
    // saved row must hold.
    d->cbTipo()->EscolherItem(2);
    // Back, then opened again from the gallery: the reason and the type stay.
    d->acVoltarExecute();
    d = AbrirDesistir(false, 7, "Loja Sete", [&] { ++fimPedido; });
    EXPECT_EQ(d->edtMotivo()->Text(), "Cliente com estoque alto");
    EXPECT_EQ(d->cbTipo()->ItemIndex(), 2);
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(*d, ratio), QString("desistir-%1x.png").arg(ratio)));

    d->acConfirmarExecute();
    EXPECT_TRUE(FecharMensagens().isEmpty());
    EXPECT_EQ(fimPedido, 1);
    // The closed window is destroyed only when its deferred delete is delivered. From here on d
    // points to a destroyed object and must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmDesistir);
    TQuery q(&Banco(), "select * from visita");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("data").AsDateTime().date(), QDate::currentDate());
    EXPECT_EQ(q.FieldByName("tipo").AsInteger(), 3);
    // This test reports no position, and the visit is saved all the same with 0 for both
    // coordinates.
    EXPECT_EQ(q.FieldByName("latitude").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("longitude").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("situacao").AsString(), "A");
    EXPECT_EQ(q.FieldByName("numeropedido").AsString(), "");
    EXPECT_EQ(q.FieldByName("tipocancelamento").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("representante").AsInteger(), 15);
    EXPECT_EQ(q.FieldByName("cliente").AsInteger(), 7);
    EXPECT_EQ(q.FieldByName("motivo").AsString(), "Cliente com estoque alto");
}

TEST_F(VisitasTest, TheRepresentativeFollowsTheUserAndANewVisitEndsNoOrder) {
    struct Caso {
        const char* tipo;
        int codigo;
    };
    // The code is chosen by user type: P takes the 501 of FPreposto, G the 7 of FGerente and R the
    // 15 of FRepresentante. The type is set before opening, since the visit already carries the
    // code right after it.
    for (const Caso c : {Caso{"P", 501}, Caso{"G", 7}, Caso{"R", 15}}) {
        Config().FTipoRepres = c.tipo;
        TfrmDesistir* d = AbrirDesistir(true);
        EXPECT_EQ(d->Visita().FRepresentante, c.codigo) << c.tipo;
        EXPECT_TRUE(d->btPesquisarCliente()->Visible());
        // Nothing is filled in, yet only the customer is asked for: that check comes before those
        // of the reason and the type.
        d->acConfirmarExecute();
        EXPECT_EQ(FecharMensagens(), QStringList{"É necessário selecionar um cliente."});
        d->acVoltarExecute();
    }
    // A visit of the visits window: saved, and no order to end.
    TfrmDesistir* d = AbrirDesistir(true);
    d->setCliente(7, "Loja Sete");
    d->edtMotivo()->SetText("Fechado");
    d->cbTipo()->EscolherItem(1);
    // No callback was given on opening, so confirming must save without trying to call one.
    d->acConfirmarExecute();
    EXPECT_TRUE(FecharMensagens().isEmpty());
    TQuery q(&Banco(), "select count(*) as n from visita");
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
}

TEST_F(VisitasTest, AFailedInsertKeepsTheWindowAndEndsNoOrder) {
    int fimPedido = 0;
    TfrmDesistir* d = AbrirDesistir(false, 7, "Loja Sete", [&] { ++fimPedido; });
    d->edtMotivo()->SetText("Sem interesse");
    d->cbTipo()->EscolherItem(1);
    // The table is dropped only after the window is filled in, so the opening and the choices work
    // and the insert is what fails.
    Banco().ExecSQL("drop table visita");
    d->acConfirmarExecute();
    const QStringList mensagens = FecharMensagens();
    ASSERT_EQ(mensagens.size(), 1);
    // After the failure there is one message, no call to the callback, and the window keeps its
    // text, so the user can try again without typing the reason anew.
    EXPECT_FALSE(d->Concluir());
    EXPECT_EQ(fimPedido, 0);
    EXPECT_TRUE(frmDesistir);
    EXPECT_EQ(d->edtMotivo()->Text(), "Sem interesse");
}

// The reason boxes of the no-sale window and of the reason dialog show where to type: a frame around
// the text, apart from the white inside, as the one-line edits have.
TEST_F(VisitasTest, TheReasonBoxesShowWhereToType) {
    TfrmDesistir* d = AbrirDesistir(true);
    d->SetDisplayScale(1);
    d->SetClientSize(1280, 727);
    QApplication::processEvents();
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(*d, ratio), QString("desistir-%1x.png").arg(ratio)));
    // The dialog is built inside the main layout of the window, so rendering the window also draws
    // the dialog.
    PedidoVisita = new TPedidoVisita(d->MainLayout());
    PedidoVisita->Popup();
    QApplication::processEvents();
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(*d, ratio), QString("desistir-motivo-%1x.png").arg(ratio)));
    for (TMemo* memo : {d->edtMotivo(), PedidoVisita->EditMotivo()}) {
        // A box of almost no width would make the centre and the borders fall on nearly the same
        // pixels, and the comparison would mean nothing.
        ASSERT_GT(memo->width(), 20);
        const QImage figura = RenderAt(*memo, 1);
        const QColor dentro = figura.pixelColor(figura.width() / 2, figura.height() / 2);
        const int meio = figura.height() / 2;
        // Takes the middle of each side. For a 100 by 40 image these are (0,20), (99,20), (50,0)
        // and (50,39), and each must differ from the centre by more than the tolerance of 24.
        for (const QPoint borda : {QPoint(0, meio), QPoint(figura.width() - 1, meio), QPoint(figura.width() / 2, 0),
                                   QPoint(figura.width() / 2, figura.height() - 1)})
            EXPECT_FALSE(NearColor(figura.pixelColor(borda), dentro, 24))
                << memo->objectName().toStdString() << " " << borda.x() << "," << borda.y();
    }
}

TEST_F(VisitasTest, TheReasonDialogSavesOnlyWithAHandlerAndDiesOnce) {
    TPedidoVisita::Die(); // no instance: nothing
    TfrmDesistir* host = AbrirDesistir(true);
    PedidoVisita = new TPedidoVisita(host->MainLayout());
    // The type list has to be filled before an entry can be picked from it further down.
    PedidoVisita->InserirTiposVisita();
    // The customer is set straight on the visit, because none of the steps here choose one in the
    // dialog.
    PedidoVisita->Visita().setCliente(7);
    PedidoVisita->Popup();
    PedidoVisita->ButtonOKVisitaClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe o motivo da desistência."});
    PedidoVisita->EditMotivo()->SetText("Loja em reforma");
    PedidoVisita->ButtonOKVisitaClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário selecionar um tipo de visita para continuar."});
    PedidoVisita->CbTipo()->EscolherItem(1);
    PedidoVisita->ButtonOKVisitaClick(); // no handler: nothing saved, nothing said
    EXPECT_TRUE(FecharMensagens().isEmpty());
    // Opens a new query at each call, so the count reflects the table at that moment and can be
    // compared before and after saving.
    const auto visitas = [&] {
        TQuery q(&Banco(), "select count(*) as n from visita");
        q.Open();
        return q.FieldByName("n").AsInteger();
    };
    EXPECT_EQ(visitas(), 0);
    int ok = 0;
    // With a handler set, the same click that did nothing before now saves one row and calls the
    // handler once.
    PedidoVisita->setOnOKClick([&](QObject*) { ++ok; });
    PedidoVisita->ButtonOKVisitaClick();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(visitas(), 1);
    // A QPointer becomes null when its object is destroyed, so this copy shows that the dialog
    // itself is gone and not merely that the global was cleared. The second Die checks that
    // repeating the call is harmless.
    QPointer<TPedidoVisita> antes = PedidoVisita;
    TPedidoVisita::Die();
    TPedidoVisita::Die();
    EXPECT_FALSE(antes);
    EXPECT_FALSE(PedidoVisita);
}

TEST_F(VisitasTest, AStalledSessionHoldsNeitherTheSearchNorTheKeysAndItsOutcomeComesLater) {
    FGateway.Answer("visitas/listarvisitas",
                    R"([{"ULTIMA_VISITA":"10/01/2025","NOME_CL":"Loja Sete","CIDADE_CL":"Franca","FONE_CL":"1"}])");
    TfrmVisitas2& v = Visitas();
    v.cbFiltroMapa()->EscolherItem(TfrmVisitas2::fmVisitas);
    v.cbTipoVisita()->EscolherItem(TfrmVisitas2::tvRelatorio);
    // The helper receives the window, a name, the gateway and route to watch, the action that
    // starts the search and the condition that tells it has finished. One record matches the
    // single row answered above, so the two must change together.
    ConferirBuscaSemEspera({&v, "visitas", &FGateway, "visitas/listarvisitas",
                            [&v] { v.btPesquisarVisitasClick(); },
                            [&v] { return v.Records() == 1; }});
}
