#pragma once
// The data module that owns the manager database and the selected company's database: opens
// them, keeps their schemas current, and serves configuration and cache of the company.
// User-interface thread; a pool task reaches the company database only through its own
// TConexaoTarefa.

#include "data/uCacheLog.h"
#include "data/uImportacao.h"
#include "library/util/NetHTTPRequest.h"
#include "platform/db/Query.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QDate;
class QWidget;
class TClienteInfo;
class TConfig;
class TConnection;
class TDBConnection;
class TJSONArray;
class TJSONObject;
class TListaImagens;
class TNetHTTPRequest;
class TQKUpdateList;
class TServicosLogin;
class TdmSincronia;
struct TBancoInfo;

enum class TDownloadMode { dmJSON, dmDB };

// The background synchronisation thread as this module sees it; the server link builds it.
class TSincroniaBase {
public:
    virtual ~TSincroniaBase() = default;
    // True while the thread is in the middle of a synchronisation run.
    virtual bool Sincronizando() const = 0;
    // Runs `configurar` on the thread's web request, which takes the proxy setting, while the thread
    // cannot read it; the thread uses the result from its next exchange on. Nothing when it has none.
    virtual void ConfigurarRequest(const std::function<void(TNetHTTPRequest&)>& configurar) {
        Q_UNUSED(configurar);
    }
};

// A product's rank in the sales ranking of a region (0 North .. 4 South, 5 the whole country).
struct TRanking {
    int Index = -1;
    int Regiao = 5;
    QString Padronizacoes;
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

    // The company database as the calling thread sees it: the connection of the TConexaoTarefa this
    // thread holds for this module, else the screens' sqlConn (user-interface thread only).
    TConnection& Empresa();

    // A pool task's own connection to a company database: while it lives, this module's importers,
    // configuration, cache and look-ups called on the task's thread work on it, so that the screens'
    // connection never crosses threads. Created and destroyed on the task's thread; they nest.
    class TConexaoTarefa final {
    public:
        TConexaoTarefa(TdmGlobal& modulo, const QString& caminho);
        ~TConexaoTarefa();
        TConexaoTarefa(const TConexaoTarefa&) = delete;
        TConexaoTarefa& operator=(const TConexaoTarefa&) = delete;

        TConnection& Conexao() { return *FConexao; }

    private:
        std::unique_ptr<TConnection> FConexao;
        const TdmGlobal* FModuloAnterior;
        TConnection* FAnterior;
    };
    // Reads again what the screens keep of the company database: the product grouping rule and the
    // colour list. User-interface thread; a task that imported calls it there once it has committed.
    void LerEstadoEmpresa();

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
    // to the registered TarefaInc (uProgressoImportacao.h) when UpdateProgress is true. They write
    // through Empresa(): the catalogue update runs them on a pool task that holds its own connection.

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
    // Deletes the size rows of one box; returns how many there were.
    int LimparReferenciaCaixaGrade(const QString& referenciacaixa);

    void ImportarTabelaPrecos(const TJSONArray& json, bool UpdateProgress);    // "tabela_precos"
    void AtualizarTabelaPreco(const TJSONArray& json, bool UpdateProgress);    // "tabelas_precos_atualizar"
    void ImportarPrazosPagamento(const TJSONArray& json, bool UpdateProgress); // "prazos_pagamento"
    void ImportarTabelaPrazos(const TJSONArray& json, bool UpdateProgress);    // "tabela_prazos"
    void ImportarRanking(const TJSONArray& json, bool UpdateProgress);         // "rankingprodutos"

    // Details of the products and marketing material; their pictures come apart, below.
    void ImportarDetalhes(const TJSONArray& json, bool UpdateProgress);    // "detalhes" and "videos"
    void ImportarDetalhes360(const TJSONArray& json, bool UpdateProgress); // "detalhes360"
    // Deletes the information boxes of a comma-separated list of codes
    // ("detalhe_informacao_removidos").
    void RemoverDetalheInfo(const QString& Values);
    void ImportarDetalheInfo(const TJSONArray& json, bool UpdateProgress); // "detalhe_informacao"
    // "imagens", then "videos", of the object "marketing".
    void ImportarMarketing(const TJSONArray& json, bool UpdateProgress);

