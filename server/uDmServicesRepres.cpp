/*
 * Imports the representatives, or first the prepostos and then the representatives, from the
 * server into the local tables. Each step continues in a callback of FConsulta: the log-in, then
 * the record count, which empties the table, then the pages, the last of which starts the next
 * step. FConsulta->CountParams holds "name=value" lines that carry state from one step to the
 * next. The chain ends by filling the configuration from the imported rows and calling the
 * catalogue importer, if one is set.
 */
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "server/uConsulta.h"
#include "server/uDmServices.h"

#include <QWidget>

namespace {

// The "=" is part of the match, so "repres" does not find "representante=3". From "repres=15" the
// text after the "=" is taken, giving "15"; a missing name gives an empty string.
QString ValorParam(const QStringList& linhas, const QString& nome) {
    for (const QString& linha : linhas)
        if (linha.startsWith(nome + "="))
            return linha.mid(nome.size() + 1);
    return {};
}

void DefinirParam(QStringList& linhas, const QString& nome, const QString& valor) {
    for (QString& linha : linhas)
        if (linha.startsWith(nome + "=")) {
            linha = nome + "=" + valor;
            return;
        }
    linhas.append(nome + "=" + valor);
}

// The row of a company table by its code; empty when there is none.
std::unique_ptr<TQuery> LinhaPorCodigo(const QString& tabela, const QString& codigo) {
    auto query = std::make_unique<TQuery>(&dmGlobal->sqlConn().Connection(),
                                          "select * from " + tabela + " where codigo = :codigo");
    // Text that is empty or not a number becomes 0, so a missing parameter searches for code 0
    // instead of failing here.
    query->ParamByName("codigo", codigo.toInt()).Open();
    return query;
}

// An empty row leaves repres untouched, including its FTipo, so a lookup without result keeps the
// earlier configuration.
void PreencherRepres(TRepres& repres, const TQuery& linha, const QString& tipo) {
    if (linha.IsEmpty())
        return;
    repres.FCodigo = linha.FieldByName("codigo").AsInteger();
    repres.FNome = linha.FieldByName("nome").AsString();
    repres.FCNPJ = linha.FieldByName("cnpj").AsString();
    repres.FComissFat = linha.FieldByName("comissfat").AsFloat();
    repres.FComissRec = linha.FieldByName("comissrec").AsFloat();
    repres.FTipo = tipo;
}

} // namespace

void TdmServices::ImportarRepres(int represLogado, const QString& tipo, QWidget* progressParent) {
    // The window may be destroyed before the message is answered; the guarded pointer then becomes
    // null instead of dangling.
    QPointer<QWidget> parent = progressParent;
    MessageBoxSys("As informações do catálogo serão importadas. Este processo poderá demorar alguns minutos.",
                  TMsgDlgType::mtInformation, mbOK, [this, represLogado, tipo, parent](TModalResult) {
                      IniciarImportacaoRepres(represLogado, tipo, parent);
                  });
}

void TdmServices::IniciarImportacaoRepres(int represLogado, const QString& tipo, QWidget* progressParent) {
    FConsulta = std::make_unique<TConsulta>(ConfigAtual().getGatewayUtilizar());
    FConsulta->CountParams = {"repres=" + QString::number(represLogado), "tipo=" + tipo};
    FConsulta->PageParams = FConsulta->CountParams;
    if (tipo == "P")
        FConsulta->OnLogin = [this](TWebservice* sender) { OnLoginPrep(sender); };
    else
        FConsulta->OnLogin = [this](TWebservice* sender) { OnLoginRepres(sender); };
    // Without this the pop-up would wait for pages that never come.
    FConsulta->OnFail = [this](TConsulta*) {
        FecharProgresso();
        MessageBoxSys("Falha ao buscar as informações no servidor. Verifique a conexão com a internet.",
                      TMsgDlgType::mtError, mbOK);
    };
    TProgressSetup setup;
    setup.Description = "Buscando informações no servidor";
    AbrirProgresso(progressParent, setup);
    FProgress->setProgress(QString());
    FProgress->setPercent("0%");
    FProgress->setBarMax(0);
    FProgress->setBarValue(0);
    // The rest happens in the callbacks, so they, the parameters and the pop-up must be ready
    // before this call.
    FConsulta->Login();
}

void TdmServices::GuardarSessaoDoCookie(TWebservice* sender) {
    FCookie = sender->Cookie;
    FSessao = FCookie.mid(10, 26);
}

void TdmServices::OnLoginRepres(TWebservice* sender) {
    GuardarSessaoDoCookie(sender);
    if (FProgress)
        FProgress->setProgress("Carregando o representante");
    FConsulta->PageParams = FConsulta->CountParams;
    CarregarLista({"representante", "contarrepres", "listarrepres"}, 200);
}

