/*
 * Ties the module's queries to their connections and serves the settings of the log-in. The
 * company queries follow whatever connection AtualizarConexao is given, either a borrowed one or
 * the one ConectarBanco opens. The manager connection is separate and opens on demand. Queries are
 * detached before the module closes a connection they use.
 */
#include "data/uDMSincronia.h"

#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"

TdmSincronia* dmSincronia = nullptr;

namespace {

const char* const VersaoApp = "2.0.72";

} // namespace

// Defines the queries and the starting settings but sets no connection, so the company queries can
// run only after AtualizarConexao or ConectarBanco.
TdmSincronia::TdmSincronia() {
    DefinirConsultas();
    sqlTabelaPreco.SetAfterOpen([this] { sqlTabelaPrecoAfterOpen(); });
    sqlCliente.SetAfterOpen([this] { sqlClienteAfterOpen(); });
    FConfig.FZundorGateway = CentralServiceBaseUrl();
    FConfig.FFabricaGateway.clear();
    FConfig.FFabricaGatewayLocal.clear();
    FConfig.FLocal = false;
    FConfig.FVersaoApp = VersaoApp;
    FConfig.FDeviceID = DeviceID();
}

TdmSincronia::~TdmSincronia() = default;

QString TdmSincronia::DeviceID() {
#ifdef Q_OS_WIN
    return "WINDOWS";
#else
    return {};
#endif
}

void TdmSincronia::AtualizarConexao(TConnection* conexao) {
    FConexao = conexao;
    for (TQuery* query : QueriesEmpresa())
        query->SetConnection(conexao);
}

void TdmSincronia::ConectarBanco(const QString& caminho) {
    // Detaching first keeps the queries from pointing at a destroyed connection; if opening the
    // new file throws, they stay detached.
    AtualizarConexao(nullptr);
    sqlConn.reset();
    sqlConn = std::make_unique<TConnection>(caminho);
    AtualizarConexao(sqlConn.get());
    sqlConnAfterConnect();
}

void TdmSincronia::sqlConnAfterConnect() {
    PreencheCores();
}

QString TdmSincronia::CaminhoGerenciador() {
    return DataFolder::Banco() + "gerenciador.db";
}

// Both manager queries are attached when the connection is created, so call this before using
// them. The reference is valid until DesconectarGerenciador.
TConnection& TdmSincronia::Gerenciador() {
    if (!sqlGerenciador) {
        sqlGerenciador = std::make_unique<TConnection>(CaminhoGerenciador());
        sqlGerenciadorSincronia.SetConnection(sqlGerenciador.get());
        sqlGerenciadorAcessos.SetConnection(sqlGerenciador.get());
    }
    return *sqlGerenciador;
}

void TdmSincronia::DesconectarGerenciador() {
    sqlGerenciadorSincronia.SetConnection(nullptr);
    sqlGerenciadorAcessos.SetConnection(nullptr);
    sqlGerenciador.reset();
}

// Types "R" and "F" share the representative's code and "P" has its own; any other type, an empty
// one included, gives FGerente.
int TdmSincronia::RepresLogado() const {
    if (FConfig.FTipoRepres == "R" || FConfig.FTipoRepres == "F")
        return FConfig.FRepresentante.FCodigo;
    if (FConfig.FTipoRepres == "P")
        return FConfig.FPreposto.FCodigo;
    return FConfig.FGerente;
}

QString TdmSincronia::getConfiguracao(const QString& grupo, const QString& parametro, const QString& padrao) {
    sqlConfiguracao.ParamByName("grupo", grupo).ParamByName("parametro", parametro);
    sqlConfiguracao.Open();
    // Only a missing row gives the default; a stored empty value is returned as it is.
    if (sqlConfiguracao.IsEmpty())
        return padrao;
    return sqlConfiguracao.FieldByName("valor").AsString();
}

// Opens the setting first to learn whether its row exists, then inserts or updates accordingly.
void TdmSincronia::setConfiguracao(const QString& grupo, const QString& parametro, const QString& valor) {
    sqlConfiguracao.ParamByName("grupo", grupo).ParamByName("parametro", parametro);
    sqlConfiguracao.Open();
    if (sqlConfiguracao.IsEmpty())
        sqlUpdateConfig.SetSQL(
            "INSERT INTO configuracoes (grupo, parametro, valor) VALUES (:grupo, :parametro, :valor)");
    else
        sqlUpdateConfig.SetSQL(
            "UPDATE configuracoes SET valor = :valor WHERE grupo = :grupo AND parametro = :parametro");
    // Both statements use the same three names, so one binding serves either.
    sqlUpdateConfig.ParamByName("grupo", grupo)
        .ParamByName("parametro", parametro)
        .ParamByName("valor", valor);
    sqlUpdateConfig.ExecSQL();
}

// Ask before another insert on the same connection replaces the number.
int TdmSincronia::UltimoID() {
    sqlUltimoID.Open();
    return sqlUltimoID.IsEmpty() ? 0 : sqlUltimoID.FieldByName("id").AsInteger();
}

// The hooks keep a reference to the module, so it must outlive their last call.
void LigarConexaoEmpresa(TdmGlobalHooks& hooks, TdmSincronia& sincronia) {
    hooks.AtualizarConexao = [&sincronia](TConnection* conexao) { sincronia.AtualizarConexao(conexao); };
    hooks.PreencheCores = [&sincronia] { sincronia.PreencheCores(); };
}
