// The orders tab of the query window: its filter drawer and pickers, the query and its answer, the
// chart page with the totals, the status icons and the legend.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/TabControl.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "lookups/uEditBusca.h"
#include "lookups/uPesquisaCliente.h"
#include "lookups/uPesquisaMembros.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Text.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "queries/uValoresConsulta.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

#include <QApplication>
#include <tuple>

namespace {

// Looks up the name behind a code through one of the data module's prepared queries and falls back
// to the code itself, so the edit is not left blank: "12" with no row, or with an empty name,
// comes back as "12". The query must return a column called "nome".
QString NomeDe(TQuery& query, const QString& parametro, const QString& codigo) {
    // The query is shared between calls and stays open after the name is read, so it is closed
    // here before the parameter changes; otherwise it could still hold the rows of the previous
    // code.
    query.Close();
    // toInt() turns text that is not a number into 0, so such a code is looked up as 0.
    query.ParamByName(parametro, codigo.toInt()).Open();
    const QString nome = query.IsEmpty() ? QString() : query.FieldByName("nome").AsString();
    return nome.isEmpty() ? codigo : nome;
}

} // namespace

// Takes the focus out of a picker before it closes, so no field of it keeps the keyboard.
void TfrmConsulta::FecharPesquisa(TPesquisa* pesquisa) {
    // A picker is created on its first opening, so a null pointer simply means there is nothing to
    // close.
    if (!pesquisa)
        return;
    if (QWidget* foco = QApplication::focusWidget(); foco && pesquisa->isAncestorOf(foco))
        foco->clearFocus();
    pesquisa->setIsOpen(false);
    pesquisa->Limpar();
}

// Tells who is logged in: type "P" yields the preposto's code, any other type the
// representative's. dmSincronia must exist, since it is dereferenced without a test.
int TfrmConsulta::CodigoLogado() {
    const TConfig& config = dmSincronia->FConfig;
    return config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
}

