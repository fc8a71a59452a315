/*
 * Sends a ready-stock order and follows it until the company decides or the wait runs out.
 * EnviarProntaEntrega stores the order locally and copies what the sending needs; a background
 * task then opens a session, obtains a protocol, records it and polls for the confirmation. The
 * task reaches the database and the messages only through NaTela, by way of NoBanco and Mensagem.
 * The order's row in protocolo ties the steps together: an order without one is deleted at the
 * start of the next send.
 */
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Transaction.h"
#include "platform/net/HTTPCancel.h"
#include "platform/sys/Background.h"
#include "server/LogCategory.h"
#include "server/uAvisoOcupado.h"
#include "server/uDmServices.h"
#include "server/uProtocolo.h"
#include "server/uTempos.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <optional>

namespace {

constexpr int TentativasProtocolo = 4;
// The first poll goes out at once, so thirteen polls have twelve pauses of ProntaEntregaConsulta
// between them.
constexpr int ConsultasProntaEntrega = 13;

// Ready-stock orders stored by an earlier call that never obtained a protocol, with every child row.
void ExcluirProntaEntregaSemProtocolo(TConnection& banco) {
    // The null test is needed: with one null in the list, NOT IN is never true in SQL and no order
    // would be found.
    static const QString SemProtocolo =
        "SELECT codigo FROM pedido WHERE prontaentrega = 1 AND codigo NOT IN "
        "(SELECT DISTINCT chave FROM protocolo WHERE tipo = 'E' AND chave IS NOT NULL)";
    // One transaction, so that a failure halfway leaves no order stripped of some of its rows. The
    // order of the deletions matters: the first two find their rows through pedidoitem and all of
    // them through pedido, so pedido goes last.
    TTransaction transacao(banco);
    banco.ExecSQL(
        "DELETE FROM pedidopersonalizacoes WHERE item IN (SELECT codigo FROM pedidoitem WHERE pedido IN (" +
        SemProtocolo + "))");
    banco.ExecSQL(
        "DELETE FROM pedidoitemgrade WHERE pedidoitem IN (SELECT codigo FROM pedidoitem WHERE pedido IN (" +
        SemProtocolo + "))");
    banco.ExecSQL("DELETE FROM pedidoitem WHERE pedido IN (" + SemProtocolo + ")");
    banco.ExecSQL("DELETE FROM pedidoparcelas WHERE pedido IN (" + SemProtocolo + ")");
    banco.ExecSQL("DELETE FROM pedido WHERE codigo IN (" + SemProtocolo + ")");
    transacao.Commit();
}

} // namespace

// A negative duration is raised to zero, because a QDeadlineTimer given -1 never expires. The
// caller is not told whether the time ran out or the sending was cancelled.
void TdmServices::Esperar(int milissegundos) {
    // In short steps, so that a module that is closing is not kept waiting for a pause to end.
    const QDeadlineTimer fim(std::max(0, milissegundos));
    // Steps last at most 50 ms, and at least 1 ms so that the loop does not spin when the
    // remaining time rounds down to zero.
    while (!fim.hasExpired() && !FCancelarEnvio->Cancelled())
        QThread::msleep(quint64(std::clamp<qint64>(fim.remainingTime(), 1, 50)));
}

void TdmServices::Mensagem(const QString& texto, TMsgDlgType tipo) {
    NaTela([&] { MessageBoxSys(texto, tipo, mbOK); });
}

// Runs the work on the company connection through NaTela. The callers read what the work wrote
// into their locals, such as the new row's code, so it must have finished when this returns.
void TdmServices::NoBanco(const std::function<void(TConnection&)>& trabalho) {
    NaTela([&] { trabalho(dmGlobal->sqlConn().Connection()); });
}

struct TdmServices::TProntaEntrega {
    // The order's key in pedido, stored as chave in its protocolo row.
    int Codigo = 0;
    QString Nome;  // the customer's name and tax number, as the notification names them
    QString Envio; // the order's upload text
    TConfig Config;
    TProxySettings Proxy;
};

