/*
 * Brings the device's catalogue up to date from the gateway, either by taking a whole database or
 * by importing an update document. ImportarCatalogo gathers the settings into a TContextoCatalogo
 * and starts TarefaCatalogo in the background, which tests the connection, marks the company as
 * updating and picks the route. AtualizarCatalogo asks for a build, polls it, downloads the
 * document in parts, imports it, fetches its media and moves the stored dates when nothing failed.
 * FAtualizando stays true from the start until the closing step queued to the user-interface
 * thread, and the task reaches the screen through Avisar.
 */
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/sys/UiChannel.h"
#include "platform/sys/UiThread.h"
#include "server/LogCategory.h"
#include "server/uConfigManutencao.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uDownloadEmPartes.h"
#include "server/uFalhas.h"
#include "server/uLimites.h"
#include "server/uTempos.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Tries for a request that can be repeated whole: the build request and the size query. Polls of a
// running build are counted separately.
constexpr int TentativasPedido = 4;
// Polls of a build that fail one after another before the gateway counts as gone.
constexpr int PollsSemResposta = 30;

const QString FalhaConexao = QStringLiteral("Falha na atualização, verifique sua conexão com a internet.");
const QString FalhaSessao = QStringLiteral("Falha na sessão, verifique sua conexão com a internet.");
const QString SemDados = QStringLiteral("Não foi possível buscar os dados de atualização.");

// The update's form: the session, the user, and the date of each kind the device holds.
UrlEncoding::TFields CamposAtualizacao(TdmServices& services, const TContextoCatalogo& c) {
    // Type "G" sends the manager's code as repres with a fixed preposto of 0; other types send the
    // representative's code with the configured preposto.
    const bool gerente = c.Config.FTipoRepres == "G";
    const QString repres = QString::number(gerente ? c.Config.FGerente : c.Config.FRepresentante.FCodigo);
    const QString preposto = gerente ? QStringLiteral("0") : QString::number(c.Config.FPreposto.FCodigo);
    // Read once because data_tabela_preco and data_tabela_prazo both carry it. DataAtualizacao
    // gives an empty string when no date is stored.
    const QString tabelaPreco = services.DataAtualizacao("tabelapreco");
    return {{"sessao", c.Sessao},
            {"dbindex", c.DB},
            {"arquivo", "catalogo"},
            {"tipo", c.Config.FTipoRepres},
            {"repres", repres},
            {"preposto", preposto},
            {"data_cidades", services.DataAtualizacao("cidade")},
            {"data_cliente", services.DataAtualizacao("cliente")},
            {"lista_clientes", services.VerificarClientesAtualizacao()},
            {"data_cliente_atualizar", services.DataAtualizacao("clientesatualizar")},
            {"data_referencias", services.DataAtualizacao("referencia")},
            {"data_referencias_bloqueadas", services.DataAtualizacao("referencia_bloqueado")},
            {"data_padronizacao", services.DataAtualizacao("padronizacao")},
            {"data_padronizacao_bloqueada", services.DataAtualizacao("padronizacao_bloqueio")},
            {"data_grades", services.DataAtualizacao("referenciacaixa")},
            {"data_detalhes", services.DataAtualizacao("padronizacaodetalhe")},
            {"data_marketing", services.DataAtualizacao("marketing")},
            {"data_videos", services.DataAtualizacao("videos")},
            {"data_360", services.DataAtualizacao("detalhe360")},
            {"data_materiais", services.DataAtualizacao("materiais")},
            {"data_tabela_preco", tabelaPreco},
            {"lista_tabela_preco", services.VerificarTabelasPrecosAtualizacao()},
            {"data_tabela_preco_atualizar", services.DataAtualizacao("tabelaprecoatualizar")},
            {"data_tabela_prazo", tabelaPreco},
            {"data_detalhe_informacao", services.DataAtualizacao("detalhe_informacao")},
            {"utilizar_cidades_atendidas", c.CidadesAtendidas},
            {"resize", "3"},
            {"sarvelinko", c.Sarvelinko}};
}

