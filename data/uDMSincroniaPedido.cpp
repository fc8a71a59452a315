// Saving and loading orders with their items, size grids, personalisations and instalments.

#include "data/uDMSincronia.h"

#include "data/LogCategory.h"
#include "data/uGravacaoLinha.h"
#include "data/uPedido.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadTransaction.h"
#include "platform/db/Transaction.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

// Key of the cache row that GravarPedido deletes inside the order's own transaction, so the row
// disappears only if the order is really stored.
const char* const ChaveRestauracao = "PEDIDO_RESTAURACAO";

// The codes a save hands out, kept so that a failed save can give the objects back theirs.
class CodigosPedido final {
public:
    // Has to be built before the first row is written, while the objects still carry their former
    // codes. Codes are kept by position, so the lists must not be reordered before Restaurar runs.
    explicit CodigosPedido(TPedido& pedido) : FPedido(pedido), FCodigo(pedido.FCodigo) {
        for (const auto& item : *pedido.FListaCompra)
            FItens.append(item->FCodigo);
        for (const auto& parcela : *pedido.FParcelas)
            FParcelas.append(parcela->FCodigo);
    }
    // Puts the codes back by position, stopping at the shorter of the two lists. If the items came
    // in with codes 7 and 0 and the second was inserted as 8 before the failure, they go back to 7
    // and 0, and the next attempt inserts the second again.
    void Restaurar() const {
        FPedido.FCodigo = FCodigo;
        for (int i = 0; i < FItens.size() && i < FPedido.FListaCompra->Count(); ++i)
            FPedido.FListaCompra->getItem(i)->FCodigo = FItens[i];
        for (int i = 0; i < FParcelas.size() && i < FPedido.FParcelas->Count(); ++i)
            FPedido.FParcelas->getItem(i)->FCodigo = FParcelas[i];
    }

private:
    // Held by reference, so this object must not outlive the order; in GravarPedido both last for
    // the whole call.
    TPedido& FPedido;
    int FCodigo;
    QList<int> FItens;
    QList<int> FParcelas;
};

// Copies the codes out of the query, so that they remain at hand once the query is reopened or the
// table changes. The savers use the set twice: to choose between update and insert, and to find
// the rows to delete. The query is left standing at its end.
QSet<int> CodigosDaConsulta(TQuery& query) {
    QSet<int> codigos;
    for (query.First(); !query.Eof(); query.Next())
        codigos.insert(query.FieldByName("codigo").AsInteger());
    return codigos;
}

} // namespace

// Turns a missing connection into an Exception with a readable message. GravarPedido calls it
// before its try block, so this message reaches the user without the prefix about the order not
// being saved.
TConnection& TdmSincronia::ConexaoEmpresa() const {
    if (FConexao == nullptr)
        throw Exception("Nenhum banco de dados de fábrica está aberto.");
    return *FConexao;
}

// Saves the order in one transaction and in a fixed sequence. The header comes first because it
// settles pedido.FCodigo, which the item and instalment rows then store. On failure the rows are
// undone, the objects get their former codes back and the error is thrown again with a message for
// the user.
void TdmSincronia::GravarPedido(TPedido& pedido) {
    TConnection& conexao = ConexaoEmpresa();
    const CodigosPedido codigos(pedido);
    try {
        TTransaction transacao(conexao);
        GravarCabecalhoPedido(pedido);
        GravarItensPedido(pedido);
        GravarParcelasPedido(pedido);
        // Remembers the price table and term last used for this customer, which sqlCliente reads
        // back. Being inside the transaction, they stay unchanged when the order fails to save.
        conexao.ExecSQL(
            "UPDATE cliente SET ultimatabela = :tabela, ultimoprazo = :prazo WHERE codigo = :cliente",
            {{"tabela", pedido.FTabelaPreco->Codigo()},
             {"prazo", pedido.FPrazoPagamento->Codigo()},
             {"cliente", pedido.FCliente->FCodigo}});
        conexao.ExecSQL("DELETE FROM cache WHERE chave = :chave", {{"chave", ChaveRestauracao}});
        transacao.Commit();
    } catch (const Exception& e) {
        // The transaction object was destroyed on leaving the try block, so the rows are already
        // undone when the codes go back.
        codigos.Restaurar();
        throw Exception("Não foi possível gravar o pedido: " + e.Message());
    }
    // After the commit, so that the copy never shows an order the database does not hold.
    GravarCopiaPedido(pedido);
}

