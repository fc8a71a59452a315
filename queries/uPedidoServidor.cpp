/*
 * Fetches an order's PDF in two requests and stores it on disk. The first request yields a report
 * session, which the second one needs to get the document itself. Details of failed requests go to
 * the log, and the caller gets an Exception with the text for the user.
 */
#include "queries/uPedidoServidor.h"

#include "library/fmx/JSON.h"
#include "platform/net/NetHTTPException.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/Exception.h"
#include "queries/LogCategory.h"
#include "queries/uValoresConsulta.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString FalhaPedido = QStringLiteral("Falha ao gerar o pedido. Erro ao conectar com o servidor.");

} // namespace

QString BaseRelatorio(const QString& gateway) {
    // The greedy match runs to the last occurrence, and the lookahead keeps the word itself out:
    // "a/mobileservice/b" gives "a/".
    static const QRegularExpression ate(QStringLiteral(".*(?=mobileservice)"));
    const QRegularExpressionMatch achado = ate.match(gateway);
    return achado.hasMatch() ? achado.captured(0) : QString();
}

void BaixarPedidoServidor(TNetHTTPRequest& request, const TPedidoServidor& pedido,
                          const std::function<void()>& imprimindo) {
    QString primeira;
    QString sessao;
    try {
        const THTTPResponse resposta = request.Get(pedido.Base + "plexnode/pedido/gerarpdfpedido",
                                                   {{"sessao", pedido.Sessao}, {"pedido", pedido.Pedido}});
        primeira = resposta.ContentAsString();
        const std::unique_ptr<TJSONObject> objeto = LerObjeto(primeira);
        // Both conditions must hold; otherwise sessao stays empty, and that alone signals failure
        // further down.
        if (resposta.StatusCode == 200 && objeto)
            sessao = TextoJSON(*objeto, "sessao");
    } catch (const ENetHTTPException& e) {
        // A refusal's page still says what the server thought.
        qCWarning(lcQueries) << "Sessão do relatório do pedido" << pedido.Pedido << "recusada:" << e.Message();
        primeira = QString::fromUtf8(e.Body());
    } catch (const std::exception& e) {
        qCWarning(lcQueries) << "Sessão do relatório do pedido" << pedido.Pedido << "não obtida:" << e.what();
    }
    // The first answer goes with the message, for what the server said; once it held a session it
    // is left out, so that no session is ever shown.
    if (sessao.isEmpty())
        throw Exception(FalhaPedido + primeira.left(300));
    if (imprimindo)
        imprimindo();
    THTTPResponse documento;
    try {
        documento = request.Get(pedido.Base + "plexnode/reports/index.php/reportpedido/imprimir",
                                {{"tipo", "2"}, {"imprimirobs", "true"}, {"sessao", sessao}});
    } catch (const std::exception& e) {
        qCWarning(lcQueries) << "PDF do pedido" << pedido.Pedido << "não baixado:" << e.what();
        throw Exception(FalhaPedido);
    }
    // Only a PDF replaces the file; an error page keeps the previous document.
    if (documento.StatusCode != 200 || !documento.Body.startsWith("%PDF-"))
        throw Exception(FalhaPedido);
    // QSaveFile writes a temporary file beside the target, so the folder has to exist before open.
    QDir().mkpath(QFileInfo(pedido.Arquivo).absolutePath());
    QSaveFile arquivo(pedido.Arquivo);
    // The target is replaced only by commit. If opening, writing in full or committing fails, the
    // temporary file is dropped and the earlier document stays.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(documento.Body) != documento.Body.size() ||
        !arquivo.commit())
        throw Exception("Não foi possível gravar o arquivo " + pedido.Arquivo);
}
