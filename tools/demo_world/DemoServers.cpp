/*
 * Answers the requests of a central and a gateway server from one demo world. The company list of
 * the central server gives the gateway addresses; a gateway login ties a new session id to a
 * company, which later handlers find through Empresa. Update documents and whole databases are
 * built on their own threads: a create request starts one, Verificar reports on it and
 * DownloadDatabase serves it in chunks. FLock guards the state that handlers share, and builds are
 * waited for while it is held, so the work of a build must not need it.
 */
#include "tools/demo_world/DemoServers.h"
#include "tools/demo_world/DemoLocalizacao.h"

#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/sys/Checksum.h"
#include "tools/demo_world/DemoConsultas.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoVideos.h"
#include "tools/simulated_servers/SimulatedAcessos.h"
#include "tools/simulated_servers/SimulatedProtocols.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <QtEndian>
#include <atomic>
#include <cstring>

// One long piece of server work (an update document or a whole database) and its result.
struct TDemoServers::TBuild {
    // Written by the building thread while request handlers read it, hence atomic.
    std::atomic<int> Done{0};
    int Total = 1;
    // Set last, after the result is in place. Document and File are plain members, so a handler
    // must see this true before it calls Size or Read.
    std::atomic<bool> Finished{false};
    QByteArray Document; // an update document
    // When not empty, Size and Read use the file and ignore Document.
    QString File;        // a whole database
    std::unique_ptr<QThread> Thread;

    qint64 Size() const { return File.isEmpty() ? Document.size() : QFileInfo(File).size(); }
    QByteArray Read(qint64 start, qint64 count) const {
        if (File.isEmpty())
            return Document.mid(start, count);
        // Opened anew for each read, so that downloads running at the same time share no file
        // position. A file that cannot be opened or positioned gives no bytes, and a count that
        // passes the end gives what is left.
        QFile file(File);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(start))
            return {};
        return file.read(count);
    }
};

