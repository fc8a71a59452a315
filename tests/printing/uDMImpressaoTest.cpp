/*
 * Prints orders with photos on portrait pages through ImprimirPedidoComFoto and checks the written
 * PDF, the file handed to the system shell and the errors raised. Imprimir runs a print and keeps
 * the bytes in FBytes for searches in the raw PDF, while Arquivo() gives the path to the tools
 * that read the file itself. FShell records what was opened, which lets the failure tests show
 * that nothing was. The last test goes through the main window's entry, where an error becomes a
 * message instead of an exception.
 */
#include "platform/db/Connection.h"
#include "printing/uPDFCanvas.h"
#include "printing/uRelatorioPDF.h"
#include "shell/uTelasPrincipal.h"
#include "tests/printing/FerramentasPDF.h"
#include "tests/printing/ImpressaoFixture.h"
#include "tests/support/Mensagens.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUrl>

namespace {

class ImpressaoFotoTest : public ImpressaoFixture {
protected:
    // Prints the orders with photos into the Reports folder and gives the file's texts.
    QList<TTextoPDF> Imprimir(const QString& pedidos) {
        FImpressao->ImprimirPedidoComFoto(pedidos);
        FBytes = LerArquivo(TdmImpressao::ArquivoPedido());
        return TextosPDF(FBytes, 842);
    }
    QString Arquivo() const { return TdmImpressao::ArquivoPedido(); }

    QByteArray FBytes;
};

// A shell that cannot open anything, like a machine without a PDF viewer.
class TShellSemVisualizador final : public TShellService {
public:
    // False means that nothing opened the file, and the print turns that answer into an exception.
    bool OpenUrl(const QUrl&) override { return false; }
};

} // namespace

TEST(ImpressaoTexto, PrintedTextIsSevenBitOneCharacterForEach) {
    struct Caso {
        const char* Entrada;
        const char* Saida;
    };
    // One character in gives one out, which keeps the text in step with columns counted in
    // characters. The emoji takes two UTF-16 units in a QString and must still become a single
    // question mark, so a replacement unit by unit would fail here.
    const Caso casos[] = {
        {"Ação nº 5", "Acao no 5"},
        {"Descrição", "Descricao"},
        {"Peña", "Pena"},
        {"ÂNGULO Ü", "ANGULO U"},
        {"20 ºC ½ €", "20 oC ? ?"},
        {"a\tb", "a?b"},
        {"olá 😀", "ola ?"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoImpresso(QString::fromUtf8(c.Entrada)), QString::fromUtf8(c.Saida)) << c.Entrada;
}

TEST_F(ImpressaoFotoTest, TotalsFollowTheItemAndOrderDiscounts) {
    struct Caso {
        double Unitario, VrDesconto, PDesconto, Desconto, DescontoTabela;
        QList<int> Quantidades;
        const char *SubTotal, *Descontos, *Totais, *Pares;
    };
    // Discounts apply one after the other, not as a sum. First case: 100 less 10% is 90, less 5%
    // is 85.50, times 12 pairs is 1.026,00. Second: 59.90 - 1.90 = 58.00, less 10% is 52.20, less
    // 5% is 49.59, times 24 is 1.190,16. Sub Total uses the undiscounted price, and Descontos is
    // the difference.
    const Caso casos[] = {
        {100, 0, 10, 5, 0, {2, 4, 4, 2}, "1.200,00", "174,00", "1.026,00", "12"},
        {59.90, 1.90, 0, 10, 5, {6, 6, 6, 6}, "1.437,60", "247,44", "1.190,16", "24"},
        {80, 0, 0, 0, 0, {1, 0, 0, 0}, "80,00", "0,00", "80,00", "1"},
    };
    for (const Caso& c : casos) {
        TItemTeste item;
        item.Unitario = c.Unitario;
        item.VrDesconto = c.VrDesconto;
        item.PDesconto = c.PDesconto;
        item.Quantidades = c.Quantidades;
        TPedidoTeste pedido = PedidoDe(1, item);
        pedido.Desconto = c.Desconto;
        pedido.DescontoTabela = c.DescontoTabela;
        const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(pedido)));
        EXPECT_EQ(ValorDe(textos, "Sub Total:"), c.SubTotal) << c.Unitario;
        EXPECT_EQ(ValorDe(textos, "Descontos:"), c.Descontos) << c.Unitario;
        EXPECT_EQ(ValorDe(textos, "Totais:"), c.Totais) << c.Unitario;
        EXPECT_EQ(Achar(textos, "Pares:").size(), 2); // the item's row and the order's
        // The order's total is printed after the item's row, so the last match is the one to read.
        EXPECT_EQ(ValorNaLinha(textos, Achar(textos, "Pares:").last()), c.Pares);
    }
}

