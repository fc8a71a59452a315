#include "data/uLoteInsercao.h"

#include "data/uCacheLog.h"
#include "data/uImportacao.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <functional>
#include <vector>

QString TextoLote(const QString& tabela, const QStringList& colunas, const QList<QVariantList>& linhas) {
    QString texto = "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") SELECT ";
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        if (l > 0)
            texto += QStringLiteral(" UNION SELECT ");
        for (qsizetype c = 0; c < colunas.size(); ++c) {
            if (c > 0)
                texto += QStringLiteral(", ");
            texto += LiteralSQL(linhas[l].value(c));
            if (l == 0)
                texto += " AS '" + colunas[c] + '\'';
        }
    }
    return texto;
}

namespace {

// Whether a value's type compares by its contents alone, so that equal values hash alike.
bool ComparaPeloConteudo(int tipo) {
    return tipo == QMetaType::QString || tipo == QMetaType::Int || tipo == QMetaType::LongLong;
}

size_t Hash(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::QString:
        return qHash(*static_cast<const QString*>(valor.constData()));
    case QMetaType::Int:
        return qHash(*static_cast<const int*>(valor.constData()));
    default:
        return qHash(*static_cast<const qlonglong*>(valor.constData()));
    }
}

} // namespace

// Only rows of equal hashes are compared; the hash reads the columns where every row holds a value
// of the same type that compares by its contents, so rows QVariant finds equal always hash alike,
// whatever conversions it makes.
std::vector<bool> LinhasRepetidas(const QList<QVariantList>& linhas, qsizetype colunas) {
    std::vector<bool> repetidas(std::size_t(linhas.size()), false);
    if (linhas.size() < 2)
        return repetidas;
    // A batch of a few rows, as a customer's addresses, is quicker compared than hashed.
    constexpr qsizetype Poucas = 8;
    std::vector<qsizetype> chaves;
    for (qsizetype c = 0; linhas.size() > Poucas && c < colunas; ++c) {
        const int tipo = linhas[0].value(c).typeId();
        bool uniforme = ComparaPeloConteudo(tipo);
        for (qsizetype l = 1; uniforme && l < linhas.size(); ++l)
            uniforme = linhas[l].value(c).typeId() == tipo;
        if (uniforme)
            chaves.push_back(c);
    }
    std::vector<size_t> hashes(std::size_t(linhas.size()));
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        size_t hash = 0;
        for (const qsizetype c : chaves)
            hash = qHashMulti(hash, Hash(linhas[l][c]));
        hashes[std::size_t(l)] = hash;
        for (qsizetype anterior = 0; anterior < l; ++anterior) {
            if (hashes[std::size_t(anterior)] == hash && linhas[anterior] == linhas[l]) {
                repetidas[std::size_t(l)] = true;
                break;
            }
        }
    }
    return repetidas;
}

TLoteInsercao::TLoteInsercao(const QString& tabela, const QStringList& colunas)
    : FTabela(tabela), FColunas(colunas), FInsert("INSERT INTO " + tabela + " (" + colunas.join(", ") +
                                                  ") VALUES (:" + colunas.join(", :") + ")") {}

void TLoteInsercao::Adicionar(int registro, QVariantList valores) {
    FLinhas.append(std::move(valores));
    FRegistros.append(registro);
}

QString TLoteInsercao::Texto() const {
    return TextoLote(FTabela, FColunas, FLinhas);
}

void TLoteInsercao::Gravar(TImportacao& importacao, TCacheLog& log) {
    const QList<QVariantList> linhas = std::exchange(FLinhas, {});
    const QList<int> registros = std::exchange(FRegistros, {});
    if (linhas.isEmpty())
        return;
    log.Adiar([tabela = FTabela, colunas = FColunas, linhas] { return TextoLote(tabela, colunas, linhas); });
    // Rows joined by UNION are written once when they are identical.
    const std::vector<bool> repetidas = LinhasRepetidas(linhas, FColunas.size());
    qsizetype l = 0;
    // The log's text shares the column names: read in place, not detached.
    const QStringList& colunas = FColunas;
    static const QVariant nulo;
    const std::function<void()> inserir = [&] {
        const QVariantList& linha = linhas[l];
        for (qsizetype c = 0; c < colunas.size(); ++c)
            FValores.Set(colunas[c], c < linha.size() ? linha[c] : nulo);
        importacao.Conexao().ExecSQL(FInsert, FValores);
    };
    for (; l < linhas.size(); ++l)
        if (!repetidas[std::size_t(l)])
            importacao.NomearFalha(registros[l], inserir);
}
