/*
 * Turns a list of marked keys into picture and video files in a folder named after the company
 * key. ExportarArquivos checks that key, creates the folder and runs one TExportador, which
 * follows either the references path (key, variants, then optionally their details) or the
 * marketing path. Pictures come from the database as bytes and videos are copied from the video
 * folder; both have their target path checked by NaPasta. Errors travel as exceptions up to
 * ExportarArquivos, which puts the text in the result beside the count of files already written.
 */
#include "sales/uExportacaoArquivos.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "server/uArquivoVideo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Writes the bytes to the file, replacing it; a file not written whole is removed. The copies are for
// other programs to pick up, so they are not forced to the disk one by one.
void Gravar(const QString& arquivo, const QByteArray& dados) {
    QFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
    // A write can report the full size while bytes are still buffered, so the flush is checked
    // too; a full disk may show only there.
    if (destino.write(dados) != dados.size() || !destino.flush()) {
        destino.close();
        destino.remove();
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
    }
}

// A copy over an existing file; false when the source cannot be read or the copy fails.
bool Copiar(const QString& origem, const QString& destino) {
    if (origem.isEmpty() || !QFileInfo(origem).isFile())
        return false;
    // QFile::copy refuses to overwrite, so the old copy is removed first. The source was checked
    // before this, so a missing source leaves an earlier copy in place.
    QFile::remove(destino);
    return QFile::copy(origem, destino);
}

// The file of `nome` in the folder; a name that would leave it raises.
QString NaPasta(const QString& pasta, const QString& nome) {
    // The folder must be absolute and end with "/", as the name is simply appended. After
    // cleaning, "../x.png" and "a/b.png" both have a parent other than the folder and raise, while
    // "x.png" passes.
    const QString arquivo = QDir::cleanPath(pasta + nome);
    if (nome.isEmpty() || QFileInfo(arquivo).absolutePath() != QDir::cleanPath(pasta))
        throw Exception(QStringLiteral("Nome de arquivo inválido: \"%1\".").arg(nome));
    return arquivo;
}

// Keeps references to the request, the callback and the result, so it must not outlive the call
// that supplies them. The result is updated as the work goes on, which is why its count survives
// an exception.
class TExportador {
public:
    TExportador(const TPedidoExportacao& pedido, const std::function<void(const QString&)>& videoFaltando,
                TResultadoExportacao& resultado)
        : FPedido(pedido), FVideoFaltando(videoFaltando), FResultado(resultado), FBanco(pedido.Banco) {}

    void Executar() {
        // Any type other than "M" is exported as references.
        if (FPedido.Tipo == "M")
            Marketing();
        else
            Referencias();
    }

private:
    void Escrever(const QString& nome, const QByteArray& dados) {
        Gravar(NaPasta(FResultado.Pasta, nome), dados);
        // Counted only after the write succeeded, so a file that raised is not included.
        ++FResultado.Arquivos;
    }

    bool CopiarVideo(const QString& origem, const QString& nome) {
        // A missing source or a failed copy returns false and lets the export continue, but an
        // invalid target name still raises and ends it.
        if (!Copiar(origem, NaPasta(FResultado.Pasta, nome)))
            return false;
        ++FResultado.Arquivos;
        return true;
    }

    QString Video(const QString& prefixo, const QString& codigo, const QString& extensao) const {
        return ArquivoVideo::Arquivo(ArquivoVideo::Pasta(FPedido.ChaveEmpresa), prefixo, codigo, extensao);
    }