// Writes the single row of the order. FNumero is not among the columns, so saving leaves a stored
// order number as it is.
void TdmSincronia::GravarCabecalhoPedido(TPedido& pedido) {
    // An invalid FDigitacao is bound as an empty QVariant, which stores NULL.
    const TParams colunas{
        {"emissao", ValorData(pedido.FEmissao)},
        {"previsaoentrega", ValorData(pedido.PrevisaoEntrega())},
        {"tipo", pedido.TipoPedido()},
        {"desconto", pedido.Desconto()},
        {"descontotabela", pedido.DescontoTabela()},
        {"comissfat", pedido.FComissFat},
        {"comissrec", pedido.FComissRec},
        {"comisfatp", pedido.FComisFatP},
        {"comisrecp", pedido.FComisRecP},
        {"observacoes", pedido.FObservacoes},
        {"tipofrete", pedido.FTipoFrete},
        {"representante", pedido.FRepresentante->Codigo()},
        {"preposto", pedido.FPreposto->Codigo()},
        {"tabelapreco", pedido.FTabelaPreco->Codigo()},
        {"cliente", pedido.FCliente->FCodigo},
        {"quantidadetotal", QVariant::fromValue(pedido.FQuantidadeTotal)},
        {"valortotal", pedido.FValorTotal},
        {"situacao", pedido.FSituacao},
        {"numerocliente", pedido.FNumeroCliente},
        {"latitude", pedido.FLatitude},
        {"longitude", pedido.FLongitude},
        {"transportadora", pedido.FTransportadora->Codigo()},
        {"nftriangular", pedido.FNFTriangular->Codigo()},
        {"marca", pedido.FCodigoMarca},
        {"prontaentrega", pedido.FProntaEntrega},
        {"prioridade", pedido.FPrioridade},
        {"digitacao", pedido.FDigitacao.isValid() ? QVariant(pedido.FDigitacao) : QVariant()},
        {"prazopagamento", pedido.FPrazoPagamento->Codigo()},
    };
    // A code that names no row (an order rebuilt from a document) gets a new generated code,
    // under which the child rows are then written.
    TConnection& conexao = ConexaoEmpresa();
    GravarLinha(conexao, "pedido", colunas, pedido.FCodigo, ExisteLinha(conexao, "pedido", pedido.FCodigo));
}

