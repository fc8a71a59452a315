/*
 * Moves queue rows and the records behind them through their states. A fixed table keyed by the
 * type letter supplies the record's table, title, value column and answer key, so the same
 * statements serve orders, customers and visits. A row goes from 'A' to 'E' when accepted, then to
 * 'R' when confirmed or 'F' when refused, while its record goes to 'E', then 'R' or back to 'A'.
 * The failure counters and the waiting note touch the queue row alone and leave both states as
 * they are.
 */
#include "server/uProtocolo.h"

#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Exception.h"
#include "server/uJSONValor.h"

#include <QDateTime>

namespace {

// AguardarCliente both appends this text and looks for it at the end of the message, so rows that
// carry an older wording would be noted a second time after a change here.
const QString NotaAguardandoCliente = QStringLiteral(" (Aguardando a sincronia do cliente)");

struct TTipoRegistro {
    const char* Tipo;
    const char* Tabela;
    const char* Titulo;
    const char* CampoValor; // the record's column that takes the confirmed value
    const char* ChaveValor; // the answer's key of that value
    const char* TextoSucesso;
};

// "P" and "E" share the table pedido and differ in their texts, so the table name alone does not
// give the type back. Tabela and CampoValor are placed straight into SQL text and must stay plain
// identifiers.
const TTipoRegistro Tipos[] = {
    {"P", "pedido", "Pedido ", "numero", "NUM_PV", "O pedido foi enviado com sucesso. O número do pedido é "},
    {"E", "pedido", "Pronta Entrega ", "numero", "NUM_PV",
     "Pedido de Pronta Entrega processado com sucesso. O número do pedido é "},
    {"C", "cliente", "Cliente ", "codigofabrica", "COD_CL",
     "O cliente foi enviado com sucesso. O código do cliente na fábrica é "},
    {"V", "visita", "Visita ", "codigofabrica", "ID_CV",
     "A visita foi enviada com sucesso. O código da visita na fábrica é "},
};

// The letter must match exactly, case included. An unknown one raises instead of giving a default,
// so no statement is built with a wrong table.
const TTipoRegistro& Tipo(const QString& tipo) {
    for (const TTipoRegistro& registro : Tipos)
        if (tipo == QLatin1String(registro.Tipo))
            return registro;
    throw Exception(QString("Tipo de registro desconhecido na fila de sincronização: \"%1\".").arg(tipo));
}

// A table name cannot be a bound parameter, hence the text substitution. The record is found by
// linha.Chave; linha.Codigo is the key of the queue row.
void SituacaoRegistro(TConnection& banco, const TLinhaProtocolo& linha, const QString& situacao) {
    banco.ExecSQL(
        QString("UPDATE %1 SET situacao = :situacao WHERE codigo = :codigo").arg(Tipo(linha.Tipo).Tabela),
        {{"situacao", situacao}, {"codigo", linha.Chave}});
}

} // namespace

TRespostaProtocolo LerRespostaProtocolo(const QString& texto) {
    TRespostaProtocolo resposta;
    resposta.Json = std::make_shared<TJSONObject>(texto);
    // Without this check a missing code could pass for 0, which the synchronisation treats as
    // success.
    if (!resposta.Json->has("codErro"))
        throw Exception("Resposta do servidor sem o código de retorno.");
    resposta.CodErro = resposta.Json->getInt("codErro");
    resposta.Erro = resposta.Json->optString("erro");
    return resposta;
}

qint64 NumeroProtocolo(const TRespostaProtocolo& resposta) {
    const std::optional<qint64> numero = InteiroDoValor(*resposta.Json, "protocolo");
    // Negative numbers count as none too: 512 stays 512, while 0 and -3 both give 0.
    return numero && *numero > 0 ? *numero : 0;
}

