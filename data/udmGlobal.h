#pragma once
// The data module that owns the manager database and the selected company's database: opens
// them, keeps their schemas current, and serves configuration and cache of the company.
// User-interface thread, or a pool task that holds the user behind the busy overlay.

#include "data/uCacheLog.h"
#include "data/uImportacao.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TConnection;
class TDBConnection;
class TJSONArray;
class TJSONObject;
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
    void setUsuario(const QString& value) { FUsuario = value; }
    // The last statement (or record) the last table importer ran, for a failure report.
    QString CacheLog() const { return FCacheLog.Texto(); }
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

    // ---- Catalogue import (udmGlobalImport*.cpp) ----
    // Each importer writes one JSON array of the server's answer into its table(s) of the company
    // database (the manager database for the log-in imports). Every record runs in a savepoint:
    // a record that fails leaves the rows it replaces as they were and raises an EImportacao
    // naming the table and the record, while the records before it stay written. Progress goes
    // to the registered TarefaInc (uProgressoImportacao.h) when UpdateProgress is true. The
    // catalogue update runs them on a pool task; nothing else may use the company connection
    // meanwhile.

    // Code-and-name tables: inserts `json`'s records into `Tabela` (codigo and, after CampoNome,
    // nome or descricao) in batches of 102 rows; the table must hold none of the codes.
    void ImportarTabela(const TJSONArray& json, const QString& Tabela, const QString& CampoCod,
                        const QString& CampoDesc, bool CampoNome, bool UpdateProgress);
    void ImportarClienteGrupo(const TJSONArray& json, bool UpdateProgress);     // "clientesgrupos"
    void ImportarColecoes(const TJSONArray& json, bool UpdateProgress);         // "colecoes"
    void ImportarCores(const TJSONArray& json, bool UpdateProgress);            // "cores"
    void ImportarDepartamentos(const TJSONArray& json, bool UpdateProgress);    // "departamentos"
    void ImportarGrupos(const TJSONArray& json, bool UpdateProgress);           // "grupos"
    void ImportarLinhas(const TJSONArray& json, bool UpdateProgress);           // "linhas"
    void ImportarMarcas(const TJSONArray& json, bool UpdateProgress);           // "marcas"
    void ImportarPaises(const TJSONArray& json, bool UpdateProgress);           // "paises"
    void ImportarPrioridadePedido(const TJSONArray& json, bool UpdateProgress); // "prioridadespedido"
    void ImportarRedesSociais(const TJSONArray& json, bool UpdateProgress);     // "redessociais"
    void ImportarRegiao(const TJSONArray& json, bool UpdateProgress);           // "regioes"
    void ImportarSubRegiao(const TJSONArray& json, bool UpdateProgress);        // "subregiao"
    void ImportarTipoCCRepres(const TJSONArray& json, bool UpdateProgress);     // "tiposccrepres"
    void ImportarTipoCliente(const TJSONArray& json, bool UpdateProgress);      // "tiposcliente"
    void ImportarTipoPedido(const TJSONArray& json, bool UpdateProgress);       // "tipospedido"
    void ImportarTipoVisita(const TJSONArray& json, bool UpdateProgress);       // "tiposvisita"
    // "config"; then refreshes Agrupar.
    void ImportarConfig(const TJSONArray& json, bool UpdateProgress);
    void ImportarTransportadora(const TJSONArray& json, bool UpdateProgress); // "transportadoras"
    // The next free code of a table: its highest `Campo` plus 1, or 1 when there is none.
    int CodigoTabela(const QString& Tabela, const QString& Campo);
    // The code of the colour variant of a reference, or -1 when there is none.
    int CodigoPadronizacao(const QString& produto, const QString& padronizacao);

    // "cidades": inserts new cities, updates known ones, and applies the served-cities rule.
    void ImportarCidade(const TJSONArray& json, bool UpdateProgress);
    // "clientes": inserts or updates customers with their addresses and contacts.
    void ImportarCliente(const TJSONArray& json, bool UpdateProgress);
    // "clientes_atualizar": the same for the customers changed since the last update.
    void AtualizarCliente(const TJSONArray& json, bool UpdateProgress);

    void ImportarRepresentante(const TJSONArray& json, bool UpdateProgress); // "representantes"
    void ImportarPreposto(const TJSONArray& json, bool UpdateProgress);      // "prepostos"
    void ImportarFilial(const TJSONArray& json, bool UpdateProgress);        // "filial"

    // Manager database, at log-in: the central service's answer object and the password digest
    // sent; sets RepresLogin.
    void ImportarRepresentanteGerencia(const TJSONObject& json, const QString& Senha);
    // "fabricas": rebuilds the companies of RepresLogin, as a whole or not at all.
    void ImportarFabricas(const TJSONArray& json);

    void ImportarReferencias(const TJSONArray& json, bool UpdateProgress);  // "produtos"
    void AtualizarReferencias(const TJSONArray& json, bool UpdateProgress); // "produtos_bloqueados"
    void ImportarPadronizacao(const TJSONArray& json, bool UpdateProgress); // "padronizacoes"
    void BloquearPadronizacao(const TJSONArray& json, bool UpdateProgress); // "padronizacoes_bloqueadas"
    void ImportarCaixas(const TJSONArray& json, bool UpdateProgress);       // "grades"
    void ImportarMateriais(const TJSONArray& json, bool UpdateProgress);
    // Deletes the size rows of one box.
    void LimparReferenciaCaixaGrade(const QString& referenciacaixa);

    void ImportarTabelaPrecos(const TJSONArray& json, bool UpdateProgress);    // "tabela_precos"
    void AtualizarTabelaPreco(const TJSONArray& json, bool UpdateProgress);    // "tabelas_precos_atualizar"
    void ImportarPrazosPagamento(const TJSONArray& json, bool UpdateProgress); // "prazos_pagamento"
    void ImportarTabelaPrazos(const TJSONArray& json, bool UpdateProgress);    // "tabela_prazos"
    void ImportarRanking(const TJSONArray& json, bool UpdateProgress);         // "rankingprodutos"

private:
    void sqlGerenciadorBeforeConnect();
    void sqlGerenciadorAfterConnect(TConnection& db);
    void sqlConnBeforeConnect();
    void sqlConnAfterConnect(TConnection& db);
    void VerificarAtualizacoes(TConnection& db);
    void VerificarAtualizacoesGerenciador(TConnection& db);

    // ---- Catalogue import helpers ----
    TConnection& Empresa();
    // One import of `tabela` over the array's records, with the log cleared first.
    void ImportarRegistros(const TJSONArray& json, const QString& tabela, TProgresso progresso,
                           bool UpdateProgress, TEscrita escrita,
                           const std::function<void(const TJSONObject& registro)>& gravar);
    void ImportarEmLotes(const TJSONArray& json, const QString& tabela, const QStringList& colunas,
                         int tamanho, bool UpdateProgress,
                         const std::function<QVariantList(const TJSONObject&)>& linha);
    // Whether only the cities the server sends are worked, as the configuration says for the
    // logged-in user; with it, the customers outside them lose their representative.
    bool CidadesAtendidasEmVigor();

    TdmGlobalHooks FHooks;
    QString FBancoFolder;
    std::unique_ptr<TQKUpdateList> FAtualizacoes;
    std::unique_ptr<TQKUpdateList> FGerenciadorUpdates;
    std::unique_ptr<TDBConnection> FConn;
    std::unique_ptr<TDBConnection> FGerenciador;

    QString FBanco;
    QString FUsuario;
    TCacheLog FCacheLog;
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
