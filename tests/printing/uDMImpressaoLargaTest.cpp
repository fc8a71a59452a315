/*
 * Prints orders through ImprimirPedido on landscape pages and checks the finished PDF: page width,
 * page breaks, totals, columns and ruled lines. A test sets company switches, inserts orders,
 * prints them, and reads texts or raw bytes back through the PDF helpers. Imprimir stores the
 * bytes in FBytes, which Verticais and the byte searches read, so printing has to come first. All
 * prints go to one path, so Arquivo() shows the last one.
 */
#include "platform/db/Connection.h"
#include "printing/uPDFCanvas.h"
#include "tests/printing/FerramentasPDF.h"
#include "tests/printing/ImpressaoFixture.h"
#include "tests/support/TempHome.h"

#include <QRegularExpression>
#include <QSet>

namespace {

class ImpressaoLargaTest : public ImpressaoFixture {
protected:
    // The bytes are kept as well as the texts, because some tests search the raw PDF. 595 is the
    // page height, so Y counts from the top: the page number at 573 stands 22 points above the
    // bottom.
    QList<TTextoPDF> Imprimir(const QString& pedidos) {
        FImpressao->ImprimirPedido(pedidos);
        FBytes = LerArquivo(TdmImpressao::ArquivoPedido());
        return TextosPDF(FBytes, 595);
    }
    QString Arquivo() const { return TdmImpressao::ArquivoPedido(); }
    // The x of every vertical rule of the first page.
    QList<double> Verticais() {
        QList<double> xs;
        // A canvas line reads 0.5 w x1 y1 m x2 y2 l h S and is vertical when both x texts are
        // equal. An x already listed is skipped, so a rule drawn in pieces counts once.
        static const QRegularExpression linha(QStringLiteral("0\\.5 w (\\S+) (\\S+) m (\\S+) (\\S+) l h S"));
        const QString conteudo = QString::fromLatin1(ConteudosPDF(FBytes).value(0));
        for (auto it = linha.globalMatch(conteudo); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1) == m.captured(3) && !xs.contains(m.captured(1).toDouble()))
                xs << m.captured(1).toDouble();
        }
        return xs;
    }

    QByteArray FBytes;
};

} // namespace

TEST_F(ImpressaoLargaTest, ThePageWidensForMoreThanSixteenSizes) {
    const int codigo = InserirPedido(PedidoDe(2));
    struct Caso {
        const char* Tamanhos;
        const char* MediaBox;
    };
    // Sixteen sizes still fit in 842 points and each further one adds 21.5: twenty give 842 + 4 *
    // 21.5 = 928, seventeen give 863.5, expected as 864.
    const Caso casos[] = {{"20", "[0 0 928 595]"}, {"17", "[0 0 864 595]"}, {"16", "[0 0 842 595]"},
                          {"12", "[0 0 842 595]"}};
    for (const Caso& c : casos) {
        Configurar("PEDVENDA", "QTDE_NUM_GRADE_IMPR", c.Tamanhos);
        Imprimir(QString::number(codigo));
        EXPECT_TRUE(FBytes.contains(QByteArray("/MediaBox ") + c.MediaBox)) << c.Tamanhos;
        EXPECT_EQ(Rodar("qpdf", {"--check", Arquivo()}).Codigo, 0) << c.Tamanhos;
    }
    // Letters, zero, three digits, a fraction and an empty value must each raise, with the
    // configured text at the end of the message.
    for (const char* invalido : {"abc", "0", "100", "2.5", ""}) {
        Configurar("PEDVENDA", "QTDE_NUM_GRADE_IMPR", invalido);
        try {
            FImpressao->ImprimirPedido(QString::number(codigo));
            ADD_FAILURE() << invalido;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString("Configuração QTDE_NUM_GRADE_IMPR inválida: ") + invalido);
        }
    }
}

TEST_F(ImpressaoLargaTest, ThirtyFourLinesAPageAndTotalsAboveTheFooter) {
    struct Caso {
        int Itens;
        int Paginas;
        int PaginaTotais;
    };
    // Thirty-four items fill page one, so the totals need a second page; thirty-two also leave too
    // little room, while twenty-nine leave enough.
    const Caso casos[] = {{35, 2, 2}, {34, 2, 2}, {32, 2, 2}, {29, 1, 1}};
    for (const Caso& c : casos) {
        const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(PedidoDe(c.Itens))));
        EXPECT_EQ(InfoPDF(Arquivo(), "Pages"), QString::number(c.Paginas)) << c.Itens;
        ASSERT_FALSE(Achar(textos, "Totais:").isEmpty());
        EXPECT_EQ(Achar(textos, "Totais:").first().Pagina, c.PaginaTotais) << c.Itens;
        // The band below 573 belongs to the page number. Other texts are measured by top plus font
        // size, since one that starts above the band could still reach into it.
        for (const TTextoPDF& t : textos) {
            if (t.Texto.startsWith("Pagina "))
                EXPECT_EQ(t.Y, 573);
            else
                EXPECT_LE(t.Y + t.Tamanho, 573) << c.Itens << " " << t.Texto.toStdString();
        }
    }
    // Each page of items has its column titles.
    EXPECT_EQ(Achar(Imprimir(QString::number(InserirPedido(PedidoDe(35)))), "PARES").size(), 2);
    const QStringList fontes = FontesPDF(Arquivo());
    EXPECT_EQ(QSet<QString>(fontes.begin(), fontes.end()), (QSet<QString>{"Courier", "Courier-Bold"}));
}