namespace {

TRouteAnswer Json(const QByteArray& body, int status = 200) {
    return TRouteAnswer{status, body};
}

TRouteAnswer Plain(const QByteArray& body, int status = 200) {
    TRouteAnswer answer{status, body};
    answer.ContentType = "text/plain; charset=utf-8";
    return answer;
}

TRouteAnswer Bytes(const QByteArray& body) {
    TRouteAnswer answer{200, body};
    answer.ContentType = "application/octet-stream";
    return answer;
}

TRouteAnswer Refused(const QString& message, int status = 403) {
    TJSONObject answer;
    answer.put("success", false).put("message", message);
    return Json(answer.toString().toUtf8(), status);
}

// A request's value, from its query or its form.
QString Value(const TReceivedRequest& request, const QString& name) {
    // An empty query value counts as absent, and the form is then asked.
    const QString query = request.QueryValue(name);
    return query.isEmpty() ? request.FormValue(name) : query;
}

QByteArray DoubleLE(double value) {
    // Copies the bit pattern of the number and stores it lowest byte first on any machine. The
    // value 1.0 becomes the bytes 00 00 00 00 00 00 F0 3F.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

// An update document belongs to the session and the database that asked for it.
QString UpdateKey(const TReceivedRequest& request) {
    // Asking again with the same session and index replaces the earlier document, while other
    // sessions keep theirs.
    return "update/" + Value(request, "sessao") + "/" + Value(request, "dbindex");
}

// A company's whole database is the same for every device.
QString DatabaseKey(const TDemoCompany& empresa) {
    return "db/" + empresa.Chave;
}

// The posted date fields of an update all name a moment at or after the world's last change.
bool NadaMudou(const TReceivedRequest& request, const QDateTime& mudanca) {
    // Stays false when the request has no date field at all, so a device without dates counts as
    // out of date. One unreadable or older date is enough to give false, even if the others are
    // recent.
    bool any = false;
    for (const auto& [name, value] : request.Form + request.Query) {
        if (!name.startsWith("data_"))
            continue;
        const QDateTime sent = QDateTime::fromString(value, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!sent.isValid() || sent < mudanca)
            return false;
        any = true;
    }
    return any;
}

} // namespace

TDemoServers::TDemoServers(const TDemoWorld& world, TSimulatedServer& central, TSimulatedServer& gateway)
    : FWorld(world), FCentral(central), FGateway(gateway), FPictures(TDemoPictures::TGuarda::Bytes) {
    // Binds a path to a member function. The handlers keep this pointer, so the object has to live
    // as long as the servers can still pass requests to them.
    const auto route = [this](TSimulatedServer& server, const QString& path,
                              TRouteAnswer (TDemoServers::*handler)(const TReceivedRequest&)) {
        server.Handle(path,
                      [this, handler](const TReceivedRequest& request) { return (this->*handler)(request); });
    };
    route(central, "login/validateuser", &TDemoServers::Login);
    route(central, "fabricas/listar_mobile", &TDemoServers::Fabricas);
    route(central, "gerencia/alterarsenharepres", &TDemoServers::AlterarSenha);
    // Draws the same default picture for every request, whichever image was asked for.
    central.Handle("sistema/retornaimagem", [](const TReceivedRequest&) {
        return Bytes(DemoJpeg(DrawDemoPicture({}, DemoThumbSize)));
    });
    for (const char* path : {"error/report", "scriptsmobile/atualizar"})
        central.Handle(path, [](const TReceivedRequest&) { return Json("{\"success\":true}"); });
    central.Handle("sistema/acessos_mobile", AcessosRecebidos);
    // Copies sent for analysis are taken and dropped: the demo has nobody to analyse them.
    central.Handle("services/analise.php", [](const TReceivedRequest&) { return Plain("ok"); });

    route(gateway, "sistema/login", &TDemoServers::Sessao);
    InstalarConsultasDemo(gateway, [this](const TReceivedRequest& request) { return Empresa(request); });
    gateway.Handle("representante/contarrepres",
                   [this](const TReceivedRequest& r) { return Consulta(r, "representantes", true); });
    gateway.Handle("representante/listarrepres",
                   [this](const TReceivedRequest& r) { return Consulta(r, "representantes", false); });
    gateway.Handle("prepostos/contar",
                   [this](const TReceivedRequest& r) { return Consulta(r, "prepostos", true); });
    gateway.Handle("prepostos/listar",
                   [this](const TReceivedRequest& r) { return Consulta(r, "prepostos", false); });
    route(gateway, "arquivos/criaratualizacao.php", &TDemoServers::CriarAtualizacao);
    route(gateway, "arquivos/criarcatalogo.php", &TDemoServers::CriarCatalogo);
    route(gateway, "arquivos/verificar.php", &TDemoServers::Verificar);
    route(gateway, "arquivos/download_database.php", &TDemoServers::DownloadDatabase);
    route(gateway, "arquivos/crc.php", &TDemoServers::CRC);
    route(gateway, "arquivos/download.php", &TDemoServers::Download);
    route(gateway, "prontaentrega/consultar", &TDemoServers::ProntaEntrega);
    FProtocolos = std::make_unique<TSimulatedProtocols>(gateway);
    // The protocols accept the same sessions as the handlers here, because both ask Empresa.
    FProtocolos->setSessao([this](const TReceivedRequest& request) { return Empresa(request) != nullptr; });
    gateway.Handle("services/datasincronia", [this](const TReceivedRequest& request) {
        if (Empresa(request) == nullptr)
            return Refused(QStringLiteral("Sessão inválida."));
        TJSONObject answer;
        answer.put("UPDATE_TIME", DemoDateText(FWorld.DataSincronia()));
        return Json(answer.toString().toUtf8());
    });
    InstalarRotasLocalizacao(central, gateway, [this](const TReceivedRequest& request) { return Empresa(request); });
}

TDemoServers::~TDemoServers() {
    // The threads use the world, the pictures and the folder of this object, so all of them must
    // end before its members go. Waiting under the lock works because no build takes FLock.
    QMutexLocker lock(&FLock);
    for (const auto& build : std::as_const(FBuilds))
        if (build->Thread)
            build->Thread->wait();
}

QString TDemoServers::GatewayURL(const TDemoCompany& empresa) const {
    // The gateway's path names its service, as the company servers do; their report service stands at the
    // server's root, beside it.
    return FGateway.URL("mobileservice/ws/chaveconfig/" + empresa.Chave + "/");
}

QString TDemoServers::VersaoListaFabricas() const {
    // The list holds the gateway addresses, which change with the servers' ports from run to run:
    // so does its stamp, or a device would keep calling the gateway of an earlier run.
    return FWorld.DataSincronia().toString(QStringLiteral("yyyyMMddHHmmss")) + '-' +
           QString::number(FGateway.Port());
}

QString TDemoServers::CentralURL() const {
    return FCentral.URL("services/index.php/");
}

QString TDemoServers::ArquivosURL() const {
    return FCentral.URL();
}

QString TDemoServers::GeocodificacaoURL() const {
    return FCentral.URL();
}

TRouteAnswer TDemoServers::Login(const TReceivedRequest& request) {
    // A login that matches no account is not refused here: the null account goes on to
    // DemoLoginAnswer, which forms the reply.
    return Json(DemoLoginAnswer(Conta(Value(request, "cnpj"), Value(request, "senha")), VersaoListaFabricas()));
}

const TDemoAccount* TDemoServers::Conta(const QString& cnpj, const QString& senhaMD5) const {
    QMutexLocker lock(&FLock);
    const auto alterada = FSenhas.constFind(cnpj);
    // A password changed here replaces the one of the world. Once there is an entry the world is
    // no longer asked, so the old password stops matching.
    if (alterada == FSenhas.constEnd())
        return FWorld.Conta(cnpj, senhaMD5);
    // The changed password is kept as typed and hashed for the comparison. The hash sent is
    // lowered first, so capital hex digits match too.
    for (const TDemoAccount& conta : FWorld.Contas())
        if (conta.CNPJ == cnpj && MD5(*alterada) == senhaMD5.toLower())
            return &conta;
    return nullptr;
}

TRouteAnswer TDemoServers::AlterarSenha(const TReceivedRequest& request) {
    // The token decides whose password changes. The request must also name the CNPJ of that
    // account, and the current password must lead to the same account.
    const TDemoAccount* conta = FWorld.ContaPorToken(Value(request, "pid"));
    if (conta == nullptr)
        return Json("{\"erro\":\"Acesso negado.\"}", 403);
    const QString cnpj = Value(request, "cnpj");
    const QString nova = Value(request, "novasenha");
    TJSONObject answer;
    // The passwords come as typed.
    if (cnpj != conta->CNPJ || Conta(cnpj, MD5(Value(request, "senha"))) != conta)
        answer.put("success", false).put("message", QStringLiteral("Senha atual incorreta."));
    else if (nova.size() < 4)
        answer.put("success", false).put("message", QStringLiteral("A nova senha deve ter no mínimo 4 caracteres."));
    else {
        // Taken only now, because Conta locks FLock itself in the check above, and locking it
        // twice on one thread would block forever.
        QMutexLocker lock(&FLock);
        FSenhas.insert(cnpj, nova);
        answer.put("success", true).put("message", QStringLiteral("Senha alterada com sucesso."));
    }
    return Json(answer.toString().toUtf8());
}

TRouteAnswer TDemoServers::Fabricas(const TReceivedRequest& request) {
    const TDemoAccount* conta = FWorld.ContaPorToken(Value(request, "pid"));
    if (conta == nullptr)
        return Json("{\"erro\":\"Acesso negado.\"}", 403);
    return Json(DemoCompanyList(FWorld, *conta, [this](const TDemoCompany& e) { return GatewayURL(e); }));
}

TRouteAnswer TDemoServers::Sessao(const TReceivedRequest& request) {
    // The company comes from the path that GatewayURL builds: "/chaveconfig/ABC/sistema/login"
    // gives "ABC". A path without that part gives an empty key.
    static const QRegularExpression key(QStringLiteral("chaveconfig/([^/]+)/"),
                                        QRegularExpression::CaseInsensitiveOption);
    const TDemoCompany* empresa = FWorld.Empresa(key.match(request.Path).captured(1));
    if (empresa == nullptr)
        return Json("{\"erro\":\"Empresa desconhecida.\"}", 404);
    // Each login gets an id of its own, so several devices can work on one company at once.
    const QString sessao = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QMutexLocker lock(&FLock);
    FSessoes.insert(sessao, empresa->Chave);
    return Json('"' + sessao.toUtf8() + '"');
}

const TDemoCompany* TDemoServers::Empresa(const TReceivedRequest& request) const {
    QMutexLocker lock(&FLock);
    const auto found = FSessoes.constFind(Value(request, "sessao"));
    // The lock covers the session table and not the company, which belongs to the world, so the
    // pointer can be used after the lock is released.
    return found == FSessoes.constEnd() ? nullptr : FWorld.Empresa(*found);
}

TRouteAnswer TDemoServers::Consulta(const TReceivedRequest& request, const QString& tabela, bool contar) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    const QString repres = Value(request, "repres");
    const QString tipo = Value(request, "tipo");
    // A representative or an agent sees their own record; an agent list is of one representative's agents.
    QList<TDemoRecord> records;
    for (const TDemoRecord& record : empresa->Tabela(tabela).Records) {
        // The table decides what tipo means. For prepostos, "P" selects by COD_RE and anything
        // else by CODIDENTIFIC_RE. For the other table, "R", "F" and "P" select by COD_RE and
        // anything else returns every record.
        const bool own = record.Str("COD_RE") == repres;
        if (tabela == "prepostos" ? (tipo == "P" ? own : record.Str("CODIDENTIFIC_RE") == repres)
                                  : (tipo == "R" || tipo == "F" || tipo == "P" ? own : true))
            records << record;
    }
    // Counted after the filter, so the number agrees with what the listing pages through.
    if (contar)
        return Json(QStringLiteral("{\"REGISTROS\":%1}").arg(records.size()).toUtf8());
    // A missing or unreadable number reads as 0, so the offset starts at the first record and the
    // page size becomes 1. Offset 20 with size 10 returns the 21st to the 30th record, and an
    // offset past the end returns an empty array.
    const int offset = qMax(0, Value(request, "offset").toInt());
    const int size = qMax(1, Value(request, "pageSize").toInt());
    // Passes no checksum function, which works as long as these records have no CRC field.
    return Json(RecordsToJSON(records.mid(offset, size), {})->toString().toUtf8());
}

