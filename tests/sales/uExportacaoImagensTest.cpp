// The picture and video export: the window's questions and task, and the files it writes for the
// catalogue's references and the marketing material.

#include "tests/sales/VisorFixture.h"

#include "library/fmx/Image.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Rectangle.h"
#include "platform/sys/DataFolder.h"
#include "sales/uExportacaoArquivos.h"
#include "sales/uExportacaoImagens.h"
#include "sales/uGaleriaItens.h"
#include "sales/uTelasVendas.h"
#include "shell/uTelasPrincipal.h"
#include "tests/support/Esperas.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// A file that can't be opened reads as empty, just like one without content. The tests therefore
// check the folder's listing before they compare bytes.
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists plain files in name order, without subfolders. A missing folder gives an empty list too,
// so its existence is checked separately where it matters.
QStringList Arquivos(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

} // namespace

class ExportacaoTest : public VisorFixture {
protected:
    // Tests get the window from CriarExportacao or through the gallery, so the shared pointer is
    // deleted here and not one held by the test. It is null when no window was opened.
    void TearDown() override {
        delete frmExportacaoImagens.data();
        VisorFixture::TearDown();
    }

    // The window of that type with one tile per key, the marked ones ticked, shown.
    TfrmExportacaoImagens* Abrir(const QString& tipo, const QStringList& chaves, const QStringList& marcadas) {
        TfrmExportacaoImagens* janela = CriarExportacao(tipo);
        janela->SetDisplayScale(1);
        janela->SetClientSize(1280, 771);
        // The tiles are added and ticked before the window is shown. The key serves both as the
        // tile's title and as the key by which its record is exported.
        for (const QString& chave : chaves)
            janela->AddItem(chave, "Descrição de " + chave, chave, QImage::fromData(FiguraPNG(Qt::darkCyan)))
                ->setExportar(marcadas.contains(chave));
        MostrarExportacao();
        QApplication::processEvents();
        return janela;
    }

    // Confirms the questions with the answers, waits for the task, and gives the messages shown.
    QStringList Exportar(TfrmExportacaoImagens& janela, const QStringList& respostas) {
        // The action asks its questions one after the other, so there must be one answer for each:
        // one for the marketing material, and two for references, where the second is about the
        // details.
        janela.acExportarExecute();
        for (const QString& resposta : respostas)
            EXPECT_TRUE(Responder("Deseja exportar", resposta));
        // The export runs as a task beside the window, which is why the test waits up to 20
        // seconds. The events processed afterwards let the closing messages appear before they are
        // collected.
        EXPECT_TRUE(EsperarAte([&] { return !janela.Exportando(); }, 20000));
        QApplication::processEvents();
        return Mensagens();
    }

    // The folder of the company K1 below the picture folder. The final slash is needed because the
    // tests append file names directly.
    static QString Pasta(const QString& sub) { return DataFolder::Imgs() + "K1/" + sub + "/"; }
};

