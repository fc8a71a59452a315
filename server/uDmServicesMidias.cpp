// Media downloads, pictures: each picture whose checksum differs from the one stored is fetched from the
// gateway and handed to the global data module's importer of its table, a batch at a time.

#include "server/uDmServices.h"

#include "data/uImportacaoValores.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Exception.h"
#include "server/LogCategory.h"
#include "server/uContextoCatalogo.h"
#include "server/uLimites.h"
#include "server/uTempos.h"

#include <QThread>
#include <QtDebug>
#include <optional>

using Importacao::Texto;

namespace {

// An answer this short holds no picture in any of the layouts.
constexpr qsizetype RespostaMinima = 16;
// The most bytes of fetched pictures waiting to be stored.
constexpr qsizetype LoteBytes = 8 * 1048576;

int Codigo(const TJSONObject& item, const QString& membro) {
    bool ok = false;
    const int codigo = Texto(item, membro).toInt(&ok);
    if (!ok)
        throw Exception(
            QStringLiteral("O código \"%1\" recebido do servidor não é um número.").arg(Texto(item, membro)));
    return codigo;
}

// Fetched pictures waiting to be stored. They are stored a batch at a time in one transaction, since a
// commit per picture, with its flush to disk, took longer than fetching the picture; and only between
// requests, so the company database's write lock is never held while the network is awaited.
// Thread of the company connection.
class TLoteImagens final {
public:
    using TImportar = std::function<void(const TJSONObject& item, const QByteArray& dados)>;
    TLoteImagens(TConnection& banco, const QString& arquivo, const QString& id, TImportar importar)
        : FBanco(banco), FArquivo(arquivo), FId(id), FImportar(std::move(importar)) {}

    // Keeps a picture; stores the batch once it is full.
    void Adicionar(const TJSONObject& item, const QByteArray& dados) {
        FImagens.append({&item, dados});
        FBytes += dados.size();
        if (FImagens.size() >= LimitesServidor.LoteImagens || FBytes >= LoteBytes)
            Guardar();
    }

    // Stores the kept pictures. Where SQLite undoes the batch (a full disk, say) or it cannot begin or
    // commit, the batch's pictures are stored again one by one, each committed alone, as they would be
    // without the batch.
    void Guardar() {
        if (FImagens.isEmpty())
            return;
        const QList<TImagem> imagens = std::exchange(FImagens, {});
        FBytes = 0;
        qsizetype feitas = 0;
        qsizetype desfez = -1; // the one whose failure undid the batch: reported, not tried again
        try {
            TTransaction transacao(FBanco);
            for (; feitas < imagens.size() && desfez < 0; ++feitas) {
                Importar(imagens.at(feitas));
                if (!FBanco.InTransaction())
                    desfez = feitas;
            }
            if (desfez < 0) {
                transacao.Commit();
                return;
            }
        } catch (const Exception& e) {
            // From the transaction itself: the importer reports its own failures.
            qCWarning(lcServer) << "Lote de imagens não gravado de uma vez:" << e.Message();
        } catch (...) {
            // Whatever else ends an import ends the download, once the pictures before it are stored.
            for (qsizetype i = 0; i < feitas; ++i)
                Importar(imagens.at(i));
            throw;
        }
        for (qsizetype i = 0; i < imagens.size(); ++i)
            if (i != desfez)
                Importar(imagens.at(i));
    }

private:
    struct TImagem {
        const TJSONObject* Item;
        QByteArray Dados;
    };

    // A picture the importer cannot read is left out, as a missing one would be.
    void Importar(const TImagem& imagem) {
        try {
            FImportar(*imagem.Item, imagem.Dados);
        } catch (const Exception& e) {
            qCWarning(lcServer) << "Imagem ignorada:" << FArquivo << Texto(*imagem.Item, FId) << e.Message();
        }
    }

    TConnection& FBanco;
    QString FArquivo, FId;
    TImportar FImportar;
    QList<TImagem> FImagens;
    qsizetype FBytes = 0;
};

} // namespace

// One kind of picture: how it is asked for, when it is fetched and where it goes.
struct TdmServices::TMidiaImagem {
    QString Arquivo;        // the gateway's name of the kind
    bool Imagem = false;    // sends imagem=1
    bool Resolucao = false; // sends the display's resolution
    QString Tamanho = {};   // the layout asked for; empty sends none
    QString Id;             // the member whose value is the request's id
    int Tentativas = 4;
    bool Pausa = false; // waits after a failed try
    QString Falha;
    std::function<bool(const TJSONObject& item)> Buscar;
    std::function<void(const TJSONObject& item, const QByteArray& dados)> Importar;
};

void TdmServices::MostrarContagem(int feito, int total) {
    Avisar([this, feito, total] {
        if (!FProgress)
            return;
        FProgress->setBarMax(total);
        TarefaAtualizar(feito, false);
        FProgress->setProgress(QString::number(feito) + " de " + QString::number(total));
    });
}

void TdmServices::FalhaMidia(const QString& mensagem) {
    Avisar([mensagem] { MessageBoxSys(mensagem, TMsgDlgType::mtError, mbOK); });
}