std::shared_ptr<TDemoServers::TBuild> TDemoServers::Build(const QString& key) const {
    QMutexLocker lock(&FLock);
    // Returns a shared pointer, so a handler can go on reading a build that another request
    // replaces meanwhile. An unknown key gives null.
    return FBuilds.value(key);
}

std::shared_ptr<TDemoServers::TBuild> TDemoServers::Iniciar(const QString& key, int total,
                                                            std::function<QByteArray(TBuild&)> work) {
    auto build = std::make_shared<TBuild>();
    build->Total = qMax(1, total);
    build->Thread.reset(QThread::create([build, work = std::move(work)] {
        // The order matters: the result first, then the full step count, then Finished, which
        // tells the handlers that the result can be read.
        build->Document = work(*build);
        build->Done = build->Total;
        build->Finished = true;
    }));
    QMutexLocker lock(&FLock);
    // An earlier build of this key is waited for, not cancelled. FLock is held meanwhile, so other
    // requests that need it wait too.
    if (const auto old = FBuilds.value(key); old && old->Thread)
        old->Thread->wait();
    // Inserted and started under one lock, so nobody can find a build whose thread has not been
    // started.
    FBuilds.insert(key, build);
    build->Thread->start();
    return build;
}

TRouteAnswer TDemoServers::CriarAtualizacao(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida, faça o login novamente."));
    // An incomplete document is asked for only when every date the device sent is at or after the
    // last change of the world.
    const bool completo = !NadaMudou(request, FWorld.DataSincronia());
    // Has a single step, so progress goes from 0 to 1 at once. The work belongs on a thread
    // because the first checksum asked for a company draws all of its pictures.
    Iniciar(UpdateKey(request), 1, [this, empresa, completo](TBuild&) {
        return DemoUpdateDocument(FWorld, *empresa, FPictures.Resolver(*empresa), completo);
    });
    return Json("{\"success\":true,\"message\":\"\"}");
}