// Builds the drawer once and wires each field. A picker field keeps two things, the text shown in
// the edit and, apart from the reference, a code in a member; the handlers here and the
// EscolherPedido methods must change both together.
void TfrmConsulta::CriarFiltroPedidos() {
    FfiltroPedidos = new TFiltroConsulta(FTabPedidos->Controls().first(), "filtroPedidos", MainLayout());
    TFiltroConsulta& f = *FfiltroPedidos;
    FedtPedidosNumero = f.Texto("edtPedidosNumero", "Número do pedido", 8);
    AdicionarBotaoLimpar(FedtPedidosNumero, "btPedidosNumeroLimpar", [this] { FedtPedidosNumero->SetText({}); });
    FedtPedidosNumeroCliente = f.Texto("edtPedidosNumeroCliente", "Pedido cliente", 0);
    AdicionarBotaoLimpar(FedtPedidosNumeroCliente, "btPedidosNumeroClienteLimpar",
                         [this] { FedtPedidosNumeroCliente->SetText({}); });
    // The choices start empty here; PreencheSituacoes fills them. The order types further down are
    // likewise filled by PreencheTiposPedido.
    FcbPedidosSituacoes = f.Escolha("cbPedidosSituacoes", "Situação", {});
    std::tie(FedtPedidosEmissaoInicio, FedtPedidosEmissaoFim) =
        f.Periodo("edtPedidosEmissaoInicio", "edtPedidosEmissaoFim", "Data de emissão");
    std::tie(FedtPedidosFaturamentoInicio, FedtPedidosFaturamentoFim) =
        f.Periodo("edtPedidosFaturamentoInicio", "edtPedidosFaturamentoFim", "Data de faturamento");
    std::tie(FedtPedidosEntregaInicio, FedtPedidosEntregaFim) =
        f.Periodo("edtPedidosEntregaInicio", "edtPedidosEntregaFim", "Data de entrega");
    // The caption of the delivery dates follows a company switch; it is the label just made.
    FlblPrevEntrega = nullptr;
    // Climbs two parents from the start date to the container that also holds the caption, and
    // keeps the last label found there. This leans on the nesting Periodo builds: at least one
    // label must be in that container, because the result is dereferenced right after the loop.
    for (TControl* controle : FedtPedidosEntregaInicio->ParentControl()->ParentControl()->Controls())
        if (auto* rotulo = qobject_cast<TLabel*>(controle))
            FlblPrevEntrega = rotulo;
    FlblPrevEntrega->setObjectName("lblPrevEntrega");

    FedtPedidosPreposto = f.Busca(
        "edtPedidosPreposto", "Preposto",
        [this] {
            AbrirPesquisaPreposto([this](const QString& codigo) { EscolherPedidoPreposto(codigo); });
        },
        [this] {
            FedtPedidosPreposto->SetText({});
            // The code has to go with the text: the search tests the text to see whether a filter
            // was given, but posts the code. Leaving the code would keep filtering by a preposto
            // no longer shown.
            FPedidoPreposto = 0;
        });
    // Finds the clear button by the name "Limpar" plus the edit's name and renames it. The lookup
    // must succeed, so renaming the edit means changing this string too.
    FedtPedidosPreposto->findChild<TControl*>("LimparedtPedidosPreposto")->setObjectName("ClearEditButton7");
    FedtPedidosCliente = f.Busca(
        "edtPedidosCliente", "Cliente",
        [this] {
            AbrirPesquisaCliente(FClientePedido,
                                 [this](const QString& cliente) { EscolherClientePedido(cliente); });
        },
        [this] {
            FedtPedidosCliente->SetText({});
            FClientePedido.clear();
        });
    FedtPedidosGrupo = f.Busca(
        "edtPedidosGrupo", "Grupo",
        [this] {
            AbrirPesquisaGrupo(
                [this](const QString& codigo, const QString& texto) { EscolherPedidoGrupo(codigo, texto); });
        },
        [this] {
            FedtPedidosGrupo->SetText({});
            FPedidoGrupo.clear();
        });
    FedtPedidosGrupo->findChild<TControl*>("LimparedtPedidosGrupo")->setObjectName("ClearEditButton8");
    FcbPedidosTipoPedido = f.Escolha("cbPedidosTipoPedido", "Tipo de Pedido", {});
    FedtPedidosReferencia = f.Busca(
        "edtPedidosReferencia", "Referência",
        [this] {
            // The picker is made at the first opening and reused. Its settings and OK handler are
            // assigned again each time, so what an earlier opening left does not carry over.
            if (!PesquisaReferencia)
                PesquisaReferencia = new TPesquisaReferencia(MainLayout(), {}, nullptr, CodigoLogado(), true);
            TPesquisaReferencia& pesquisa = *PesquisaReferencia;
            pesquisa.setCliente(nullptr);
            pesquisa.setSomenteEmLinha(true);
            pesquisa.setProntaEntrega(false);
            pesquisa.setSelecionado(FedtPedidosReferencia->Text());
            pesquisa.setOnOKClick([this](QObject*, const QString& referencia) {
                // An empty reference is accepted here, unlike in the representative, group and
                // preposto pickers: it empties the edit, which means no reference filter.
                FecharPesquisa(PesquisaReferencia);
                FedtPedidosReferencia->SetText(referencia);
            });
            pesquisa.setSQLPesquisa(&dmGlobal->sqlRefPesquisa);
            pesquisa.setLayout(MainLayout());
            pesquisa.Popup();
        },
        [this] { FedtPedidosReferencia->SetText({}); });
    FedtPedidosReferencia->findChild<TControl*>("LimparedtPedidosReferencia")->setObjectName("ClearEditButton9");
    FedtPedidosRepres = f.Busca(
        "edtPedidosRepres", "Representante",
        [this] {
            if (!PesquisaRepresentante)
                PesquisaRepresentante = new TPesquisaRepresentante(MainLayout());
            TPesquisaRepresentante& pesquisa = *PesquisaRepresentante;
            pesquisa.setMultSelect(false);
            // Zero stands for no representative chosen, so it is passed as an empty selection and
            // not as the code "0".
            pesquisa.setSelecionado(FPedidoRepres > 0 ? QString::number(FPedidoRepres) : QString());
            pesquisa.setOnOKClick([this](QObject*, const QString& codigo) {
                // Returning before FecharPesquisa leaves the picker open, so the user can still
                // choose after the warning.
                if (codigo.isEmpty()) {
                    MessageBoxSys("É necessário selecionar um representante para continuar.",
                                  TMsgDlgType::mtWarning, mbOK);
                    return;
                }
                HideKeyboard();
                FecharPesquisa(PesquisaRepresentante);
                EscolherPedidoRepres(codigo);
            });
            pesquisa.setSQLPesquisa(&dmGlobal->sqlRepresPesquisa);
            pesquisa.setLayout(MainLayout());
            pesquisa.Popup();
        },
        [this] {
            FedtPedidosRepres->SetText({});
            FPedidoRepres = 0;
        });
    FedtPedidosRepres->findChild<TControl*>("LimparedtPedidosRepres")->setObjectName("ClearEditButton11");
    f.btLimpar()->setObjectName("btPedidosLimpar");
    f.btPesquisar()->setObjectName("btPedidosPesquisar");
    f.btLimpar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btPedidosLimparClick(); }); });
    f.btPesquisar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btPedidosPesquisarClick(); }); });
}

