#include "data/uImportacao.h"
#include "data/uIndicesAdiados.h"
#include "data/uTabelasSincronizadas.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/LogCategory.h"
#include "platform/text/DayNumber.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uFalhas.h"

namespace {

using TImportador = void (TdmGlobal::*)(const TJSONArray&, bool);

// When a table of the document is imported: always, or only once the kind has been fetched before.
enum class TCondicao { Sempre, ComDataCliente, ComDataTabelaPreco };

// One table of the update document, in the order they are imported.
struct TPassoImportacao {
    const char* Chave;
    const char* Limpar; // the table emptied first, or none
    TImportador Importador;
    const char* Falha; // the label of the error report
    TCondicao Condicao = TCondicao::Sempre;
};

const TPassoImportacao Passos[] = {
    {"config", "configuracoes", &TdmGlobal::ImportarConfig, "CONFIG"},
    {"filial", "filial", &TdmGlobal::ImportarFilial, "FILIAL"},
    {"representantes", "representante", &TdmGlobal::ImportarRepresentante, "REPRESENTANTE"},
    {"prepostos", "preposto", &TdmGlobal::ImportarPreposto, "PREPOSTO"},
    {"subregiao", "subregiao", &TdmGlobal::ImportarSubRegiao, "SUBREGIOES"},
    {"regioes", "regiao", &TdmGlobal::ImportarRegiao, "REGIOES"},
    {"paises", "pais", &TdmGlobal::ImportarPaises, "PAIS"},
    {"clientesgrupos", "clientegrupo", &TdmGlobal::ImportarClienteGrupo, "CLIENTEGRUPO"},
    {"cores", "cores", &TdmGlobal::ImportarCores, "CORES"},
    {"tipospedido", "tipopedido", &TdmGlobal::ImportarTipoPedido, "TIPOPEDIDO"},
    {"tiposvisita", "tipovisita", &TdmGlobal::ImportarTipoVisita, "TIPOVISITA"},
    {"tiposcliente", "tipocliente", &TdmGlobal::ImportarTipoCliente, "TIPOCLIENTE"},
    {"tiposccrepres", "tipoccrepres", &TdmGlobal::ImportarTipoCCRepres, "TIPOCCREPRES"},
    {"prioridadespedido", "prioridadepedido", &TdmGlobal::ImportarPrioridadePedido, "PRIORIDADEPEDIDO"},
    {"departamentos", "departamento", &TdmGlobal::ImportarDepartamentos, "DEPARTAMENTO"},
    {"cidades", nullptr, &TdmGlobal::ImportarCidade, "CIDADE"},
    {"transportadoras", "transportadora", &TdmGlobal::ImportarTransportadora, "TRANSPORTADORAS"},
    {"clientes", nullptr, &TdmGlobal::ImportarCliente, "CLIENTES"},
    {"clientes_atualizar", nullptr, &TdmGlobal::AtualizarCliente, "CLIENTES_ATUALIZACAO",
     TCondicao::ComDataCliente},
    {"linhas", "linha", &TdmGlobal::ImportarLinhas, "LINHA"},
    {"grupos", "grupo", &TdmGlobal::ImportarGrupos, "GRUPOS_PRODUTO"},
    {"colecoes", "colecao", &TdmGlobal::ImportarColecoes, "COLECAO"},
    {"marcas", "marca", &TdmGlobal::ImportarMarcas, "MARCAS"},
    {"redessociais", "redesocial", &TdmGlobal::ImportarRedesSociais, "REDESSOCIAIS"},
    {"produtos", nullptr, &TdmGlobal::ImportarReferencias, "REFERENCIAS"},
    {"rankingprodutos", nullptr, &TdmGlobal::ImportarRanking, "RANKINGPRODUTO"},
    {"produtos_bloqueados", nullptr, &TdmGlobal::AtualizarReferencias, "REFERENCIAS_ATUALIZAR"},
    {"padronizacoes", nullptr, &TdmGlobal::ImportarPadronizacao, "PADRONIZACOES"},
    {"padronizacoes_bloqueadas", "padronizacaobloqueado", &TdmGlobal::BloquearPadronizacao,
     "PADRONIZACOES_BLOQUEADAS"},
    {"grades", nullptr, &TdmGlobal::ImportarCaixas, "CAIXAS"},
    {"detalhes", nullptr, &TdmGlobal::ImportarDetalhes, "DETALHES"},
    {"marketing", nullptr, nullptr, "MARKETING"},
    {"videos", nullptr, &TdmGlobal::ImportarDetalhes, "VIDEOS"},
    {"detalhes360", nullptr, &TdmGlobal::ImportarDetalhes360, "DETALHE360"},
    {"tabela_precos", nullptr, &TdmGlobal::ImportarTabelaPrecos, "TABELA_PRECO"},
    {"tabelas_precos_atualizar", nullptr, &TdmGlobal::AtualizarTabelaPreco, "TABELAS_PRECO_ATUALIZACAO",
     TCondicao::ComDataTabelaPreco},
    {"prazos_pagamento", "prazopagamento", &TdmGlobal::ImportarPrazosPagamento, "PRAZO_PAGAMENTO"},
    {"tabela_prazos", nullptr, &TdmGlobal::ImportarTabelaPrazos, "TABELA_PRAZO"},
    {"detalhe_informacao", nullptr, &TdmGlobal::ImportarDetalheInfo, "DETALHEINFO_REMOVIDO"},
};

const TJSONArray& Vetor(const TJSONObject& objeto, const QString& chave) {
    const TJSONArray* vetor = objeto.getJSONArray(chave);
    if (vetor == nullptr)
        throw Exception(QString("A atualização não trouxe \"%1\".").arg(chave));
    return *vetor;
}

// One table's step; raises when its data cannot be imported.
void ImportarPasso(const TPassoImportacao& passo, const TJSONObject& documento) {
    TdmGlobal& global = *dmGlobal;
    const QString chave = passo.Chave;
    if (chave == "marketing") {
        const TJSONObject* marketing = documento.getJSONObject(chave);
        if (marketing == nullptr)
            throw Exception("A atualização não trouxe \"marketing\".");
        global.ImportarMarketing(Vetor(*marketing, "imagens"), true);
        global.ImportarMarketing(Vetor(*marketing, "videos"), true);
        return;
    }
    if (chave == "detalhe_informacao") {
        const QString removidos = documento.optString("detalhe_informacao_removidos");
        if (!removidos.isEmpty())
            global.RemoverDetalheInfo(removidos);
    }
    if (passo.Limpar != nullptr)
        global.LimparTabela(passo.Limpar);
    (global.*passo.Importador)(Vetor(documento, chave), true);
}

bool PassoAplicavel(TdmServices& services, const TPassoImportacao& passo) {
    switch (passo.Condicao) {
    case TCondicao::ComDataCliente:
        return !services.DataAtualizacao("cliente").isEmpty();
    case TCondicao::ComDataTabelaPreco:
        return !services.DataAtualizacao("tabelapreco").isEmpty();
    case TCondicao::Sempre:
        break;
    }
    return true;
}

// A stored update time, which older databases hold as a day number or in ISO form.
QDateTime LerData(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return {};
    bool numero = false;
    const double dias = valor.toString().toDouble(&numero);
    if (numero)
        return dias == 0 ? QDateTime() : DayNumber::ToDateTime(dias);
    const QString texto = valor.toString().trimmed();
    for (const char* formato : {"dd.MM.yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime data = QDateTime::fromString(texto, QLatin1String(formato));
        if (data.isValid())
            return data;
    }
    return {};
}

// The label of a failure of the import as a whole, rather than of one of its tables.
const char* const FalhaImportacao = "IMPORTACAO";

QString ListaDistinta(const QString& sql) {
    TQuery query(&dmGlobal->Empresa(), sql);
    query.Open();
    QStringList valores;
    for (; !query.Eof(); query.Next())
        valores << query.Field(0).AsString();
    return valores.join(',');
}

} // namespace

QDateTime TdmServices::DataUltimaAtualizacao(const QString& tabela) {
    return LerData(dmGlobal->Empresa().ExecSQLScalar(
        "select dataatualizacao from atualizacao where lower(tabela) = lower(:tabela) order by codigo limit "
        "1",
        {{"tabela", tabela}}));
}

QString TdmServices::DataAtualizacao(const QString& tabela) {
    const QDateTime data = DataUltimaAtualizacao(tabela);
    if (!data.isValid() || DayNumber::IsZero(data))
        return {};
    return data.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

void TdmServices::AtualizarDataUltimaAtualizacao(const QString& tabela, const QString& data) {
    dmGlobal->Empresa().ExecSQL(
        "INSERT OR REPLACE INTO atualizacao (codigo, tabela, dataatualizacao) values ((select codigo from "
        "atualizacao where lower(tabela) = lower(:tabela)), :tabela, :data)",
        {{"tabela", tabela}, {"data", data}});
}

void TdmServices::AlterarAtualizado(bool valor) {
    dmGlobal->setConfiguracao("DATABASE", "ATUALIZADO", valor ? "S" : "N");
}

QString TdmServices::VerificarClientesAtualizacao() {
    return ListaDistinta("select distinct codigofabrica from cliente where codigofabrica > 0 "
                         "order by codigofabrica");
}

QString TdmServices::VerificarTabelasPrecosAtualizacao() {
    return ListaDistinta("select distinct id from tabelapreco order by id");
}

void TdmServices::ImportarDocumento(TContextoCatalogo&, const TJSONObject& documento) {
    FFalhas->Limpar();
    AlterarAtualizado(false);
    Avisar([this, total = documento.getInt("total")] {
        TarefaIniciar("Efetuando alterações no catálogo");
        TarefaAtualizar(total, 0, false);
    });
    TConnection& banco = dmGlobal->Empresa();
    // The whole document is one transaction, so that its tables reach the disk with a single sync;
    // each table runs in a savepoint of its own, so that a table that fails keeps the rows it had
    // (its clearing is undone with it) while the others are written.
    TTransaction importacao(banco);
    const TImportacaoDesfeitaInteira porTabela;
    // On a first update the big tables start empty: their indexes that no importer searches by are
    // built once over the filled tables before the commit, instead of row by row.
    TIndicesAdiados indices(banco, IndicesSemBuscaNaImportacao);
    for (const TPassoImportacao& passo : Passos) {
        try {
            if (!PassoAplicavel(*this, passo))
                continue;
            TTransaction tabela(banco);
            ImportarPasso(passo, documento);
            tabela.Commit();
        } catch (const std::exception&) {
            InserirFalha(passo.Falha, CurrentExceptionMessage(), dmGlobal->CacheLog());
            // SQLite undoes the whole transaction itself after some failures (a full disk, say): the
            // tables imported before went with it, so the import stops here.
            if (!banco.InTransaction()) {
                InserirFalha(FalhaImportacao, "A importação foi desfeita por inteiro.", {});
                return;
            }
        }
    }
    try {
        indices.Recriar();
        importacao.Commit();
    } catch (const std::exception&) {
        InserirFalha(FalhaImportacao, CurrentExceptionMessage(), {});
    }
}

void TdmServices::GravarDatasSincronia(const QString& datasincronia) {
    TConnection& banco = dmGlobal->Empresa();
    TTransaction transacao(banco);
    for (const QString& tabela : TabelasSincronizadas())
        AtualizarDataUltimaAtualizacao(tabela, datasincronia);
    transacao.Commit();
}
