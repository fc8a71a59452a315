/*
 * Checks a log-in against the central service, refreshes the local data after it, and restores
 * database files. CheckLogin blocks and returns a code. UpdateLogin starts a chain of two
 * asynchronous requests instead: the first answer brings the token and the representative's data,
 * the second the list of factories, and AfterUpdateLogin reports the result through
 * FCompletedUpdateLogin. OKPesquisarBancoClick is separate and downloads the named databases one
 * after another, replacing each only once it is proved whole.
 */
#include "data/uDMSincronia.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/db/DatabaseFile.h"
#include "platform/net/NetHTTPException.h"
#include "platform/sys/DataFolder.h"
#include "server/DeviceInfo.h"
#include "server/LogCategory.h"
#include "server/uDmServices.h"
#include "server/uJSONValor.h"
#include "server/uTempos.h"
#include "server/uWebservice.h"

#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// Only the system's own database files may be restored into the database folder.
bool NomeDeBancoValido(const QString& nome) {
    // The pattern is anchored at both ends, so a name carrying a folder is refused: "kq1f20.db"
    // passes, "../kq1f20.db" and "kq1f.db" do not.
    static const QRegularExpression valido("^(gerenciador|kq\\d+f\\d+)\\.db$");
    return valido.match(nome).hasMatch();
}

// The central service's file address: its base without the "index.php/" segment.
QString EnderecoDownload(const QString& central, const QString& nome) {
    // For "gerenciador.db", a base ending in "/index.php/" becomes one ending in
    // "/download.php?filename=gerenciador.db".
    QString base = central;
    base.remove("index.php/");
    return base + "download.php?filename=" + UrlEncoding::Encode(nome);
}

} // namespace

// Returns the UPDATE_RE text when the service accepts the user. Otherwise: empty when the service
// could not be reached or failed, "-1" for a refusal, "-2" when the proxy wants a log-in and no
// proxy user is configured, "-3" when one is configured but was not accepted or when the answer is
// unreadable, "-4" when databases are offered in FBancosOferecidos.
QString TdmServices::CheckLogin(const QString& usuario, const QString& senha) {
    // Emptied first, so the list only ever describes the latest call.
    FBancosOferecidos.clear();
    THTTPResponse response;
    try {
        TQKNetHTTPRequest request(&Cliente);
        ApplyProxyConfig(request);
        request.UpdateTimeOut(TemposServidor.LoginConexao, TemposServidor.LoginResposta);
        THTTPRequest validar;
        validar.Method = "POST";
        validar.URL = ConfigAtual().FZundorGateway + "login/validateuser";
        validar.Form = {{"cnpj", usuario}, {"senha", MD5(senha)}};
        // The log-in screen waits for this answer: a line that brings it a byte at a time must not hold
        // the representative there any longer than one that brings nothing.
        validar.AnswerDeadline = TemposServidor.LoginResposta;
        response = request.Execute(validar);
    } catch (const ENetHTTPException& e) {
        qCWarning(lcServer) << "Log-in não validado pelo serviço central:" << e.Message();
        // An error status is the service failing, not refusing the user (a refusal comes as an answer
        // without a token): as with no answer at all, the stored password decides.
        if (e.Kind() == TNetHTTPError::ProxyAuthentication)
            return ProxyConfig.ProxyUsername.isEmpty() ? QStringLiteral("-2") : QStringLiteral("-3");
        return {};
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Log-in não validado pelo serviço central:" << e.what();
        return {};
    }
    try {
        const TJSONObject answer(response.ContentAsString());
        // This code is tested before the token, because such an answer offers databases to choose
        // from and is not a refusal.
        if (answer.has("COD_RE") && TextoDoValor(answer, "COD_RE") == "-111") {
            const TJSONArray* bancos = answer.getJSONArray("DATABASE");
            for (int i = 0; i < bancos->length(); ++i) {
                const TJSONObject* banco = bancos->getJSONObject(i);
                FBancosOferecidos.append({TextoDoValor(*banco, "codigo"), banco->getString("nome")});
            }
            return QStringLiteral("-4");
        }
        if (!answer.optString("TOKEN").isEmpty())
            return answer.getString("UPDATE_RE");
        return QStringLiteral("-1");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Resposta do log-in ilegível:" << e.what();
        // An entry without its fields can break the loop halfway; a partial list must not be
        // offered.
        FBancosOferecidos.clear();
        return QStringLiteral("-3");
    }
}

