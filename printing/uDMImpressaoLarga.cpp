// The wide printout: a landscape table with one line per item and one column per size, so that
// every size of a grid stands side by side; the page widens when the company prints more than
// 16 sizes per grid.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/uFuncoes.h"
#include "platform/db/Field.h"
#include "platform/text/NumberText.h"
#include "printing/uDMImpressao.h"
#include "printing/uImpressaoPedido.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts item lines alone. Pedido tests it together with the footer check, whichever is met first.
constexpr int ItensPagina = 34;
// In points. NovaPagina prints the sizes at 9 points, where a character is 0.6 * 9 = 5.4 wide, so
// this is close to four characters (21.6). That is why the code trades one size for four character
// columns elsewhere.
constexpr double LarguraColunaTamanho = 21.5;

// Courier's advance is 0.6 of its size: the character columns that fit between the margins.
int ColunasNaLargura(double largura, int tamanhoFonte) {
    // The 1e-9 stops floor from losing a column to floating-point error: 540 usable points at size
    // 9 give 540 / 5.4 = 100, which may be computed as a hair under 100.
    return int(std::floor((largura - 2 * TRelatorioPDF::Margem) / (0.6 * tamanhoFonte) + 1e-9));
}

// One distinct size grid of the order: its identifier, its sizes and the column totals.
struct TGradeImpressa {
    QString Id;
    TNumeracao Numeros;
    // Pairs per size, by the same index as Numeros; Item adds to it and Pedido prints it under the
    // table.
    QList<qint64> Totais;
};

// Builds one document from several orders: call Pedido once per order, then Terminar once at the
// end. Within an order the sequence matters: Grades collects the grids, NovaPagina prints their
// labels as headings and notes where the table starts, Item adds lines and totals, and DrawLines
// rules the finished table.
class TImpressaoLarga final {
public:
    // At most one of FExtra and FMenos is above zero. With n = 20, FExtra is 4 and the page widens
    // to 842 + 86 = 928 points; with n = 12, FMenos is 4, the page stays at 842 and the freed
    // space goes to the description column.
    explicit TImpressaoLarga(int n)
        : FN(n), FExtra(n > 16 ? n - 16 : 0), FMenos(n < 16 ? 16 - n : 0),
          FRel(QSizeF(std::ceil(842 + LarguraColunaTamanho * FExtra), 595)) {
        FRel.Rodape = FRel.Altura() - 2.2 * 10;
        FOpcoes = TOpcoesImpressao::Ler();
        FFilial = LerFilial();
        FDecimais = PrecisaoMascaraPreco(dmGlobal->getConfiguracao("ITENSPV", "MASCARA_PRECO_PROD", ""));
    }

    // Keeps just a pointer to the order, so the order has to live until this call returns; the
    // next call replaces the pointer before anything reads it.
    void Pedido(const TPedido& pedido) {
        FPedido = &pedido;
        // Has to precede NovaPagina, which prints one heading line per grid found here.
        Grades();
        NovaPagina(true);
        int linhas = 0;
        double subTotal = 0, liquido = 0;
        qint64 pares = 0;
        int i = 0;
        for (const auto& item : *pedido.FListaCompra) {
            // A page holds 34 lines, and never a line in its footer.
            if (linhas == ItensPagina || !FRel.Cabe(1)) {
                // The rules must be drawn while the full page is still current: NovaPagina moves
                // to another page and overwrites the table top that DrawLines starts from.
                DrawLines();
                NovaPagina(true);
                linhas = 0;
            }
            // The item number runs through the whole order, while linhas starts again on each
            // page.
            Item(*item, i++, subTotal, liquido, pares);
            ++linhas;
        }
        // Closes the table under the last item, so the grid totals below stay outside its frame.
        DrawLines();
        // One totals line is needed per grid. If they do not fit together, they move to a page
        // with the headings repeated, so the numbers still stand under their size labels.
        if (!FRel.Cabe(FGrades.size()))
            NovaPagina(true);
        for (const TGradeImpressa& grade : FGrades) {
            FRel.Coluna = FColunaGrade;
            FRel.PrintSeguido(grade.Id, 1, false, TAlinhamento::Centro);
            qint64 soma = 0;
            for (int k = 0; k < FN; ++k) {
                // A grid shorter than FN leaves blank cells, which keep the sum in the PARES
                // column. The sum covers just the columns printed, so pairs of sizes beyond FN
                // appear in the order's total but not here.
                const bool temColuna = k < grade.Numeros.size();
                FRel.PrintSeguido(temColuna ? FormatFloat("0", double(grade.Totais[k])) : QString(), 3, false,
                           TAlinhamento::Centro);
                if (temColuna)
                    soma += grade.Totais[k];
            }
            FRel.PrintSeguido(QString::number(soma), 6, false, TAlinhamento::Direita);
            FRel.NovaLinha();
        }
        Totais(subTotal, liquido, pares);
        // Pages broken inside this block carry the order's header but no table headings.
        if (FOpcoes.Personalizacoes)
            ImprimirPersonalizacoes(FRel, pedido, [this] { NovaPagina(false); });
    }