// Brings the stored items in line with the list in memory. With rows 5, 6 and 7 stored and a list
// holding 5, 7 and a new item, rows 5 and 7 are updated, the new item is inserted, and gravados -
// mantidos leaves 6 to be deleted. Reusing rows keeps an item's code steady from one save to the
// next.
void TdmSincronia::GravarItensPedido(TPedido& pedido) {
    TConnection& conexao = ConexaoEmpresa();
    // Must follow the header, which may have changed FCodigo. An order that has just been given a
    // new code has no rows here, so its items are all inserted, whatever codes they carry.
    sqlPedidoItem.ParamByName("pedido", pedido.FCodigo).Open();
    // Taken before the loop writes anything, so that items inserted by the loop do not count as
    // stored earlier.
    const QSet<int> gravados = CodigosDaConsulta(sqlPedidoItem);
    QSet<int> mantidos;
    for (const auto& item : *pedido.FListaCompra) {
        // The row keeps the variant's numeric code, not the text in FPadronizacao; CarregarPedido
        // translates it back through sqlPadronizacaoDescricao.
        const TParams colunas{
            {"pedido", pedido.FCodigo},
            {"referencia", item->FReferencia},
            {"prodcli", item->FProdCli},
            {"pcomis", item->FPComis},
            {"vrcomis", item->FVrComis},
            {"tpcomis", item->FTpComis},
            {"padronizacao", CodigoPadronizacao(item->FReferencia, item->FPadronizacao)},
            {"mult", item->FMult},
            {"pares", QVariant::fromValue(item->Pares())},
            {"total", item->Total()},
            {"obs", item->FObs},
            {"obsproduto", item->FObsProduto},
            {"marca", item->FCodigoMarca},
            {"situacao", item->FSituacao},
            {"dataentrega", ValorData(item->FDataEntrega)},
            {"unitario", item->Unitario()},
            {"unitariobrutovkt", item->UnitarioBrutoVKT()},
            {"unitariobruto", item->UnitarioBruto()},
            {"unitariodesconto", item->UnitarioDesconto()},
            {"vrabatimento", item->VrAbatimento()},
            {"vrdesconto", item->VrDesconto()},
            {"pdesconto", item->PDesconto()},
            {"descontopromocional", item->DescontoPromocional()},
            {"desctopromoprod", item->DesctoPromoProd()},
            {"descontopedido", item->DescontoPedido()},
            {"descontotabelapedido", item->DescontoTabelaPedido()},
            {"codestoque", item->FCodEstoque},
            {"estoqueavulso", item->FEstoqueAvulso},
            {"agrupamentoestoque", item->FAgrupamentoEstoque},
            {"codprecoprod", item->CodPrecoProd()},
        };
        // Only a row of this very order counts. An item carrying a code from another order is
        // inserted anew and does not overwrite the other order's row.
        const bool existe = gravados.contains(item->FCodigo);
        GravarLinha(conexao, "pedidoitem", colunas, item->FCodigo, existe);
        // Only after GravarLinha does a new item have its final code, so this line cannot move up.
        mantidos.insert(item->FCodigo);

        // Grid rows are kept by size; a size that left the grid keeps its row.
        QHash<QString, int> grade;
        // A new item has no grid rows yet; its map stays empty and each of its sizes is inserted.
        if (existe) {
            sqlPedidoItemGrade.ParamByName("pedidoitem", item->FCodigo).Open();
            for (; !sqlPedidoItemGrade.Eof(); sqlPedidoItemGrade.Next())
                grade.insert(sqlPedidoItemGrade.FieldByName("numero").AsString(),
                             sqlPedidoItemGrade.FieldByName("codigo").AsInteger());
        }
        for (const TNumero& numero : item->FGrade) {
            // value gives 0 for a size without a row, and 0 here means insert. If sizes 34 and 35
            // are stored under codes 20 and 21 and the grid holds 34, 35 and 36, the first two
            // rows are updated and 36 is inserted.
            int codigo = grade.value(numero.Numero);
            GravarLinha(conexao, "pedidoitemgrade",
                        {{"pedidoitem", item->FCodigo},
                         {"numero", numero.Numero},
                         {"quantidade", QVariant::fromValue(numero.Quantidade)}},
                        codigo, codigo != 0);
        }

        // Personalisations are replaced, not compared. The delete stands before the test below, so
        // an item whose variant no longer allows them loses its old rows as well.
        conexao.ExecSQL("DELETE FROM pedidopersonalizacoes WHERE item = :item", {{"item", item->FCodigo}});
        // Skips the rest of the loop body, so a step meant for every item has to be placed above
        // this line.
        if (!item->FPersonalizavel)
            continue;
        for (const TPersonalizacao& personalizacao : item->FPersonalizacoes) {
            int codigo = 0;
            // Only the choice is stored. The materials and colours on offer are read again from
            // the variant when the order is loaded.
            GravarLinha(conexao, "pedidopersonalizacoes",
                        {{"item", item->FCodigo},
                         {"tipo", personalizacao.FTipo},
                         {"identificacao", personalizacao.FIdentif},
                         {"material", personalizacao.FMaterial},
                         {"cor", personalizacao.FCor}},
                        codigo, false);
        }
    }
    // Grid rows go with their item by cascade; personalisations have no key to cascade on.
    for (const int codigo : gravados - mantidos) {
        conexao.ExecSQL("DELETE FROM pedidopersonalizacoes WHERE item = :item", {{"item", codigo}});
        conexao.ExecSQL("DELETE FROM pedidoitem WHERE codigo = :codigo", {{"codigo", codigo}});
    }
}

// Compares rows the way the items are compared. With 3 and 4 stored and only 4 still in the list,
// row 4 is updated and row 3 deleted. Like the items, it needs the order code that the header
// settled.
void TdmSincronia::GravarParcelasPedido(TPedido& pedido) {
    TConnection& conexao = ConexaoEmpresa();
    sqlPedidoParcelas.ParamByName("pedido", pedido.FCodigo).Open();
    const QSet<int> gravadas = CodigosDaConsulta(sqlPedidoParcelas);
    QSet<int> mantidas;
    for (const auto& parcela : *pedido.FParcelas) {
        GravarLinha(conexao, "pedidoparcelas", {{"dias", parcela->FDias}, {"pedido", pedido.FCodigo}},
                    parcela->FCodigo, gravadas.contains(parcela->FCodigo));
        mantidas.insert(parcela->FCodigo);
    }
    for (const int codigo : gravadas - mantidas)
        conexao.ExecSQL("DELETE FROM pedidoparcelas WHERE codigo = :codigo", {{"codigo", codigo}});
}