TRouteAnswer TDemoServers::CriarCatalogo(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida, faça o login novamente."));
    const QString key = DatabaseKey(*empresa);
    auto build = Build(key);
    // The database is the same for every device: built once, then served to all.
    if (!build) {
        const QString path = FFolder.filePath(empresa->Chave + ".db");
        build = Iniciar(key, DemoDatabaseSteps(*empresa), [this, empresa, path](TBuild& b) {
            // Built under a temporary name, so the final name does not appear before the database
            // is complete. The old file is removed first because QFile::rename does not overwrite.
            BuildDemoDatabase(FWorld, *empresa, FPictures, path + ".part", [&b](int done) { b.Done = done; });
            QFile::remove(path);
            QFile::rename(path + ".part", path);
            // Set inside the work, and so before Finished. From here on Size and Read use the
            // file, and the empty array returned below is ignored.
            b.File = path;
            return QByteArray();
        });
    }
    // The size is the number of build steps, not bytes. It is the total against which the step
    // count from Verificar can be read.
    return Json(QStringLiteral("{\"success\":true,\"size\":%1}").arg(build->Total).toUtf8());
}

TRouteAnswer TDemoServers::Verificar(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    const bool update = Value(request, "update") == "true";
    const auto build = Build(update ? UpdateKey(request) : DatabaseKey(*empresa));
    if (!build)
        return Refused(QStringLiteral("Nenhuma atualização foi gerada."), 404);
    // Gives 0 until the build is finished, because the result cannot be measured while the thread
    // is still writing it.
    if (Value(request, "filesize") == "true")
        return Plain(QByteArray::number(build->Finished ? build->Size() : 0));
    if (update)
        return Json(QStringLiteral("{\"total\":%1,\"executados\":%2}")
                        .arg(build->Total)
                        .arg(build->Finished ? build->Total : 0)
                        .toUtf8());
    // For a database the answer is the number of steps done, and -1 once it is finished. With 40
    // steps a device may read 12, then 31, then -1.
    return Plain(build->Finished ? QByteArray("-1") : QByteArray::number(build->Done.load()));
}