// Opens the group picker and returns at once; the choice arrives later through the callback, which
// gets code and text. The callback is moved into the OK handler, so each opening replaces the one
// set before.
void TfrmConsulta::AbrirPesquisaGrupo(std::function<void(const QString&, const QString&)> escolhido) {
    if (!PesquisaGrupo)
        PesquisaGrupo = new TPesquisaGrupo(MainLayout(), {});
    TPesquisaGrupo& pesquisa = *PesquisaGrupo;
    pesquisa.setMultSelect(false);
    pesquisa.setOnOKClick([escolhido = std::move(escolhido)](QObject*, const QString& codigo, const QString& texto) {
        // With no group chosen the callback is not called and the picker stays open, so callers
        // can count on a code that is not empty.
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um grupo para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        HideKeyboard();
        // The picker is closed before the callback runs, so whatever the callback does happens
        // with the picker already out of the way.
        FecharPesquisa(PesquisaGrupo);
        escolhido(codigo, texto);
    });
    pesquisa.setSQLPesquisa(&dmGlobal->sqlGrupoPesquisa);
    pesquisa.setLayout(MainLayout());
    pesquisa.Popup();
}

// Works like the group picker, but hands over the code alone; EscolherPedidoPreposto then reads
// the name from the database.
void TfrmConsulta::AbrirPesquisaPreposto(std::function<void(const QString&)> escolhido) {
    const int repres = dmSincronia->FConfig.FRepresentante.FCodigo;
    if (!PesquisaPreposto)
        PesquisaPreposto = new TPesquisaPreposto(MainLayout(), repres);
    TPesquisaPreposto& pesquisa = *PesquisaPreposto;
    pesquisa.setMultSelect(false);
    pesquisa.setOnOKClick([escolhido = std::move(escolhido)](QObject*, const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um preposto para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        HideKeyboard();
        FecharPesquisa(PesquisaPreposto);
        escolhido(codigo);
    });
    pesquisa.setSQLPesquisa(&dmGlobal->sqlPrepostoPesquisa);
    pesquisa.setLayout(MainLayout());
    pesquisa.Popup();
}

