// Catalogue lookups about one reference and colour variant, and the colour list.

#include "data/uDMSincronia.h"

#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/text/NumberText.h"

#include <QSet>

// Works in two passes: it settles a range of indexes in the reference's space-separated size list,
// then adds one entry for each size in that range that is not blocked for the variant. An unknown
// reference gives an empty grid. PreencherGradeItem passes true for ignorarGPadrao, because an
// order's quantities come from the order itself.
TNumeracao TdmSincronia::GradePadronizacao(const QString& prod, const QString& pad, bool ignorarGPadrao,
                                           bool numeracaoCompleta) {
    const bool buscarGPadrao = StringToBoolean(getConfiguracao("PEDVENDA", "BUSCAR_GPADRAO", "N"));
    TQuery ref(FConexao, "SELECT taminicial, tamfinal, tamanho, grade, gradepadrao, buscargrpadraopedido "
                         "FROM referencia WHERE referencia = :prod");
    ref.ParamByName("prod", prod).Open();
    TNumeracao result;
    if (ref.IsEmpty())
        return result;

    // Either the company setting or the reference's own flag is enough to bring in the standard
    // quantities; ignorarGPadrao overrules both.
    const bool usarGPadrao =
        !ignorarGPadrao && (buscarGPadrao || ref.FieldByName("buscargrpadraopedido").AsBoolean());
    const QStringList tamanhos = ref.FieldByName("tamanho").AsString().split(' ');
    // A reference without standard quantities gives 0 for every size rather than an error.
    const QString gradePadrao = ref.FieldByName("gradepadrao").AsString();
    const QStringList quantidades =
        usarGPadrao && !gradePadrao.isEmpty() ? gradePadrao.split(' ') : QStringList();
    const QString grade = ref.FieldByName("grade").AsString();

    qsizetype primeiro = 0;
    qsizetype ultimo = tamanhos.size() - 1;
    if (!numeracaoCompleta) {
        // lastIndexOf takes the last match when a size is listed twice and gives -1 when it is
        // missing, in which case that end of the list is kept. With sizes "33 34 35 36 37",
        // taminicial "34" and tamfinal "36", the range is indexes 1 to 3.
        const qsizetype inicio = tamanhos.lastIndexOf(ref.FieldByName("taminicial").AsString());
        const qsizetype fim = tamanhos.lastIndexOf(ref.FieldByName("tamfinal").AsString());
        if (inicio >= 0)
            primeiro = inicio;
        if (fim >= 0)
            ultimo = fim;
    }

    TQuery bloqueados(FConexao, "SELECT b.numero FROM padronizacaobloqueado b "
                                "INNER JOIN padronizacao p ON p.codigo = b.padronizacao "
                                "WHERE p.produto = :produto AND p.padroniz = :padroniz");
    bloqueados.ParamByName("produto", prod).ParamByName("padroniz", pad).Open();
    QSet<QString> numerosBloqueados;
    for (; !bloqueados.Eof(); bloqueados.Next())
        numerosBloqueados.insert(bloqueados.FieldByName("numero").AsString());

    for (qsizetype i = primeiro; i <= ultimo; ++i) {
        // A blocked size is left out altogether, not shown with 0, and the sizes after it still
        // keep their own positions.
        if (numerosBloqueados.contains(tamanhos[i]))
            continue;
        TNumero numero;
        numero.Numero = tamanhos[i];
        numero.Grade = grade;
        // Quantities pair with sizes by position in the full list, so the index must not be
        // counted from the start of the range. Sizes "33 34 35" with quantities "1 2" give 1, 2
        // and 0.
        numero.Quantidade = i < quantidades.size() ? StrToInt(quantidades[i]) : 0;
        result.append(numero);
    }
    return result;
}

// Tells the reference's own flag only; the company setting that GradePadronizacao also accepts is
// not consulted.
bool TdmSincronia::BuscarGPadrao(const QString& prod) {
    TQuery q(FConexao, "SELECT buscargrpadraopedido FROM referencia WHERE referencia = :prod");
    q.ParamByName("prod", prod).Open();
    return q.FieldByName("buscargrpadraopedido").AsBoolean();
}

bool TdmSincronia::TravarGrade(const QString& prod) {
    TQuery q(FConexao, "SELECT travargradepedido FROM referencia WHERE referencia = :prod");
    q.ParamByName("prod", prod).Open();
    return q.FieldByName("travargradepedido").AsBoolean();
}