TEST_F(ImpressaoFotoTest, ThirteenItemsAPageAndNothingInTheFooterBand) {
    struct Caso {
        int Itens;
        int Paginas;
        int PaginaTotais;
    };
    // Thirteen items fill a page and push the totals to the next; twelve also leave too little
    // room, eleven leave enough. Twenty-seven make 13 + 13 + 1, so three pages.
    const Caso casos[] = {{13, 2, 2}, {27, 3, 3}, {12, 2, 2}, {11, 1, 1}};
    for (const Caso& c : casos) {
        const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(PedidoDe(c.Itens))));
        EXPECT_EQ(InfoPDF(Arquivo(), "Pages"), QString::number(c.Paginas)) << c.Itens;
        ASSERT_FALSE(Achar(textos, "Totais:").isEmpty());
        EXPECT_EQ(Achar(textos, "Totais:").first().Pagina, c.PaginaTotais) << c.Itens;
        EXPECT_EQ(Achar(textos, QStringLiteral("Pagina %1/%1").arg(c.Paginas)).size(), 1) << c.Itens;
        // The page number stands at 822, 20 points above the bottom. Other texts must end there at
        // the latest, so their font size is added to their top.
        for (const TTextoPDF& t : textos) {
            if (t.Texto.startsWith("Pagina "))
                EXPECT_EQ(t.Y, 822);
            else
                EXPECT_LE(t.Y + t.Tamanho, 822) << c.Itens << " " << t.Texto.toStdString() << " at " << t.Y;
        }
    }
}

TEST_F(ImpressaoFotoTest, SeveralOrdersShareOneFileAndItsPageNumbers) {
    const int a = InserirPedido(PedidoDe(13));
    TPedidoTeste segundo = PedidoDe(13);
    segundo.Numero = "4711";
    const int b = InserirPedido(segundo);
    // The list may have a space after the comma. Each order of thirteen items takes two pages, so
    // the second begins on page 3 of 4 and page numbers run through the whole file.
    const QList<TTextoPDF> textos = Imprimir(QString("%1, %2").arg(a).arg(b));
    EXPECT_EQ(InfoPDF(Arquivo(), "Pages"), "4");
    const QList<TTextoPDF> terceira = Achar(textos, "Pagina 3/4");
    ASSERT_EQ(terceira.size(), 1);
    EXPECT_EQ(terceira.first().Pagina, 3);
    EXPECT_EQ(terceira.first().Tamanho, 8);
    // Each order starts on its own page with its own header.
    EXPECT_EQ(Achar(textos, QString("%1 - Aguardando envio").arg(a)).size(), 2);
    const QList<TTextoPDF> numero = Achar(textos, "4711");
    ASSERT_EQ(numero.size(), 2); // the header of the second order's two pages
    EXPECT_EQ(numero.first().Pagina, 3);

    const QStringList fontes = FontesPDF(Arquivo());
    EXPECT_EQ(QSet<QString>(fontes.begin(), fontes.end()), (QSet<QString>{"Courier", "Courier-Bold"}));
    EXPECT_TRUE(FBytes.contains("/MediaBox [0 0 595 842]"));
    const TSaidaProcesso check = Rodar("qpdf", {"--check", Arquivo()});
    EXPECT_EQ(check.Codigo, 0) << check.Saida.toStdString();
    EXPECT_EQ(FShell->Opened, QList<QUrl>{QUrl::fromLocalFile(TestHome() + "Reports/Pedido.pdf")});
}

