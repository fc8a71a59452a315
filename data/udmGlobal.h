#pragma once
// The data module that owns the manager database and the selected company's database: opens
// them, keeps their schemas current, and serves configuration and cache of the company.
// User-interface thread, or a pool task that holds the user behind the busy overlay.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TConnection;
class TDBConnection;
class TQKUpdateList;

enum class TDownloadMode { dmJSON, dmDB };

// The background synchronisation thread as this module sees it; the server link builds it.
class TSincroniaBase {
public:
    virtual ~TSincroniaBase() = default;
    // True while the thread is in the middle of a synchronisation run.
    virtual bool Sincronizando() const = 0;
};

// Services of modules built above this one, plugged in at start-up; any may stay empty.
struct TdmGlobalHooks {
    // Points the screens' synchronisation module at the company connection just opened,
    // and at nullptr before that connection closes.
    std::function<void(TConnection*)> AtualizarConexao;
    // Reloads the in-memory colour list once the company schema is current.
    std::function<void()> PreencheCores;
    // Creates and starts the background thread; called once the manager schema is current,
    // because the thread starts by writing to it.
    std::function<std::unique_ptr<TSincroniaBase>()> CriarSincronia;
};

class TdmGlobal final : public QObject {
    Q_OBJECT
public:
    // Opens the manager database "gerenciador.db" of `bancoFolder` (the data folder's "banco"
    // when empty) and brings it up to date; a failure raises and nothing is left open. The
    // first instance becomes the global dmGlobal until it is destroyed.
    explicit TdmGlobal(TdmGlobalHooks hooks = {}, const QString& bancoFolder = {}, QObject* owner = nullptr);
    ~TdmGlobal() override;

    // Company database; opened once a company is selected, its schema updated on every open.
    TDBConnection& sqlConn() { return *FConn; }
    // Manager database; opens again on demand after being closed.
    TDBConnection& sqlGerenciador() { return *FGerenciador; }
    const TQKUpdateList& Atualizacoes() const { return *FAtualizacoes; }
    const TQKUpdateList& Gerenciador() const { return *FGerenciadorUpdates; }

    // The full path of a file of the database folder.
    QString DBPath(const QString& fileName) const;
    bool TabelaExiste(const QString& nome);
    bool TabelaGerenciadorExiste(const QString& nome);

    // File name of the company database that sqlConn opens next.
    const QString& Banco() const { return FBanco; }
    void setBanco(const QString& fileName) { FBanco = fileName; }
    // Full path of the company database last opened.
    const QString& Database() const { return FDatabase; }
    const QString& Usuario() const { return FUsuario; }
    const QString& CacheLog() const { return FCacheLog; }
    int RepresLogin() const { return FRepresLogin; }
    void setRepresLogin(int value) { FRepresLogin = value; }
    const QString& SelectedDB() const { return FSelectedDB; }
    void setSelectedDB(const QString& value) { FSelectedDB = value; }
    TDownloadMode DownloadMode() const { return FDownloadMode; }
    void setDownloadMode(TDownloadMode value) { FDownloadMode = value; }
    // Product grouping rule of the selected company, read at every company connect.
    const QString& Agrupar() const { return FAgrupar; }

    TSincroniaBase* Sincronia() const { return FSincronia.get(); }
    bool getSincronizando() const;

    // Configuration of the company database; a missing row gives the default, a null value "".
    QString getConfiguracao(const QString& grupo, const QString& parametro, const QString& padrao);
    void setConfiguracao(const QString& grupo, const QString& parametro, const QString& valor);
    // Empties a table that the catalogue import refills whole; "configuracoes" keeps the
    // device's own groups. Only those tables are accepted.
    void LimparTabela(const QString& nome);

    QString getCache(const QString& chave, const QString& padrao);
    void updateCache(const QString& chave, const QString& data);
    void removeCache(const QString& chave);

    // Appends a row to the manager database's error log, waiting to be sent.
    void InserirLogErro(const QString& repres, const QString& mv, const QString& mensagem);

private:
    void sqlGerenciadorBeforeConnect();
    void sqlGerenciadorAfterConnect(TConnection& db);
    void sqlConnBeforeConnect();
    void sqlConnAfterConnect(TConnection& db);
    void VerificarAtualizacoes(TConnection& db);
    void VerificarAtualizacoesGerenciador(TConnection& db);

    TdmGlobalHooks FHooks;
    QString FBancoFolder;
    std::unique_ptr<TQKUpdateList> FAtualizacoes;
    std::unique_ptr<TQKUpdateList> FGerenciadorUpdates;
    std::unique_ptr<TDBConnection> FConn;
    std::unique_ptr<TDBConnection> FGerenciador;

    QString FBanco;
    QString FUsuario;
    QString FCacheLog;
    int FRepresLogin = 0;
    QString FSelectedDB;
    QString FAgrupar;
    TDownloadMode FDownloadMode = TDownloadMode::dmJSON;
    QString FDatabase;
    // Declared last, so that the thread stops before the connections go.
    std::unique_ptr<TSincroniaBase> FSincronia;
};

// The application's data module; set by the first TdmGlobal created.
extern TdmGlobal* dmGlobal;
