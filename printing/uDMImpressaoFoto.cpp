// The portrait printout with the products' photos: the company's logo and address on every
// page, a header block per order and a 48-point block per item (thumbnail, sizes, quantities
// and prices), then the order's totals.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "platform/db/Field.h"
#include "platform/text/NumberText.h"
#include "printing/uDMImpressao.h"
#include "printing/uImpressaoPedido.h"

namespace {

// Pages are turned by counting items, not by measuring. At 48 points each, 13 items take 624 of
// the page's 842 points and leave 218 for the header and footer, so a row added to either block
// calls for a new count.
constexpr int ItensPagina = 13;
const QSizeF A4(595, 842);

// Builds one document for any number of orders: Pedido() is called once per order, then Terminar()
// once at the end. The options, company data and logo are read in the constructor and shared by
// all the orders.
class TImpressaoComFoto final {
public:
    TImpressaoComFoto() : FRel(A4), FMiniaturas(FRel.PDF()) {
        FRel.Rodape = FRel.Altura() - 2 * 10;
        FOpcoes = TOpcoesImpressao::Ler();
        FFilial = LerFilial();
        // The logo is added to the document once and drawn by its index on each page. Active() is
        // tested first, so a closed query is not asked whether it is empty.
        if (dmGlobal->sqlFabricas.Active() && !dmGlobal->sqlFabricas.IsEmpty())
            FLogo = TMiniaturas::Adicionar(FRel.PDF(),
                                           TdmImpressao::BlobFieldToBitmap(dmGlobal->sqlFabricas.FieldByName("logo")));
    }

    // The order must have its client and item list loaded, as both are dereferenced. FPedido is
    // set before NovaPagina() because the page header is printed from it, and pages opened later
    // for this order repeat the same header.
    void Pedido(const TPedido& pedido) {
        FPedido = &pedido;
        NovaPagina();
        // `contador` is the item's place on the page and starts again at 1, while `i` runs through
        // the whole order and gives the printed item number.
        int contador = 1;
        double subTotal = 0, liquido = 0;
        qint64 pares = 0;
        int i = 0;
        for (const auto& item : *pedido.FListaCompra) {
            Item(*item, i++, subTotal, liquido, pares);
            // The page turns right after the 13th item, even when it is the last: an order of 13
            // items has its totals on the second page, and one of 14 has its last item at the top
            // of that page.
            if (contador == ItensPagina) {
                NovaPagina();
                contador = 1;
            } else {
                ++contador;
            }
        }
        Totais(subTotal, liquido, pares);
        // The callback lets the shared routine open further pages that carry this order's header.
        if (FOpcoes.Personalizacoes)
            ImprimirPersonalizacoes(FRel, pedido, [this] { NovaPagina(); });
    }