    // The footers wait until the last order is printed because they show the total number of
    // pages. The document then passes to the caller, so nothing more may be printed through this
    // object.
    std::unique_ptr<TPDF> Terminar() {
        FRel.AlturaLinha = 10;
        // The column count is worked out for 9 points, the size passed next to it; change both
        // together or the right-aligned page number shifts.
        ImprimirRodapes(FRel, FRel.Rodape, ColunasNaLargura(FRel.Largura(), 9), 9, true);
        return FRel.Liberar();
    }

private:
    // The order's distinct grids, fewest sizes first (first appearance among equals).
    void Grades() {
        // The same object prints several orders, so grids and totals of the previous one must go.
        FGrades.clear();
        for (const auto& item : *FPedido->FListaCompra) {
            const QString id = IdGrade(*item);
            if (std::any_of(FGrades.begin(), FGrades.end(), [&](const TGradeImpressa& g) { return g.Id == id; }))
                continue;
            TGradeImpressa grade;
            grade.Id = id;
            grade.Numeros = dmSincronia->GradePadronizacao(item->FReferencia, item->FPadronizacao, true, true);
            for (TNumero& numero : grade.Numeros)
                numero.Quantidade = 0;
            // At least FN long, so printed columns can be indexed, and longer if the grid has more
            // sizes: FN = 16 with 7 sizes gives 16 zeros, with 20 sizes gives 20.
            grade.Totais = QList<qint64>(std::max<qsizetype>(FN, grade.Numeros.size()), 0);
            FGrades.append(grade);
        }
        // The grid that ends up first shares its heading line with the column titles.
        std::stable_sort(FGrades.begin(), FGrades.end(), [](const TGradeImpressa& a, const TGradeImpressa& b) {
            return a.Numeros.size() < b.Numeros.size();
        });
    }

    // Takes the grid of the sizes ordered, or, for an item without sizes, that of the full grid of
    // its reference and variant; empty if neither exists. Grades and Item must both use this rule,
    // or an item would not find its totals row.
    static QString IdGrade(const TListaCompraItem& item) {
        if (!item.FGrade.isEmpty())
            return item.FGrade.first().Grade;
        const TNumeracao completa =
            dmSincronia->GradePadronizacao(item.FReferencia, item.FPadronizacao, true, true);
        return completa.isEmpty() ? QString() : completa.first().Grade;
    }

    // The pointer goes into FGrades and is valid until Grades rebuilds the list. An unknown
    // identifier gives null.
    TGradeImpressa* GradeDe(const QString& id) {
        for (TGradeImpressa& g : FGrades)
            if (g.Id == id)
                return &g;
        return nullptr;
    }

    // Size, line height and column count change together: a character takes 7.2 points at size 12
    // but 5.4 at size 9, so a stale column count would put centred text off centre.
    void Fonte(int tamanho, double alturaLinha) {
        FRel.FonteTamanho(tamanho);
        FRel.AlturaLinha = alturaLinha;
        FRel.Colunas = ColunasNaLargura(FRel.Largura(), tamanho);
    }

