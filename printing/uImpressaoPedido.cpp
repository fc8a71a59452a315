/*
 * Turns orders, settings and query rows into the values a printout shows, and prints the blocks
 * that follow the order lines. The readers open shared queries by parameter and copy the fields
 * into plain structs, so their results outlast the next opening of the same query. Prices and
 * pairs are computed from the item without changing it. The personalisations are printed as the
 * order's pages are being made and ask the caller for new ones, whereas the footers need the
 * finished set of pages.
 */
#include "printing/uImpressaoPedido.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/uFuncoes.h"
#include "platform/db/Field.h"
#include "platform/text/NumberText.h"
#include "printing/LogCategory.h"
#include "printing/uDMImpressao.h"

#include <cmath>

TOpcoesImpressao TOpcoesImpressao::Ler() {
    // Each switch is asked for with "N" as its default.
    auto ligado = [](const char* parametro) {
        return StringToBoolean(dmGlobal->getConfiguracao("PEDVENDA", parametro, "N"));
    };
    TOpcoesImpressao opcoes;
    opcoes.PrecoBruto = ligado("IMPRIMIR_PRECO_BRUTO");
    opcoes.DataFaturamento = ligado("USAR_DTFATURAMENTO_DTENTREGA");
    opcoes.Marca = ligado("IMPRIMIR_MARCA");
    opcoes.DescricaoProduto = ligado("IMPRIMIR_DESCR_PRODUTO");
    opcoes.Personalizacoes = ligado("VISUALIZAR_PERSONALIZACOES");
    return opcoes;
}

QList<int> CodigosPedido(const QString& pedidos) {
    QList<int> codigos;
    // Order and duplicates are kept: "10, 20,10" gives 10, 20, 10. An empty text or a trailing
    // comma yields an empty part, which is no number and raises.
    for (const QString& parte : pedidos.split(',')) {
        const QString codigo = parte.trimmed();
        bool ok = false;
        const int valor = codigo.toInt(&ok);
        if (!ok)
            throw Exception("Código de pedido inválido: " + codigo);
        codigos << valor;
    }
    return codigos;
}

std::unique_ptr<TPedido> CarregarPedidoImpressao(int codigo) {
    std::unique_ptr<TPedido> pedido = dmSincronia->CarregarPedido(codigo, true);
    // A missing order may come back as null or as an object with code 0; both are refused, so
    // callers can use the result unchecked.
    if (!pedido || pedido->FCodigo == 0)
        throw Exception(QStringLiteral("Pedido %1 não encontrado.").arg(codigo));
    return pedido;
}

QString NumeroPedido(const TPedido& pedido) {
    // A number made of blanks counts as missing.
    if (!pedido.FNumero.trimmed().isEmpty())
        return pedido.FNumero;
    return QString::number(pedido.FCodigo) + " - Aguardando envio";
}

QString NomeUsuario() {
    const TConfig& config = dmSincronia->FConfig;
    return config.FTipoRepres == "P" ? config.FPreposto.FNome : config.FRepresentante.FNome;
}

QString DataImpressa(const QDate& data) {
    return data.isValid() ? data.toString("dd/MM/yyyy") : QString();
}

QString FreteImpresso(const TPedido& pedido) {
    // Any freight type other than "1", an empty one included, prints as FOB.
    return pedido.FTipoFrete == "1" ? "CIF" : "FOB";
}

QString CondicaoPagamento(const TPedido& pedido) {
    QString texto = pedido.FPrazoPagamento->FDescricao;
    TQuery& prazo = dmSincronia->sqlPrazoPagamento;
    prazo.ParamByName("prazo", pedido.FPrazoPagamento->Codigo()).Open();
    if (prazo.FieldByName("validacaoparcelas").AsString() == "M")
        return texto;
    QStringList dias;
    // Days are padded to three digits: instalments at 30 and 60 days print as "(030/060 dias)".
    for (const auto& parcela : *pedido.FParcelas)
        dias << FormatFloat("000", parcela->FDias);
    return texto + " (" + dias.join('/') + " dias)";
}