TEST_F(ImpressaoLargaTest, TwelveSizesWidenTheDescriptionAndMoveTheRules) {
    Configurar("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "12");
    Configurar("PEDVENDA", "IMPRIMIR_DESCR_PRODUTO", "S");
    Configurar("PEDVENDA", "IMPRIMIR_MARCA", "S");
    const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(PedidoDe(3))));
    const QList<TTextoPDF> descricao = Achar(textos, "DESCRICAO");
    const QList<TTextoPDF> padrao = Achar(textos, "PAD.");
    ASSERT_EQ(descricao.size(), 1);
    ASSERT_EQ(padrao.size(), 1);
    EXPECT_EQ(descricao.first().Coluna, 11);
    // The description takes 32 characters and one more separates it, so PAD. starts in column 11 +
    // 33 = 44.
    EXPECT_EQ(padrao.first().Coluna - descricao.first().Coluna, 32 + 1);
    EXPECT_EQ(Achar(textos, "Sapatilha Bella").first().Coluna, 11);

    // Twelve sizes are bounded by thirteen rules, from 370 to 370 + 12 * 21.5 = 628. Values ending
    // in .5 are exact in binary, so the lists can be compared for equality.
    QList<double> esperadas{23.5, 67, 244, 276, 344, 358};
    for (int k = 0; k <= 12; ++k)
        esperadas << 370 + 21.5 * k;
    esperadas << 667 << 747;
    QList<double> verticais = Verticais();
    std::sort(verticais.begin(), verticais.end());
    EXPECT_EQ(verticais, esperadas);
    PaginaPDF(Arquivo(), 1, 72, "impressao-larga-12-72");
}

TEST_F(ImpressaoLargaTest, PairsCountEverySizeAndGridsGetTheirOwnRows) {
    Configurar("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "3");
    InserirReferencia("REF9", "20 21", "B");
    InserirPadronizacao("REF9", "01", "Verde", QColor(20, 160, 60));
    TPedidoTeste pedido = PedidoDe(2);
    pedido.Itens[1].Referencia = "REF9";
    pedido.Itens[1].Quantidades = {5, 1};
    // Mult multiplies the whole run of sizes: (5 + 1) * 2 = 12 pairs, as many as REF1's 2 + 4 + 4
    // + 2. Together 24 pairs at 100 make 2.400,00.
    pedido.Itens[1].Mult = 2;
    const QList<TTextoPDF> textos = Imprimir(QString::number(InserirPedido(pedido)));
    // REF1 has four sizes in three columns: its 36 has no column but its pairs count.
    EXPECT_EQ(ValorDe(textos, "Total Pares:"), "24");
    EXPECT_EQ(ValorDe(textos, "Sub total:"), "R$ 2.400,00");
    // Two grids, fewest sizes first: B's title row, then A's.
    const QList<TTextoPDF> b = Achar(textos, "B");
    const QList<TTextoPDF> a = Achar(textos, "A");
    ASSERT_GE(b.size(), 2);
    ASSERT_GE(a.size(), 2);
    EXPECT_LT(b.first().Y, a.first().Y);
    EXPECT_EQ(a.first().Coluna, b.first().Coluna);
    EXPECT_EQ(Achar(textos, "R$ 100,00").size(), 2);
    EXPECT_EQ(Achar(textos, "R$ 1200,00").size(), 2);
    EXPECT_EQ(Rodar("qpdf", {"--check", Arquivo()}).Codigo, 0);
}

TEST_F(ImpressaoLargaTest, LooksLikeATable) {
    InserirReferencia("REF2", "33 34 35 36 37 38 39 40 41 42 43 44", "C", "Bota Cano Alto");
    InserirPadronizacao("REF2", "07", "Caramelo", QColor(180, 120, 40));
    TPedidoTeste pedido = PedidoDe(4);
    pedido.Itens[2].Referencia = "REF2";
    pedido.Itens[2].Padronizacao = "07";
    // Ten quantities for twelve sizes: 43 and 44 get none, and the row still sums to 12 pairs.
    pedido.Itens[2].Quantidades = {0, 0, 0, 0, 1, 2, 3, 3, 2, 1};
    pedido.Desconto = 3;
    Imprimir(QString::number(InserirPedido(pedido)));
    EXPECT_EQ(Rodar("qpdf", {"--check", Arquivo()}).Codigo, 0);
    PaginaPDF(Arquivo(), 1, 72, "impressao-larga-72");
    PaginaPDF(Arquivo(), 1, 144, "impressao-larga-144");
}