// The update document's size in bytes as the gateway answers it; 0 when it cannot be read.
qint64 TamanhoDocumento(TContextoCatalogo& c, const UrlEncoding::TFields& campos) {
    // The result of Tentar is not needed: a failed conversion leaves 0 here, and so does a request
    // that raises before any answer is read.
    qint64 tamanho = 0;
    Tentar(TentativasPedido, [&] {
        const QString url =
            ComQuery(c.Base + "arquivos/verificar.php",
                     {{"update", "true"}, {"filesize", "true"}, {"sessao", c.Sessao}, {"dbindex", c.DB}});
        bool ok = false;
        // An answer that is not a plain number raises inside the lambda, so it uses up a try just
        // as a failed request does.
        tamanho = TextoDaResposta(c.Request.Post(url, campos).Body).trimmed().toLongLong(&ok);
        if (!ok)
            throw Exception(SemDados);
    });
    return tamanho;
}

// Rounds up, so a partial megabyte counts as a whole one: 1 byte gives 1, 1048576 bytes give 1 and
// 1048577 give 2.
qint64 MegaBytes(qint64 bytes) {
    constexpr qint64 MegaByte = 1048576;
    return (bytes + MegaByte - 1) / MegaByte;
}

// Why a document of that size cannot be taken into the folder; empty when it can.
QString TamanhoRecusado(qint64 tamanho, const QString& pasta) {
    const qint64 limite = LimitesServidor.TamanhoAtualizacao;
    if (tamanho > limite)
        return QString("Falha na atualização. A atualização tem %1 MB, acima do limite de %2 MB.")
            .arg(MegaBytes(tamanho))
            .arg(MegaBytes(limite));
    const QStorageInfo disco(pasta);
    // A volume that cannot be queried skips this check instead of refusing the update. The size is
    // shown rounded up and the free space rounded down, so 10.4 MB against 10.2 MB free reads as
    // 11 against 10 rather than as two equal numbers.
    if (disco.isValid() && tamanho > disco.bytesAvailable())
        return QString("Falha na atualização. A atualização tem %1 MB e há apenas %2 MB livres no disco.")
            .arg(MegaBytes(tamanho))
            .arg(disco.bytesAvailable() / 1048576);
    return {};
}

} // namespace

void TdmServices::NaTela(const std::function<void()>& trabalho) {
    FTela->Synchronize(trabalho);
}

// On the user-interface thread the work runs before this returns; from the task it is queued, and
// the caller goes on. Lambdas passed here must therefore capture values, not references to the
// caller's locals.
void TdmServices::Avisar(std::function<void()> trabalho) {
    if (UiThread::IsUiThread())
        trabalho();
    else
        FTela->Queue(std::move(trabalho));
}

void TdmServices::MensagemErro(const QString& texto) {
    Avisar([texto] { MessageBoxSys(texto, TMsgDlgType::mtError, mbOK); });
}

// An Exception carries text meant for the user and is shown as it is. Any other std::exception
// goes to the log with its what(), and the user sees padrao instead.
void TdmServices::MensagemErro(const std::exception& falha, const QString& padrao) {
    const auto* erro = dynamic_cast<const Exception*>(&falha);
    if (!erro)
        qCWarning(lcServer) << padrao << falha.what();
    MensagemErro(erro ? erro->Message() : padrao);
}