double UnitarioImpresso(const TListaCompraItem& item, bool precoBruto) {
    return precoBruto ? item.UnitarioBruto() : item.UnitarioDesconto();
}

qint64 ParesItem(const TListaCompraItem& item) {
    qint64 pares = 0;
    // An item without sizes gives 0. The cast comes before the multiplication to avoid int
    // overflow.
    for (const TNumero& numero : item.FGrade)
        pares += qint64(numero.Quantidade) * item.FMult;
    return pares;
}

// With u = 100, a fixed discount of 5, 10 percent on the item and 2 percent compound on the order,
// n goes from 95 to 85 and then to 85 - 1.70 = 83.30. The result itself is not rounded.
double LiquidoImpresso(const TPedido& pedido, const TListaCompraItem& item, double u) {
    const double vd = item.VrDesconto();
    const double pd = item.PDesconto();
    double n = u - vd;
    // Rounds the percentage amount to cents before taking it off: 5 percent of 9.99 is 0.4995, so
    // 0.50 is deducted.
    if (pd > 0)
        n -= u - RoundHalfUp(u - RoundHalfUp(pd * u / 100, 2), 2);
    if (pedido.Desconto() > 0 || pedido.DescontoTabela() > 0) {
        // The order's discount applies to the price already reduced by the item's own discounts,
        // rounded to cents.
        const double b = RoundHalfUp(u - vd - pd * u / 100, 2);
        const double c = CalcularDescontoComposto(pedido.Desconto(), pedido.DescontoTabela());
        n -= c * b / 100;
    }
    return n;
}

TClienteImpresso LerCliente(int codigo) {
    TClienteImpresso cliente;
    TQuery& c = dmSincronia->sqlCliente;
    c.ParamByName("cliente", codigo).Open();
    cliente.Nome = c.FieldByName("nome").AsString().trimmed();
    cliente.CNPJ = c.FieldByName("cnpj").AsString();
    cliente.IE = c.FieldByName("ie").AsString();
    cliente.Fone = c.FieldByName("fone").AsString();
    cliente.Email = c.FieldByName("email").AsString();
    cliente.Grupo = c.FieldByName("grupo_descricao").AsString();
    TQuery& e = dmSincronia->sqlClienteEndereco;
    e.ParamByName("cliente", codigo).Open();
    // The first address of type "00" wins; without one the address fields stay empty.
    for (e.First(); !e.Eof(); e.Next()) {
        if (e.FieldByName("tipo").AsString() != "00")
            continue;
        cliente.Rua = e.FieldByName("rua").AsString();
        cliente.Numero = e.FieldByName("numero").AsString();
        cliente.Bairro = e.FieldByName("bairro").AsString();
        cliente.CEP = e.FieldByName("cep").AsString();
        cliente.Cidade = e.FieldByName("cidade").AsString();
        cliente.UF = e.FieldByName("uf").AsString();
        break;
    }
    return cliente;
}

TFilialImpressa LerFilial() {
    TQuery& f = dmGlobal->sqlFilial;
    // Closed first so that Open starts afresh instead of keeping an earlier result.
    f.Close();
    f.Open();
    TFilialImpressa filial;
    filial.Nome = f.FieldByName("nome").AsString();
    filial.Endereco = f.FieldByName("endereco").AsString();
    filial.Numero = f.FieldByName("numero").AsString();
    filial.Bairro = f.FieldByName("bairro").AsString();
    filial.CEP = f.FieldByName("cep").AsString();
    filial.Cidade = f.FieldByName("cidade").AsString();
    filial.UF = f.FieldByName("uf").AsString();
    filial.CNPJ = f.FieldByName("cnpj").AsString();
    filial.Inscricao = f.FieldByName("inscricao").AsString();
    filial.Fone = f.FieldByName("fone").AsString();
    return filial;
}