// The line picker differs from its siblings: it sets its own cancel handler and does not check for
// an empty choice, so the callback must cope with an empty code.
void TfrmConsulta::AbrirPesquisaLinha(std::function<void(const QString&, const QString&)> escolhido) {
    if (!PesquisaLinha)
        PesquisaLinha = new TPesquisaLinha(MainLayout(), {});
    TPesquisaLinha& pesquisa = *PesquisaLinha;
    pesquisa.setOnCancelClick([](QObject*) { FecharPesquisa(PesquisaLinha); });
    pesquisa.setOnOKClick([escolhido = std::move(escolhido)](QObject*, const QString& codigo, const QString& texto) {
        FecharPesquisa(PesquisaLinha);
        escolhido(codigo, texto);
    });
    pesquisa.setSQLPesquisa(&dmGlobal->sqlLinhaPesquisa);
    pesquisa.setLayout(MainLayout());
    pesquisa.Popup();
}

// Stores the client's code before reading the name, so the filter holds even when the lookup
// fails. A client that is not found gives an empty name and the edit shows the code, just as after
// an error.
void TfrmConsulta::EscolherClientePedido(const QString& codigo) {
    FClientePedido = codigo;
    QString nome;
    try {
        nome = dmGlobal->sqlConn()
                   .Connection()
                   .ExecSQLScalar("select nome from cliente where codigo = :codigo", {{"codigo", codigo.toInt()}})
                   .toString();
    } catch (const Exception& e) {
        // The code is kept; the edit then shows it instead of the name.
        qCWarning(lcQueries) << "Nome do cliente" << codigo << "não lido:" << e.Message();
    }
    FedtPedidosCliente->SetText(nome.isEmpty() ? codigo : nome);
}

// The number is what the search posts. Text that is not a number becomes 0, which the search
// treats as no representative chosen.
void TfrmConsulta::EscolherPedidoRepres(const QString& codigo) {
    FPedidoRepres = codigo.toInt();
    FedtPedidosRepres->SetText(NomeDe(dmSincronia->sqlRepresentante, "codigo", codigo));
}

// Same steps as for the representative, but the parameter of this query is called "preposto", not
// "codigo".
void TfrmConsulta::EscolherPedidoPreposto(const QString& codigo) {
    FPedidoPreposto = codigo.toInt();
    FedtPedidosPreposto->SetText(NomeDe(dmSincronia->sqlPreposto, "preposto", codigo));
}

// The picker already supplies the text, so no query is needed; the code stays a string and is
// posted as it is.
void TfrmConsulta::EscolherPedidoGrupo(const QString& codigo, const QString& texto) {
    FPedidoGrupo = codigo;
    FedtPedidosGrupo->SetText(texto);
}

void TfrmConsulta::PreencheSituacoes() {
    FcbPedidosSituacoes->setItens(QStringList{"Todos"} + legenda_descr);
}

void TfrmConsulta::PreencheTiposPedido(TCampoEscolha* lista) {
    QStringList textos{"Todos"};
    QStringList codigos{"T"};
    if (dmGlobal && dmGlobal->sqlConn().Connected()) {
        TQuery tipos(&dmGlobal->sqlConn().Connection(),
                     "SELECT codigo, descricao FROM tipopedido ORDER BY descricao");
        tipos.Open();
        for (tipos.First(); !tipos.Eof(); tipos.Next()) {
            textos << tipos.FieldByName("descricao").AsString();
            codigos << tipos.FieldByName("codigo").AsString();
        }
    }
    // The codes are kept per list control, so several lists can be filled by this method without
    // mixing their codes; filling one again replaces its entry.
    FCodigosTipoPedido.insert(lista, codigos);
    lista->setItens(textos);
}

// Falls back to "T", all types, when the list was never filled or its index lies outside the
// codes, such as -1 for nothing selected.
QString TfrmConsulta::TipoPedidoEscolhido(const TCampoEscolha* lista) const {
    return FCodigosTipoPedido.value(lista).value(lista->ItemIndex(), QStringLiteral("T"));
}

