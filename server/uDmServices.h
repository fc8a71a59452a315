#pragma once
// The server link's data module: every exchange with the central service and the selected company's
// gateway that is not a screen's own query: log-in check and refresh, gateway sessions, the download of
// offered databases, the representative import, and the progress pop-up of long tasks.
// User-interface thread, except SessaoCentral, which any one thread at a time may call.

#include "data/uServicosLogin.h"
#include "library/util/NetHTTPRequest.h"
#include "server/uProgresso.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class TConfig;
class TConnection;
class TConsulta;
class THTTPCancel;
enum class TMsgDlgType;
class TFalhas;
struct TContextoCatalogo;
class TJSONArray;
class TJSONObject;
class TPedido;
class TUiChannel;
class TWebservice;
class QWidget;

// A database the central service offers for restoring: its code and file name.
using TBancoOferecido = QPair<QString, QString>;

// The importers of the global data module that the log-in exchanges feed; filled at start-up.
struct TImportadoresLogin {
    // The user of the log-in answer into the manager database, with the password digest sent.
    std::function<void(const TJSONObject& json, const QString& senha)> ImportarRepresentanteGerencia;
    std::function<void(const TJSONArray& fabricas)> ImportarFabricas;
    // One page of representatives or agents into the company database.
    std::function<void(const TJSONArray& pagina)> ImportarRepresentante;
    std::function<void(const TJSONArray& pagina)> ImportarPreposto;
    // Starts the catalogue import once the logged user's records are in place.
    std::function<void()> ImportarCatalogo;
};

class TdmServices final : public QObject {
    Q_OBJECT
public:
    // The first instance becomes the global dmServices until it is destroyed.
    explicit TdmServices(QObject* owner = nullptr);
    ~TdmServices() override;

    TNetHTTPClient Cliente;
    TQKNetHTTPRequest Request{&Cliente};
    TImportadoresLogin Importadores;

    // Imports every table of a parsed update document into the company database, each table in a
    // transaction of its own; the tables that fail are kept for the failure report. The task's thread.
    void ImportarDocumento(TContextoCatalogo& contexto, const TJSONObject& documento);

    // Asks the selected company's gateway for a session in the background, through a client of its own behind
    // the proxy as it stands now, and returns at once. aoObter gets the session on this thread, empty when
    // none could be obtained, while the owner lives; an owner destroyed meanwhile cancels the exchange.
    void Sessao(QObject* dono, std::function<void(const QString& sessao)> aoObter);
    // The central service's answer to a log-in check of the user; empty when it could not be reached.
    QString SessaoCentral(const QString& usuario, const QString& senha);
    QString Versao() const;
    // Whether a local company gateway is in use: never.
    bool CheckLocal() const { return false; }

    // The log-in check reduced to one text: "-1" refused, "-2"/"-3" the proxy wants credentials / refused
    // them, "-3" an unreadable answer, "-4" databases offered for restoring (see BancosOferecidos), the
    // user's version mark when accepted, and "" when the service could not be reached.
    QString CheckLogin(const QString& usuario, const QString& senha);
    // Refreshes the user and its company list from the central service in the background; ends with
    // AfterUpdateLogin unless the answer had no company list (then it says so to the user).
    void UpdateLogin(const QString& usuario, const QString& senha);
    std::function<void(TdmServices* sender)> AfterUpdateLogin;
    bool CompletedUpdateLogin() const { return FCompletedUpdateLogin; }
    const QString& Cookie() const { return FCookie; }
    // The device-information JSON sent with the company list request; empty when anything fails.
    QString DevInfo(const QString& cnpj);

    // The databases of the last "-4" answer, which the log-in window offers in its picker.
    const QList<TBancoOferecido>& BancosOferecidos() const { return FBancosOferecidos; }
    // Downloads the chosen databases into the database folder, behind the progress pop-up over parent.
    // A name that is not a database of the system is refused; a failed download raises and leaves the
    // file it would have replaced as it was.
    void OKPesquisarBancoClick(const QStringList& nomes, QWidget* parent);

    // Sends a completed ready-stock order at once and waits for its confirmation behind the busy overlay
    // over layout, and returns at once. The order is stored here as a new one (after the ready-stock orders
    // that never obtained a protocol are deleted); a pool task sends a copy of it and polls, handing its
    // database work and messages to this thread. aoTerminar gets, on this thread while the owner lives,
    // whether the gateway accepted the order and did not refuse it meanwhile. Shows every outcome itself and
    // never raises. The module waits for the send when it is destroyed, after cancelling its exchanges.
    void EnviarProntaEntrega(TPedido& pedido, QWidget* layout, QObject* dono,
                             std::function<void(bool aceito)> aoTerminar);