int TMiniaturas::Adicionar(TPDF& pdf, const QImage& imagem) {
    if (imagem.isNull())
        return -1;
    try {
        return pdf.AddImage(imagem);
    } catch (const EBitmapSavingFailed& e) {
        // A picture that cannot be encoded is logged and left out, so it does not stop the whole
        // printout.
        qCWarning(lcPrinting) << "Foto deixada fora da impressão:" << e.Message();
        return -1;
    }
}

// Looks up by variant code, so pairs that resolve to the same code share one picture. The indices
// belong to the document given to the constructor and mean nothing in another.
int TMiniaturas::Indice(const QString& referencia, const QString& padronizacao) {
    const int codigo = dmGlobal->CodigoPadronizacao(referencia, padronizacao);
    const auto achado = FIndices.constFind(codigo);
    if (achado != FIndices.constEnd())
        return *achado;
    TQuery& q = dmGlobal->sqlPadronizImagem;
    q.ParamByName("codigo", codigo).Open();
    const int indice = q.IsEmpty() ? -1 : Adicionar(FPDF, TdmImpressao::BlobFieldToBitmap(q.FieldByName("thumb")));
    // Stores -1 as well, so a variant without a usable picture is not queried or encoded again.
    FIndices.insert(codigo, indice);
    return indice;
}

// The callback must start the new page on this same report, as printing simply continues at the
// position it leaves.
void ImprimirPersonalizacoes(TRelatorioPDF& r, const TPedido& pedido, const std::function<void()>& novaPagina) {
    r.Y += r.AlturaLinha;
    r.Print("Personalizações: ", 0, 15, true, TAlinhamento::Esquerda, 0);
    r.NovaLinha();
    r.Y += r.AlturaLinha;
    int i = 0;
    for (const auto& item : *pedido.FListaCompra) {
        // Counted before the filter, so the number matches the item's place in the order even when
        // earlier items have no personalisation.
        ++i;
        if (!item->FPersonalizavel)
            continue;
        // The item's label stays with its first personalisation.
        if (!r.Cabe(4))
            novaPagina();
        r.Print("Item " + FormatFloat("##0", i) + ":", 0, 15, true, TAlinhamento::Esquerda, 0);
        r.NovaLinha();
        for (const TPersonalizacao& p : item->FPersonalizacoes) {
            if (!r.Cabe(4))
                novaPagina();
            QString linha = p.FIdentif_Desc;
            for (const TMaterial& material : p.FMateriais) {
                // Looks for the chosen material, then for the chosen colour within it. If either
                // is not found, the line goes without that part.
                if (material.FCodigo != p.FMaterial)
                    continue;
                linha += " " + material.FDescricao;
                for (const TCor& cor : material.FCores)
                    if (cor.FCodigo == p.FCor) {
                        linha += " " + cor.FDescricao;
                        break;
                    }
                break;
            }
            r.Print(linha, 0, 500, false, TAlinhamento::Esquerda, 0);
            r.NovaLinha();
        }
        r.Y += r.AlturaLinha;
    }
}

// Call it once every page exists: the total is read at the start and pages are then revisited one
// by one.
void ImprimirRodapes(TRelatorioPDF& r, double y, int colunas, int tamanhoFonte, bool negrito) {
    const size_t paginas = r.PDF().FPages.size();
    const QString credito = CreditoImpressao();
    for (size_t p = 0; p < paginas; ++p) {
        r.SelecionarPagina(p);
        r.FonteTamanho(tamanhoFonte);
        // Set again for each page; the credit line's advance of 0 then leaves the page number on
        // the same line, at the right.
        r.Y = y;
        if (!credito.isEmpty())
            r.Print(credito, 0, colunas, false, TAlinhamento::Esquerda, 0);
        r.Print(QStringLiteral("Pagina %1/%2").arg(p + 1).arg(paginas), 0, colunas, negrito,
                TAlinhamento::Direita, 0);
    }
}