// legenda_sit and legenda_descr run in parallel, with the codes in lower case, hence toLower()
// before the search. An unknown code gives an empty text.
QString TfrmConsulta::SituacaoPedido(const QString& codigo) {
    const int indice = int(legenda_sit.indexOf(codigo.toLower()));
    return indice < 0 ? QString() : legenda_descr[indice];
}

void TfrmConsulta::btPedidosLimparClick() {
    for (TCampoData* data : {FedtPedidosEmissaoInicio, FedtPedidosEmissaoFim, FedtPedidosFaturamentoInicio,
                             FedtPedidosFaturamentoFim, FedtPedidosEntregaInicio, FedtPedidosEntregaFim})
        data->setData({});
    for (TEdit* edit : std::initializer_list<TEdit*>{FedtPedidosCliente, FedtPedidosNumero, FedtPedidosNumeroCliente,
                                                     FedtPedidosGrupo, FedtPedidosPreposto, FedtPedidosRepres})
        edit->SetText({});
    FcbPedidosSituacoes->setItemIndex(0);
    FcbPedidosTipoPedido->setItemIndex(0);
    // Emptying the edits does not touch the codes held by the window, and those are what the
    // search posts, so they are reset separately.
    FClientePedido.clear();
    FPedidoGrupo.clear();
    FPedidoPreposto = 0;
    FPedidoRepres = 0;
}