// The database's file name is part of the result, so orders with equal codes in two databases do
// not share a copy. For a database "loja.db" and order 45 the file is "lojaP45.json".
QString TdmSincronia::ArquivoCopiaPedido(int codigo) const {
    QString banco = QFileInfo(ConexaoEmpresa().Path()).fileName();
    // Three characters are cut only when the name really ends in ".db", in either case; another
    // ending stays in the name.
    if (banco.endsWith(".db", Qt::CaseInsensitive))
        banco.chop(3);
    return DataFolder::Banco() + banco + "P" + QString::number(codigo) + ".json";
}

void TdmSincronia::GravarCopiaPedido(const TPedido& pedido) {
    // The copy only feeds the maintenance upload; the order is saved whatever happens here.
    try {
        // QSaveFile writes to a temporary file and replaces the target on commit, so an
        // interrupted write leaves the earlier copy whole.
        QSaveFile arquivo(ArquivoCopiaPedido(pedido.FCodigo));
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.write(pedido.toJSON(true).toUtf8());
            arquivo.write("\n");
        }
        // Called even if open failed: commit then returns false, so a failed open and a failed
        // write end in the same warning.
        if (!arquivo.commit())
            qCWarning(lcData) << "Cópia do pedido" << pedido.FCodigo << "não gravada:" << arquivo.errorString();
    } catch (const std::exception& e) {
        qCWarning(lcData) << "Cópia do pedido" << pedido.FCodigo << "não gravada:" << e.what();
    }
}