// CompletarItemPedido copies this answer to the item, and GravarItensPedido writes an item's
// personalisation rows only when it is true.
bool TdmSincronia::PadronizPersonalizavel(const QString& prod, const QString& pad) {
    TQuery q(FConexao, "SELECT personalizavel FROM padronizacao WHERE produto = :prod AND padroniz = :pad");
    q.ParamByName("prod", prod).ParamByName("pad", pad).Open();
    return q.FieldByName("personalizavel").AsBoolean();
}

// Turns the JSON text kept with the variant into definitions, each with the materials and colours
// on offer. Both order loaders start from this list and lay the item's choices over it.
TPersonalizacoes TdmSincronia::PersonalizacoesPadroniz(const QString& prod, const QString& pad) {
    TQuery q(FConexao, "SELECT personalizacoes FROM padronizacao WHERE produto = :prod AND padroniz = :pad");
    q.ParamByName("prod", prod).ParamByName("pad", pad).Open();
    const QString texto = q.FieldByName("personalizacoes").AsString();
    TPersonalizacoes result;
    if (texto.isEmpty())
        return result;
    const TJSONArray definicoes(texto);
    for (int i = 0; i < definicoes.length(); ++i) {
        const TJSONObject* definicao = definicoes.getJSONObject(i);
        TPersonalizacao personalizacao;
        personalizacao.FTipo = definicao->getString("TIPO");
        personalizacao.FIdentif = definicao->getString("IDENTIFICACAO");
        personalizacao.FIdentif_Desc = definicao->getString("IDENTIFICACAO_DESC");
        // The chosen material comes as a number or as text; empty text means none.
        if (!definicao->getString("MATERIAL").isEmpty())
            personalizacao.FMaterial = definicao->getInt("MATERIAL");
        personalizacao.FCor = definicao->getString("COR");
        const TJSONArray* materiais = definicao->getJSONArray("MATERIAIS");
        for (int m = 0; m < materiais->length(); ++m) {
            const TJSONObject* item = materiais->getJSONObject(m);
            TMaterial material;
            material.FCodigo = item->getInt("CODIGO");
            material.FDescricao = item->getString("DESCRICAO");
            const TJSONArray* cores = item->getJSONArray("CORES");
            for (int c = 0; c < cores->length(); ++c) {
                const QString codigo = cores->getJSONObject(c)->getString("CODIGO");
                // The name comes from FListaCores, so PreencheCores has to run first; until then
                // the code stands in for the name.
                material.FCores.append({DescricaoCor(codigo), codigo});
            }
            personalizacao.FMateriais.append(material);
        }
        result.append(personalizacao);
    }
    return result;
}

// Gives -1 when the reference has no such variant, and GravarItensPedido stores that value as it
// is.
int TdmSincronia::CodigoPadronizacao(const QString& prod, const QString& padroniz) {
    sqlValidarPadronizacao.ParamByName("produto", prod).ParamByName("padronizacao", padroniz).Open();
    return sqlValidarPadronizacao.IsEmpty() ? -1 : sqlValidarPadronizacao.FieldByName("codigo").AsInteger();
}

QString TdmSincronia::Marca(const QString& codigo) {
    sqlMarcas.ParamByName("CODIGO", codigo).Open();
    return sqlMarcas.FieldByName("DESCRICAO").AsString();
}

// Clearing first lets the list be filled again without doubled entries. DescricaoCor reads this
// list and not the table, so a changed colour shows only after another call.
void TdmSincronia::PreencheCores() {
    FListaCores.clear();
    sqlCores.Open();
    for (; !sqlCores.Eof(); sqlCores.Next())
        FListaCores.append(
            {sqlCores.FieldByName("descricao").AsString(), sqlCores.FieldByName("codigo").AsString()});
}

QString TdmSincronia::DescricaoCor(const QString& codigo) const {
    for (const TCor& cor : FListaCores)
        if (cor.FCodigo == codigo)
            return cor.FDescricao;
    return codigo;
}

// Moves the address query to the customer that sqlCliente stands on, which must be open by then.
// CarregarCliente walks the same query object, so this must not run in the middle of its address
// loop.
void TdmSincronia::sqlClienteAfterOpen() {
    sqlClienteEndereco.ParamByName("cliente", sqlCliente.FieldByName("codigo").Value()).Open();
}