void TdmServices::ImportarCatalogo(QWidget* progressParent) {
    // The exchange tests and sets in one step, so a second call while an update runs returns
    // without touching the progress window or the running task.
    if (FAtualizando.exchange(true))
        return;
    // Shared with the task's lambda, which keeps the context alive after this method returns.
    auto contexto = std::make_shared<TContextoCatalogo>();
    try {
        if (!FProgress)
            AbrirProgresso(progressParent, TProgressSetup{});
        FProgress->setProgress(QString());
        FProgress->setPercent("0%");
        FProgress->setBarMax(0);
        FProgress->setBarValue(0);

        TContextoCatalogo& c = *contexto;
        c.Config = ConfigAtual();
        DividirGateway(c.Config.getGatewayUtilizar(), c.Base, c.Chave);
        FChave = c.Chave;
        TConnection& empresa = dmGlobal->sqlConn().Connection();
        c.CaminhoBanco = dmGlobal->Database();
        c.Gerenciador = dmGlobal->sqlGerenciador().Database();
        // The file name without folder or last suffix: "/dados/loja.db" gives "loja". It goes to
        // the gateway as dbindex and also starts the temporary document's name.
        c.DB = QFileInfo(c.CaminhoBanco).completeBaseName();
        c.Fabrica = dmGlobal->SelectedDB();
        c.Usuario = dmGlobal->Usuario();
        c.ChaveRelatorio = ConfigManutencao().ChaveRelatorio;
        c.Sarvelinko = dmGlobal->sqlGerenciador()
                           .Connection()
                           .ExecSQLScalar("select sarvelinko from fabrica where codigo = :codigo",
                                          {{"codigo", c.Fabrica}})
                           .toString();
        c.CidadesAtendidas = dmGlobal->getConfiguracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "N");
        // Text that is not a number becomes 0 here, which ValidarConexao takes as the speed test
        // being switched off.
        c.SegundosAtualizacao = dmGlobal->getConfiguracao("SARVELINKO", "SEGUNDOS_ATUALIZACAO", "10").toInt();
        c.Resolucao = DispRes();
        // The proxy as it stands now goes with the task, which must not read the global setting.
        dmGlobal->ConfigProxy(c.Request);
        // The whole database is taken only when the download mode is dmDB and configuracoes holds
        // at most one row; otherwise the task imports an update document.
        c.BancoInteiro =
            dmGlobal->DownloadMode() == TDownloadMode::dmDB &&
            empresa.ExecSQLScalar("select count(*) as registros from configuracoes;").toInt() <= 1;
    } catch (const std::exception& e) {
        // No task exists yet to run the closing step, so the window and the flag are released
        // here. With FAtualizando left true, later calls would return at once.
        FecharProgresso();
        FAtualizando = false;
        MensagemErro(e, FalhaConexao);
        return;
    }
    FCatalogo = QtConcurrent::run([this, contexto] { TarefaCatalogo(*contexto); });
}

// The task works on connections it opens itself: the screens' connections stay with the
// user-interface thread, which may read them meanwhile (the main window's counters do).
void TdmServices::TarefaCatalogo(TContextoCatalogo& c) {
    bool sucesso = false;
    std::unique_ptr<TConnection> gerenciador;
    // Opens the manager database on first use and keeps it for the second call. When the speed
    // test fails, the call with 0 is the one that opens it.
    const auto marcar = [&](int atualizando) {
        if (!gerenciador)
            gerenciador = std::make_unique<TConnection>(c.Gerenciador);
        gerenciador->ExecSQL("UPDATE fabrica SET atualizando = :atualizando WHERE codigo = :codigo",
                             {{"atualizando", atualizando}, {"codigo", c.Fabrica}});
    };
    try {
        if (!ValidarConexao(c)) {
            MensagemErro("Falha na atualização. A velocidade de conexão da internet está insuficiente.");
        } else {
            marcar(1);
            sucesso = c.BancoInteiro ? BaixarCatalogo(c) : AtualizarCatalogo(c);
        }
    } catch (const std::exception& e) {
        MensagemErro(e, FalhaConexao);
    }
    // Every way out clears the mark, or the background thread would leave the company out for good.
    try {
        marcar(0);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Marca de atualização não removida:" << e.what();
    }
    gerenciador.reset();
    // Captures sucesso by value because the task, its locals and the context may be gone when this
    // runs. FAtualizando is cleared before AoTerminarCatalogo, so the callback can start another
    // update.
    Avisar([this, sucesso] {
        // What the screens keep of the tables the task wrote, read on their own connection.
        try {
            if (dmGlobal != nullptr && dmGlobal->sqlConn().Connected())
                dmGlobal->LerEstadoEmpresa();
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Estado da empresa não relido:" << e.what();
        }
        FLockProgress = false;
        FecharProgresso();
        FAtualizando = false;
        if (AoTerminarCatalogo)
            AoTerminarCatalogo(sucesso);
    });
}