TRouteAnswer TDemoServers::DownloadDatabase(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    const bool update = Value(request, "update") == "true";
    const auto build = Build(update ? UpdateKey(request) : DatabaseKey(*empresa));
    // Tested before any call of Size or Read, since both use members that the building thread
    // sets.
    if (!build || !build->Finished)
        return Refused(QStringLiteral("O arquivo ainda não está pronto."), 404);
    const qint64 start = Value(request, "start").toLongLong();
    const qint64 range = Value(request, "range").toLongLong();
    // A range may pass the end: with 1000 bytes, start 900 and range 200 give the last 100. A
    // start of 1000 is refused, so a device has to stop at the size it was told.
    if (start < 0 || range <= 0 || start >= build->Size())
        return Refused(QStringLiteral("Intervalo inválido."), 400);
    const QByteArray chunk = build->Read(start, range);
    // The checksum covers this chunk alone and follows it directly, so each chunk can be checked
    // and fetched again by itself.
    return Bytes(chunk + Checksum::CRC32Hex(chunk).toLatin1());
}

TRouteAnswer TDemoServers::CRC(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    const auto build = Build(DatabaseKey(*empresa));
    // Answers with an empty text, not an error, while there is no finished database.
    if (!build || !build->Finished)
        return Plain({});
    const qint64 size = Value(request, "size").toLongLong();
    // With a size, the checksum covers only that many bytes from the start, which suits a partly
    // downloaded file. Without one it covers the whole database.
    return Plain(Checksum::CRC32Hex(build->Read(0, size > 0 ? size : build->Size())).toLatin1());
}

