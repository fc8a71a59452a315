#include "data/udmGlobal.h"

#include "data/schema/SchemaUpdater.h"
#include "data/uListaImagens.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QDir>

TdmGlobal* dmGlobal = nullptr;

namespace {

const QString GerenciadorFile = "gerenciador.db";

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
    FGerenciador->BeforeDisconnect = [this] { LigarConsultas(ConsultasGerenciador(), nullptr); };
    FGerenciador->AfterConnect = [this](TConnection& db) { sqlGerenciadorAfterConnect(db); };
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

bool TdmGlobal::TabelaExiste(const QString& nome) {
    return FConn->Connection().TableExists(nome);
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
    FAgrupar = getConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1");
    if (FHooks.PreencheCores)
        FHooks.PreencheCores();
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