TEST_F(ExportacaoTest, MarketingWritesStoredBytesUnderSafeNamesAndReportsMissingVideos) {
    const QByteArray banner = FiguraPNG(Qt::red, {300, 200});
    InserirMarketing(7, "I", "Banner", banner);
    InserirMarketing(8, "I", "Verão 25/26", FiguraPNG(Qt::green));
    InserirMarketing(9, "V", "Filme: \"novo\"", {}, ".avi");
    InserirMarketing(10, "V", "Sem arquivo", {}, ".avi");
    InserirMarketing(11, "I", "..\\..\\fora", FiguraPNG(Qt::blue));
    InserirMarketing(12, "X", "Outro", FiguraPNG(Qt::gray));
    const QString video = CriarVideo("mark", 9, ".avi");
    // Key 13 has no record, 12 is of a type that isn't exported and 10 has no video file. None of
    // them yields a file, but just the missing video is reported.
    TfrmExportacaoImagens* janela = Abrir("M", {"7", "8", "9", "10", "11", "12", "13"},
                                          {"7", "8", "9", "10", "11", "12", "13"});

    // Both messages stay open; the order in which the open boxes are listed is not theirs.
    QStringList mensagens = Exportar(*janela, {"Sim"});
    mensagens.sort();
    EXPECT_EQ(mensagens,
              (QStringList{"Arquivo de vídeo não encontrado.\n\rCaminho: " + DataFolder::Videos() + "K1/mark10.avi",
                           "Registros selecionados exportados.\n\rCaminho: " + Pasta("Marketing")}));
    // The listing is sorted as text, so 11 comes before 7. For record 11 the leading dots are
    // dropped and each backslash becomes an underscore, while the inner dots stay.
    EXPECT_EQ(Arquivos(Pasta("Marketing")),
              (QStringList{"11-_.._fora.png", "7-Banner.png", "8-Verão 25_26.png", "9-Filme_ _novo_.avi"}));
    // The exported file must equal the stored bytes, so the picture may not be decoded and encoded
    // again on the way.
    EXPECT_EQ(Ler(Pasta("Marketing") + "7-Banner.png"), banner);
    EXPECT_EQ(Ler(Pasta("Marketing") + "9-Filme_ _novo_.avi"), Ler(video));
    EXPECT_TRUE(QDir(DataFolder::Imgs()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportacaoTest, ReferencesWithDetailsNumberEveryDetailRow) {
    // This row comes first and writes no file, but it still takes number 001. That is why the
    // picture below is Detalhe002 and the video Detalhe003.
    InserirDetalhe(40, "A", "Outro tipo", FiguraPNG(Qt::gray));
    InserirDetalhe(41, "I", "Solado", FiguraPNG(Qt::red));
    InserirDetalhe(42, "V", "Filme", {}, ".avi");
    InserirDetalhe(43, "V", "Sem arquivo", {}, ".avi");
    CriarVideo("det", 42, ".avi");
    InserirReferencia("R200", "L1", 1);
    TfrmExportacaoImagens* janela = Abrir("R", {"R100", "R200"}, {"R100"});

    // Without details: only the variants' pictures.
    EXPECT_EQ(Exportar(*janela, {"Sim", "Não"}),
              QStringList{"Registros selecionados exportados.\n\rCaminho: " + Pasta("Produtos")});
    EXPECT_EQ(Arquivos(Pasta("Produtos")), (QStringList{"R100-01.png", "R100-02.png"}));

    // Just one message appears although video 43 has no file: unlike the marketing export, this
    // one doesn't report it. The folder still holds the first export, so the run must also cope
    // with files already there.
    EXPECT_EQ(Exportar(*janela, {"Sim", "Sim"}).size(), 1);
    EXPECT_EQ(Arquivos(Pasta("Produtos")), (QStringList{"R100-01-Detalhe002.png", "R100-01-Detalhe003.avi",
                                                        "R100-01.png", "R100-02.png"}));
    EXPECT_EQ(Ler(Pasta("Produtos") + "R100-01-Detalhe002.png"), FiguraPNG(Qt::red));

    // "No" to the first question writes nothing.
    QDir(Pasta("Produtos")).removeRecursively();
    janela->acExportarExecute();
    EXPECT_TRUE(Responder("Deseja exportar", "Não"));
    // No waiting is needed here. After the first "No" there is no second question, no task and not
    // even the folder.
    EXPECT_FALSE(janela->Exportando());
    EXPECT_FALSE(QDir(Pasta("Produtos")).exists());
}

TEST_F(ExportacaoTest, NothingMarkedStillMakesTheFolderAndTodosNenhumMarkEveryTile) {
    TfrmExportacaoImagens* janela = Abrir("R", {"R100", "R200", "R300"}, {});
    EXPECT_EQ(Exportar(*janela, {"Sim", "Sim"}),
              QStringList{"Registros selecionados exportados.\n\rCaminho: " + Pasta("Produtos")});
    EXPECT_TRUE(QDir(Pasta("Produtos")).exists());
    EXPECT_TRUE(Arquivos(Pasta("Produtos")).isEmpty());

    janela->Marcar(true);
    for (const TExportacaoItem* item : janela->ExportacaoItens())
        EXPECT_TRUE(item->Exportar());
    janela->Marcar(false);
    for (const TExportacaoItem* item : janela->ExportacaoItens())
        EXPECT_FALSE(item->Exportar());
    // A tap anywhere on the tile toggles it.
    janela->ExportacaoItens().first()->background()->Click();
    EXPECT_TRUE(janela->ExportacaoItens().first()->Exportar());
}

TEST_F(ExportacaoTest, GroupedReferencesNameFilesByTheirOwnProductAndSkipWhatCannotBeSold) {
    InserirReferencia("G1.A", "L1", 2);
    InserirReferencia("G1.B", "L1", 1);
    InserirReferencia("G2.A", "L1", 1);
    // Without a picture, inactive, blocked or customisable only where asked.
    Exec("UPDATE padronizacao SET imagem = NULL WHERE produto = 'G1.A' AND padroniz = '02';");
    Exec("UPDATE padronizacao SET personalizavel = 1 WHERE produto = 'G1.B';");
    // The request is filled in by hand and run directly, without a window or its task. The key G1
    // is a group: with the dot as separator it covers G1.A and G1.B but not G2.A.
    TPedidoExportacao pedido;
    pedido.Tipo = "R";
    pedido.Banco = FGlobal->sqlConn().Database();
    pedido.ChaveEmpresa = "K1";
    pedido.Agrupar = ".";
    pedido.Chaves = {"G1"};
    pedido.SqlDetalhes = FGlobal->sqlDetalhes.SQL();
    TResultadoExportacao resultado = ExportarArquivos(pedido);
    EXPECT_TRUE(resultado.Erro.isEmpty()) << resultado.Erro.toStdString();
    // G1 has three variants, but the second of G1.A lost its picture above, which leaves two
    // files.
    EXPECT_EQ(resultado.Arquivos, 2);
    EXPECT_EQ(Arquivos(Pasta("Produtos")), (QStringList{"G1.A-01.png", "G1.B-01.png"}));

    QDir(Pasta("Produtos")).removeRecursively();
    pedido.ApenasPersonalizadas = true;
    resultado = ExportarArquivos(pedido);
    EXPECT_EQ(Arquivos(Pasta("Produtos")), QStringList{"G1.B-01.png"});

    // Grouping by trailing characters.
    QDir(Pasta("Produtos")).removeRecursively();
    pedido.ApenasPersonalizadas = false;
    // A number cuts that many characters off the end: G1.A and G1.B become G1, G2.A becomes G2.
    // The result is the same as with the dot.
    pedido.Agrupar = "2";
    resultado = ExportarArquivos(pedido);
    EXPECT_EQ(Arquivos(Pasta("Produtos")), (QStringList{"G1.A-01.png", "G1.B-01.png"}));

    // A company key that is no plain name writes nothing.
    pedido.ChaveEmpresa = "../fora";
    resultado = ExportarArquivos(pedido);
    EXPECT_FALSE(resultado.Erro.isEmpty());
    EXPECT_EQ(resultado.Arquivos, 0);
    EXPECT_FALSE(QDir(DataFolder::Imgs() + "../fora").exists());
}

TEST_F(ExportacaoTest, AFailureStopsWithTheErrorAndTheFilesWritten) {
    InserirReferencia("R200", "L1", 1);
    // A folder where the second reference's file should go.
    QDir().mkpath(Pasta("Produtos") + "R200-01.png");
    TfrmExportacaoImagens* janela = Abrir("R", {"R100", "R200"}, {"R100", "R200"});
    const QStringList mensagens = Exportar(*janela, {"Sim", "Não"});
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith("Falha ao exportar as imagens.")) << mensagens.first().toStdString();
    // The two files are R100's variants, written before R200 failed. They are counted in the error
    // message, which takes the place of the usual closing one.
    EXPECT_TRUE(mensagens.first().endsWith("Arquivos gravados: 2.")) << mensagens.first().toStdString();
}

TEST_F(ExportacaoTest, SafeNames) {
    // Dots are removed only at the start, so a..b stays as it is and a name made of dots alone
    // becomes empty. Separators and control characters turn into underscores one by one.
    const struct {
        const char* Texto;
        const char* Nome;
    } casos[] = {{"Verão 25/26", "Verão 25_26"}, {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
                 {"..oculto", "oculto"},         {"linha\nnova\t", "linha_nova_"},
                 {"a..b", "a..b"},               {"...", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoSeguro(QString::fromUtf8(c.Texto)), QString::fromUtf8(c.Nome)) << c.Texto;
}

TEST_F(ExportacaoTest, TheGalleryHandsItsReferencesOver) {
    InserirReferencia("R200", "L1", 1, "Bota");
    TTelasPrincipal telas;
    LigarTelasVendas(telas);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgCatalogo);
    galeria->acDownloadImgsExecute();
    ASSERT_TRUE(frmExportacaoImagens);
    EXPECT_EQ(frmExportacaoImagens->FTipoExportacao, "R");
    QStringList tiles;
    // Title, description and key are joined into one text, so a single comparison checks what each
    // tile received and in which order.
    for (const TExportacaoItem* item : frmExportacaoImagens->ExportacaoItens())
        tiles << item->Titulo() + "|" + item->Mensagem() + "|" + item->Chave;
    EXPECT_EQ(tiles, (QStringList{"R100|Rasteira Verão|R100", "R200|Bota|R200"}));
    EXPECT_GT(frmExportacaoImagens->ExportacaoItens().first()->Image().width(), 1);
    // One tile is ticked so that the photographs show both states.
    frmExportacaoImagens->ExportacaoItens().first()->setExportar(true);
    Fotografar(*frmExportacaoImagens, "exportacao-paisagem");
    frmExportacaoImagens->SetClientSize(771, 1280);
    Fotografar(*frmExportacaoImagens, "exportacao-retrato");
}
