#include "data/udmGlobal.h"

#include "data/LogCategory.h"
#include "data/schema/SchemaUpdater.h"
#include "data/uListaImagens.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <memory>
#include <utility>

TdmGlobal* dmGlobal = nullptr;

namespace {

const QString GerenciadorFile = "gerenciador.db";

// The company connection a pool task holds on this thread, and the module it holds it for.
thread_local const TdmGlobal* ModuloDaTarefa = nullptr;
thread_local TConnection* ConexaoDaTarefa = nullptr;

QString WithSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

TdmGlobal::TdmGlobal(TdmGlobalHooks hooks, const QString& bancoFolder, QObject* owner)
    : QObject(owner), imgPrincipal(std::make_unique<TListaImagens>(ImagensPrincipal())),
      imgToolbar(std::make_unique<TListaImagens>(ImagensToolbar())),
      imgDiversos(std::make_unique<TListaImagens>(ImagensDiversos())),
      ImagesAbas(std::make_unique<TListaImagens>(::ImagensAbas())), FHooks(std::move(hooks)),
      FBancoFolder(bancoFolder.isEmpty() ? DataFolder::Banco() : WithSlash(bancoFolder)),
      FAtualizacoes(std::make_unique<TQKUpdateList>()),
      FGerenciadorUpdates(std::make_unique<TQKUpdateList>()), FConn(std::make_unique<TDBConnection>()),
      FGerenciador(std::make_unique<TDBConnection>()) {
    QDir().mkpath(FBancoFolder);
    PreencherAtualizacoes(*FAtualizacoes, CompanyUpdates());
    PreencherAtualizacoes(*FGerenciadorUpdates, ManagerUpdates());

    DefinirConsultasTelas();
    DefinirConsultasPesquisa();
    FGerenciador->BeforeConnect = [this] { sqlGerenciadorBeforeConnect(); };
    // The manager queries that were open when the manager connection closed open again with it,
    // so that a download or a file transfer, which close it, leave the company list as it was.
    auto abertas = std::make_shared<std::vector<TQuery*>>();
    FGerenciador->BeforeDisconnect = [this, abertas] {
        abertas->clear();
        for (TQuery* consulta : ConsultasGerenciador())
            if (consulta->Active())
                abertas->push_back(consulta);
        LigarConsultas(ConsultasGerenciador(), nullptr);
    };
    FGerenciador->AfterConnect = [this, abertas](TConnection& db) {
        sqlGerenciadorAfterConnect(db);
        for (TQuery* consulta : std::exchange(*abertas, {})) {
            try {
                consulta->Open();
            } catch (const Exception& e) {
                // A database made anew may lack what the query read: it stays closed, as on a first start.
                qCWarning(lcData) << "Consulta do gerenciador não reaberta:" << e.Message();
            }
        }
    };
    FConn->BeforeConnect = [this] { sqlConnBeforeConnect(); };
    FConn->AfterConnect = [this](TConnection& db) { sqlConnAfterConnect(db); };
    FConn->BeforeDisconnect = [this] {
        LigarConsultas(ConsultasEmpresa(), nullptr);
        if (FHooks.AtualizarConexao)
            FHooks.AtualizarConexao(nullptr);
    };

    FGerenciador->Open();
    if (FHooks.CriarSincronia)
        FSincronia = FHooks.CriarSincronia();
    if (dmGlobal == nullptr)
        dmGlobal = this;
}

TdmGlobal::~TdmGlobal() {
    FManutencao.waitForFinished();
    if (dmGlobal == this)
        dmGlobal = nullptr;
    FSincronia.reset();
    FConn->Close();
}

QString TdmGlobal::DBPath(const QString& fileName) const {
    return FBancoFolder + fileName;
}

TdmGlobal::TConexaoTarefa::TConexaoTarefa(TdmGlobal& modulo, const QString& caminho)
    : FConexao(std::make_unique<TConnection>(caminho)), FModuloAnterior(ModuloDaTarefa),
      FAnterior(ConexaoDaTarefa) {
    ModuloDaTarefa = &modulo;
    ConexaoDaTarefa = FConexao.get();
}

TdmGlobal::TConexaoTarefa::~TConexaoTarefa() {
    ModuloDaTarefa = FModuloAnterior;
    ConexaoDaTarefa = FAnterior;
}

TConnection& TdmGlobal::Empresa() {
    if (ModuloDaTarefa == this && ConexaoDaTarefa != nullptr)
        return *ConexaoDaTarefa;
    return FConn->Connection();
}

void TdmGlobal::LerEstadoEmpresa() {
    FAgrupar = getConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1");
    if (FHooks.PreencheCores)
        FHooks.PreencheCores();
}

bool TdmGlobal::TabelaExiste(const QString& nome) {
    return Empresa().TableExists(nome);
}

bool TdmGlobal::TabelaGerenciadorExiste(const QString& nome) {
    return FGerenciador->Connection().TableExists(nome);
}

bool TdmGlobal::getSincronizando() const {
    return FSincronia && FSincronia->Sincronizando();
}

void TdmGlobal::sqlGerenciadorBeforeConnect() {
    FGerenciador->setDatabase(DBPath(GerenciadorFile));
}

void TdmGlobal::sqlGerenciadorAfterConnect(TConnection& db) {
    VerificarAtualizacoesGerenciador(db);
    LigarConsultas(ConsultasGerenciador(), &db);
    // Password verifiers are rewritten in place; freed space must not keep what they replaced.
    db.ExecScript("PRAGMA secure_delete = ON;");
}

void TdmGlobal::sqlConnBeforeConnect() {
    if (FBanco.isEmpty())
        throw Exception("Nenhuma fábrica foi selecionada.");
    FDatabase = DBPath(FBanco);
    FConn->setDatabase(FDatabase);
}

void TdmGlobal::sqlConnAfterConnect(TConnection& db) {
    if (FHooks.AtualizarConexao)
        FHooks.AtualizarConexao(&db);
    // The configuration and the colours live in tables that the updates create.
    VerificarAtualizacoes(db);
    LigarConsultas(ConsultasEmpresa(), &db);
    LerEstadoEmpresa();
}

// The company list's first item creates the table of applied updates and is never recorded
// in it; the walk starts at the second.
void TdmGlobal::VerificarAtualizacoes(TConnection& db) {
    const TQKUpdateCollection& list = FAtualizacoes->List();
    AplicarAtualizacoes(db, list, 1, list[0]);
}

// The manager list has no item for the table of applied updates: it borrows the company's.
void TdmGlobal::VerificarAtualizacoesGerenciador(TConnection& db) {
    AplicarAtualizacoes(db, FGerenciadorUpdates->List(), 0, FAtualizacoes->List()[0]);
}