TRouteAnswer TDemoServers::Download(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    const QString arquivo = Value(request, "arquivo");
    const QString id = Value(request, "id");
    // Size questions and requests with a start belong to videos. Pictures are sent whole in one
    // answer.
    if (Value(request, "filesize") == "true" || !Value(request, "start").isEmpty())
        return Video(request, *empresa);
    // Stays empty for an unknown kind or an unknown variant id, and then ends in the 404 below
    // without asking for pictures.
    QString key;
    if (arquivo == "padronizacao")
        key = ChavePadronizacao(*empresa, id);
    else if (arquivo == "detalhe" || arquivo == "marketing" || arquivo == "detalhe360")
        key = arquivo + "/" + id;
    const std::optional<TDemoPictureBytes> bytes =
        key.isEmpty() ? std::nullopt : FPictures.Bytes(*empresa, key);
    if (!bytes)
        return Refused(QStringLiteral("Arquivo não encontrado."), 404);
    // These frames have no thumbnail, so the picture is sent bare, without the size header of the
    // other kinds.
    if (arquivo == "detalhe360")
        return Bytes(bytes->Imagem);
    // Two eight-byte sizes come first, then the medium, small and full pictures. With thumbnails
    // of 9000 and 3000 bytes, the medium starts at 16, the small at 9016 and the full picture at
    // 12016. The full picture has no size of its own: it is what remains.
    if (Value(request, "size") == "3")
        return Bytes(DoubleLE(bytes->ThumbMed.size()) + DoubleLE(bytes->Thumb.size()) + bytes->ThumbMed +
                     bytes->Thumb + bytes->Imagem);
    // The shorter form has one size: with a thumbnail of 3000 bytes, the full picture starts at
    // 3008.
    return Bytes(DoubleLE(bytes->Thumb.size()) + bytes->Thumb + bytes->Imagem);
}

QString TDemoServers::ChavePadronizacao(const TDemoCompany& empresa, const QString& id) {
    QMutexLocker lock(&FLock);
    // The index from record id to picture key is made at the first request for a company and kept.
    // Finding and filling happen under one lock, so no request sees it half filled.
    auto chaves = FChavesPadronizacao.find(&empresa);
    if (chaves == FChavesPadronizacao.end()) {
        chaves = FChavesPadronizacao.insert(&empresa, {});
        for (const TDemoRecord& record : empresa.Tabela("padronizacoes").Records)
            chaves->insert(record.Str("ID"),
                           "padronizacao/" + record.Str("PROD_PA") + "/" + record.Str("COD_PA"));
    }
    // An unknown id gives an empty key, which Download treats as not found.
    return chaves->value(id);
}

void TDemoServers::FalharPedacos(TFalhaVideo falha) {
    // Requests may be reading the function on other threads while it is exchanged. Setting an
    // empty one ends the simulated failures.
    QMutexLocker lock(&FLock);
    FFalhaVideo = std::move(falha);
}