// Checks that a filter is given, clears the old result, gathers the fields as "name=value" texts
// and hands them to Consultar. The answer comes back later in PedidosExecute; the other two
// callbacks handle failures.
void TfrmConsulta::btPedidosPesquisarClick() {
    const bool semFiltro =
        FedtPedidosEmissaoInicio->Text().isEmpty() && FedtPedidosEmissaoFim->Text().isEmpty() &&
        FedtPedidosFaturamentoInicio->Text().isEmpty() && FedtPedidosFaturamentoFim->Text().isEmpty() &&
        FedtPedidosEntregaInicio->Text().isEmpty() && FedtPedidosEntregaFim->Text().isEmpty() &&
        FedtPedidosNumeroCliente->Text().isEmpty() && FedtPedidosNumero->Text().isEmpty() &&
        FedtPedidosCliente->Text().isEmpty() && FedtPedidosPreposto->Text().isEmpty() &&
        FedtPedidosGrupo->Text().isEmpty() && FedtPedidosReferencia->Text().isEmpty() &&
        FcbPedidosSituacoes->ItemIndex() <= 0;
    if (semFiltro) {
        MessageBoxSys("Informe no mínimo uma opção de filtro para realizar a pesquisa.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FlblPedidosNenhum->SetVisible(false);
    FfiltroPedidos->Mostrar(false);
    FgridPedidos->Clear();
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando os pedidos.");
    QStringList campos;
    try {
        const TConfig& config = dmSincronia->FConfig;
        // A filter left empty is not posted (the worker leaves empty fields out).
        const auto campo = [&campos](const QString& nome, const QString& valor) { campos << nome + "=" + valor; };
        // The picker's code is not posted directly; it first goes through ClienteFabrica, which
        // gives the code to send.
        if (!FClientePedido.isEmpty())
            campo("cliente", QString::number(dmGlobal->ClienteFabrica(FClientePedido.toInt())));
        // The logged representative's code is posted with every search, while one picked in the
        // drawer travels apart as "represFiltro", so neither overwrites the other.
        campo("representante", QString::number(config.FRepresentante.FCodigo));
        if (FPedidoRepres > 0)
            campo("represFiltro", QString::number(FPedidoRepres));
        // A logged preposto's own code wins over the drawer: for type "P" with code 7, a picked 12
        // is ignored and "preposto=7" is posted. For other types the picked code is used, and 0
        // posts nothing.
        if (config.FTipoRepres == "P")
            campo("preposto", QString::number(config.FPreposto.FCodigo));
        else if (FPedidoPreposto > 0)
            campo("preposto", QString::number(FPedidoPreposto));
        const int situacao = FcbPedidosSituacoes->ItemIndex();
        campo("situacao", situacao > 0 ? legenda_sit.value(situacao - 1).toUpper() : QStringLiteral("T"));
        campo("numero", FedtPedidosNumero->Text().toUpper());
        campo("numeroCliente", FedtPedidosNumeroCliente->Text());
        campo("emissaoInicio", FedtPedidosEmissaoInicio->Text());
        campo("emissaoFim", FedtPedidosEmissaoFim->Text());
        campo("faturamentoInicio", FedtPedidosFaturamentoInicio->Text());
        campo("faturamentoFim", FedtPedidosFaturamentoFim->Text());
        campo("entregaInicio", FedtPedidosEntregaInicio->Text());
        campo("entregaFim", FedtPedidosEntregaFim->Text());
        campo("grupo", FPedidoGrupo);
        campo("referencia", FedtPedidosReferencia->Text());
        campo("tipopedido", TipoPedidoEscolhido(FcbPedidosTipoPedido));
    } catch (const std::exception& e) {
        qCWarning(lcQueries) << "Consulta de pedidos não preparada:" << e.what();
        // The fields could not be gathered, so the failure is shown on the tab and no request is
        // started.
        FalhaTab(FlblPedidosNenhum);
        return;
    }
    Consultar(
        "pedidos/consultarmobile", campos, [this](const QString& resposta) { PedidosExecute(resposta); },
        [this] { ConsultaFail(); },
        [this] {
            HideInterminatedDialog();
            PedidosFieldsVisible();
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
}

// Turns the server's answer into rows, totals and chart page. It can run many times in the
// window's life: the chart and its labels are made on the first valid answer and refilled on later
// ones.
void TfrmConsulta::PedidosExecute(const QString& resposta) {
    // An empty answer is read as a valid one without orders, so it leads to the "none found"
    // display and not to the failure. The keys of this text are unquoted, so LerObjeto has to
    // accept that relaxed form.
    const std::unique_ptr<TJSONObject> objeto =
        LerObjeto(resposta.isEmpty() ? QStringLiteral("{resultados:[],resumo:[]}") : resposta);
    const TJSONArray* resultados = objeto ? objeto->optJSONArray("resultados") : nullptr;
    if (!resultados) {
        // Not an answer of this query (a refusal, an error page): the failure, not an empty list.
        FgridPedidos->Clear();
        PedidosFieldsVisible();
        FalhaTab(FlblPedidosNenhum);
        return;
    }
    if (!FlayGraficoPedidos) {
        FlayGraficoPedidos = new TGrafico(FgridPedidos, 10);
        FlayGraficoPedidos->setObjectName("layGraficoPedidos");
        // The totals stand over the chart's top; the title and the pie start below them.
        FlayGraficoPedidos->SetMargemTopo(92);
        // The fixed page must be added before setControl can address it as index 0.
        FgridPedidos->FixedPages().Add();
        FgridPedidos->FixedPages().setControl(0, FlayGraficoPedidos);
        const auto rotulo = [this](const QString& nome, float topo) {
            auto* lbl = new TLabel(FlayGraficoPedidos);
            lbl->setObjectName(nome);
            lbl->SetBounds(10, topo, 500, 50);
            lbl->SetFontSize(18);
            lbl->SetFontBold(true);
            // The labels lie over the chart; without hit testing they let clicks and touches
            // through to it.
            lbl->SetHitTest(false);
            lbl->raise();
            return lbl;
        };
        // With a height of 50, the label at 40 ends at 90, just above the margin of 92 where the
        // chart's own content begins. Change these numbers together.
        FlblTotValorPedido = rotulo("lblTotValorPedido", 0);
        FlblTotParesPedido = rotulo("lblTotParesPedido", 40);
    }
    FlayGraficoPedidos->Clear();
    HideInterminatedDialog();
    // The change handler is removed before the rows are replaced, so refilling the grid does not
    // call it.
    FgridPedidos->SetOnChange({});
    // Writing the array out and parsing it again makes a copy that does not belong to the answer
    // object.
    const std::unique_ptr<TJSONArray> pedidos(new TJSONArray(resultados->toString()));
    const TJSONArray* resumo = objeto->optJSONArray("resumo");
    // A missing "resumo" becomes an empty array, so the chart is always given a valid pointer.
    const std::unique_ptr<TJSONArray> totais(resumo ? new TJSONArray(resumo->toString()) : new TJSONArray);
    double valor = 0;
    double pares = 0;
    for (int i = 0; i < pedidos->length(); ++i)
        if (const TJSONObject* pedido = pedidos->optJSONObject(i)) {
            // The totals are added up from the orders received, not taken from "resumo"; entries
            // that are not objects are skipped. Orders of 100.50 and 200 show 300.50.
            valor += NumeroJSON(*pedido, "TOTAL");
            pares += NumeroJSON(*pedido, "PARES");
        }
    FlblTotValorPedido->SetText("Total dos Pedidos: " + FormatFloat("R$ #,###,##0.00", valor));
    FlblTotParesPedido->SetText("Total de Pares: " + FormatFloat("#,###,##0", pares) + " pares");
    FgridPedidos->Clear();
    FgridPedidos->setNData(*pedidos);
    FlayGraficoPedidos->PreencheDados(totais.get(), TTipoGrafico::tgPie, "COR", "QTDE", "DESC", "Situação");
    // The chart shows the status totals; the array goes with this answer.
    FlayGraficoPedidos->Clear();
    // Must come after setNData, as it decides by the rows the grid holds at that moment.
    PedidosFieldsVisible();
    FgridPedidos->First();
}

// Shows either the grid with its page dots or the "none found" label, never both. A grid without
// data and one with an empty array count the same. The dots' page count is refreshed only when
// there are rows.
void TfrmConsulta::PedidosFieldsVisible() {
    const bool linhas = FgridPedidos->Data() && FgridPedidos->Data()->length() > 0;
    FlblPedidosNenhum->SetVisible(!linhas);
    FgridPedidos->SetVisible(linhas);
    FdotPedidos->SetVisible(linhas);
    if (linhas)
        FdotPedidos->setPages(FgridPedidos->PageCount());
}

// Gives columns 3 and 4 the width the other columns leave over, split 70 to 30. In a grid 800 wide
// whose other columns take 500, the remaining 300 becomes 210 and 90.
void TfrmConsulta::PedidosAjustarCliente() {
    TQKTableViewColumnList* colunas = FgridPedidos->Columns();
    // Index 4 is used below, so at least five columns must exist.
    if (colunas->Count() < 5)
        return;
    float outras = 0;
    for (int i = 0; i < colunas->Count(); ++i)
        if (i != 3 && i != 4)
            outras += colunas->GetItem(i)->Width();
    // When the other columns are already wider than the grid the rest would be negative; it is
    // held at 0, and both columns then get no width.
    const float resto = std::max(0.f, FgridPedidos->Width() - outras);
    colunas->GetItem(3)->setWidth(resto * 0.7f);
    colunas->GetItem(4)->setWidth(resto * 0.3f);
    FgridPedidos->Refresh();
}

// The cell's position is ignored: a cell whose text is one of the status codes, in upper or lower
// case, shows that status's description for 1500 ms, and any other value does nothing.
void TfrmConsulta::gridPedidosCellClick(int, int, const QString& Value) {
    const QString codigo = Value.toLower();
    if (legenda_sit.contains(codigo))
        Toast(MainLayout(), SituacaoPedido(codigo), 1500);
}
