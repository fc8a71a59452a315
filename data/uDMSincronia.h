#pragma once
// The synchronisation data module: the named queries on a company database, the in-memory
// price rows and colour list, the catalogue, price and discount lookups, and the settings of
// the current log-in. The global dmSincronia serves the user-interface thread over dmGlobal's
// company connection; the synchronisation thread owns a second instance with its own
// connections. Each instance belongs to one thread.

#include "data/uDMSincroniaConfig.h"
#include "data/uPedidoRegistros.h"
#include "data/uTabelaPrecoProd.h"
#include "library/util/NetHTTPRequest.h"
#include "platform/db/Query.h"

#include <memory>
#include <vector>

class TCliente;
class TConnection;
class TJSONObject;
class TListaCompraItem;
class TPedido;
class TVisita;
struct TdmGlobalHooks;

class TdmSincronia final {
public:
    TdmSincronia();
    ~TdmSincronia();
    TdmSincronia(const TdmSincronia&) = delete;
    TdmSincronia& operator=(const TdmSincronia&) = delete;

    // Queries on the company connection; the model objects and screens open them by name.
    TQuery sqlPedido;                    // codigo
    TQuery sqlTabelaPreco;               // tabela; opening it reloads FProdsTabPreco
    TQuery sqlPedidoItem;                // pedido
    TQuery sqlPedidoItemGrade;           // pedidoitem
    TQuery sqlPedidoParcelas;            // pedido
    TQuery sqlValidarPadronizacao;       // produto, padronizacao
    TQuery sqlPadronizacaoDescricao;     // CODIGO
    TQuery sqlConfiguracao;              // grupo, parametro
    TQuery sqlPreposto;                  // preposto
    TQuery sqlCliente;                   // cliente; opening it reopens sqlClienteEndereco
    TQuery sqlNFTriangular;              // cliente
    TQuery sqlTabelaPrazo;               // tabelapreco, prazo
    TQuery sqlPrazoPagamento;            // prazo
    TQuery sqlRepresentante;             // codigo
    TQuery sqlTransportadora;            // codigo
    TQuery sqlPedidoItemPersonalizacoes; // item
    TQuery sqlUltimoID;
    TQuery sqlCores;
    TQuery sqlTabelaPrecoProd;      // tabela
    TQuery sqlTabelaPrecoClientes;  // tabela
    TQuery sqlTabelaPrecoUFReg;     // tabela
    TQuery sqlTabelaPrecoDescontos; // tabela, prazo
    TQuery sqlVisita;               // CODIGO
    TQuery sqlCadCliente;           // codigo
    TQuery sqlClienteEndereco;      // cliente
    TQuery sqlClienteContato;       // cliente
    TQuery sqlGrupoCliente;         // grupo
    TQuery sqlRegiao;               // regiao
    TQuery sqlPais;                 // pais
    TQuery sqlDepartamento;         // depto
    TQuery sqlProtocolo;            // the upload queue: rows in state 'A' or 'E'
    TQuery sqlUpdateConfig;
    TQuery sqlClientePedido;        // CODIGO
    TQuery sqlMarcas;               // CODIGO
    TQuery sqlPadronDescricao;      // PRODUTO, PADRON
    TQuery sqlQtdePrazosTabPreco;   // tabelapreco
    TQuery sqlRedeSocial;           // rede
    TQuery sqlTabelaPrecoProdPrazo; // ID_TAB_PRECO_PROD, ID_PRAZO_PAGTO
    // Queries on the manager connection, for the synchronisation thread.
    TQuery sqlGerenciadorSincronia;
    TQuery sqlGerenciadorAcessos;

    // The synchronisation thread's uploads and polls go through these.
    TNetHTTPClient Cliente;
    TQKNetHTTPRequest Request{&Cliente};

    QList<TCor> FListaCores;          // the colour table, ordered by description
    TTabelaPrecoProds FProdsTabPreco; // the rows of the price table last opened in sqlTabelaPreco
    TConfig FConfig;

    // "WINDOWS" on Windows, empty elsewhere.
    static QString DeviceID();

    // Points the module, and every company query it owns, at a connection that belongs to
    // someone else (dmGlobal's company connection); nullptr detaches them.
    void AtualizarConexao(TConnection* conexao);
    // Opens the module's own company connection on a database file (closing the previous
    // one), points the company queries at it and reloads the colour list.
    void ConectarBanco(const QString& caminho);
    // The connection the company queries run on; nullptr before one is set.
    TConnection* Conexao() const { return FConexao; }
    // The manager database's file in the data folder.
    static QString CaminhoGerenciador();
    // The module's own manager connection, opened on the data folder's manager database on
    // first use.
    TConnection& Gerenciador();
    void DesconectarGerenciador();