// A failure before the task starts calls aoTerminar(false) directly, before this method returns;
// from then on the outcome comes through Background::Run.
void TdmServices::EnviarProntaEntrega(TPedido& pedido, QWidget* layout, QObject* dono,
                                      std::function<void(bool aceito)> aoTerminar) {
    TProntaEntrega envio;
    try {
        envio.Config = ConfigAtual();
        envio.Proxy = ProxyAtual();
        TConnection& banco = dmGlobal->sqlConn().Connection();
        // Must come before GravarPedido: the order about to be stored has no protocol yet and
        // would be deleted too.
        ExcluirProntaEntregaSemProtocolo(banco);
        // Codes left from an earlier save may name rows just deleted above, so the order and its
        // items drop them before being stored.
        pedido.FCodigo = 0;
        for (int i = 0; i < pedido.FListaCompra->Count(); ++i)
            pedido.FListaCompra->getItem(i)->FCodigo = 0;
        dmSincronia->GravarPedido(pedido);
        // Read only after the save, as the code was 0 until then.
        envio.Codigo = pedido.FCodigo;
        envio.Nome = pedido.FCliente->FNome + " (" + pedido.FCliente->FCNPJ + ")";
        envio.Envio = pedido.toJSON(false);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Pronta entrega não gravada para o envio:" << e.what();
        EsconderOcupado();
        aoTerminar(false);
        return;
    }
    // The task takes the copy only: the order stays the screens', which may change or free it meanwhile.
    FEnvioProntaEntrega = Background::Run(
        dono,
        [this, envio, layout = QPointer<QWidget>(layout)] {
            return InserirProtocoloProntaEntrega(envio, layout);
        },
        aoTerminar, [aoTerminar](const QString&) { aoTerminar(false); });
}

QString TdmServices::PostProtocolo(TQKNetHTTPRequest& request, const QString& url,
                                   const UrlEncoding::TFields& campos) {
    return request.Post(url, campos).ContentAsString();
}