TEST_F(ImpressaoFotoTest, HeaderBlocksAndPicturesStandInTheirPlaces) {
    DefinirLogo(PNG(Qt::darkBlue, 360, 96));
    InserirPadronizacao("REF1", "02", "Azul Marinho", QColor(20, 40, 200));
    TPedidoTeste pedido = PedidoDe(3);
    pedido.Itens[1].Padronizacao = "02";
    pedido.Itens[1].Quantidades = {0, 1, 0, 0};
    pedido.TipoFrete = "2";
    const int codigo = InserirPedido(pedido);
    const QList<TTextoPDF> textos = Imprimir(QString::number(codigo));

    // PDF counts y from the bottom, so the image's lower edge is written: the logo 10 points from
    // the top gives 842 - 10 - 48 = 784, and the first thumbnail at 200 gives 842 - 200 - 45 =
    // 597. The logo keeps its proportions, 360 x 96 becoming 180 x 48.
    EXPECT_TRUE(FBytes.contains("\r1 0 0 1 5 784 cm\r180 0 0 48 0 0 cm\r"));
    EXPECT_TRUE(FBytes.contains("\r1 0 0 1 10 597 cm\r60 0 0 45 0 0 cm\r"));
    EXPECT_TRUE(FBytes.contains("10 822 Td (                              Calcados Aurora Ltda)"));
    // Logo and two thumbnails, each stored once however many items show them.
    EXPECT_EQ(FBytes.count("/Subtype /Image"), 3);

    EXPECT_EQ(Achar(textos, QString("%1 - Aguardando envio").arg(codigo)).size(), 1);
    EXPECT_EQ(ValorDe(textos, "Emissao:"), "15/01/2025");
    EXPECT_EQ(ValorDe(textos, "Representante:"), "Ana Souza");
    EXPECT_EQ(Achar(textos, "Loja Sao Joao - 11222333000181").size(), 1);
    EXPECT_EQ(Achar(textos, "Rua Sete,77").size(), 1); // the main address, not the first row
    EXPECT_EQ(ValorDe(textos, "Grupo:"), "Varejo");
    EXPECT_EQ(Achar(textos, "30/60 (030/060 dias)").size(), 1);
    EXPECT_EQ(ValorDe(textos, "Prev. Entrega:"), "20/02/2025");
    EXPECT_EQ(Achar(textos, "FOB").size(), 1);
    EXPECT_EQ(Achar(textos, "Azul Marinho").size(), 1);
    EXPECT_EQ(Achar(textos, "002").size(), 1);
    const QList<TTextoPDF> tamanhos = Achar(textos, "33");
    ASSERT_EQ(tamanhos.size(), 3);
    EXPECT_EQ(tamanhos.first().Coluna, 16); // column 15, centred in 4
    EXPECT_EQ(Rodar("qpdf", {"--check", Arquivo()}).Codigo, 0);

    PaginaPDF(Arquivo(), 1, 72, "impressao-foto-72");
    PaginaPDF(Arquivo(), 1, 144, "impressao-foto-144");
}

TEST_F(ImpressaoFotoTest, ItemsWithoutAPictureAndCompaniesWithoutALogoPrintTheirBlocks) {
    DefinirLogo(QByteArray("isto nao e uma imagem"));
    InserirReferencia("REF2", "33 34 35 36");
    InserirPadronizacao("REF2", "01", "Sem foto", QColor());
    InserirReferencia("REF3", "33 34 35 36");
    // The escape \x89 ends at P, which is not a hex digit, so the bytes start like a PNG but
    // cannot be decoded. Such a picture must count as none: the item still prints its texts and
    // its 12 pairs at 100.
    InserirPadronizacao("REF3", "01", "Foto quebrada", QColor(), QByteArray("\x89PNG quebrado"));
    TPedidoTeste pedido = PedidoDe(2);
    pedido.Itens[0].Referencia = "REF2";
    pedido.Itens[1].Referencia = "REF3";
    const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(pedido)));
    EXPECT_EQ(FBytes.count("/Subtype /Image"), 0);
    EXPECT_EQ(Achar(textos, "Sem foto").size(), 1);
    EXPECT_EQ(Achar(textos, "Foto quebrada").size(), 1);
    EXPECT_EQ(ValorDe(textos, "Totais:"), "2.400,00");
    EXPECT_EQ(Rodar("qpdf", {"--check", Arquivo()}).Codigo, 0);
}

TEST_F(ImpressaoFotoTest, BadCodesWriteNothingAndOpenNothing) {
    QDir().mkpath(TestHome() + "Reports");
    {
        // The block closes the old file before the print, so that its bytes are on disk and no
        // open handle stands in the way.
        QFile antigo(Arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("%PDF-antigo");
    }
    const int codigo = InserirPedido(PedidoDe(1));
    struct Caso {
        QString Pedidos;
        QString Mensagem;
    };
    // The order's code is known only at run time, hence QString fields. In the second and third
    // case the first code is good, which shows that one bad code stops the whole list before the
    // file is touched. An empty list counts as one empty code.
    const QList<Caso> casos = {
        {"abc", "Código de pedido inválido: abc"},
        {QString("%1,1.5").arg(codigo), "Código de pedido inválido: 1.5"},
        {QString("%1, 999").arg(codigo), "Pedido 999 não encontrado."},
        {"", "Código de pedido inválido: "},
    };
    for (const Caso& c : casos) {
        try {
            FImpressao->ImprimirPedidoComFoto(c.Pedidos);
            ADD_FAILURE() << "printed " << c.Pedidos.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Mensagem);
        }
    }
    EXPECT_EQ(LerArquivo(Arquivo()), "%PDF-antigo");
    EXPECT_TRUE(FShell->Opened.isEmpty());
}