    // The footers come last, when all the pages exist. Liberar() then hands the document to the
    // caller, so nothing may be printed through this object afterwards.
    std::unique_ptr<TPDF> Terminar() {
        ImprimirRodapes(FRel, FRel.Rodape, 120, 8, false);
        return FRel.Liberar();
    }

private:
    // Opens a page and prints the whole header: company, order, client, terms and column titles.
    // Font and row settings are made again here because Item() and Totais() leave their own sizes
    // behind. Positions are counted in columns, which suits Courier, where every character has the
    // same width.
    void NovaPagina() {
        TRelatorioPDF& r = FRel;
        r.NovaPagina();
        r.AlturaLinha = 10;
        r.Canvas().FFont = "Courier";
        r.FonteTamanho(10);
        r.Colunas = 114;
        if (FLogo >= 0)
            r.Canvas().DrawImage(FLogo, 5, 10, 180, 48);

        const TFilialImpressa& f = FFilial;
        r.Print(f.Nome, 30, 114, true);
        r.Print(f.Endereco + ", " + f.Numero + ", " + f.Bairro, 30, 114);
        r.Print("CEP: " + f.CEP + ", " + f.Cidade + " - " + f.UF, 30, 114);
        r.Print("CNPJ: " + f.CNPJ + " Insc. Estadual: " + f.Inscricao, 30, 114);
        r.Print("Fone: " + f.Fone, 30, 114);
        r.Line();

        const TPedido& p = *FPedido;
        r.FonteTamanho(9);
        // In a row of several cells, each call but the last passes a final 0; the last leaves it
        // out, and the next call starts a new row. Keep this pattern when adding a cell.
        r.Print("Pedido: ", 0, 10, true, TAlinhamento::Esquerda, 0);
        r.Print(NumeroPedido(p), 8, 30, false, TAlinhamento::Esquerda, 0);
        r.Print("Ped. Cliente: ", 35, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(p.FNumeroCliente, 50, 20, false, TAlinhamento::Esquerda, 0);
        r.Print("Emissao: ", 80, 9, true, TAlinhamento::Esquerda, 0);
        r.Print(DataImpressa(p.FEmissao), 90, 10);
        r.Print("Representante: ", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.Print(NomeUsuario(), 15, 92);
        r.Line();

        const TClienteImpresso c = LerCliente(p.FCliente->FCodigo);
        r.Print("Cliente: ", 0, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Nome + " - " + c.CNPJ, 9, 92, false, TAlinhamento::Esquerda, 0);
        r.Print("Fone: ", 80, 9, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Fone, 90, 15);
        r.Print(c.Rua + "," + c.Numero, 9, 92);
        r.Print(c.Bairro + " CEP:" + c.CEP, 9, 92);
        r.Print(c.Cidade + " - " + c.UF, 9, 92, false, TAlinhamento::Esquerda, 0);
        r.Print("Grupo: ", 80, 9, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Grupo.isEmpty() ? "-" : c.Grupo, 90, 15);
        r.Print(c.Email.isEmpty() ? "-" : c.Email, 9, 92);
        r.Line();

        r.Print("Cond. Pagto: ", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.Print(CondicaoPagamento(p), 13, 92, false, TAlinhamento::Esquerda, 0);
        // The option changes only the label; the date printed is PrevisaoEntrega() in both cases.
        r.Print(FOpcoes.DataFaturamento ? "Prev. Faturam: " : "Prev. Entrega: ", 80, 15, true,
                TAlinhamento::Esquerda, 0);
        r.Print(DataImpressa(p.PrevisaoEntrega()), 95, 14);
        r.Print("Desconto: ", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.Print(FormatFloat("0.00 %", p.Desconto()), 13, 92, false, TAlinhamento::Esquerda, 0);
        r.Print("Frete: ", 35, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(FreteImpresso(p), 45, 14, false, TAlinhamento::Esquerda, 0);
        r.Print("Prioridade:", 80, 14, true, TAlinhamento::Esquerda, 0);
        r.Print("-", 95, 14);
        r.Line();

        r.Print("Item", 15, 5, true, TAlinhamento::Esquerda, 0);
        r.Print("Prod.", 20, 10, true, TAlinhamento::Esquerda, 0);
        // These titles and the values in Item() depend on the same options and use the same
        // columns, so change both together. With descriptions, the name takes 40 columns from 30
        // and "Pad." moves to 70; without them, "Pad." stands at 30 and the colour follows from
        // 38.
        if (FOpcoes.DescricaoProduto) {
            r.Print("Descrição", 30, 40, true, TAlinhamento::Esquerda, 0);
            r.Print("Pad.", 70, 8, true, TAlinhamento::Esquerda, 0);
        } else {
            r.Print("Pad.", 30, 8, true, TAlinhamento::Esquerda, 0);
            r.Print("Cor", 38, 114 - 38, true, TAlinhamento::Esquerda, 0);
        }
        if (FOpcoes.Marca)
            r.Print("Marca", 80, 20, true, TAlinhamento::Esquerda, 0);
        r.Print("Sit.", 100, 4, true);
        r.Line();
    }

    // Prints one item and adds its amounts to the order's running sums, which Pedido() holds and
    // passes by reference.
    void Item(const TListaCompraItem& item, int i, double& subTotal, double& liquido, qint64& pares) {
        TRelatorioPDF& r = FRel;
        TQuery& ref = dmGlobal->sqlRefDescricao;
        ref.ParamByName("REF", item.FReferencia).Open();
        const QString nomeReferencia = ref.FieldByName("nome").AsString();
        TQuery& pad = dmSincronia->sqlPadronizacaoDescricao;
        // The colour query takes a single code, so the reference and FPadronizacao are first
        // turned into one.
        pad.ParamByName("CODIGO", dmGlobal->CodigoPadronizacao(item.FReferencia, item.FPadronizacao)).Open();
        const QString descricaoCor = pad.FieldByName("descricao").AsString();
        const int miniatura = FMiniaturas.Indice(item.FReferencia, item.FPadronizacao);
        // Drawn before the item's text, while r.Y is still at the top of the block; its height of
        // 45 stays inside the item's 48 points. A negative index means there is no picture, and
        // the text keeps its place.
        if (miniatura >= 0)
            r.Canvas().DrawImage(miniatura, RelMargem, r.Y, 60, 45);

        r.FonteTamanho(9);
        r.Print(FormatFloat("000", i + 1), 15, 5, false, TAlinhamento::Esquerda, 0);
        r.Print(item.FReferencia, 20, 10, false, TAlinhamento::Esquerda, 0);
        if (FOpcoes.DescricaoProduto) {
            r.Print(nomeReferencia, 30, 40, false, TAlinhamento::Esquerda, 0);
            r.Print(item.FPadronizacao, 70, 8, false, TAlinhamento::Esquerda, 0);
        } else {
            r.Print(item.FPadronizacao, 30, 8, false, TAlinhamento::Esquerda, 0);
            r.Print(descricaoCor, 38, 114 - 38, false, TAlinhamento::Esquerda, 0);
        }
        if (FOpcoes.Marca)
            r.Print(item.FMarca.isEmpty() ? item.FCodigoMarca : item.FMarca, 80, 20, false,
                    TAlinhamento::Esquerda, 0);
        r.Print(item.FSituacao, 100, 4);

        r.FonteTamanho(8);
        const qint64 paresItem = ParesItem(item);
        r.Print("Pares:", 97, 7, true, TAlinhamento::Esquerda, 0);
        r.Print(QString::number(paresItem), 107, 13, false, TAlinhamento::Direita);

        // PrecoBruto decides which unit price is printed, and the item's total and both running
        // sums start from this same price.
        const double u = UnitarioImpresso(item, FOpcoes.PrecoBruto);
        // Each size takes 4 columns from column 15, so the 20th ends at 95, just before the
        // amounts at 97. The quantities below use the same formula to stand under their sizes.
        for (int j = 0; j < item.FGrade.size(); ++j)
            r.Print(item.FGrade[j].Numero, 4 * j + 15, 4, true, TAlinhamento::Centro, 0);
        r.Print("Unit.:", 97, 7, true, TAlinhamento::Esquerda, 0);
        r.Print("R$", 104, 3, false, TAlinhamento::Esquerda, 0);
        r.Print(FormatFloat("###,##0.00", u), 107, 13, false, TAlinhamento::Direita);

        const double total = double(paresItem) * u;
        // If 12 pairs cost 50.00 each and LiquidoImpresso() gives 45.00, the subtotal grows by
        // 600.00 and the net sum by 540.00.
        liquido += LiquidoImpresso(*FPedido, item, u) * double(paresItem);
        subTotal += total;
        pares += paresItem;

        // The quantity is widened to 64 bits before the multiplication; 3 with an FMult of 4
        // prints as 12.
        for (int j = 0; j < item.FGrade.size(); ++j)
            r.Print(QString::number(qint64(item.FGrade[j].Quantidade) * item.FMult), 4 * j + 15, 4, false,
                    TAlinhamento::Centro, 0);
        r.Print("Total:", 97, 7, true, TAlinhamento::Esquerda, 0);
        r.Print("R$", 104, 3, false, TAlinhamento::Esquerda, 0);
        r.Print(FormatFloat("###,##0.00", total), 107, 13, false, TAlinhamento::Direita);

        r.FonteTamanho(9);
        r.Line();
    }

    void Totais(double subTotal, double liquido, qint64 pares) {
        TRelatorioPDF& r = FRel;
        // The blank line, three amounts and the pairs stay above the footer.
        if (!r.Cabe(6))
            NovaPagina();
        r.NovaLinha();
        // Prints one labelled amount, right-aligned to end at column 107, where the pairs below
        // end too.
        const auto valor = [&](const QString& rotulo, double quantia) {
            r.Print(rotulo, 80, 10, true, TAlinhamento::Esquerda, 0);
            r.Print("R$", 91, 3, false, TAlinhamento::Esquerda, 0);
            r.Print(FormatFloat("###,##0.00", quantia), 94, 13, false, TAlinhamento::Direita);
        };
        valor("Sub Total:", subTotal);
        // The discount is the difference of the two sums, 60.00 for 600.00 and 540.00, and is not
        // read from the order's own discount.
        valor("Descontos:", subTotal - liquido);
        valor("Totais:", liquido);
        r.Print("Pares:", 80, 10, true, TAlinhamento::Esquerda, 0);
        r.Print(FormatFloat("###,##0", double(pares)), 94, 13, false, TAlinhamento::Direita);
        r.NovaLinha();
        // A fresh page only for personalisations that would not fit: a page of the header alone
        // helps nobody.
        if (FOpcoes.Personalizacoes && !r.Cabe(6))
            NovaPagina();
    }

    static constexpr double RelMargem = TRelatorioPDF::Margem;

    // Must stay declared before FMiniaturas, which is built from FRel.PDF(): members are
    // initialised in the order of their declaration.
    TRelatorioPDF FRel;
    TMiniaturas FMiniaturas;
    TOpcoesImpressao FOpcoes;
    TFilialImpressa FFilial;
    // An index into the document's images; -1 means no logo, and NovaPagina() then draws none.
    int FLogo = -1;
    // Borrowed from the caller of Pedido() and replaced by the next order; it is used only while
    // that call runs.
    const TPedido* FPedido = nullptr;
};

} // namespace

std::unique_ptr<TPDF> TdmImpressao::PedidoComFoto(const QString& pedidos) {
    // All the codes are parsed before the first order is loaded.
    const QList<int> codigos = CodigosPedido(pedidos);
    TImpressaoComFoto impressao;
    for (const int codigo : codigos) {
        // Each order is freed at the end of its turn, which is enough because Terminar() no longer
        // reads it.
        const std::unique_ptr<TPedido> pedido = CarregarPedidoImpressao(codigo);
        impressao.Pedido(*pedido);
    }
    return impressao.Terminar();
}