    // Downloaded pictures, by the layout their size code names ("3", "2", "F", "M", "S" or empty);
    // a picture for a row that does not exist is dropped. A body whose counts run past its bytes,
    // or a picture that must be decoded and cannot be, raises and changes nothing.
    void ImportarPadronizacaoImagem(const QString& Prod, const QString& Pad, const QString& Tamanho,
                                    const QByteArray& Stream);
    void ImportarDetalheImagem(int ID, const QString& Tamanho, const QByteArray& Stream);
    // Only the size code "2" stores anything.
    void ImportarMarketingImagem(int ID, const QString& Tamanho, const QByteArray& Stream);
    void ImportarDetalhe360Imagem(int detalhe, int linha, int coluna, const QByteArray& Stream);
    // CRC-32 of the stored picture as 8 lower-case hexadecimal digits; "00000000" for no row.
    QString CRCPadronizacao(const QString& Produto, const QString& Padronizacao);
    QString CRCDetalhe(int ID);
    QString CRCMarketing(int ID);
    // Several variant pictures stored in their order, those of the empty size code decoded and
    // thumbnailed on every core first; the first that fails raises, the ones before it stay.
    struct TImagemPadronizacao {
        QString Prod, Pad, Tamanho;
        QByteArray Stream;
    };
    void ImportarPadronizacaoImagens(const QList<TImagemPadronizacao>& imagens);

    // ---- Log-in, company selection and maintenance (udmGlobalLogin.cpp, udmGlobalManutencao.cpp) ----
    // The server link's and the shell's services; must be set before any of these runs.
    void setServicos(TServicosLogin* servicos) { FServicos = servicos; }
    // The synchronisation module whose settings the log-in fills; the global one when unset.
    void setModuloSincronia(TdmSincronia* modulo) { FModuloSincronia = modulo; }
    // One of the log-in results below; on 1 sqlFabricas lists the person's active companies.
    int Login(const QString& usuario, const QString& senha);
    // Selects a company of sqlFabricas by code: its colours, gateways and log-in kind, the
    // access-log row, its database opened and brought up to date; with a dialog parent, the
    // person in the company too. False (after a message when blocked or of an unknown kind)
    // when the company cannot be selected.
    bool SelecionarFabrica(QWidget* progressParent, const QString& id);
    void Reconectar();
    // Tints the main-menu icons (imgPrincipal) with the colour; -1 (all bits) gives them their
    // own colours back.
    void ReloadImageList(quint32 cor);
    quint32 CorIcone() const { return FCorIcone; }
    // Fills the representative, agent or manager of the settings from the company database,
    // or hands over to the server link's import when the person is not there.
    void PreencherRepres(int represLogado, const QString& tipo, QWidget* progressParent);
    void ExibirRepresentantes(QWidget* dialogParent);
    void ButtonOKRepresClick(int codigo);
    void ButtonCancelRepresClick();
    // Gives a request the proxy of the global setting when it is active.
    void ConfigProxy(TNetHTTPRequest& con);
    void ConfigProxySincronia();
    // Compacts the manager database and every active company database on a pool thread,
    // behind the busy overlay over `layout`; both connections are closed afterwards.
    void Manutencao(QWidget* layout);
    // Waits for a maintenance run to end (the destructor does too).
    void AguardarManutencao();
    // Queues every pending customer, visit and order for upload, in one transaction.
    void Sincronizar();
    TQuery& buscaClienteCNPJ(const QString& cnpj);
    // Each deletes the record with its child rows in one transaction; a failure raises.
    void ExcluirCliente(int cliente);
    void ExcluirPedido(int pedido);
    // The manager facts of the company database with that file name; `info` is left as it
    // was when there is none.
    void getBancoInfo(const QString& banco, TBancoInfo& info);
    // Remembers a log-in in the history, and its password (encrypted) when asked to; without
    // it, every remembered password is forgotten.
    void LembrarLogin(const QString& cnpj, const QString& senha, bool lembrarSenha);
    // The remembered password of that log-in; empty when there is none.
    QString SenhaLembrada(const QString& cnpj);

    // The body of a GET, or of a POST of the form fields, sent with the module's request (which
    // takes the proxy through ConfigProxy); raises on a failed request.
    QString GetUrlString(const QString& url);
    QString PostUrlString(const QString& url, const UrlEncoding::TFields& params);

    // For requests of the server link that run on the user-interface thread.
    TNetHTTPClient Cliente;
    TQKNetHTTPRequest Request{&Cliente};
    TQuery sqlFabricas; // manager: repres
    TQuery sqlClienteCNPJ;