// Rebuilds the order from its rows: header, then items, then instalments. An unknown code gives an
// unfilled TPedido and not a null pointer. With carregarItens false only the header is read. Such
// an object must not go to GravarPedido, which deletes the stored items and instalments that it
// does not find in the lists.
std::unique_ptr<TPedido> TdmSincronia::CarregarPedido(int codigo, bool carregarItens) {
    // Every item reads its variant, grid, prices and the price settings: hundreds of small reads.
    const TReadTransaction leitura(ConexaoEmpresa());
    auto pedido = std::make_unique<TPedido>(this);
    const TQuery& q = sqlPedido;
    sqlPedido.ParamByName("codigo", codigo).Open();
    if (q.IsEmpty())
        return pedido;

    pedido->FCodigo = q.FieldByName("codigo").AsInteger();
    pedido->FNumero = q.FieldByName("numero").AsString();
    pedido->FEmissao = q.FieldByName("emissao").AsDateTime().date();
    pedido->FDigitacao = q.FieldByName("digitacao").AsDateTime();
    pedido->setPrevisaoEntrega(q.FieldByName("previsaoentrega").AsDateTime().date());
    // The customer's name, brand, region and cnpj come from columns joined into the order's row,
    // so no further query is needed.
    TClienteInfo& cliente = *pedido->FCliente;
    cliente.FCodigo = q.FieldByName("cliente").AsInteger();
    cliente.FNome = q.FieldByName("cliente_nome").AsString();
    cliente.FCodigoFabrica = q.FieldByName("cliente_fabrica").AsInteger();
    cliente.FMarca = {q.FieldByName("cliente_marca").AsString(),
                      q.FieldByName("cliente_marcaDescricao").AsString()};
    cliente.FRegiao = q.FieldByName("cliente_regiao").AsString();
    cliente.FCNPJ = q.FieldByName("cliente_cnpj").AsString();
    pedido->setTipoPedido(q.FieldByName("tipo").AsString());
    pedido->setDesconto(q.FieldByName("desconto").AsFloat());
    pedido->setDescontoTabela(q.FieldByName("descontotabela").AsFloat());
    pedido->FComissFat = q.FieldByName("comissfat").AsFloat();
    pedido->FComissRec = q.FieldByName("comissrec").AsFloat();
    pedido->FComisFatP = q.FieldByName("comisfatp").AsFloat();
    pedido->FComisRecP = q.FieldByName("comisrecp").AsFloat();
    pedido->FObservacoes = q.FieldByName("observacoes").AsString();
    pedido->FTipoFrete = q.FieldByName("tipofrete").AsString();
    pedido->FRepresentante->setCodigo(q.FieldByName("representante").AsInteger());
    pedido->FPreposto->setCodigo(q.FieldByName("preposto").AsInteger());
    // The table before the term: the term is looked up under the table.
    pedido->FTabelaPreco->setCodigo(q.FieldByName("tabelapreco").AsInteger());
    pedido->FPrazoPagamento->setCodigo(q.FieldByName("prazopagamento").AsInteger());
    pedido->FQuantidadeTotal = q.FieldByName("quantidadetotal").AsLargeInt();
    pedido->FValorTotal = q.FieldByName("valortotal").AsFloat();
    pedido->FSituacao = q.FieldByName("situacao").AsString();
    pedido->FNumeroCliente = q.FieldByName("numerocliente").AsString();
    pedido->FLatitude = q.FieldByName("latitude").AsFloat();
    pedido->FLongitude = q.FieldByName("longitude").AsFloat();
    pedido->FTransportadora->setCodigo(q.FieldByName("transportadora").AsInteger());
    pedido->FNFTriangular->setCodigo(q.FieldByName("nftriangular").AsInteger());
    pedido->FCodigoMarca = q.FieldByName("marca").AsString();
    pedido->FMarca = q.FieldByName("marca_descricao").AsString();
    pedido->FPrioridade = q.FieldByName("prioridade").AsString();
    if (!carregarItens)
        return pedido;

    // CompletarItemPedido counts up from here, so the first item becomes number 1.
    pedido->FNumUltItem = 0;
    const TQuery& i = sqlPedidoItem;
    sqlPedidoItem.ParamByName("pedido", pedido->FCodigo).Open();
    // Fields are read through i and the cursor is moved through sqlPedidoItem; both are the same
    // query. Nothing called inside the loop may reopen it, or the remaining items would be missed.
    for (; !i.Eof(); sqlPedidoItem.Next()) {
        // Opened ahead of the fields because FPadronizacao, FCor and FCxColet are read from this
        // row, and the lookups that follow need FPadronizacao. The row must not be replaced before
        // FCxColet has been read.
        sqlPadronizacaoDescricao.ParamByName("CODIGO", i.FieldByName("padronizacao").Value()).Open();
        auto item = std::make_unique<TListaCompraItem>(this);
        item->FCodigo = i.FieldByName("codigo").AsInteger();
        item->FPadronizacao = sqlPadronizacaoDescricao.FieldByName("padroniz").AsString();
        item->FReferencia = i.FieldByName("referencia").AsString();
        item->FProdCli = i.FieldByName("prodcli").AsString();
        item->FPComis = i.FieldByName("pcomis").AsFloat();
        item->FVrComis = i.FieldByName("vrcomis").AsFloat();
        item->FTpComis = i.FieldByName("tpcomis").AsString();
        item->setUnitarioBruto(i.FieldByName("unitariobruto").AsFloat());
        item->setUnitarioBrutoVKT(i.FieldByName("unitariobrutovkt").AsFloat());
        item->FMult = i.FieldByName("mult").AsInteger();
        item->setPares(i.FieldByName("pares").AsLargeInt());
        item->FObs = i.FieldByName("obs").AsString();
        item->FObsProduto = i.FieldByName("obsproduto").AsString();
        item->FCodigoMarca = i.FieldByName("marca").AsString();
        item->FMarca = i.FieldByName("marca_descricao").AsString();
        item->FSituacao = i.FieldByName("situacao").AsString();
        item->FDataEntrega = i.FieldByName("dataentrega").AsDateTime().date();
        item->setVrAbatimento(i.FieldByName("vrabatimento").AsFloat());
        item->setVrDesconto(i.FieldByName("vrdesconto").AsFloat());
        item->setPDesconto(i.FieldByName("pdesconto").AsFloat());
        item->setDescontoPromocional(i.FieldByName("descontopromocional").AsFloat());
        item->setDesctoPromoProd(i.FieldByName("desctopromoprod").AsFloat());
        item->setDescontoPedido(i.FieldByName("descontopedido").AsFloat());
        item->setDescontoTabelaPedido(i.FieldByName("descontotabelapedido").AsFloat());
        item->FCor = sqlPadronizacaoDescricao.FieldByName("descricao").AsString();
        item->FCxColet = sqlPadronizacaoDescricao.FieldByName("cxcolet").AsString();
        item->FCodEstoque = i.FieldByName("codestoque").AsInteger();
        item->FAgrupamentoEstoque = i.FieldByName("agrupamentoestoque").AsString();
        item->FEstoqueAvulso = i.FieldByName("estoqueavulso").AsString();
        item->setCodPrecoProd(i.FieldByName("codprecoprod").AsInteger());
        // Needs the item's code, reference and variant, so it has to come after those three are
        // set.
        item->FPersonalizacoes =
            PersonalizacoesItemPedido(item->FCodigo, item->FReferencia, item->FPadronizacao);

        // Stored sizes are gathered first and laid over the catalogue's grid afterwards; they do
        // not become the item's grid as they are.
        QList<TNumero> gravada;
        sqlPedidoItemGrade.ParamByName("pedidoitem", item->FCodigo).Open();
        for (; !sqlPedidoItemGrade.Eof(); sqlPedidoItemGrade.Next()) {
            TNumero numero;
            numero.Numero = sqlPedidoItemGrade.FieldByName("numero").AsString();
            numero.Quantidade = sqlPedidoItemGrade.FieldByName("quantidade").AsLargeInt();
            gravada.append(numero);
        }
        PreencherGradeItem(*item, gravada);
        // Ownership passes to the order here, and item is empty afterwards.
        CompletarItemPedido(*pedido, std::move(item));
    }
    const TQuery& p = sqlPedidoParcelas;
    sqlPedidoParcelas.ParamByName("pedido", pedido->FCodigo).Open();
    for (; !p.Eof(); sqlPedidoParcelas.Next()) {
        auto parcela = std::make_unique<TParcela>();
        // Kept so that the next save updates this row and does not insert a second one.
        parcela->FCodigo = p.FieldByName("codigo").AsInteger();
        parcela->FDias = p.FieldByName("dias").AsInteger();
        pedido->FParcelas->Add(std::move(parcela));
    }
    return pedido;
}