void TdmServices::OnLoginPrep(TWebservice* sender) {
    GuardarSessaoDoCookie(sender);
    if (FProgress)
        FProgress->setProgress("Carregando os prepostos");
    FConsulta->PageParams = FConsulta->CountParams;
    CarregarLista({"prepostos", "contar", "listar"}, 200);
}

// Points the shared FConsulta at another list and replaces its handlers before running it. The
// path alone decides which table is emptied and which load method gets the pages.
void TdmServices::CarregarLista(const TListaRepres& lista, int pageSize) {
    TConsulta& consulta = *FConsulta;
    consulta.Method = lista.Caminho;
    consulta.MethodCount = lista.Contar;
    consulta.MethodLoad = lista.Listar;
    const bool prepostos = lista.Caminho == "prepostos";
    consulta.OnCountExecute = [this, prepostos](TConsulta*, int count, const QString&) {
        RepresLoginCount(count, prepostos ? "preposto" : "representante");
    };
    consulta.OnPageLoaded = [this, prepostos](TConsulta*, const QString& data) {
        if (prepostos)
            PrepostoLoginLoad(data);
        else
            RepresLoginLoad(data);
    };
    consulta.run(pageSize);
}

// The local rows are removed only when the count arrives, so a failed log-in leaves them as they
// were. The count also becomes the progress total.
void TdmServices::RepresLoginCount(int count, const QString& tabela) {
    dmGlobal->LimparTabela(tabela);
    TarefaAtualizar(count, 0, false);
}

// Returns true once the last page is in: with RecordCount 450, a RecordLoaded of 400 gives false
// and 450 gives true. Without an importer the page's data is dropped but the progress still
// advances, so the chain goes on.
bool TdmServices::ImportarPagina(const std::function<void(const TJSONArray&)>& importar,
                                 const QString& data) {
    const TConsulta& consulta = *FConsulta;
    if (importar)
        importar(TJSONArray(data));
    TarefaAtualizar(consulta.RecordCount(), consulta.RecordLoaded(), false);
    return consulta.RecordLoaded() >= consulta.RecordCount();
}

void TdmServices::PrepostoLoginLoad(const QString& data) {
    if (!ImportarPagina(Importadores.ImportarPreposto, data))
        return;
    TConsulta& consulta = *FConsulta;
    if (FProgress)
        FProgress->setProgress("Representantes");
    // Read before "repres" is overwritten below. For example, "repres=7" and "tipo=P", with a
    // preposto 7 whose representante is 3, become "repres=3", "tipo=R" and "prep=7".
    const QString prep = ValorParam(consulta.CountParams, "repres");
    const auto preposto = LinhaPorCodigo("preposto", prep);
    DefinirParam(consulta.CountParams, "prep", prep);
    DefinirParam(consulta.CountParams, "repres",
                 preposto->IsEmpty() ? QString() : preposto->FieldByName("representante").AsString());
    DefinirParam(consulta.CountParams, "tipo", "R");
    consulta.PageParams = consulta.CountParams;
    CarregarLista({"representante", "contarrepres", "listarrepres"}, 10);
}

void TdmServices::RepresLoginLoad(const QString& data) {
    if (!ImportarPagina(Importadores.ImportarRepresentante, data))
        return;
    PreencherConfigRepres();
    if (Importadores.ImportarCatalogo)
        Importadores.ImportarCatalogo();
}

void TdmServices::PreencherConfigRepres() {
    TConfig& config = ConfigAtual();
    const QStringList& params = FConsulta->CountParams;
    // The configured type decides here, not the "tipo" parameter, which PrepostoLoginLoad has
    // already changed to "R".
    if (config.FTipoRepres == "P") {
        const auto preposto = LinhaPorCodigo("preposto", ValorParam(params, "prep"));
        PreencherRepres(config.FPreposto, *preposto, "P");
        if (!preposto->IsEmpty()) {
            config.FPreposto.FResponsavel = preposto->FieldByName("representante").AsInteger();
            // Set before the lookup below, which searches by this code; it stays set even if no
            // representative row is found.
            config.FRepresentante.FCodigo = config.FPreposto.FResponsavel;
        }
        PreencherRepres(config.FRepresentante,
                        *LinhaPorCodigo("representante", QString::number(config.FRepresentante.FCodigo)),
                        "R");
    } else if (config.FTipoRepres == "R" || config.FTipoRepres == "F") {
        PreencherRepres(config.FRepresentante, *LinhaPorCodigo("representante", ValorParam(params, "repres")),
                        "R");
    } else {
        // For the remaining types the requested code goes to FGerente, as 0 if it is not a number,
        // and ExibirRepresentantes tells whether the import left any representative.
        config.FGerente = ValorParam(params, "repres").toInt();
        TQuery count(&dmGlobal->sqlConn().Connection(), "select count(*) as qtde from representante");
        count.Open();
        ExibirRepresentantes = count.FieldByName("qtde").AsInteger() > 0;
    }
}
