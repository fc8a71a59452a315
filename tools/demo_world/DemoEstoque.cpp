// The ready stock: positions of sellable colour variants (references in line, with pictures), some
// variants in two warehouse groupings, each with a size grid drawn around the middle sizes.

#include "tools/demo_world/DemoBuilder.h"

#include <QHash>

namespace {

// Upper limit on the company's stock positions, counting those already in the list.
constexpr int Posicoes = 40;

// Keeps pointers to the records, so their list must stay alive and unchanged while the index is
// used. When a code repeats, the last record wins.
QHash<QString, const TDemoRecord*> PorCodigo(const QList<TDemoRecord>& records, const QString& member) {
    QHash<QString, const TDemoRecord*> index;
    for (const TDemoRecord& record : records)
        index.insert(record.Str(member), &record);
    return index;
}

} // namespace

// Reads the product, brand and variant tables, so they must be filled first. The draws come from
// one generator seeded here, so adding, removing or moving a draw changes the stock that follows.
void GerarEstoque(TDemoBuilder& b, quint64 semente) {
    TDemoRandom random(semente);
    const auto produtos = PorCodigo(b.FTabelas.value("produtos").Records, "COD_PR");
    const auto marcas = PorCodigo(b.FTabelas.value("marcas").Records, "COD_MC");
    int codigo = 7000;
    for (const TDemoRecord& padronizacao : b.FTabelas.value("padronizacoes").Records) {
        if (b.Empresa.Estoque.size() >= Posicoes)
            break;
        const TDemoRecord* produto = produtos.value(padronizacao.Str("PROD_PA"));
        // The draw comes last, so unknown or discontinued products do not use one up.
        if (produto == nullptr || produto->Str("EMLINHA_PR") != "S" || !random.Chance(60))
            continue;
        const QStringList tamanhos = produto->Str("TAMANHO_PR").split(' ', Qt::SkipEmptyParts);
        const int agrupamentos = random.Chance(15) ? 2 : 1;
        // The limit is tested again because a second grouping could pass it.
        for (int g = 0; g < agrupamentos && b.Empresa.Estoque.size() < Posicoes; ++g) {
            TDemoEstoque estoque;
            estoque.Produto = produto->Str("COD_PR");
            estoque.Padron = padronizacao.Str("COD_PA");
            estoque.DescProd = produto->Str("NOME_PR");
            estoque.DescPad = padronizacao.Str("DESC_PA");
            estoque.Marca = produto->Str("MARCA_PR");
            const TDemoRecord* marca = marcas.value(estoque.Marca);
            estoque.DescMarca = marca ? marca->Str("NOME_MC") : QString();
            estoque.Linha = produto->Str("LINHA_PR");
            estoque.Numeracao = tamanhos.join(' ');
            QStringList grade;
            int pares = 0;
            const double meio = (tamanhos.size() - 1) / 2.0;
            for (int t = 0; t < tamanhos.size(); ++t) {
                // The quantity falls with the distance from the middle size and stops at zero.
                // With 7 sizes the middle is 3: a draw of 2 gives 3 pairs there and 2 - 3 + 1 = 0
                // at either end.
                const int quantidade = qMax(0, random.Range(1, 4) - int(qAbs(t - meio)) + 1);
                grade << QString::number(quantidade);
                pares += quantidade;
            }
            estoque.Grade = grade.join(' ');
            estoque.CodEstoque = ++codigo;
            estoque.Avulso = g == 0 ? "N" : "S";
            estoque.Agrupamento = g == 0 ? "CX" : "AV";
            // Whole dozens, but at least one: 30 pairs make 2 and 8 pairs make 1. The second
            // grouping has none.
            estoque.Caixas = g == 0 ? qMax(1, pares / 12) : 0;
            b.Empresa.Estoque << estoque;
        }
    }
}