    void Referencias() {
        TQuery variantes(&FBanco, SqlPadExportacao(FPedido.Agrupar, FPedido.ApenasPersonalizadas));
        TQuery detalhes(&FBanco, FPedido.SqlDetalhes);
        // Only the separator form of the statement contains :agrupador, so the text itself tells
        // whether there is such a parameter to bind.
        const bool separador = variantes.SQL().contains(":agrupador");
        for (const QString& chave : FPedido.Chaves) {
            variantes.ParamByName("chave", chave);
            if (separador)
                variantes.ParamByName("agrupador", FPedido.Agrupar);
            variantes.Open();
            for (variantes.First(); !variantes.Eof(); variantes.Next()) {
                // Each file is named by the variant's own product, so that two products of one group
                // that share a variant code keep a file each.
                const QString produto = variantes.FieldByName("produto").AsString();
                const QString padroniz = variantes.FieldByName("padroniz").AsString();
                const QString base = NomeArquivoSeguro(produto) + "-" + NomeArquivoSeguro(padroniz);
                // The stored bytes are written as they are, with no conversion; the extension is
                // fixed.
                Escrever(base + ".png", variantes.FieldByName("imagem").AsBytes());
                if (FPedido.Detalhes)
                    Detalhes(detalhes, produto, padroniz, base);
            }
        }
    }

    void Detalhes(TQuery& detalhes, const QString& produto, const QString& padroniz, const QString& base) {
        // The details have a query object of their own, so reopening it for each variant does not
        // disturb the loop over the variants.
        detalhes.ParamByName("REFERENCIA", produto).ParamByName("PADRON", padroniz).Open();
        int numero = 0;
        for (detalhes.First(); !detalhes.Eof(); detalhes.Next()) {
            // Every row counts, whatever it writes.
            const QString nome = base + "-Detalhe" + QString::number(++numero).rightJustified(3, '0');
            const QString tipo = detalhes.FieldByName("TIPO").AsString();
            if (tipo == "I") {
                Escrever(nome + ".png", detalhes.FieldByName("IMAGEM").AsBytes());
            } else if (tipo == "V") {
                const QString origem = Video("det", detalhes.FieldByName("CODIGO").AsString(),
                                             detalhes.FieldByName("EXTENSAO").AsString());
                // The result of the copy is not used: a detail video that fails is neither counted
                // nor reported.
                if (!origem.isEmpty())
                    CopiarVideo(origem, nome + "." + QFileInfo(origem).suffix());
            }
        }
    }

    void Marketing() {
        TQuery marketing(&FBanco, FPedido.SqlMarketing);
        for (const QString& chave : FPedido.Chaves) {
            // A key that is not a number converts to 0 and is looked up as such; a key without a
            // row is passed over.
            marketing.ParamByName("codigo", chave.toLongLong()).Open();
            if (marketing.IsEmpty())
                continue;
            const QString codigo = marketing.FieldByName("codigo").AsString();
            const QString base =
                NomeArquivoSeguro(codigo) + "-" + NomeArquivoSeguro(marketing.FieldByName("descricao").AsString());
            const QString tipo = marketing.FieldByName("tipo").AsString();
            if (tipo == "I") {
                Escrever(base + ".png", marketing.FieldByName("imagem").AsBytes());
            } else if (tipo == "V") {
                const QString extensao = marketing.FieldByName("extensao").AsString();
                const QString origem = Video("mark", codigo, extensao);
                // Without a located file, the expected path is put together only for the report;
                // nothing is copied from it.
                const QString caminho = origem.isEmpty()
                                            ? DataFolder::Videos() + FPedido.ChaveEmpresa + "/mark" + codigo + extensao
                                            : origem;
                // The order matters: the copy is attempted inside the condition, and the test for
                // a callback comes last. With that test first, an export without a callback would
                // copy no marketing videos.
                if ((origem.isEmpty() || !CopiarVideo(origem, base + "." + QFileInfo(origem).suffix())) &&
                    FVideoFaltando)
                    FVideoFaltando(caminho);
            }
        }
    }

    const TPedidoExportacao& FPedido;
    const std::function<void(const QString&)>& FVideoFaltando;
    TResultadoExportacao& FResultado;
    TConnection FBanco;
};

} // namespace