namespace Protocolo {

QString TabelaRegistro(const QString& tipo) {
    return Tipo(tipo).Tabela;
}

QString Titulo(const QString& tipo, int chave) {
    return Tipo(tipo).Titulo + QString::number(chave);
}

QString Agora() {
    // Local time without a zone. FalhasEnvio parses data_falha with this same pattern, so the two
    // must change together.
    return QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
}

void Enfileirar(TConnection& banco, const QString& tipo, int chave, const QString& nome) {
    TTransaction transacao(banco);
    banco.ExecSQL(
        "INSERT INTO protocolo (tipo, data, chave, situacao, nome, lido, msg_notificacao, "
        "titulo_notificacao) VALUES (:tipo, :data, :chave, 'A', :nome, 0, 'Sincronizando.', :titulo)",
        {{"tipo", tipo},
         {"data", Agora()},
         {"chave", chave},
         {"nome", nome},
         {"titulo", Titulo(tipo, chave)}});
    // SituacaoRegistro reads just the type and the key, so the row's new codigo need not be
    // fetched.
    TLinhaProtocolo registro;
    registro.Tipo = tipo;
    registro.Chave = chave;
    SituacaoRegistro(banco, registro, "E");
    transacao.Commit();
}

void Aceitar(TConnection& banco, const TLinhaProtocolo& linha, qint64 protocolo, const QString& retorno) {
    TTransaction transacao(banco);
    // State 'E' makes the next pass poll for this row instead of sending it again. A protocol of 0
    // is bound as a null value, and lido = 0 marks the new message unread.
    banco.ExecSQL("UPDATE protocolo SET situacao = 'E', protocolo = :protocolo, "
                  "msg_notificacao = 'Enviado. Aguardando confirmação.', msg_retorno = :retorno, lido = 0, "
                  "titulo_notificacao = :titulo WHERE codigo = :codigo",
                  {{"protocolo", protocolo > 0 ? QVariant(protocolo) : QVariant()},
                   {"retorno", retorno},
                   {"titulo", Titulo(linha.Tipo, linha.Chave)},
                   {"codigo", linha.Codigo}});
    SituacaoRegistro(banco, linha, "E");
    transacao.Commit();
}

void Recusar(TConnection& banco, const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta,
             bool lido) {
    TTransaction transacao(banco);
    // The row leaves the 'A' and 'E' states that FalhasEnvio lists, and the gateway's text serves
    // both as notification and as stored return.
    banco.ExecSQL("UPDATE protocolo SET situacao = 'F', cod_retorno = :cod, msg_notificacao = :erro, "
                  "msg_retorno = :erro, lido = :lido, titulo_notificacao = :titulo WHERE codigo = :codigo",
                  {{"cod", resposta.CodErro},
                   {"erro", resposta.Erro},
                   {"lido", lido ? 1 : 0},
                   {"titulo", Titulo(linha.Tipo, linha.Chave)},
                   {"codigo", linha.Codigo}});
    SituacaoRegistro(banco, linha, "A");
    transacao.Commit();
}

QString ValorConfirmado(const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta) {
    // For a "C" row the key is COD_CL, for example.
    const QString chave = Tipo(linha.Tipo).ChaveValor;
    if (!resposta.Json->has(chave))
        throw Exception(QString("Resposta do servidor sem \"%1\".").arg(chave));
    return TextoDoValor(*resposta.Json, chave);
}

void Confirmar(TConnection& banco, const TLinhaProtocolo& linha, const TRespostaProtocolo& resposta,
               const QString& mensagem) {
    const TTipoRegistro& tipo = Tipo(linha.Tipo);
    // Read before the transaction begins: an answer without the value raises here with nothing
    // written.
    const QString valor = ValorConfirmado(linha, resposta);
    TTransaction transacao(banco);
    banco.ExecSQL(
        "UPDATE protocolo SET situacao = 'R', cod_retorno = :cod, msg_retorno = :retorno, "
        "msg_notificacao = :mensagem, lido = 0, titulo_notificacao = :titulo WHERE codigo = :codigo",
        {{"cod", resposta.CodErro},
         {"retorno", resposta.Erro},
         {"mensagem", mensagem.isEmpty() ? tipo.TextoSucesso + valor : mensagem},
         {"titulo", Titulo(linha.Tipo, linha.Chave)},
         {"codigo", linha.Codigo}});
    // For a "V" row this becomes UPDATE visita SET codigofabrica = :valor; the value itself is
    // bound, as it comes from the answer.
    banco.ExecSQL(QString("UPDATE %1 SET %2 = :valor, situacao = 'R' WHERE codigo = :codigo")
                      .arg(tipo.Tabela, tipo.CampoValor),
                  {{"valor", valor}, {"codigo", linha.Chave}});
    transacao.Commit();
}

void AguardarCliente(TConnection& banco, const TLinhaProtocolo& linha) {
    // A held order comes back in later passes, and each would lengthen the message without this
    // test. It relies on linha.Mensagem having been read from the row after the last note.
    if (linha.Mensagem.endsWith(NotaAguardandoCliente))
        return;
    // In SQL, NULL joined to a text gives NULL, so coalesce keeps the note when there is no
    // message yet.
    banco.ExecSQL("UPDATE protocolo SET msg_notificacao = coalesce(msg_notificacao, '') || :nota "
                  "WHERE codigo = :codigo",
                  {{"nota", NotaAguardandoCliente}, {"codigo", linha.Codigo}});
}

void RegistrarFalha(TConnection& banco, const TLinhaProtocolo& linha, const QString& mensagem) {
    // The count is raised from the stored value and not from linha.Falhas, which may be older;
    // coalesce lets a NULL count become 1.
    banco.ExecSQL("UPDATE protocolo SET falhas = coalesce(falhas, 0) + 1, msg_falha = :mensagem, "
                  "data_falha = :data WHERE codigo = :codigo",
                  {{"mensagem", mensagem}, {"data", Agora()}, {"codigo", linha.Codigo}});
}

void EsquecerFalhas(TConnection& banco, const TLinhaProtocolo& linha) {
    // The falhas > 0 condition spares a write on rows with nothing to clear.
    banco.ExecSQL("UPDATE protocolo SET falhas = 0, msg_falha = NULL, data_falha = NULL "
                  "WHERE codigo = :codigo AND falhas > 0",
                  {{"codigo", linha.Codigo}});
}

QList<TFalhaEnvio> FalhasEnvio(TConnection& banco) {
    // The type letters sort as C, E, P, V, which puts customers first. Refused and confirmed rows
    // are left out even if their count is above 0.
    TQuery consulta(&banco, "SELECT tipo, chave, nome, falhas, msg_falha, data_falha FROM protocolo "
                            "WHERE situacao IN ('A', 'E') AND falhas > 0 ORDER BY tipo, chave");
    consulta.Open();
    QList<TFalhaEnvio> falhas;
    for (; !consulta.Eof(); consulta.Next()) {
        // Turns NULL into an empty text; an empty data_falha then parses to an invalid date, which
        // TextoFalha leaves out.
        const auto texto = [&](const char* campo) {
            const TField valor = consulta.FieldByName(campo);
            return valor.IsNull() ? QString() : valor.AsString();
        };
        falhas.append({texto("tipo"), consulta.FieldByName("chave").AsInteger(), texto("nome"),
                       consulta.FieldByName("falhas").AsInteger(), texto("msg_falha"),
                       QDateTime::fromString(texto("data_falha"), "yyyy-MM-dd hh:mm:ss")});
    }
    return falhas;
}

// With one try and no valid date the result is "1 tentativa sem sucesso: " followed by the
// message.
QString TextoFalha(const TFalhaEnvio& falha) {
    const QString tentativas = falha.Tentativas == 1
                                   ? QStringLiteral("1 tentativa sem sucesso")
                                   : QStringLiteral("%1 tentativas sem sucesso").arg(falha.Tentativas);
    const QString quando = falha.Data.isValid()
                               ? QStringLiteral(", a última em ") + falha.Data.toString("dd/MM/yyyy HH:mm")
                               : QString();
    return tentativas + quando + ": " + falha.Mensagem;
}

} // namespace Protocolo