    // ---- Listing queries (udmGlobalListagens.cpp) ----
    // Products (grouped by the company's rule) that may be ordered for the customer on that
    // date, and those of the representative's price tables; each fills `query`.
    void ListarReferenciaCliente(TQuery& query, const QDate& data, const TClienteInfo& cliente, int repLogado,
                                 const QString& produtoFiltro, bool exibirPadronizEstoque);
    void ListarReferenciaRepres(TQuery& query, const QDate& data, int repLogado, bool somenteEmLinha,
                                bool removerAgrupamento, bool apenasTabProntaEnt,
                                const QString& produtoFiltro, bool exibirPadronizEstoque);
    // Fill sqlTabelasPrecoPesquisa with the valid price tables, each once, by description.
    void ListarTabelasPrecoData(const TClienteInfo& cliente, const QDate& data, int repLogado,
                                bool prontaEntrega);
    void ListarTabelasPrecoCatalogo(const QDate& data, int repLogado, bool prontaEntrega);
    // Fills sqlTabelaPrazoPesquisa with the released terms of the table, or every released
    // term when the table has none.
    void ListarTabelaPrazoTabPreco(int tabelaPreco);
    // Fills sqlOutrosPrazosPesquisa with the table's other terms and the discount each gives
    // against the current term's surcharge.
    void ListarOutrosPrecos(int tabelaPreco, double acrescimo);
    // The customer's company code; -1 without a row.
    int ClienteFabrica(int codigo);
    // True when no price table offers the variant unblocked.
    bool PadronizBloqueada(const QString& prod, const QString& pad);
    QString ReferenciaNome(const QString& ref);
    // Open sqlReferenciaImagem and sqlRef on a product under the grouping rule.
    void referenciaThumb(const QString& codigo);
    void referenciaInfo(const QString& codigo);
    // Pictures into `imagem`, which is replaced only when there is a row.
    void LoadThumb(const QString& ref, QByteArray& imagem);
    void LoadPad(const QString& ref, const QString& pad, QByteArray& imagem);
    void LoadThumbPad(const QString& ref, const QString& pad, QByteArray& imagem);
    void LoadRef(const QString& ref, QByteArray& imagem);
    // The variant rows whose thumbnails show the products (the rows referenciaThumb opens), by
    // product code, found without reading any picture; a product without one is left out.
    QHash<QString, qint64> CodigosThumbReferencias(const QStringList& produtos);
    // The bytes of one thumbnail column ("thumb" or "thumb_med") of the variant row; empty when
    // the row or its picture is missing.
    QByteArray LerMiniatura(qint64 codigo, const char* coluna);
    int DetalheInformacoes(int detalhe);
    bool TabelaPrecoProntaEntrega(int codigo);
    QString TabelaPrecoDescricao(const QString& codigo);
    QString TabelaPrazoDescricao(const QString& codigo);
    void CarregarRankProdutos();
    TRanking RankProduto(int cliente, const QString& produto);
    // The two steps of RankProduto, for callers that rank many products of one customer: the
    // customer's region, then a product's rank in it.
    int RegiaoRanking(int cliente);
    TRanking RankNaRegiao(int regiao, const QString& produto) const;