TRouteAnswer TDemoServers::Video(const TReceivedRequest& request, const TDemoCompany& empresa) {
    const QString arquivo = Value(request, "arquivo");
    const QString id = Value(request, "id");
    const auto video = empresa.Videos.constFind(arquivo + "/" + id);
    // A video the world does not have has no bytes: the client then fetches nothing.
    if (Value(request, "filesize") == "true")
        return Plain(video == empresa.Videos.constEnd() ? QByteArray("0")
                                                        : QByteArray::number(video->Tamanho));
    const qint64 start = Value(request, "start").toLongLong();
    const qint64 range = Value(request, "range").toLongLong();
    if (video == empresa.Videos.constEnd())
        return Refused(QStringLiteral("Arquivo não encontrado."), 404);
    if (start < 0 || range <= 0 || start >= video->Tamanho)
        return Refused(QStringLiteral("Intervalo inválido."), 400);
    TFalhaVideo falha;
    {
        QMutexLocker lock(&FLock);
        // Copied under the lock but called after it is released, so the function may take its time
        // or call FalharPedacos without blocking.
        falha = FFalhaVideo;
    }
    const TFalhaPedaco modo = falha ? falha(arquivo, id, start) : TFalhaPedaco::Nenhuma;
    // A successful answer with no content at all, not even a checksum.
    if (modo == TFalhaPedaco::SemDados)
        return Bytes({});
    QByteArray chunk = DemoVideoBytes(*video).mid(start, range);
    // Taken before the damage below, so that the checksum sent belongs to the right bytes and not
    // to the ones delivered.
    const QByteArray crc = Checksum::CRC32Hex(chunk).toLatin1();
    // Changing one byte is enough, since an XOR with a value other than zero always alters it. The
    // range check above keeps the start inside the video, so there is a first byte to change.
    if (modo == TFalhaPedaco::CRCErrado)
        chunk[0] = char(chunk[0] ^ 0x5A);
    return Bytes(chunk + crc);
}

TRouteAnswer TDemoServers::ProntaEntrega(const TReceivedRequest& request) {
    const TDemoCompany* empresa = Empresa(request);
    if (empresa == nullptr)
        return Refused(QStringLiteral("Sessão inválida."));
    // "null" (or nothing) leaves a filter open.
    const auto filtro = [&request](const QString& nome) {
        // An open filter becomes an empty text, which the comparisons below skip.
        const QString valor = Value(request, nome).trimmed();
        return valor.compare("null", Qt::CaseInsensitive) == 0 ? QString() : valor;
    };
    const QString ref = filtro("ref"), padroniz = filtro("padroniz"), marca = filtro("marca"),
                  linha = filtro("linha");
    QJsonArray answer;
    for (const TDemoEstoque& estoque : empresa->Estoque) {
        // All filters given must match. The reference ignores case, so "ab12" finds "AB12", while
        // the other three must be equal to the letter.
        if ((!ref.isEmpty() && estoque.Produto.compare(ref, Qt::CaseInsensitive) != 0) ||
            (!padroniz.isEmpty() && estoque.Padron != padroniz) ||
            (!marca.isEmpty() && estoque.Marca != marca) || (!linha.isEmpty() && estoque.Linha != linha))
            continue;
        answer.append(QJsonObject{{"PROD", estoque.Produto},
                                  {"DESCPROD", estoque.DescProd},
                                  {"PADRON", estoque.Padron},
                                  {"DESCPAD", estoque.DescPad},
                                  {"MARCA_ES", estoque.Marca},
                                  {"DESCMARCA", estoque.DescMarca},
                                  {"COD_ESTOQUE", estoque.CodEstoque},
                                  {"AVULSO", estoque.Avulso},
                                  {"AGRUPAMENTO", estoque.Agrupamento},
                                  {"CAIXAS", estoque.Caixas},
                                  {"NUMERACAO", estoque.Numeracao},
                                  {"GRADE", estoque.Grade}});
    }
    // When nothing matches, the answer is an empty array and not an error.
    return Json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}