    // Asks, then imports the logged user's representatives or agents page by page from the gateway.
    void ImportarRepres(int represLogado, const QString& tipo, QWidget* progressParent);
    TConsulta* Consulta() const { return FConsulta.get(); }
    // A manager logged in and must pick the representative to work as.
    bool ExibirRepresentantes = false;

    // The progress pop-up of the running long task.
    TProgressView* Progress() const { return FProgress.get(); }
    void AbrirProgresso(QWidget* parent, const TProgressSetup& setup);
    void FecharProgresso();
    bool FLockProgress = false; // the counter text is written by the task itself
    void TarefaIniciar(const QString& texto);
    void TarefaAtualizar(int total, int feito, bool bytes);
    void TarefaAtualizar(int feito, bool bytes);
    void TarefaInc(int lidos);
    // Bar and counter of a download through Request; never aborts.
    void RequestReceiveData(qint64 contentLength, qint64 readCount);

    // The shared reusable HTTP worker of the log-in refresh and the online queries.
    TWebservice& Service();

    // Fetches the maintenance script of that code, runs it once and reports each step to the central
    // service; true only when SQL ran. Transfers it starts run on behind the progress pop-up over layout.
    bool ScriptManutencao(const QString& codigo, QWidget* layout);
    // Reports a maintenance step to the central service; raises when the request fails.
    void EnvioRetorno(const QString& token, const QString& codigo, const QString& mensagem,
                      const QString& sucesso);
    // Sends the database file at that path to the maker's file service in the background.
    void UploadDB(const QString& database);
    // A file transfer is running; a second one is refused until it ends.
    bool Transferindo() const { return FTransferindo; }

    // Asks the company gateway for the address of a postcode; the answer reaches onExecute on this
    // thread, a failure shows its message. No gateway address raises.
    void PesquisarCEP(const QString& cep, QWidget* progressParent,
                      std::function<void(TWebservice* sender, const QString& data)> onExecute);
    void CEPError(TWebservice* sender);
    // Changes the agency's password on the central service; on success the manager database keeps the
    // new password's verifier for off-line log-ins. Shows the server's message; false (without a message
    // for a transport failure or an unreadable answer) when the password did not change. An unreadable
    // answer to the log-in check raises.
    bool AlterarSenha(const QString& cnpj, const QString& SenhaAtual, const QString& NovaSenha);
    // Opens the company's ready-stock web portal when the central service allows the user; false, with
    // no message, in every other case.
    bool LoginProntaEntregaB2B(const QString& usuario, const QString& senha, const QString& fabrica);