TEST_F(ImpressaoFotoTest, AReadOnlyReportsFolderKeepsTheOldFileAndOpensNothing) {
    const QString pasta = TestHome() + "Reports";
    QDir().mkpath(pasta);
    {
        QFile antigo(Arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("%PDF-antigo");
    }
    const int codigo = InserirPedido(PedidoDe(1));
    {
        TPastaSomenteLeitura somenteLeitura(pasta);
        // If the folder could not be made read-only the print would succeed, so the test is
        // skipped rather than failed.
        if (!somenteLeitura.Ok())
            GTEST_SKIP() << "this system cannot make a folder read-only";
        try {
            FImpressao->ImprimirPedidoComFoto(QString::number(codigo));
            ADD_FAILURE() << "printed into a read-only folder";
        } catch (const Exception& e) {
            // The path must appear in the message; the rest of the wording is left open.
            EXPECT_TRUE(e.Message().contains(Arquivo())) << e.what();
        }
    }
    EXPECT_EQ(LerArquivo(Arquivo()), "%PDF-antigo");
    EXPECT_TRUE(FShell->Opened.isEmpty());
}

TEST_F(ImpressaoFotoTest, AFileTheSystemCannotOpenIsSaid) {
    const int codigo = InserirPedido(PedidoDe(1));
    DeviceServices::SetShell(std::make_unique<TShellSemVisualizador>());
    // The recording shell has been replaced, so the fixture's raw pointer to it is cleared and
    // must not be used in the rest of this test.
    FShell = nullptr;
    try {
        FImpressao->ImprimirPedidoComFoto(QString::number(codigo));
        ADD_FAILURE() << "no viewer, no message";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Não foi possível abrir o arquivo " + Arquivo());
    }
    // The file is written before it is opened, so a failed opening still leaves the new PDF in
    // place.
    EXPECT_TRUE(LerArquivo(Arquivo()).startsWith("%PDF-1.6\r"));
}

TEST_F(ImpressaoFotoTest, TheOptionalColumnsAndPersonalisationsFollowTheCompanySwitches) {
    Configurar("PEDVENDA", "IMPRIMIR_DESCR_PRODUTO", "S");
    Configurar("PEDVENDA", "IMPRIMIR_MARCA", "S");
    Configurar("PEDVENDA", "IMPRIMIR_PRECO_BRUTO", "S");
    Configurar("PEDVENDA", "USAR_DTFATURAMENTO_DTENTREGA", "S");
    Configurar("PEDVENDA", "VISUALIZAR_PERSONALIZACOES", "S");
    Banco().ExecSQL("INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um')");
    // With M the payment term prints as 30/60 alone, without the days in brackets that the header
    // test expects.
    Banco().ExecSQL("UPDATE prazopagamento SET validacaoparcelas = 'M'");
    TItemTeste item;
    item.Marca = "M1";
    TPedidoTeste pedido = PedidoDe(11, item);
    pedido.Numero = "900";
    const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(pedido)));
    // Every page carries the header with the column titles.
    EXPECT_EQ(Achar(textos, "Descricao").size(), 2);
    EXPECT_EQ(Achar(textos, "Marca").size(), 2);
    EXPECT_EQ(Achar(textos, "Prev. Faturam:").size(), 2);
    EXPECT_EQ(Achar(textos, "30/60").size(), 2);
    EXPECT_EQ(Achar(textos, "Sapatilha Bella").size(), 11);
    EXPECT_EQ(Achar(textos, "Marca Um").size(), 11);
    EXPECT_EQ(Achar(textos, "Personalizacoes").size(), 1);
    // Eleven items and their totals fill the first page; the personalisations need another.
    EXPECT_EQ(InfoPDF(Arquivo(), "Pages"), "2");
    EXPECT_EQ(Achar(textos, "Personalizacoes").first().Pagina, 2);
}

TEST_F(ImpressaoFotoTest, TheMainWindowsPrintEntryPrintsOrSaysWhyNot) {
    TTelasPrincipal telas;
    // LigarImpressao fills ImprimirPedidos; that is asserted first, because the calls below need
    // it.
    LigarImpressao(telas);
    ASSERT_TRUE(telas.ImprimirPedidos);
    const int a = InserirPedido(PedidoDe(2));
    const int b = InserirPedido(PedidoDe(1));
    telas.ImprimirPedidos({QString::number(a), QString::number(b)});
    EXPECT_TRUE(FecharMensagens().isEmpty());
    EXPECT_EQ(FShell->Opened, QList<QUrl>{QUrl::fromLocalFile(Arquivo())});
    EXPECT_EQ(InfoPDF(Arquivo(), "Pages"), "2");

    // The bad code comes back as a message and not as an exception, and Opened stays at 1 from the
    // first print.
    telas.ImprimirPedidos({"12a"});
    EXPECT_EQ(FecharMensagens(), QStringList{"Código de pedido inválido: 12a"});
    EXPECT_EQ(FShell->Opened.size(), 1);
}