// The hash is kept in FSenhaEnviada because the answer arrives after this method has returned, and
// OnUpdateLogin hands it to the import.
void TdmServices::UpdateLogin(const QString& usuario, const QString& senha) {
    FSenhaEnviada = MD5(senha);
    PrepararAtualizacaoLogin({"cnpj=" + usuario, "senha=" + FSenhaEnviada});
    Service().OnExecuted = [this](TWebservice* sender, const QString& data) { OnUpdateLogin(sender, data); };
    Service().post(ConfigAtual().FZundorGateway + "login/validateuser");
}

// Sets up what both requests of the chain share. It clears the service first, so the caller must
// set OnExecuted, and any cookie, after this call and before post.
void TdmServices::PrepararAtualizacaoLogin(const QStringList& params) {
    TWebservice& service = Service();
    service.Clear(ConfigAtual().FFabricaGateway);
    service.setReceiver(this);
    service.setTimeOut(TemposServidor.AtualizacaoLogin);
    service.Params = params;
    // Without this the log-in window would wait for an end that never comes.
    service.OnFail = [this](TWebservice*) {
        MessageBoxSys("Falha na atualização. Verifique a conexão com a internet.", TMsgDlgType::mtError,
                      mbOK);
        FalhaUpdateLogin();
    };
}

// The flag is set before the callback, which can read it to tell failure from success.
void TdmServices::FalhaUpdateLogin() {
    FCompletedUpdateLogin = false;
    if (AfterUpdateLogin)
        AfterUpdateLogin(this);
}

void TdmServices::OnUpdateLogin(TWebservice* sender, const QString& data) {
    try {
        const TJSONObject answer(data);
        const QString token = answer.optString("TOKEN");
        // The offline verifier is written only for a log-in the service accepted.
        if (token.isEmpty())
            throw Exception("Usuário ou senha inválidos.");
        if (Importadores.ImportarRepresentanteGerencia)
            Importadores.ImportarRepresentanteGerencia(answer, FSenhaEnviada);
        FSenhaEnviada.clear();
        // Saved before PrepararAtualizacaoLogin clears the service, then put back below, so that
        // the second request carries the cookie of the first.
        FCookie = sender->Cookie;
        const QString deviceInfo = DevInfo(answer.getString("CNPJ_RE"));
        PrepararAtualizacaoLogin({"pid=" + token, "sarvelinko=2", "deviceinfo=" + deviceInfo});
        TWebservice& service = Service();
        service.Cookie = FCookie;
        service.OnExecuted = [this](TWebservice* s, const QString& d) { OnFabricaUpdate(s, d); };
        service.post(ConfigAtual().FZundorGateway + "fabricas/listar_mobile");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Atualização do log-in interrompida:" << e.what();
        // An exception before the import finished leaves the hash set, so it is dropped here too.
        FSenhaEnviada.clear();
        FalhaUpdateLogin();
    }
}

void TdmServices::OnFabricaUpdate(TWebservice*, const QString& data) {
    try {
        const TJSONObject answer(data);
        if (!answer.has("fabricas")) {
            MessageBoxSys("Falha ao efetuar o login.", TMsgDlgType::mtError, mbOK);
            return;
        }
        if (Importadores.ImportarFabricas)
            Importadores.ImportarFabricas(*answer.getJSONArray("fabricas"));
        // Set only after the import, so an exception in it ends in FalhaUpdateLogin instead.
        FCompletedUpdateLogin = true;
        if (AfterUpdateLogin)
            AfterUpdateLogin(this);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Lista de fábricas não importada:" << e.what();
        FalhaUpdateLogin();
    }
}