// Builds the grid from the catalogue as it stands now and fills in the order's quantities by
// matching the size text. If the catalogue gives 34, 35 and 36 and the order holds 2 of 34 and 1
// of 37, the item ends up with 2, 0 and 0. Both loaders use it, with sizes from the rows or from
// the document.
void TdmSincronia::PreencherGradeItem(TListaCompraItem& item, const QList<TNumero>& gravada) {
    // The reference's range less the blocked sizes; a stored size outside it is dropped.
    item.FGrade = GradePadronizacao(item.FReferencia, item.FPadronizacao, true, false);
    for (TNumero& numero : item.FGrade) {
        // A size that the order does not mention has to read 0, whatever the catalogue suggests
        // for it.
        numero.Quantidade = 0;
        for (const TNumero& origem : gravada) {
            if (origem.Numero == numero.Numero) {
                // The first entry with this size wins; a repeated size is neither added up nor
                // looked at.
                numero.Quantidade = origem.Quantidade;
                break;
            }
        }
    }
}

// Last step of both loaders. It adds what is taken from the catalogue at the time of loading,
// namely the price limits and the variant's and reference's flags, and then gives the item to the
// order. The reference, variant and brand must already be set, since the lookups depend on them.
void TdmSincronia::CompletarItemPedido(TPedido& pedido, std::unique_ptr<TListaCompraItem> item) {
    item->FNumItem = pedido.FNumUltItem + 1;
    // The limits are those in force now, so they can differ from the ones that applied when the
    // order was written.
    const TPrecoItem limites = buscaPrecoMinMax(item->FReferencia, item->FPadronizacao, item->FCodigoMarca);
    item->FPrecoMin = limites.PrecoMin;
    item->FPrecoMax = limites.PrecoMax;
    item->FPersonalizavel = PadronizPersonalizavel(item->FReferencia, item->FPadronizacao);
    item->FTravarGrade = TravarGrade(item->FReferencia);
    // Set for each loaded item, whether or not it has personalisations.
    item->FPersonalizacaoConfirmada = true;
    // The counter moves on only after the lookups have succeeded. With FNumUltItem at 2 the item
    // becomes 3 and the counter then stands at 3.
    pedido.FNumUltItem = item->FNumItem;
    pedido.FListaCompra->Add(std::move(item));
}

// Starts from the variant's definitions and fills in the stored material and colour where the
// identificacao matches. A definition without a stored choice therefore still appears with its
// materials on offer, while a stored row that matches no definition is left out.
TPersonalizacoes TdmSincronia::PersonalizacoesItemPedido(int item, const QString& prod, const QString& pad) {
    TPersonalizacoes result = PersonalizacoesPadroniz(prod, pad);
    TQuery& q = sqlPedidoItemPersonalizacoes;
    q.ParamByName("item", item).Open();
    // Rows come sorted by code, so if two of them name the same identificacao the later one
    // decides.
    for (; !q.Eof(); q.Next()) {
        const QString identificacao = q.FieldByName("identificacao").AsString();
        for (TPersonalizacao& definicao : result) {
            if (definicao.FIdentif == identificacao) {
                definicao.FMaterial = q.FieldByName("material").AsInteger();
                definicao.FCor = q.FieldByName("cor").AsString();
                break;
            }
        }
    }
    return result;
}