    // The code under which the logged-in user works.
    int RepresLogado() const;
    QString getConfiguracao(const QString& grupo, const QString& parametro, const QString& padrao);
    void setConfiguracao(const QString& grupo, const QString& parametro, const QString& valor);
    // Row number of the last insert on the module's connection; 0 when unknown.
    int UltimoID();

    // Prices, discounts and commission tiers of the price table in use.
    void PreenchePrecosProds();
    int VerificaPrecoTabela(const QString& referencia, const QString& padronizacao,
                            const QString& marca) const;
    // The price row of a reference in a variant (integer code as text) and brand; nullptr
    // when none applies.
    const TTabelaPrecoProd* BuscarPrecoProd(const QString& referencia, const QString& codigoPadronizacao,
                                            const QString& marca) const;
    TPrecoItem buscaPrecoMinMax(const QString& ref, const QString& padroniz, const QString& marca);
    double buscaDescMaxTabelaPreco(int tabelaPreco, int prazo, const QString& tipopedido);
    double buscaDescMinTabelaPreco(int tabelaPreco, int prazo, const QString& tipopedido);
    TTabelaPrecoDescto buscarDescontoTabelaPreco(int tabelaPreco, int prazo, double desconto,
                                                 const QString& tipopedido);

    // Catalogue lookups about one reference and colour variant.
    TNumeracao GradePadronizacao(const QString& prod, const QString& pad, bool ignorarGPadrao,
                                 bool numeracaoCompleta);
    bool BuscarGPadrao(const QString& prod);
    bool TravarGrade(const QString& prod);
    bool PadronizPersonalizavel(const QString& prod, const QString& pad);
    TPersonalizacoes PersonalizacoesPadroniz(const QString& prod, const QString& pad);
    int CodigoPadronizacao(const QString& prod, const QString& padroniz);
    QString Marca(const QString& codigo);
    void PreencheCores();
    QString DescricaoCor(const QString& codigo) const;

    // --- Orders, customers and visits in the company database ---
    // Each save runs in one transaction: on failure the database and the object's codes are
    // as they were, and the error names what was being saved.
    // Inserts or updates the order with its items, size grids, personalisations and
    // instalments; on return they all carry their row codes. Also records the order's table
    // and term on its customer, drops the gallery's restore copy and rewrites the order's
    // copy file in the database folder.
    void GravarPedido(TPedido& pedido);
    // The saved order with that code (an empty one when there is none), bound to this module;
    // items and instalments only when asked for.
    std::unique_ptr<TPedido> CarregarPedido(int codigo, bool carregarItens);
    // An unsaved order rebuilt from its document; items and instalments come with code 0.
    // A missing member raises, except those read as integers, which give 0.
    std::unique_ptr<TPedido> CarregarPedido(const TJSONObject& json, bool carregarItens);
    // The variant's personalisation definitions with the material and colour stored for a
    // saved item; stored rows that match no definition are ignored.
    TPersonalizacoes PersonalizacoesItemPedido(int item, const QString& prod, const QString& pad);
    // The path of an order's copy file: the company database's name without ".db", "P", the
    // order code and ".json", in the data folder's "banco".
    QString ArquivoCopiaPedido(int codigo) const;

    // The customer with its addresses in their slots and its contacts; an empty customer
    // (code 0) when there is none.
    std::unique_ptr<TCliente> CarregarCliente(int codigo);
    // Inserts or updates the customer, marked as changed on the device, and replaces its
    // addresses and contacts.
    void GravarCliente(TCliente& cliente);
    // The visit with that code; an empty visit (code 0) when there is none.
    std::unique_ptr<TVisita> CarregarVisita(int codigo);

private:
    void DefinirConsultas();
    std::vector<TQuery*> QueriesEmpresa();
    void sqlTabelaPrecoAfterOpen();
    void sqlClienteAfterOpen();
    void sqlConnAfterConnect();
    double DescontoLimite(const char* agregado, int tabelaPreco, int prazo, const QString& tipopedido);
    void GravarCabecalhoPedido(TPedido& pedido);
    void GravarItensPedido(TPedido& pedido);
    void GravarParcelasPedido(TPedido& pedido);
    void GravarCopiaPedido(const TPedido& pedido);
    void PreencherGradeItem(TListaCompraItem& item, const QList<TNumero>& gravada);
    void CompletarItemPedido(TPedido& pedido, std::unique_ptr<TListaCompraItem> item);
    TConnection& ConexaoEmpresa() const;

    std::unique_ptr<TConnection> sqlConn;
    std::unique_ptr<TConnection> sqlGerenciador;
    TConnection* FConexao = nullptr;
};

// The module of the user-interface thread, created at start-up.
extern TdmSincronia* dmSincronia;

// Plugs a module into dmGlobal's company connection: pointed at it on every connect, detached
// before it closes, its colour list reloaded once the schema is current.
void LigarConexaoEmpresa(TdmGlobalHooks& hooks, TdmSincronia& sincronia);