bool TdmServices::BaixarImagens(const TMidiaImagem& midia, TContextoCatalogo& tarefa,
                                const TJSONArray& dados) {
    UrlEncoding::TFields campos{
        {"sessao", tarefa.Sessao}, {"chaveconfig", tarefa.Chave}, {"arquivo", midia.Arquivo}};
    if (midia.Imagem)
        campos.append(UrlEncoding::TField("imagem", "1"));
    if (midia.Resolucao)
        campos.append(UrlEncoding::TField("res", QString::number(tarefa.Resolucao)));
    const qsizetype id = campos.size();
    campos.append(UrlEncoding::TField("id", QString()));
    if (!midia.Tamanho.isEmpty())
        campos.append(UrlEncoding::TField("size", midia.Tamanho));
    const QString endereco = tarefa.Base + "arquivos/download.php";

    // The picture of the id now in the fields, after as many tries as its kind allows; nothing when
    // every try failed.
    const auto baixar = [&]() -> std::optional<QByteArray> {
        for (int tentativa = 1; tentativa <= midia.Tentativas; ++tentativa) {
            try {
                return tarefa.Request.Get(endereco, campos).Body;
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Falha ao buscar a imagem" << midia.Arquivo << campos[id].second
                                    << e.what();
                if (midia.Pausa && tentativa < midia.Tentativas)
                    QThread::msleep(TemposServidor.EsperaImagem);
            }
        }
        return std::nullopt;
    };

    TLoteImagens lote(dmGlobal->Empresa(), midia.Arquivo, midia.Id, midia.Importar);
    MostrarContagem(FImagensBaixadas, FTotalImagens);
    try {
        for (int i = 0; i < dados.length(); ++i) {
            const TJSONObject& item = *dados.getJSONObject(i);
            if (midia.Buscar(item)) {
                campos[id].second = Texto(item, midia.Id);
                const std::optional<QByteArray> resposta = baixar();
                if (!resposta) {
                    lote.Guardar();
                    FalhaMidia(midia.Falha);
                    return false;
                }
                if (resposta->size() > RespostaMinima)
                    lote.Adicionar(item, *resposta);
            }
            MostrarContagem(++FImagensBaixadas, FTotalImagens);
        }
    } catch (...) {
        // The pictures fetched before what ended the download are stored all the same.
        lote.Guardar();
        throw;
    }
    lote.Guardar();
    return true;
}

bool TdmServices::DownloadMarketing(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    return BaixarImagens({.Arquivo = "marketing",
                          .Imagem = true,
                          .Tamanho = "2",
                          .Id = "ID",
                          .Tentativas = 6,
                          .Pausa = true,
                          .Falha = "Falha na atualização do Marketing, verifique sua conexão com a internet.",
                          .Buscar =
                              [](const TJSONObject& item) {
                                  return dmGlobal->CRCMarketing(Codigo(item, "ID")) != Texto(item, "CRC");
                              },
                          .Importar =
                              [](const TJSONObject& item, const QByteArray& imagem) {
                                  dmGlobal->ImportarMarketingImagem(Codigo(item, "ID"), "2", imagem);
                              }},
                         tarefa, dados);
}

bool TdmServices::DownloadPadronizacoes(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    // Whatever happens, each variant's no-picture flag follows what it holds afterwards.
    struct TSemImagem {
        ~TSemImagem() {
            try {
                // Only the rows whose flag is wrong: rewriting a row rewrites its pictures too.
                dmGlobal->Empresa().ExecSQL("update padronizacao set semimagem = imagem is null "
                                            "where semimagem is not (imagem is null)");
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Falha ao marcar as padronizações sem imagem:" << e.what();
            }
        }
    } semImagem;
    return BaixarImagens(
        {.Arquivo = "padronizacao",
         .Resolucao = true,
         .Tamanho = "3",
         .Id = "ID",
         .Tentativas = 6,
         .Pausa = true,
         .Falha = "Falha na atualização das padronizações, verifique sua conexão com a internet.",
         .Buscar =
             [](const TJSONObject& item) {
                 const QString bloqueio = Texto(item, "BLOQUEIO_PA");
                 return (bloqueio == "N" || bloqueio == "E") && Texto(item, "APENAS_INFO") == "0" &&
                        dmGlobal->CRCPadronizacao(Texto(item, "PROD_PA"), Texto(item, "COD_PA")) !=
                            Texto(item, "CRC_PA");
             },
         .Importar =
             [](const TJSONObject& item, const QByteArray& imagem) {
                 dmGlobal->ImportarPadronizacaoImagem(Texto(item, "PROD_PA"), Texto(item, "COD_PA"), "3",
                                                      imagem);
             }},
        tarefa, dados);
}

bool TdmServices::DownloadDetalhes(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    return BaixarImagens({.Arquivo = "detalhe",
                          .Imagem = true,
                          .Resolucao = true,
                          .Tamanho = "2",
                          .Id = "COD_DT",
                          .Falha = "Falha na atualização dos detalhes, verifique sua conexão com a internet.",
                          .Buscar =
                              [](const TJSONObject& item) {
                                  return dmGlobal->CRCDetalhe(Codigo(item, "COD_DT")) !=
                                         Texto(item, "CRC_DT");
                              },
                          .Importar =
                              [](const TJSONObject& item, const QByteArray& imagem) {
                                  dmGlobal->ImportarDetalheImagem(Codigo(item, "COD_DT"), "2", imagem);
                              }},
                         tarefa, dados);
}

bool TdmServices::DownloadDetalhes360(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    // The frames carry no checksum: they are always fetched.
    return BaixarImagens(
        {.Arquivo = "detalhe360",
         .Id = "ID_DT",
         .Falha = "Falha na atualização dos Detalhes 360, verifique sua conexão com a internet.",
         .Buscar = [](const TJSONObject&) { return true; },
         .Importar =
             [](const TJSONObject& item, const QByteArray& imagem) {
                 dmGlobal->ImportarDetalhe360Imagem(Codigo(item, "COD_DT"), Codigo(item, "LINHA_DT"),
                                                    Codigo(item, "COLUNA_DT"), imagem);
             }},
        tarefa, dados);
}