    // The label ends at column 137 and the value starts at 138. The label's advance of 0 keeps
    // both on one line; callers print the left-hand text first, also with 0, and let the value end
    // the line.
    void RotuloDireita(const QString& rotulo, const QString& valor, double avanco = -1) {
        FRel.Print(rotulo, 123, 14, true, TAlinhamento::Direita, 0);
        FRel.Print(valor, 138, 14, false, TAlinhamento::Esquerda, avanco);
    }

    // Repeats the whole order header on every page. With titulos it also prints the table headings
    // and opens a table for DrawLines; without, no table is open. FPedido must be set, and FGrades
    // filled if headings are wanted.
    void NovaPagina(bool titulos) {
        TRelatorioPDF& r = FRel;
        r.NovaPagina();
        // ColunasNaLargura relies on this font's fixed advance; another font would break the
        // column arithmetic.
        r.Canvas().FFont = "Courier";
        Fonte(12, 12);
        r.Line();
        const auto centro = [&](const QString& texto, bool negrito = false) {
            r.Print(texto, 0, r.Colunas, negrito, TAlinhamento::Centro);
        };
        // With gross prices the representative heads the page and the branch appears below as
        // "Fornecedor"; otherwise the branch heads it and the logged-in user appears as
        // "Representante".
        if (FOpcoes.PrecoBruto) {
            TQuery& rep = dmSincronia->sqlRepresentante;
            rep.ParamByName("codigo", dmSincronia->RepresLogado()).Open();
            const auto campo = [&](const char* nome) { return rep.FieldByName(nome).AsString(); };
            centro(campo("nome"), true);
            const QString complemento = campo("complemento");
            centro(campo("endereco") + "," + campo("numero") + (complemento.isEmpty() ? "" : "," + complemento));
            centro("CEP: " + campo("cep") + "," + campo("cidade") + " - " + campo("uf"));
            centro("CNPJ: " + campo("cnpj") + " Insc. Estadual:" + campo("inscricao") + " Fone:" + campo("fone"));
        } else {
            const TFilialImpressa& f = FFilial;
            centro(f.Nome, true);
            centro(f.Endereco + "," + f.Numero);
            centro("CEP: " + f.CEP + "," + f.Cidade + " - " + f.UF);
            centro("CNPJ: " + f.CNPJ + " Insc. Estadual:" + f.Inscricao + " Fone:" + f.Fone);
        }
        r.Line();

        const TPedido& p = *FPedido;
        // From here on the page is laid out in 9-point columns, which the fixed column numbers
        // below and the rules in DrawLines are measured for.
        Fonte(9, 10);
        r.Print("Pedido: ", 0, 10, true, TAlinhamento::Esquerda, 0);
        r.Print(NumeroPedido(p), 8, 42, false, TAlinhamento::Esquerda, 0);
        r.Print("Ped. Cliente: ", 50, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(p.FNumeroCliente, 64, 36, false, TAlinhamento::Esquerda, 0);
        r.Print("Emissao: ", 100, 9, true, TAlinhamento::Esquerda, 0);
        r.Print(DataImpressa(p.FEmissao), 109, 43);
        r.Line();

        const TClienteImpresso c = LerCliente(p.FCliente->FCodigo);
        r.Print("Cliente: ", 0, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Nome, 9, 113, false, TAlinhamento::Esquerda, 0);
        RotuloDireita("CNPJ:", c.CNPJ);
        r.Print(c.Rua + "," + c.Numero, 9, 113, false, TAlinhamento::Esquerda, 0);
        RotuloDireita("IE:", c.IE);
        r.Print(c.Bairro + " CEP:" + c.CEP, 9, 113, false, TAlinhamento::Esquerda, 0);
        r.Print("Fone: ", 132, 6, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Fone, 138, 14);
        r.Print(c.Cidade + " - " + c.UF, 9, 113, false, TAlinhamento::Esquerda, 0);
        RotuloDireita("Grupo:", c.Grupo.isEmpty() ? "-" : c.Grupo);
        r.Print("e-mail: ", 0, 14, true, TAlinhamento::Esquerda, 0);
        r.Print(c.Email.isEmpty() ? "-" : c.Email, 9, 113);
        r.Line();

        r.Print("Cond. Pagto: ", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.Print(CondicaoPagamento(p), 15, 107, false, TAlinhamento::Esquerda, 0);
        // The switch changes the label alone; the date is the same in both cases.
        RotuloDireita(FOpcoes.DataFaturamento ? "Prev. Faturam: " : "Prev. Entrega: ",
                      DataImpressa(p.PrevisaoEntrega()));
        if (FOpcoes.PrecoBruto) {
            r.Print("Fornecedor: ", 0, 15, true, TAlinhamento::Esquerda, 0);
            r.Print(FFilial.Nome, 15, 107, false, TAlinhamento::Esquerda, 0);
        } else {
            r.Print("Representante: ", 0, 15, true, TAlinhamento::Esquerda, 0);
            r.Print(NomeUsuario(), 15, 107, false, TAlinhamento::Esquerda, 0);
        }
        RotuloDireita("Frete:", FreteImpresso(p));
        r.Print("Desconto: ", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.Print(FormatFloat("0.00 %", p.Desconto()), 15, 107, false, TAlinhamento::Esquerda, 0);
        RotuloDireita("Prioridade:", "-");

        if (!titulos) {
            r.Line();
            FTopoTabela = -1;
            return;
        }
        r.NovaLinha();
        // Taken before the headings are printed, so the frame encloses them too.
        FTopoTabela = r.Y;
        for (int g = 0; g < FGrades.size(); ++g) {
            const TGradeImpressa& grade = FGrades[g];
            if (g == 0) {
                r.Print("IT", 0, 2, true, TAlinhamento::Centro, 0);
                r.PrintSeguido("PROD. ", 7, true);
                // The brand column is paid for by the description: 28 - 16 = 12 characters, its 11
                // and a gap. Missing sizes add four each, so 12 sizes with brand give 4 * 4 + 16 =
                // 32. Item must use the same formula.
                const int largo = 4 * FMenos + (FOpcoes.Marca ? 16 : 28);
                if (FOpcoes.DescricaoProduto) {
                    r.PrintSeguido("DESCRICAO", largo, true);
                    r.PrintSeguido("PAD. ", 5, true);
                } else {
                    r.PrintSeguido("PAD. ", 5, true);
                    r.PrintSeguido("COR  ", largo, true);
                }
                if (FOpcoes.Marca)
                    r.PrintSeguido("MARCA", 11, true);
                r.PrintSeguido("ST ", 2, true);
                // Remembered so that further heading lines, and the totals lines in Pedido, start
                // at the same grid column.
                FColunaGrade = r.Coluna;
            } else {
                r.Coluna = FColunaGrade;
            }
            r.PrintSeguido(grade.Id, 1, true, TAlinhamento::Centro);
            for (int k = 0; k < FN; ++k)
                r.PrintSeguido(k < grade.Numeros.size() ? grade.Numeros[k].Numero : QString(), 3, true,
                        TAlinhamento::Centro);
            if (g == 0) {
                r.PrintSeguido("PARES", 6, true, TAlinhamento::Direita);
                r.PrintSeguido("PR.UNIT.", 14, true, TAlinhamento::Direita);
                r.PrintSeguido("TOTAL", 14, true, TAlinhamento::Direita);
            }
            r.NovaLinha();
        }
        r.Y += 2;
    }

    // Prints one item line, adds its pairs to the totals of its grid and raises the three running
    // sums, which Pedido owns so that they carry over page breaks.
    void Item(const TListaCompraItem& item, int i, double& subTotal, double& liquido, qint64& pares) {
        TRelatorioPDF& r = FRel;
        TQuery& ref = dmGlobal->sqlRefDescricao;
        ref.ParamByName("REF", item.FReferencia).Open();
        const QString nomeReferencia = ref.FieldByName("nome").AsString();
        TQuery& pad = dmSincronia->sqlPadronizacaoDescricao;
        pad.ParamByName("CODIGO", dmGlobal->CodigoPadronizacao(item.FReferencia, item.FPadronizacao)).Open();
        const QString descricaoCor = pad.FieldByName("descricao").AsString();
        // The brand's code stands in when the item has no brand name.
        const QString marca = item.FMarca.isEmpty() ? item.FCodigoMarca : item.FMarca;

        r.Print(FormatFloat("00", i + 1), 0, 2, false, TAlinhamento::Centro, 0);
        r.PrintSeguido(item.FReferencia, 7);
        const int largo = 4 * FMenos + (FOpcoes.Marca ? 16 : 28);
        if (FOpcoes.DescricaoProduto) {
            r.PrintSeguido(nomeReferencia, largo);
            r.PrintSeguido(item.FPadronizacao, 5);
        } else {
            r.PrintSeguido(item.FPadronizacao, 5);
            r.PrintSeguido(descricaoCor, largo);
        }
        if (FOpcoes.Marca)
            r.PrintSeguido(marca, 11);
        r.PrintSeguido(item.FSituacao, 2);
        const QString id = IdGrade(item);
        r.PrintSeguido(id, 1, false, TAlinhamento::Centro);

        // Each size in the column of its label, from the column of the item's first size on;
        // a size without a column still counts in the pairs.
        TGradeImpressa* grade = GradeDe(id);
        // Starts as empty texts, so a size that was not ordered prints as a blank cell rather than
        // a zero.
        QList<QString> celulas(FN);
        qint64 paresItem = 0;
        // Stays -1 when the grid is unknown, the item has no sizes or its first label is not in
        // the grid. No cell is filled then, but the pairs are still counted.
        int inicio = -1;
        if (grade && !item.FGrade.isEmpty())
            for (int k = 0; k < grade->Numeros.size() && inicio < 0; ++k)
                if (grade->Numeros[k].Numero == item.FGrade.first().Numero)
                    inicio = k;
        // The search only moves forward, so repeated labels in a grid fill successive columns.
        // With labels P, M, G and an item holding M and G, it starts at 1, puts M there, goes on
        // from 2 and puts G there.
        int proxima = std::max(inicio, 0);
        for (const TNumero& numero : item.FGrade) {
            // Widened before multiplying, so a large quantity times the multiplier does not
            // overflow int.
            const qint64 quantidade = qint64(numero.Quantidade) * item.FMult;
            paresItem += quantidade;
            // Also protects the lines below from a null grade, since inicio can be set only when a
            // grid was found.
            if (inicio < 0)
                continue;
            for (int k = proxima; k < grade->Numeros.size(); ++k)
                if (grade->Numeros[k].Numero == numero.Numero) {
                    proxima = k + 1;
                    // celulas has just FN entries, while the grid may have more sizes.
                    if (k < FN) {
                        celulas[k] = QString::number(quantidade);
                        grade->Totais[k] += quantidade;
                    }
                    break;
                }
        }
        for (int k = 0; k < FN; ++k)
            r.PrintSeguido(celulas[k], 3, false, TAlinhamento::Centro);
        r.PrintSeguido(QString::number(paresItem), 6, false, TAlinhamento::Direita);

        const double u = UnitarioImpresso(item, FOpcoes.PrecoBruto);
        r.PrintSeguido(FormatFloat("R$ 0.00", u), 14, false, TAlinhamento::Direita);
        r.PrintSeguido(FormatFloat("R$ 0.00", double(paresItem) * u), 14, false, TAlinhamento::Direita);
        r.NovaLinha();
        // NovaLinha has already moved Y down, so the separator is placed by stepping back one line
        // height.
        const double yLinha = r.Y - r.AlturaLinha + 1;
        r.Canvas().Line(TRelatorioPDF::Margem, yLinha, r.Largura() - TRelatorioPDF::Margem, yLinha);

        // Both item discounts are taken from the printed price. With u = 100, a fixed 5 and 10
        // percent, g is 85; a compound order discount of 2 percent then leaves 83.30 per pair, or
        // 999.60 for 12 pairs.
        const double g = u - item.VrDesconto() - item.PDesconto() * u / 100;
        const double n = RoundHalfUp(g, FDecimais);
        const double c = CalcularDescontoComposto(FPedido->DescontoTabela(), FPedido->Desconto());
        liquido += (n - c * n / 100) * double(paresItem);
        subTotal += double(paresItem) * u;
        pares += paresItem;
    }

    // The table's rules from its top down to the current line, and its frame.
    void DrawLines() {
        if (FTopoTabela < 0)
            return;
        TRelatorioPDF& r = FRel;
        // Positions in points for a 16-size table, one list per combination of the two column
        // switches.
        QList<double> posicoes;
        const bool descricao = FOpcoes.DescricaoProduto;
        if (descricao && FOpcoes.Marca)
            posicoes = {23.5, 67, 158, 190, 258, 272, 284};
        else if (descricao)
            posicoes = {23.5, 67, 223, 255, 272, 284};
        else if (FOpcoes.Marca)
            posicoes = {23.5, 67, 99, 190, 258, 272, 284};
        else
            posicoes = {23.5, 67, 99, 255, 272, 284};
        for (int k = 0; k <= FN; ++k) {
            const double x = 284 + LarguraColunaTamanho * k;
            // The lists already end at 284, the left edge of the first size, so this skips drawing
            // it twice.
            if (!posicoes.contains(x))
                posicoes.append(x);
        }
        // Rules right of the widened column move along with it. With the description printed that
        // starts after 67, without it after 99. For 12 sizes the last size rule goes from 542 to
        // 542 + 86 = 628, where it also lies for 16.
        for (qsizetype k = descricao ? 2 : 3; k < posicoes.size(); ++k)
            posicoes[k] += LarguraColunaTamanho * FMenos;
        // Added after the shift because these two move only when the page itself widens.
        posicoes << 667 + LarguraColunaTamanho * FExtra << 747 + LarguraColunaTamanho * FExtra;
        for (const double x : posicoes)
            r.Canvas().Line(x, FTopoTabela, x, r.Y);
        r.Canvas().Rectangle(QRectF(TRelatorioPDF::Margem, FTopoTabela, r.Largura() - 2 * TRelatorioPDF::Margem,
                                    r.Y - FTopoTabela));
        // Marks the table as closed, so another call draws nothing until NovaPagina opens a new
        // one.
        FTopoTabela = -1;
    }

    void Totais(double subTotal, double liquido, qint64 pares) {
        TRelatorioPDF& r = FRel;
        // Three blank lines and four lines of totals stay above the footer.
        if (!r.Cabe(7))
            NovaPagina(false);
        r.Y += 3 * r.AlturaLinha;
        RotuloDireita("Sub total:", Moeda(subTotal));
        // The difference covers item and order discounts alike, since the subtotal uses the
        // printed unit price.
        RotuloDireita("Descontos:", Moeda(subTotal - liquido));
        RotuloDireita("Totais:", Moeda(liquido));
        RotuloDireita("Total Pares:", QString::number(pares));
        // The block that follows spends three lines on its title and spacing, so starting it with
        // less room could leave the title alone at the foot of the page.
        if (FOpcoes.Personalizacoes && !r.Cabe(6))
            NovaPagina(false);
    }

    // FRel's page width is computed from FExtra, and members are initialised in the order
    // declared, so FExtra must stay above FRel.
    const int FN;
    const int FExtra;
    const int FMenos;
    TRelatorioPDF FRel;
    TOpcoesImpressao FOpcoes;
    TFilialImpressa FFilial;
    int FDecimais = 2;
    const TPedido* FPedido = nullptr;
    QList<TGradeImpressa> FGrades;
    int FColunaGrade = 0;
    // Y of the open table's top, or -1 while no table is open.
    double FTopoTabela = -1;
};

} // namespace

// Prints all the orders into one document, with page numbers running through. The codes and the
// size count are checked before anything is drawn, and an order that cannot be loaded raises, so
// the caller never gets a partial document.
std::unique_ptr<TPDF> TdmImpressao::PedidoLargo(const QString& pedidos) {
    const QList<int> codigos = CodigosPedido(pedidos);
    const QString valor = dmGlobal->getConfiguracao("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "16");
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 99)
        throw Exception("Configuração QTDE_NUM_GRADE_IMPR inválida: " + valor);
    TImpressaoLarga impressao(n);
    for (const int codigo : codigos) {
        // Freed at the end of each turn, so the printout may not hold on to parts of the order.
        const std::unique_ptr<TPedido> pedido = CarregarPedidoImpressao(codigo);
        impressao.Pedido(*pedido);
    }
    return impressao.Terminar();
}
