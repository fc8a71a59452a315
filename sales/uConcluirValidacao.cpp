// The completion window's validation of the order header: dates, compulsory fields, the discount
// against the price table's tiers and rules and the payment term's rules, and the items' price bounds.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/fmx/NumberEdit.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Query.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Memo.h"
#include "sales/uConcluir.h"
#include "sales/uPedidoVendas.h"
#include "shell/uCampoEscolha.h"

namespace {

// Two decimals even for whole limits, so a limit of 5 is shown with two zeros after the separator.
QString Decimal(double valor) {
    return FormatFloat("##0.00", valor);
}

} // namespace

// The warning comes first and the focus moves afterwards. A null foco means no single control is
// to blame, and a disabled control is left alone.
void TfrmConcluir::Avisar(const QString& mensagem, QWidget* foco) {
    MessageBoxSys(mensagem, TMsgDlgType::mtWarning, mbOK);
    if (foco && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
}

// Falls through three sources: today for a ready-stock order whose check is switched off, the
// configured minimum, and today again when that setting is "-1" or doesn't parse as dd/MM/yyyy. A
// configured date is returned as it is, even one already past.
QDate TfrmConcluir::PrevisaoMinima() {
    const QDate hoje = QDate::currentDate();
    // The switch defaults to "S", so without a setting a ready-stock order follows the configured
    // minimum like the other orders.
    if (PedidoVendas().Tipo() == TTipoGaleria::tgProntaEntrega &&
        Configuracao("VALIDAR_DTENTREGA_PRONTAENT", "S") != "S")
        return hoje;
    const QString minimo = Configuracao("DTENTREGA_MIN_PEDVENDA", "-1");
    if (minimo == "-1")
        return hoje;
    const QDate data = QDate::fromString(minimo.trimmed(), "dd/MM/yyyy");
    return data.isValid() ? data : hoje;
}

// The tier, commission, maximum and payment term rules all measure the discount through here, so
// one switch moves them together between the header's own discount and the proportion worked out
// over the whole order.
double TfrmConcluir::DescontoMedido() {
    TPedido& pedido = Pedido();
    return Ligado("VALIDAR_APENAS_DESCTO_PV") ? pedido.Desconto() : pedido.CalcularProporcaoDesconto();
}

// The rules run in a fixed order and stop at the first failure, so the user sees one warning per
// attempt. It only reads the order and the controls, so it can be run again after each correction.
bool TfrmConcluir::validaPedido() {
    TPedido& pedido = Pedido();
    const QDate hoje = QDate::currentDate();
    const QDate minimo = PrevisaoMinima();
    const QDate emissao = edtEmissao->Date();
    const QDate entrega = edtPrevEntrega->Date();

    if (pedido.FListaCompra->Count() == 0) {
        Avisar("É necessário incluir ao menos um produto para concluir o pedido.", nullptr);
        return false;
    }
    if (!emissao.isValid()) {
        Avisar("Informe uma data de Emissão válida.", edtEmissao);
        return false;
    }
    // Exactly 30 days ahead still passes; 31 is refused.
    if (emissao > hoje && hoje.daysTo(emissao) > 30) {
        Avisar("A data de emissão não deve ser superior a 30 dias a partir da data atual.", edtEmissao);
        return false;
    }
    // Same shape backwards: 60 days ago passes, 61 is refused.
    if (emissao < hoje && emissao.daysTo(hoje) > 60) {
        Avisar("A data de emissão não deve ser superior a 60 dias retroativos a partir da data atual.", edtEmissao);
        return false;
    }
    if (!entrega.isValid() || entrega < minimo) {
        Avisar("A previsão de entrega não pode ser inferior a " + minimo.toString("dd/MM/yyyy") + ".",
               edtPrevEntrega);
        return false;
    }
    if (Ligado("VALIDAR_NUMPEDCLI") && edtNumPedCli->Text().trimmed().isEmpty()) {
        Avisar("O campo N Ped. Cliente deve ser preenchido.", edtNumPedCli);
        return false;
    }
    if (Ligado("VALIDAR_OBS") && edtObs->Text().trimmed().isEmpty()) {
        Avisar("O campo Observação deve ser preenchido.", edtObs);
        return false;
    }
    // Index 0 counts as no choice, just like -1; the freight and order type checks below use the
    // same test.
    if (Ligado("VALIDAR_PRIORIDADE") && cbPrioridade->ItemIndex() <= 0) {
        Avisar("Informe a prioridade do pedido.", cbPrioridade);
        return false;
    }
    if (cbTpFrete->ItemIndex() <= 0) {
        Avisar("Informe o tipo do frete.", cbTpFrete);
        return false;
    }
    if (cbTpPedido->ItemIndex() <= 0) {
        Avisar("Informe o tipo do pedido.", cbTpPedido);
        return false;
    }
    // The text "true" is the success value here; any other text is the message to show, so a
    // rewording must never produce exactly that word.
    if (const QString tier = validaTabelaPrecoDesconto(); tier != "true") {
        Avisar(tier, nullptr);
        return false;
    }
    // Has to come before the maximum check, which passes every order whose table has
    // FAlterarComissao off and relies on this rule to refuse their discounts.
    if (!validaAlterarComiss()) {
        Avisar("A tabela de preços selecionada não permite descontos.", edtDescto);
        return false;
    }
    if (!validaDescontoMax()) {
        // Looked up again only to put the limit in the message; the arguments must stay the same
        // as in validaDescontoMax, or the warning would quote a different limit from the one
        // applied.
        const double maximo = dmSincronia->buscaDescMaxTabelaPreco(
            pedido.FTabelaPreco->Codigo(), pedido.FPrazoPagamento->Codigo(), pedido.TipoPedido());
        Avisar("A tabela de preço selecionada não permite um desconto superior a " + Decimal(maximo) + " %.",
               edtDescto);
        return false;
    }
    // An order stored with a negative header discount cannot be typed in again, but must not pass.
    if (edtDescto->Value() < 0 || pedido.Desconto() < 0) {
        Avisar("O desconto do pedido não pode ser negativo.", edtDescto);
        return false;
    }
    if (const QString prazo = validaPrazo(); prazo != "true") {
        Avisar(prazo, edtDescto);
        return false;
    }
    // Read once before the loop; it only decides whether an item is named by its product
    // description or by its colour.
    const bool descricaoProduto = Ligado("IMPRIMIR_DESCR_PRODUTO");
    for (int i = 0; i < pedido.FListaCompra->Count(); ++i) {
        const TListaCompraItem& item = *pedido.FListaCompra->getItem(i);
        const QString rotulo =
            item.FReferencia + " - " + (descricaoProduto ? dmGlobal->ReferenciaNome(item.FReferencia) : item.FCor);
        const QString inicio = "O produto " + rotulo + " está com Preço Unitario Líquido inválido. Ele não pode ser ";
        // A bound of zero or less means there is no bound, and a price equal to a bound passes:
        // with a maximum of 50.00, 50.00 is accepted and 50.01 refused.
        if (item.FPrecoMax > 0 && item.Unitario() > item.FPrecoMax) {
            Avisar(inicio + "superior a " + Moeda(item.FPrecoMax) + ".", nullptr);
            return false;
        }
        if (item.FPrecoMin > 0 && item.Unitario() < item.FPrecoMin) {
            Avisar(inicio + "inferior a " + Moeda(item.FPrecoMin) + ".", nullptr);
            return false;
        }
    }
    return true;
}

// Finds the tier for the table, term, measured discount and order type, then holds the order to
// that tier's minimum quantity and value. Reaching a minimum exactly is enough: with QtdeMin 12,
// 12 pairs pass and 11 fail.
QString TfrmConcluir::validaTabelaPrecoDesconto() {
    TPedido& pedido = Pedido();
    const TTabelaPrecoDescto tier = dmSincronia->buscarDescontoTabelaPreco(
        pedido.FTabelaPreco->Codigo(), pedido.FPrazoPagamento->Codigo(), DescontoMedido(), pedido.TipoPedido());
    if (pedido.FQuantidadeTotal < tier.QtdeMin)
        return "Este desconto só pode ser utilizado em pedidos com quantidade de pares acima de " +
               QString::number(tier.QtdeMin) + ".";
    if (tier.ValorMin > pedido.FValorTotal)
        return "Este desconto só pode ser utilizado em pedidos com valor mínimo de R$ " + Decimal(tier.ValorMin) +
               ".";
    return "true";
}

// A table with FAlterarComissao off accepts only a measured discount of zero or less; a negative
// one gets through here and is refused later in validaPedido.
bool TfrmConcluir::validaAlterarComiss() {
    return Pedido().FTabelaPreco->FAlterarComissao || DescontoMedido() <= 0;
}

bool TfrmConcluir::validaDescontoMax() {
    TPedido& pedido = Pedido();
    if (!pedido.FTabelaPreco->FAlterarComissao)
        return true;
    // The limit itself is allowed: with a maximum of 10, a measured 10 passes and 10.5 fails.
    return dmSincronia->buscaDescMaxTabelaPreco(pedido.FTabelaPreco->Codigo(), pedido.FPrazoPagamento->Codigo(),
                                                pedido.TipoPedido()) >= DescontoMedido();
}

// Takes the term's rules from sqlTabelaPrazo when it is open with rows, otherwise from a query of
// its own on prazopagamento, then applies quantity, value, discount and instalment rules in that
// order. Returns "true" or the first failing rule's message.
QString TfrmConcluir::validaPrazo() {
    TPedido& pedido = Pedido();
    const double desconto = DescontoMedido();
    TQuery& par = dmSincronia->sqlTabelaPrazo;
    // Owns the fallback query. It is declared out here because linha still points into it after
    // the branch ends.
    std::unique_ptr<TQuery> sozinho;
    TQuery* linha = &par;
    bool zeroDesconto = false;
    double limite = 0;
    if (par.Active() && !par.IsEmpty()) {
        const double maximo = par.FieldByName("descontomax").AsFloat();
        zeroDesconto = maximo == 0;
        // A positive descontomax wins over the term's own limit. With descontomax 0 and
        // desctomaxprazo 5 the limit is 5, yet zeroDesconto is also set, so with
        // CONSIDERAR_ZERO_DESCTO on any discount above zero is refused before the 5 is considered.
        limite = maximo > 0 ? maximo : par.FieldByName("desctomaxprazo").AsFloat();
    } else {
        // The aliases give these columns the names read from sqlTabelaPrazo, so the reads below
        // serve both sources. zeroDesconto stays false on this path, so CONSIDERAR_ZERO_DESCTO has
        // no effect here.
        sozinho = std::make_unique<TQuery>(
            dmSincronia->Conexao(),
            "SELECT p.descricao, p.descontomax desctomaxprazo, p.valormin valorminprazo, p.qtdemin qtdeminprazo, "
            "p.valorminparc valorminparcprazo, p.qtdparcelas qtdparcelasprazo FROM prazopagamento p "
            "WHERE p.id = :prazo");
        sozinho->ParamByName("prazo", pedido.FPrazoPagamento->Codigo()).Open();
        linha = sozinho.get();
        limite = linha->FieldByName("desctomaxprazo").AsFloat();
    }
    const qint64 qtdeMin = linha->FieldByName("qtdeminprazo").AsInteger();
    const double valorMin = linha->FieldByName("valorminprazo").AsFloat();
    const double valorMinParcela = linha->FieldByName("valorminparcprazo").AsFloat();
    const int parcelas = linha->FieldByName("qtdparcelasprazo").AsInteger();
    // Not rounded: an instalment a fraction of a cent short of the minimum fails.
    const double parcela = parcelas > 0 ? pedido.FValorTotal / parcelas : 0;

    if (pedido.FQuantidadeTotal < qtdeMin)
        return "Este prazo de pagamento só pode ser utilizado em pedidos com quantidade de pares acima de " +
               QString::number(qtdeMin) + ".";
    if (valorMin > pedido.FValorTotal)
        return "Este prazo de pagamento só pode ser utilizado em pedidos com valor mínimo de R$ " + Decimal(valorMin) +
               ".";
    if (Ligado("CONSIDERAR_ZERO_DESCTO") && zeroDesconto && desconto > 0)
        return "Este prazo de pagamento não permite desconto superior a 0.00 %.";
    // A limit of zero or less means the term sets no limit.
    if (limite > 0 && desconto > limite)
        return "Este prazo de pagamento não permite desconto superior a " + Decimal(limite) + " %.";
    // A total of 1000 in 3 instalments gives 333.33 recurring, so a minimum of 333 passes and 334
    // fails. A term without instalments skips the rule.
    if (parcelas > 0 && valorMinParcela > parcela)
        return "Este prazo de pagamento só pode ser utilizado em pedidos com parcelas com valor mínimo de R$ " +
               Decimal(valorMinParcela) + ".";
    return "true";
}