bool TdmServices::ValidarConexao(TContextoCatalogo& tarefa) {
    // Zero or a negative limit turns the test off and makes no request.
    if (tarefa.SegundosAtualizacao <= 0)
        return true;
    QElapsedTimer relogio;
    relogio.start();
    try {
        tarefa.Request.Get(tarefa.Config.FZundorGateway + "sistema/retornaimagem");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Teste de velocidade falhou:" << e.what();
        return false;
    }
    // Widened before multiplying so that a large setting cannot overflow int. A limit of 10 allows
    // 10000 ms for the whole request, and a request that raises has already counted as too slow.
    return relogio.elapsed() <= qint64(tarefa.SegundosAtualizacao) * 1000;
}

// Returns true only when tables and media are all in and the dates have been stored. Each early
// return has already queued its message, so the caller adds none.
bool TdmServices::AtualizarCatalogo(TContextoCatalogo& c) {
    Avisar([this] {
        FLockProgress = false;
        if (FProgress)
            FProgress->setDescription("Gerando a atualização, pode levar alguns minutos.");
        TarefaAtualizar(1, 0, false);
    });
    c.Sessao = SessaoDoGateway(c.Request, c.Config.getGatewayUtilizar());
    if (c.Sessao.isEmpty()) {
        MensagemErro(FalhaSessao);
        return false;
    }
    // Lives until this method returns and is made before CamposAtualizacao, whose dates and lists
    // are read through dmGlobal->Empresa().
    TdmGlobal::TConexaoTarefa banco(*dmGlobal, c.CaminhoBanco);
    // Built once and sent with both the build request and the size query, so the two describe the
    // same state of the device.
    const UrlEncoding::TFields campos = CamposAtualizacao(*this, c);

    FTemposAtualizacao = {};
    QElapsedTimer etapa;
    etapa.start();

    // The build.
    c.Request.UpdateTimeOut(TemposServidor.Catalogo, TemposServidor.Catalogo);
    std::unique_ptr<TJSONObject> resposta;
    // Parsing sits inside the retried step, so an answer that raises while being read is asked for
    // again. resposta may still be null when every try fails, hence the return before it is used.
    const bool pedido = Tentar(TentativasPedido, [&] {
        const QString url = ComQuery(c.Base + "arquivos/criaratualizacao.php", {{"chaveconfig", c.Chave}});
        resposta = std::make_unique<TJSONObject>(TextoDaResposta(c.Request.Post(url, campos).Body));
    });
    if (!pedido) {
        MensagemErro(FalhaConexao);
        return false;
    }
    // A missing "success" counts as success; an explicit refusal shows the gateway's own message,
    // or the connection text when there is none.
    if (!resposta->optBoolean("success", true)) {
        MensagemErro(resposta->optString("message", FalhaConexao));
        return false;
    }

    // Waiting for the build, which the gateway reports as done of total.
    const QString verificar =
        ComQuery(c.Base + "arquivos/verificar.php",
                 {{"update", "true"}, {"chaveconfig", c.Chave}, {"sessao", c.Sessao}, {"dbindex", c.DB}});
    QElapsedTimer relogio;
    relogio.start();
    int semResposta = 0;
    // Leaves when total equals executados: 5 of 12 waits on, 12 of 12 ends, and so does 0 of 0. A
    // good poll resets semResposta, so scattered failures do not add up, while LimiteConstrucao
    // bounds the wait as a whole.
    for (bool pronto = false; !pronto;) {
        if (semResposta >= PollsSemResposta || relogio.elapsed() > TemposServidor.LimiteConstrucao) {
            MensagemErro(FalhaConexao);
            return false;
        }
        QThread::msleep(TemposServidor.EsperaConstrucao);
        try {
            const TJSONObject estado(TextoDaResposta(c.Request.Get(verificar).Body));
            const int total = estado.getInt("total");
            const int executados = estado.getInt("executados");
            Avisar([this, total, executados] { TarefaAtualizar(total, executados, false); });
            pronto = total == executados;
            semResposta = 0;
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Construção da atualização não verificada:" << e.what();
            ++semResposta;
        }
    }

    // restart returns the time since the previous mark and begins the next stage, so each figure
    // covers its own stage alone.
    FTemposAtualizacao.Geracao = etapa.restart();

    // The document, in checked chunks.
    Avisar([this] {
        TarefaIniciar("Efetuando o download das atualizações");
        TarefaAtualizar(0, 0, true);
    });
    const qint64 tamanho = TamanhoDocumento(c, campos);
    if (tamanho <= 0) {
        MensagemErro(SemDados);
        return false;
    }
    // The document waits on disk beside the database while it arrives, so memory holds a chunk at a
    // time whatever size the gateway announces; a size that could never be taken ends here.
    const QString pasta = QFileInfo(c.CaminhoBanco).absolutePath();
    const QString recusa = TamanhoRecusado(tamanho, pasta);
    if (!recusa.isEmpty()) {
        MensagemErro(recusa);
        return false;
    }
    // Qt replaces the XXXXXX to make the name unique and deletes the file when the object goes, so
    // the early returns below leave nothing on disk.
    QTemporaryFile documento(pasta + "/" + c.DB + "-atualizacao.XXXXXX");
    if (!documento.open()) {
        MensagemErro("Não foi possível criar o arquivo temporário da atualização.");
        return false;
    }
    c.Request.UpdateTimeOut(TemposServidor.CatalogoDownload, TemposServidor.CatalogoDownload);
    TDownloadEmPartes partes;
    partes.URL = c.Base + "arquivos/download_database.php";
    partes.Query = {{"update", "true"}, {"sessao", c.Sessao}, {"dbindex", c.DB}};
    // A short write raises with the file's own error text, so a truncated part is not taken as
    // stored.
    partes.Gravar = [&](const QByteArray& dados) {
        if (documento.write(dados) != dados.size())
            throw Exception("Não foi possível gravar a atualização no disco: " + documento.errorString());
    };
    // The download reports done then total, while TarefaAtualizar takes total then done.
    partes.Progresso = [this](qint64 feito, qint64 total) {
        Avisar([this, feito, total] { TarefaAtualizar(int(total), int(feito), true); });
    };
    if (!BaixarEmPartes(c.Request, partes, 0, tamanho)) {
        MensagemErro(FalhaConexao);
        return false;
    }

    FTemposAtualizacao.Transferencia = etapa.restart();
    std::unique_ptr<TJSONObject> json;
    try {
        // Writing left the position at the end of the file, where readAll would return nothing.
        if (!documento.seek(0))
            throw Exception(SemDados);
        json = std::make_unique<TJSONObject>(TextoDaResposta(documento.readAll()));
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Documento da atualização ilegível:" << e.what();
        MensagemErro(SemDados);
        return false;
    }
    // Removed before the import to give its space back to the disk the database grows on.
    documento.remove();
    FTemposAtualizacao.Leitura = etapa.restart();

    // Tables that fail do not raise here; they are recorded in FFalhas, which is examined after
    // the media step.
    ImportarDocumento(c, *json);
    FTemposAtualizacao.Importacao = etapa.restart();
    const bool midias = BaixarMidias(c, *json);
    FTemposAtualizacao.Midia = etapa.restart();
    bool completa = false;
    // The dates move only when the media step succeeded and no failure was recorded. Otherwise
    // they stay as they were, and the next update asks the gateway from the same dates again. The
    // date stored is the document's own, not the device's clock.
    if (midias && FFalhas->Vazia()) {
        GravarDatasSincronia(json->optString("datasincronia"));
        AlterarAtualizado(true);
        Avisar([this] { FinalizaImportacao(); });
        completa = true;
    } else if (midias) {
        MensagemErro(
            "Falha na atualização. Algumas tabelas não foram atualizadas. Verifique sua conexão com a "
            "internet e tente novamente.");
    }
    // The parsed document is released before the failure report is sent, which happens whether or
    // not the update completed.
    json.reset();
    EnviarFalhas(c);
    return completa;
}

// Runs through Avisar because it reopens the screens' connection, which belongs to the
// user-interface thread. ExibirRepresentantes is a one-time request, cleared after it has been
// honoured.
void TdmServices::FinalizaImportacao() {
    dmGlobal->setConfiguracao("DATABASE", "VERSAO_APP", ConfigAtual().FVersaoApp);
    dmGlobal->sqlConn().Close();
    dmGlobal->sqlConn().Open();
    if (ExibirRepresentantes)
        dmGlobal->ExibirRepresentantes(FProgressParent);
    ExibirRepresentantes = false;
}