    // ---- Media downloads (uDmServicesMidias*.cpp) ----
    // Each fetches from the task's gateway (its base address, company key and session) through the
    // task's own request the pictures or videos of one array whose checksum differs from the device's
    // copy: pictures into the company database the calling thread works on (TdmGlobal::Empresa),
    // videos into the company's videos folder. Run on the catalogue task's thread; counters and
    // messages go to the user-interface thread. True when every item was handled; false once the
    // step's message has been shown (a picture that could not be fetched, a video whose chunks kept
    // failing, of which no file is written). A malformed item or a database error raises.
    bool DownloadMarketing(TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool DownloadPadronizacoes(TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool DownloadDetalhes(TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool DownloadDetalhes360(TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool DownloadVideos(TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool DownloadMarketingVideos(TContextoCatalogo& tarefa, const TJSONArray& dados);
    // Pictures expected and handled in this update, and videos expected and handled: the caller sets
    // them before the chain and before the videos.
    int FTotalImagens = 0;
    int FImagensBaixadas = 0;
    int FTotalVideos = 0;
    int FVideoPos = 0;

    // ---- Catalogue update and full database download (uDmServicesAtualizacao*.cpp,
    // uDmServicesCatalogo.cpp, uDmServicesFalhas.cpp) ----
    // Brings the selected company's catalogue up to date behind the progress pop-up (the one already
    // open, else a new one over progressParent) and returns at once; the work runs on a pool thread. A
    // company in whole-database mode whose database is still empty is downloaded whole instead.
    // User-interface thread; a second call while one runs is ignored.
    void ImportarCatalogo(QWidget* progressParent = nullptr);
    // A catalogue update or download is running.
    bool Atualizando() const { return FAtualizando; }
    // Whether the central service's speed probe answers, through the task's request, within the
    // task's "SARVELINKO"/"SEGUNDOS_ATUALIZACAO" seconds (0 passes at once). The task's thread.
    bool ValidarConexao(TContextoCatalogo& tarefa);
    // The last update of a kind in `atualizacao` as "dd.MM.yyyy HH:mm:ss"; empty when never. These
    // work on the company database the calling thread sees (TdmGlobal::Empresa).
    QString DataAtualizacao(const QString& tabela);
    QDateTime DataUltimaAtualizacao(const QString& tabela);
    void AtualizarDataUltimaAtualizacao(const QString& tabela, const QString& data);
    // "DATABASE"/"ATUALIZADO": "S" once a complete update has ended, "N" while data is incomplete.
    void AlterarAtualizado(bool valor);
    // The customers' company codes and the price tables the device holds, ascending, comma-separated.
    QString VerificarClientesAtualizacao();
    QString VerificarTabelasPrecosAtualizacao();
    // The gateway's time of its last data change ("UPDATE_TIME") through the request; empty when it
    // cannot be read.
    QString DataSincronia(TQKNetHTTPRequest& request, const QString& gateway, const QString& sessao);
    // The import failures of the last update, in the order they happened.
    const TFalhas& Falhas() const { return *FFalhas; }
    void InserirFalha(const QString& metodo, const QString& mensagem, const QString& dataLog);
    // Posts the recorded failures to the central service's error report, with the task's proxy;
    // nothing when there are none. False when the report could not be delivered (the user has been
    // told). The task's thread.
    bool EnviarFalhas(const TContextoCatalogo& tarefa);
    // The main window's log-out, run after a failed full download so that the next log-in resumes it.
    std::function<void()> LogoutPrincipal;
    // Runs on the user-interface thread once an update or download has ended and its pop-up is closed.
    std::function<void(bool sucesso)> AoTerminarCatalogo;
    // How long the stages of the last incremental update took, in milliseconds; read once it has ended.
    struct TTemposAtualizacao {
        qint64 Geracao = 0;       // the gateway building the document
        qint64 Transferencia = 0; // its size and chunks
        qint64 Leitura = 0;       // parsing it
        qint64 Importacao = 0;    // the tables
        qint64 Midia = 0;         // pictures and videos
    };
    const TTemposAtualizacao& TemposUltimaAtualizacao() const { return FTemposAtualizacao; }

private:
    void OnUpdateLogin(TWebservice* sender, const QString& data);
    void OnFabricaUpdate(TWebservice* sender, const QString& data);
    void FalhaUpdateLogin();
    void BaixarBanco(const QString& nome);
    void IniciarImportacaoRepres(int represLogado, const QString& tipo, QWidget* progressParent);
    // A list of the representative import: its path and its count and page methods.
    struct TListaRepres {
        QString Caminho;
        QString Contar;
        QString Listar;
    };
    void CarregarLista(const TListaRepres& lista, int pageSize);
    void PrepararAtualizacaoLogin(const QStringList& params);
    void OnLoginRepres(TWebservice* sender);
    void OnLoginPrep(TWebservice* sender);
    void RepresLoginCount(int count, const QString& tabela);
    // Imports one page and moves the bar; true once every record has arrived.
    bool ImportarPagina(const std::function<void(const TJSONArray&)>& importar, const QString& data);
    void RepresLoginLoad(const QString& data);
    void PrepostoLoginLoad(const QString& data);
    void PreencherConfigRepres();
    void GuardarSessaoDoCookie(TWebservice* sender);

    // The ready-stock send (uDmServicesProntaEntrega.cpp); these run on its pool task.
    struct TProntaEntrega;
    bool InserirProtocoloProntaEntrega(const TProntaEntrega& envio, const QPointer<QWidget>& layout);
    // A pause of the send, cut short when the module closes.
    void Esperar(int milissegundos);
    void Mensagem(const QString& texto, TMsgDlgType tipo);
    // The company database of the screens, whose statements run on the user-interface thread.
    void NoBanco(const std::function<void(TConnection&)>& trabalho);
    static QString PostProtocolo(TQKNetHTTPRequest& request, const QString& url,
                                 const UrlEncoding::TFields& campos);

    // Maintenance transfers (uDmServicesTransferencia.cpp).
    enum class TModoArquivo { Upload, Download };
    void IniciarTransferencia(TModoArquivo modo, QWidget* parent, const QString& falha,
                              std::function<void(TNetHTTPClient& cliente)> trabalho);
    void FimTransferencia(const QString& erro);
    // Closes the global data module's connections so that no file is held open while it is replaced,
    // deleted or read whole.
    static void FecharConexoesGlobais();
    // After a transfer or a deletion: the manager database open again, for the log-in and the company
    // choice that follow (the company database opens with the choice).
    static void ReabrirGerenciador();
    void BaixarBancoManutencao(const QString& caminho, QWidget* parent);
    void EnviarBancoManutencao(const QString& caminho, QWidget* parent);
    void EnviarJSONManutencao(const QString& caminho, QWidget* parent);
    void ExecutarScript(const QString& token, const QString& codigo, const QString& script, QWidget* layout,
                        bool& resultado);

    // Media downloads (uDmServicesMidias*.cpp).
    struct TMidiaImagem;
    struct TMidiaVideo;
    bool BaixarImagens(const TMidiaImagem& midia, TContextoCatalogo& tarefa, const TJSONArray& dados);
    bool BaixarVideos(const TMidiaVideo& midia, TContextoCatalogo& tarefa, const TJSONArray& dados);
    static qint64 TamanhoVideo(TQKNetHTTPRequest& request, const QString& endereco,
                               const UrlEncoding::TFields& campos);
    // "feito de total" as the counter text, and the bar, on the user-interface thread.
    void MostrarContagem(int feito, int total);
    void FalhaMidia(const QString& mensagem);

    // Catalogue update and full database download; these run on the task's pool thread.
    void TarefaCatalogo(TContextoCatalogo& contexto);
    bool AtualizarCatalogo(TContextoCatalogo& contexto);
    bool BaixarMidias(TContextoCatalogo& contexto, const TJSONObject& documento);
    void GravarDatasSincronia(const QString& datasincronia);
    void FinalizaImportacao();
    bool BaixarCatalogo(TContextoCatalogo& contexto);
    bool BaixarVideosCatalogo(TContextoCatalogo& contexto, const QString& download);
    bool BaixarVideos(TContextoCatalogo& contexto, const TJSONArray& videos, const TJSONArray& marketing,
                      const QString& descricao);
    // Runs on the user-interface thread and waits for it: for what must be done there before the task
    // goes on. Raises EAbort once the module is closing.
    void NaTela(const std::function<void()>& trabalho);
    // Queues what only shows something (progress, a message) on the user-interface thread, without
    // waiting (at once when already there); dropped once the module is closing.
    void Avisar(std::function<void()> trabalho);
    void MensagemErro(const QString& texto);
    // The failure's own message when it carries one, else `padrao`.
    void MensagemErro(const std::exception& falha, const QString& padrao);
    // The catalogue task's hand-over to this module's thread, closed before the task is waited for.
    std::unique_ptr<TUiChannel> FTela;
    std::atomic<bool> FAtualizando{false};
    QFuture<void> FCatalogo;
    TTemposAtualizacao FTemposAtualizacao;
    QPointer<QWidget> FProgressParent;
    QString FChave;
    std::unique_ptr<TFalhas> FFalhas;

    std::unique_ptr<TProgressView> FProgress;
    QString FTokenScript;
    QString FCodigoScript;
    std::atomic<bool> FTransferindo{false};
    QFuture<void> FTransferencia;
    QFuture<void> FEnvioProntaEntrega;
    // Cancels the ready-stock send's exchanges and pauses when the module goes.
    std::shared_ptr<THTTPCancel> FCancelarEnvio;
    std::unique_ptr<TConsulta> FConsulta;
    QPointer<TWebservice> FService;
    QList<TBancoOferecido> FBancosOferecidos;
    QString FCookie;
    QString FSessao;
    QString FSenhaEnviada;
    bool FCompletedUpdateLogin = false;
};

extern TdmServices* dmServices;

// A session of the gateway at that address through the request: four tries, empty when none. Any thread.
QString SessaoDoGateway(TQKNetHTTPRequest& request, const QString& gateway);

// A byte count as the progress pop-up shows it: "1023 B", "1,50 KB", "2,00 MB", "1,00 GB".
QString IntegerToDownloadFormatStr(qint64 n);

// The TConfig of the screens' synchronisation module, which the server link reads its addresses from.
TConfig& ConfigAtual();
