#pragma once
// The upload queue of a company database (table PROTOCOLO): reading the gateway's answers to a send
// or a poll, and writing each outcome into the queue row and into the record it stands for, both in one
// transaction. Any thread, on a connection that thread owns.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class TConnection;
class TJSONObject;

// The gateway's answer to "protocolo/novoprotocolo" or to a poll.
struct TRespostaProtocolo {
    int CodErro = 0;
    QString Erro;
    std::shared_ptr<TJSONObject> Json;
};

// Reads the answer; one that is not a JSON object or has no "codErro" raises: it is no answer to act on.
TRespostaProtocolo LerRespostaProtocolo(const QString& texto);

// The protocol number of an accepting answer; 0 when it carries no usable one (absent, empty, 0, not a
// whole number). Such an answer still accepts the record: it must not be sent again.
qint64 NumeroProtocolo(const TRespostaProtocolo& resposta);

// One row of the queue.
struct TLinhaProtocolo {
    int Codigo = 0;
    QString Tipo; // "P" order, "C" customer, "V" visit, "E" ready-stock order
    int Chave = 0;
    QString Situacao;
    qint64 Protocolo = 0; // 0 while the gateway has given none
    QString Mensagem;     // msg_notificacao
    int Falhas = 0;       // tries that failed in a row
};

namespace Protocolo {

// "pedido", "cliente" or "visita": the record's table, and the word of its poll path.
QString TabelaRegistro(const QString& tipo);
// "Pedido 12", "Cliente 3", "Visita 7", "Pronta Entrega 12".
QString Titulo(const QString& tipo, int chave);
// Now as the queue stores it: "yyyy-mm-dd hh:nn:ss".
QString Agora();

// Queues a record in state 'A' and marks the record sent ('E').
void Enfileirar(TConnection& banco, const QString& tipo, int chave, const QString& nome);
// The send was accepted: the row waits for its confirmation, the record stays sent. A protocol of 0 (the
// gateway gave none) is stored as none, and the polls ask without one.
void Aceitar(TConnection& banco, const TLinhaProtocolo& linha, qint64 protocolo, const QString& retorno);
// The gateway refused the record: the row fails with its text, the record goes back to 'A' to be edited.
void Recusar(TConnection& banco, const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta,
             bool lido = false);
// The gateway confirmed: the record takes the number or code it gave, and the row says so. The message is
// the type's own success text unless one is given.
void Confirmar(TConnection& banco, const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta,
               const QString& mensagem = {});
// The value the confirmation carries for the row's type (NUM_PV, COD_CL or ID_CV); raises when absent.
QString ValorConfirmado(const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta);
// An order held until its customer has a company code: noted once in the row's message.
void AguardarCliente(TConnection& banco, const TLinhaProtocolo& linha);

// A try at the row that ended before any answer of the gateway could be acted on (no connection, an
// error page, an unreadable answer, a broken record): counted in the row with its message and time, so
// that the synchronisation window can tell the representative. The row keeps its state.
void RegistrarFalha(TConnection& banco, const TLinhaProtocolo& linha, const QString& mensagem);
// A try at the row went through: the failures counted before are forgotten.
void EsquecerFalhas(TConnection& banco, const TLinhaProtocolo& linha);

// A queued record whose last try failed.
struct TFalhaEnvio {
    QString Tipo;
    int Chave = 0;
    QString Nome;
    int Tentativas = 0;
    QString Mensagem;
    QDateTime Data;
};
// The queued rows ('A' or 'E') whose last try failed, customers first, as the window lists them.
QList<TFalhaEnvio> FalhasEnvio(TConnection& banco);
// What the representative reads of one: "3 tentativas sem sucesso, a última em 17/12/2026 21:05: <mensagem>".
QString TextoFalha(const TFalhaEnvio& falha);

} // namespace Protocolo