// Rebuilds an order from a JSON document, looking up in the database the names for which it takes
// only codes from the document. Items and instalments receive no row codes here, while CODIGO lets
// GravarPedido decide whether the header is updated or inserted. The rest follows the other
// loader, including the shared last steps for each item.
std::unique_ptr<TPedido> TdmSincronia::CarregarPedido(const TJSONObject& json, bool carregarItens) {
    const TReadTransaction leitura(ConexaoEmpresa());
    auto pedido = std::make_unique<TPedido>(this);
    pedido->FCodigo = json.getInt("CODIGO");
    pedido->FNumero = json.getString("NUM_PV");
    pedido->FEmissao = json.getDateTime("EMISSAO_PV").date();
    pedido->FDigitacao = json.getDateTime("DTDIGIT_PV");
    TClienteInfo& cliente = *pedido->FCliente;
    cliente.FCodigo = json.getInt("CODCLITAB_PV");
    sqlClientePedido.ParamByName("CODIGO", cliente.FCodigo).Open();
    cliente.FNome = sqlClientePedido.FieldByName("CLIENTE_NOME").AsString();
    cliente.FCodigoFabrica = sqlClientePedido.FieldByName("CLIENTE_FABRICA").AsInteger();
    cliente.FMarca.Codigo = sqlClientePedido.FieldByName("CLIENTE_MARCA").AsString();
    cliente.FRegiao = sqlClientePedido.FieldByName("CLIENTE_REGIAO").AsString();
    cliente.FCNPJ = sqlClientePedido.FieldByName("CLIENTE_CNPJ").AsString();
    // Comes after the brand code is read from the customer row, because that code is what Marca
    // looks up.
    cliente.FMarca.Descricao = Marca(cliente.FMarca.Codigo);
    pedido->setTipoPedido(json.getString("TIPO_PV"));
    pedido->setDesconto(json.getDouble("DESCTO_PV"));
    pedido->setDescontoTabela(json.getDouble("PDESCTO_TAB_PV"));
    pedido->FComissFat = json.getDouble("COMISSFAT_PV");
    pedido->FComissRec = json.getDouble("COMISSREC_PV");
    pedido->FComisFatP = json.getDouble("COMISFATP_PV");
    pedido->FComisRecP = json.getDouble("COMISRECP_PV");
    pedido->FObservacoes = json.getString("OBS_PV");
    pedido->FTipoFrete = json.getString("TPFRETE_PV");
    pedido->FRepresentante->setCodigo(json.getInt("REPRES_PV"));
    // The only header key tested for presence; without it FPreposto stays as the order's
    // constructor left it.
    if (json.has("PREPOSTO_PV"))
        pedido->FPreposto->setCodigo(json.getInt("PREPOSTO_PV"));
    // The price table has to be set before the term here too, because the term is looked up under
    // it.
    pedido->FTabelaPreco->setCodigo(json.getInt("TABELA_PRECOS_PV"));
    pedido->FPrazoPagamento->setCodigo(json.getInt("PRAZOPAGTO_PV"));
    pedido->FQuantidadeTotal = json.getInt64("QTDE_TOTAL_PV");
    pedido->FValorTotal = json.getDouble("TOTAL");
    pedido->FSituacao = json.getString("SITUACAO_PV");
    pedido->FNumeroCliente = json.getString("NUMPEDCLI_PV");
    pedido->FLatitude = json.getDouble("LATITUDE");
    pedido->FLongitude = json.getDouble("LONGITUDE");
    pedido->FTransportadora->setCodigo(json.getInt("TRANSP_PV"));
    pedido->FNFTriangular->setCodigo(json.getInt("CODCLI_REM_PV"));
    pedido->FCodigoMarca = json.getString("MARCA_PV");
    pedido->FMarca = Marca(pedido->FCodigoMarca);
    pedido->FPrioridade = json.getString("PRIORIDADE_PV");
    if (!carregarItens)
        return pedido;

    pedido->FNumUltItem = 0;
    // With items requested, the document is expected to hold the arrays ITENS and PARCELAS, and
    // each item PERSONALIZACAO_IT and GRADE_IT; an empty array simply gives no entries.
    const TJSONArray& itens = *json.getJSONArray("ITENS");
    for (int n = 0; n < itens.length(); ++n) {
        const TJSONObject& it = *itens.getJSONObject(n);
        // The document names the variant by reference and text, not by numeric code, hence a
        // different query from the one in the other loader.
        sqlPadronDescricao.ParamByName("PRODUTO", it.getString("PROD_IT"))
            .ParamByName("PADRON", it.getString("PADRON_IT"))
            .Open();
        auto item = std::make_unique<TListaCompraItem>(this);
        item->FPadronizacao = it.getString("PADRON_IT");
        item->FReferencia = it.getString("PROD_IT");
        item->FProdCli = it.getString("PRODCLI_IT");
        item->FPComis = it.getDouble("PERC_COMIS_IT");
        item->FVrComis = it.getDouble("VR_COMIS_IT");
        item->FTpComis = it.getString("TP_COMIS_IT");
        // Mind the pairing: the key with WEB in its name feeds UnitarioBruto, and the plain
        // PRECO_BRUTO_IT feeds UnitarioBrutoVKT.
        item->setUnitarioBruto(it.getDouble("PRECO_BRUTO_WEB_IT"));
        item->setUnitarioBrutoVKT(it.getDouble("PRECO_BRUTO_IT"));
        item->FMult = it.getInt("MULTGRADE_IT");
        item->setPares(it.getInt("QTDE_IT"));
        item->FCodigoMarca = it.getString("MARCA_IT");
        item->FMarca = Marca(item->FCodigoMarca);
        item->FSituacao = it.getString("SIT_IT");
        item->FDataEntrega = it.getDateTime("DTENTREGA_IT").date();
        item->setVrAbatimento(it.getDouble("VRABAT_IT"));
        item->setVrDesconto(it.getDouble("VRDESCTO_IT"));
        item->setPDesconto(it.getDouble("PDESCTO_IT"));
        item->setDescontoPromocional(it.getDouble("PROMO_IT"));
        item->setDesctoPromoProd(it.getDouble("PROMOPROD_IT"));
        item->setDescontoPedido(it.getDouble("DESCTOPED_IT"));
        item->setDescontoTabelaPedido(it.getDouble("DESCTABPED_IT"));
        item->FCor = sqlPadronDescricao.FieldByName("descricao").AsString();
        item->FCxColet = sqlPadronDescricao.FieldByName("cxcolet").AsString();
        // No stock data is taken from the document, so these three members get fixed neutral
        // values.
        item->FCodEstoque = 0;
        item->FAgrupamentoEstoque.clear();
        item->FEstoqueAvulso = "N";
        item->setCodPrecoProd(it.getInt("CODPRECOPROD_IT"));

        // Gives the same kind of result as PersonalizacoesItemPedido, with the choices coming from
        // the document and not from stored rows.
        item->FPersonalizacoes = PersonalizacoesPadroniz(item->FReferencia, item->FPadronizacao);
        const TJSONArray& escolhas = *it.getJSONArray("PERSONALIZACAO_IT");
        for (TPersonalizacao& definicao : item->FPersonalizacoes) {
            for (int e = 0; e < escolhas.length(); ++e) {
                const TJSONObject& escolha = *escolhas.getJSONObject(e);
                // The search runs once for each definition and stops at the first choice with its
                // identification. A definition without a match keeps the material and colour that
                // came with the variant.
                if (escolha.getString("IDENTIF") == definicao.FIdentif) {
                    definicao.FMaterial = escolha.getInt("MPRIMA");
                    definicao.FCor = escolha.getString("COR");
                    break;
                }
            }
        }
        // Puts the document's sizes into the same form as the stored rows, so that
        // PreencherGradeItem can serve both loaders.
        QList<TNumero> gravada;
        const TJSONArray& grade = *it.getJSONArray("GRADE_IT");
        for (int g = 0; g < grade.length(); ++g) {
            TNumero numero;
            numero.Numero = grade.getJSONObject(g)->getString("TAM_IT");
            numero.Quantidade = grade.getJSONObject(g)->getInt("QTPED_IT");
            gravada.append(numero);
        }
        PreencherGradeItem(*item, gravada);
        CompletarItemPedido(*pedido, std::move(item));
    }
    const TJSONArray& parcelas = *json.getJSONArray("PARCELAS");
    for (int n = 0; n < parcelas.length(); ++n) {
        // Only the number of days is read; no row code is set, so the instalment is not tied to a
        // stored row.
        auto parcela = std::make_unique<TParcela>();
        parcela->FDias = parcelas.getJSONObject(n)->getInt("DIAS_PP");
        pedido->FParcelas->Add(std::move(parcela));
    }
    return pedido;
}