    // ---- Named queries the screens open and read (udmGlobalConsultas.cpp) ----
    // Manager database.
    TQuery sqlConfig;
    TQuery sqlLoginHist;
    TQuery sqlLimparFabricas;
    // Company database: catalogue and pictures.
    TQuery sqlReferencias;
    TQuery sqlPadroniz;
    TQuery sqlImagemPad;
    TQuery sqlPadronizImagem;
    TQuery sqlThumbPad;
    TQuery sqlRef;
    TQuery sqlReferenciaImagem;
    TQuery sqlRefDescricao;
    TQuery sqlPadronizTexto;
    TQuery sqlReferenciaInfo;
    TQuery sqlBuscaImg;
    TQuery sqlCaixa;
    TQuery sqlCaixaNumeracao;
    TQuery sqlDetalhes;
    TQuery sqlDetalhe;
    TQuery sqlDetalheInfo;
    TQuery sqlRef360;
    TQuery sqlRef360Max;
    TQuery sqlMarketing;
    TQuery sqlImagemMark;
    TQuery sqlMarketingExportacao;
    TQuery sqlPadExportacao; // the export screen sets its text
    TQuery sqlVideosDownload;
    TQuery sqlVideosMarketing;
    TQuery sqlDownloadDB;
    TQuery sqlFilial;
    // Company database: orders, customers, visits and notifications.
    TQuery sqlTiposPedido;
    TQuery sqlPrioridades;
    TQuery sqlTiposCliente;
    TQuery sqlTiposVisita;
    TQuery sqlInserirVisita;
    TQuery sqlContarPedidosCliente;
    TQuery sqlSincronizar;
    TQuery sqlTotalizaNotificacoes;
    TQuery sqlTotalizaAvisos;
    TQuery sqlNotificacaoData;
    TQuery sqlImportar;
    // Icons the screens fetch by name: main menu (tinted per company), toolbar, sundry and tabs.
    const std::unique_ptr<TListaImagens> imgPrincipal;
    const std::unique_ptr<TListaImagens> imgToolbar;
    const std::unique_ptr<TListaImagens> imgDiversos;
    const std::unique_ptr<TListaImagens> ImagesAbas;
    // Filled by the listings above.
    TQuery sqlTabelasPrecoPesquisa;
    TQuery sqlTabelaPrazoPesquisa;
    TQuery sqlOutrosPrazosPesquisa;
    // The pickers' own searches (udmGlobalPesquisas.cpp): each has one text parameter, which the
    // picker sets to "%" + the text typed + "%" (sqlPrepostoPesquisa also the integer REPRES).
    TQuery sqlMarcaPesquisa;
    TQuery sqlLinhaPesquisa;
    TQuery sqlCidadePesquisa;
    TQuery sqlGrupoPesquisa;
    TQuery sqlRegiaoPesquisa;
    TQuery sqlPaisPesquisa;
    TQuery sqlDepartamentoPesquisa;
    TQuery sqlRedeSocialPesquisa;
    TQuery sqlPrepostoPesquisa;
    TQuery sqlRepresPesquisa;
    TQuery sqlTranspPesquisa;
    // The customer, order and reference pickers write their own statement at every search; the
    // variant picker's has the text parameters REF and PAD.
    TQuery sqlClientePesquisa;
    TQuery sqlPedidoPesquisa;
    TQuery sqlRefPesquisa;
    TQuery sqlPadronizPesquisa;

private:
    void sqlGerenciadorBeforeConnect();
    void sqlGerenciadorAfterConnect(TConnection& db);
    void sqlConnBeforeConnect();
    void sqlConnAfterConnect(TConnection& db);
    void VerificarAtualizacoes(TConnection& db);
    void VerificarAtualizacoesGerenciador(TConnection& db);

    // ---- Catalogue import helpers ----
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

    // ---- Log-in, company selection and maintenance ----
    TServicosLogin& Servicos() const;
    TConfig& Config() const;
    void ExecutarManutencao();
    TServicosLogin* FServicos = nullptr;
    TdmSincronia* FModuloSincronia = nullptr;
    QString FSenha; // in memory only
    quint32 FCorIcone = 0xFFFFFFFFu;
    QFuture<void> FManutencao;

    // ---- Listing queries and named queries ----
    struct TAgrupamentoOpcoes {
        QString Filtro;
        bool ExibirPadronizEstoque = false;
        bool SomenteEmLinha = true;
        bool RemoverAgrupamento = false;
        QString Ordem;
    };
    void SelecionarTabelasCliente(TQuery& q, const TClienteInfo& cliente, const QDate& data, int repLogado,
                                  bool apenasSemProntaEntrega);
    void AbrirReferencias(TQuery& query, const QString& tabelas, const TAgrupamentoOpcoes& opcoes);
    bool LoadPadImagem(const QString& ref, const QString& pad, const char* coluna, QByteArray& imagem);
    void DefinirConsultasTelas();
    void DefinirConsultasPesquisa();
    std::vector<TQuery*> ConsultasEmpresa();
    std::vector<TQuery*> ConsultasPesquisa();
    std::vector<TQuery*> ConsultasGerenciador();
    static void LigarConsultas(const std::vector<TQuery*>& consultas, TConnection* conexao);
    static QString SqlSincronizar();
    std::array<QHash<QString, int>, 6> FRankingRegioes; // by region, product → rank
    // Declared last, so that the thread stops before the connections go.
    std::unique_ptr<TSincroniaBase> FSincronia;
};

// The application's data module; set by the first TdmGlobal created.
extern TdmGlobal* dmGlobal;

// A company colour from "#RRGGBB" (opaque) or, when `aceitaAlfa`, "#AARRGGBB"; `padrao` for
// any other text.
quint32 CorFabrica(const QString& texto, quint32 padrao, bool aceitaAlfa);
// Whether a company database name from the server is a plain file name of the database folder.
bool NomeBancoValido(const QString& nome);