QString NomeArquivoSeguro(const QString& texto) {
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString nome;
    nome.reserve(texto.size());
    for (const QChar c : texto)
        nome += (c.unicode() < 0x20 || c.unicode() == 0x7F || proibidos.contains(c)) ? QChar('_') : c;
    // Dots are dropped after the replacement: "..a:b" becomes "a_b", and a text of dots alone
    // becomes empty, so callers join the result with other text.
    qsizetype pontos = 0;
    while (pontos < nome.size() && nome.at(pontos) == '.')
        ++pontos;
    return nome.mid(pontos);
}

QString SqlPadExportacao(const QString& agrupar, bool apenasPersonalizadas) {
    bool numero = false;
    const int n = agrupar.toInt(&numero);
    QString chave;
    QString bloqueio;
    // An empty rule or a negative number means no grouping: the key is the whole product code.
    if (agrupar.isEmpty() || agrupar == "-1" || (numero && n < 0)) {
        chave = "p.produto = :chave";
        // A price table that blocks this variant of this product does not offer it.
        bloqueio = " AND tp.codtabpreco NOT IN (SELECT b.codtabpreco FROM tabelaprecoprods b WHERE b.referencia = "
                   "p.produto AND b.padronizacao = p.codigo AND b.bloqueio = 'S')";
    } else if (numero) {
        // A number is how many final characters to ignore: with 2, the product ABC12 belongs to
        // the key ABC. Only the parsed integer is put into the statement, not the rule's text.
        chave = QString("SUBSTR(p.produto, 1, LENGTH(p.produto) - %1) = :chave").arg(n);
    } else {
        // Any other rule is a separator, and the key is what precedes its first occurrence: with
        // "-", ABC-12 belongs to ABC, and a code without it stands whole. It is free text, so it
        // is bound as a parameter.
        chave = "(CASE WHEN INSTR(p.produto, :agrupador) > 0 THEN SUBSTR(p.produto, 1, INSTR(p.produto, "
                ":agrupador) - 1) ELSE p.produto END) = :chave";
    }
    // The price table is tested with EXISTS, so a variant found in several tables still gives one
    // row. A price row with a null or -1 variant covers every variant of its product.
    return "SELECT DISTINCT p.produto, p.padroniz, p.descricao, p.imagem, p.personalizavel FROM padronizacao p "
           "WHERE p.ativo = 1 AND p.imagem IS NOT NULL AND p.bloqueio IN ('N', 'P') AND " +
           chave +
           " AND EXISTS (SELECT 1 FROM tabelaprecoprods tp WHERE tp.referencia = p.produto AND "
           "(tp.padronizacao = p.codigo OR tp.padronizacao IS NULL OR tp.padronizacao = -1)" +
           bloqueio + ")" + (apenasPersonalizadas ? " AND p.personalizavel = 1" : "") +
           " ORDER BY p.produto, p.padroniz";
}

TResultadoExportacao ExportarArquivos(const TPedidoExportacao& pedido,
                                      const std::function<void(const QString& caminho)>& videoFaltando) {
    TResultadoExportacao resultado;
    // The key becomes part of a path, so it is checked before any folder is created or the
    // database is opened.
    if (!ArquivoVideo::ChaveValida(pedido.ChaveEmpresa)) {
        resultado.Erro = QStringLiteral("A chave da empresa \"%1\" não serve de nome de pasta.").arg(pedido.ChaveEmpresa);
        return resultado;
    }
    resultado.Pasta = DataFolder::Imgs() + pedido.ChaveEmpresa + (pedido.Tipo == "M" ? "/Marketing/" : "/Produtos/");
    try {
        if (!QDir().mkpath(resultado.Pasta))
            throw Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(resultado.Pasta));
        // The exporter is a temporary, so its database connection is released at the end of this
        // statement, also when an exception leaves it.
        TExportador(pedido, videoFaltando, resultado).Executar();
    } catch (const Exception& e) {
        resultado.Erro = e.Message();
    } catch (const std::exception& e) {
        resultado.Erro = QString::fromUtf8(e.what());
    }
    return resultado;
}