// Returns true once the company has accepted the order, even if no confirmation came in time, and
// false when no protocol was obtained or the order was refused, at once or in a poll.
bool TdmServices::InserirProtocoloProntaEntrega(const TProntaEntrega& envio,
                                                const QPointer<QWidget>& layout) {
    bool resultado = false;
    try {
        TConfig config = envio.Config;
        // The task's own client, behind the proxy as it stood when the send started; closing the module
        // cancels its exchanges.
        TNetHTTPClient cliente;
        cliente.SetProxy(envio.Proxy);
        cliente.Cancel = FCancelarEnvio;
        TQKNetHTTPRequest request(&cliente);
        const QString gateway = config.getGatewayUtilizar();

        QString sessao;
        try {
            const QString resposta = request.Get(gateway + "sistema/login").ContentAsString();
            Esperar(TemposServidor.EsperaResposta);
            // Drops the first and last characters of the answer: five characters such as "abc"
            // with its quotes give abc. An answer shorter than two characters gives an empty
            // session.
            sessao = resposta.size() >= 2 ? resposta.mid(1, resposta.size() - 2) : QString();
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Sessão para a pronta entrega não obtida:" << e.what();
            NaTela(EsconderOcupado);
            Mensagem("Falha ao conectar ao servidor da empresa, verifique sua conexão com a internet.",
                     TMsgDlgType::mtError);
            return false;
        }
        const QString sufixoSessao = "?sessao=" + UrlEncoding::Encode(sessao);

        const UrlEncoding::TFields campos{{"repres", QString::number(config.FRepresentante.FCodigo)},
                                          {"operacao", "INCLUIRPRONTAENTREGA_MOBILE"},
                                          {"envio", envio.Envio},
                                          {"versao", config.FVersaoApp}};
        std::optional<TRespostaProtocolo> aceite;
        // Only an exception leads to another try. An answer that could be read ends the loop even
        // when it carries an error code, so a refusal is not sent again.
        for (int tentativa = 0; tentativa < TentativasProtocolo && !aceite; ++tentativa) {
            try {
                request.UpdateTimeOut(TemposServidor.ProntaEntregaTimeOut,
                                      TemposServidor.ProntaEntregaTimeOut);
                const QString texto =
                    PostProtocolo(request, gateway + "protocolo/novoprotocolo" + sufixoSessao, campos);
                Esperar(TemposServidor.EsperaResposta);
                aceite = LerRespostaProtocolo(texto);
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Tentativa de envio da pronta entrega falhou:" << e.what();
            }
        }
        if (!aceite) {
            NaTela(EsconderOcupado);
            Mensagem("Falha na geração do protocolo de pronta entrega, verifique sua conexão com a internet.",
                     TMsgDlgType::mtError);
            return false;
        }
        // Here any code but 0 is a refusal, -1 included, unlike in the polls below. No protocolo
        // row is written, so the stored order is deleted at the next send.
        if (aceite->CodErro != 0) {
            Mensagem(aceite->Erro, TMsgDlgType::mtError);
            NaTela(EsconderOcupado);
            return false;
        }
        // Accepted, with or without a protocol number: the company holds the order from here on, so its row
        // must exist, or the next call would delete the local order.
        TLinhaProtocolo linha;
        // The same type the deletion of orders without a protocol looks for; another value here
        // would leave this order open to it.
        linha.Tipo = "E";
        linha.Chave = envio.Codigo;
        linha.Protocolo = NumeroProtocolo(*aceite);
        // Set before the row is written, so an exception from here on still reports the order as
        // accepted.
        resultado = true;
        // A missing protocol number is stored as null rather than 0.
        NoBanco([&](TConnection& banco) {
            banco.ExecSQL("INSERT INTO protocolo (tipo, data, chave, situacao, nome, lido, msg_notificacao, "
                          "titulo_notificacao, protocolo) VALUES ('E', :data, :chave, 'P', :nome, 0, "
                          "'Enviado. Aguardando confirmação.', :titulo, :protocolo)",
                          {{"data", Protocolo::Agora()},
                           {"chave", linha.Chave},
                           {"nome", envio.Nome},
                           {"titulo", Protocolo::Titulo("E", linha.Chave)},
                           {"protocolo", linha.Protocolo > 0 ? QVariant(linha.Protocolo) : QVariant()}});
            // Read in the same piece of work as the insert, before another insert on this
            // connection can change it. The last update below finds the row by this code.
            linha.Codigo = int(banco.LastInsertRowId());
        });

        // Without a number there is nothing to ask by here: the order waits in the queue of the background
        // thread, whose polls ask for it.
        const int consultas = linha.Protocolo > 0 ? ConsultasProntaEntrega : 0;
        if (consultas > 0)
            NaTela([&] {
                MostrarOcupado(
                    layout, "Aguarde. Consultando protocolo de pronta entrega. Este processo pode demorar.");
            });
        const UrlEncoding::TFields consulta{{"repres", QString::number(config.FRepresentante.FCodigo)},
                                            {"protocolo", QString::number(linha.Protocolo)}};
        // Keeps the last answer that could be read: if the twelfth poll says -1 and the thirteenth
        // fails, the -1 still stands.
        std::optional<TRespostaProtocolo> ultima;
        for (int vez = 1; vez <= consultas; ++vez) {
            if (vez > 1)
                Esperar(TemposServidor.ProntaEntregaConsulta);
            try {
                const QString texto =
                    PostProtocolo(request, gateway + "pedidos/consultarprotocolo" + sufixoSessao, consulta);
                Esperar(TemposServidor.EsperaResposta);
                ultima = LerRespostaProtocolo(texto);
                // Only -1 keeps the polling going; any other code ends it.
                if (ultima->CodErro != -1)
                    break;
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Consulta da confirmação da pronta entrega falhou:" << e.what();
                // Earlier failures are only logged, since another poll follows. After this message
                // the order still goes to the waiting branch, unless an earlier answer decided it.
                if (vez == consultas)
                    Mensagem(
                        "Falha na confirmação do protocolo de pronta entrega, verifique sua conexão com a "
                        "internet.",
                        TMsgDlgType::mtError);
            }
        }

        // A confirmation without its number is no decision: the background thread polls again.
        QString numero;
        if (ultima && ultima->CodErro == 0) {
            try {
                // Taken before anything is written, so that a confirmation it rejects can still be
                // turned into no answer and the order left waiting.
                numero = Protocolo::ValorConfirmado(linha, *ultima);
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Confirmação da pronta entrega sem número:" << e.what();
                ultima.reset();
            }
        }
        // A positive code refuses the order and 0 confirms it. No answer, -1 and any other
        // negative code fall to the last branch.
        if (ultima && ultima->CodErro > 0) {
            // Takes back the acceptance set above, so the caller hears of the refusal.
            resultado = false;
            NoBanco([&](TConnection& banco) { Protocolo::Recusar(banco, linha, *ultima, true); });
            Mensagem("Falha ao gravar o pedido de Pronta entrega.\n\r" + ultima->Erro, TMsgDlgType::mtError);
        } else if (ultima && ultima->CodErro == 0) {
            NoBanco([&](TConnection& banco) {
                Protocolo::Confirmar(
                    banco, linha, *ultima,
                    "O pedido de pronta entrega foi processado com sucesso. O número do pedido é " + numero);
            });
            Mensagem("Pedido de Pronta Entrega processado com sucesso.\n\rNúmero: " + numero,
                     TMsgDlgType::mtInformation);
        } else {
            NoBanco([&](TConnection& banco) {
                // Moves the row from the 'P' it was inserted with to 'E'; while this method was
                // still polling, it stayed at 'P'.
                banco.ExecSQL("UPDATE protocolo SET situacao = 'E' WHERE codigo = :codigo",
                              {{"codigo", linha.Codigo}});
            });
            Mensagem("Pronta entrega em fila de validação na empresa.\n\rVerifique as Notificações para "
                     "acompanhar a confirmação.",
                     TMsgDlgType::mtInformation);
        }
    } catch (const std::exception& e) {
        // The result keeps the value it had: false before the acceptance, true after it unless a
        // refusal had already been read.
        qCWarning(lcServer) << "Envio da pronta entrega interrompido:" << e.what();
    }
    // Reached after a decision, a wait that ran out or a caught exception; the early returns above
    // hide the notice themselves.
    Avisar(EsconderOcupado);
    return resultado;
}