// Describes the device as JSON. A failure gives an empty text, and the log-in goes on with an
// empty deviceinfo.
QString TdmServices::DevInfo(const QString& cnpj) {
    try {
        DeviceInfoByPlatform();
        TDeviceInf info;
        info.cnpj = cnpj;
        info.data = QDateTime::currentDateTime();
        info.dispositivo = DeviceInfo.diDevice;
        info.plataforma = DeviceInfo.diPlatform + " " + DeviceInfo.diPlatformVer;
        info.arquitetura = DeviceInfo.diArchitecture + "/" + DeviceInfo.diArchitecture2;
        info.linguagem = DeviceInfo.diLang;
        info.orientacao = IsPortraitOrientation() ? "Portrait" : "Landscape";
        info.tablet = IsTablet();
        info.phablet = IsLargePhone();
        info.tela_fisica = DeviceInfo.diScreenPhis;
        info.tela_logica = DeviceInfo.diScreenLogic;
        info.tela_escala = DeviceInfo.diScale;
        info.rede_operadora = "Not support";
        info.internet_tipo = TmyConnectionTypeString[int(IsNetConnectionType())];
        info.rede_tipo = TmyNetworkTypeString[int(IsNetworkType())];
        info.mac_address = DeviceInfo.diMacAddress;
        info.uid = "{{SIMULADOR}}";
        return info.toJson();
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Informações do dispositivo não obtidas:" << e.what();
        return {};
    }
}

void TdmServices::OKPesquisarBancoClick(const QStringList& nomes, QWidget* parent) {
    // Every name is checked before the first download, so one bad name stops the batch with no
    // file touched.
    for (const QString& nome : nomes)
        if (!NomeDeBancoValido(nome))
            throw Exception(QString("O arquivo \"%1\" não é um banco de dados do sistema.").arg(nome));
    Cliente.OnReceiveData = [this](qint64 length, qint64 read, bool&) { RequestReceiveData(length, read); };
    TarefaAtualizar(0, 0, true);
    TProgressSetup setup;
    AbrirProgresso(parent, setup);
    // The destructor closes the progress window and detaches the callback even when a download
    // throws; Cliente also serves CheckLogin, which must not drive this progress.
    struct TFim {
        TdmServices* Services;
        ~TFim() {
            Services->FecharProgresso();
            Services->Cliente.OnReceiveData = nullptr;
        }
    } fim{this};
    // An exception ends the batch: if the third of three names fails, the first two stay replaced.
    for (const QString& nome : nomes)
        BaixarBanco(nome);
}

void TdmServices::BaixarBanco(const QString& nome) {
    TarefaIniciar("Baixando o banco de dados " + nome);
    TarefaAtualizar(0, 0, true);
    const THTTPResponse response = Request.Get(EnderecoDownload(ConfigAtual().FZundorGateway, nome));
    // Received beside the old file and put in its place only when it is a whole database, so an error
    // page or a cut transfer leaves the old one exactly as it was.
    const QString destino = DataFolder::Banco() + nome;
    // The temporary file is made in the destination's own folder, so putting it in place needs no
    // copy across disks.
    QTemporaryFile recebido(destino + ".XXXXXX");
    // A short write or a failed flush, as on a full disk, is caught before the old file is
    // touched.
    if (!recebido.open() || recebido.write(response.Body) != response.Body.size() || !recebido.flush())
        throw Exception(QString("Não foi possível gravar o banco de dados \"%1\".").arg(nome));
    // Closing does not delete the file: QTemporaryFile removes it on destruction, which also
    // cleans up after the exceptions below.
    recebido.close();
    if (!IsWholeDatabase(recebido.fileName()))
        throw Exception(QString("Não foi possível restaurar o banco de dados %1: o arquivo recebido não é um "
                                "banco de dados válido.")
                            .arg(nome));
    if (!ReplaceDatabaseFile(recebido.fileName(), destino))
        throw Exception(QString("Não foi possível gravar o banco de dados \"%1\".").arg(nome));
    // The received file is now the database itself, so the automatic removal is turned off.
    recebido.setAutoRemove(false);
}
