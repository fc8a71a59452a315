#include "data/uLoteInsercao.h"

#include "data/uCacheLog.h"
#include "data/uImportacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Params.h"

#include <algorithm>

namespace {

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

} // namespace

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
    TParams params;
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        // Rows joined by UNION are written once when they are identical.
        if (std::find(linhas.begin(), linhas.begin() + l, linhas[l]) != linhas.begin() + l)
            continue;
        importacao.NomearFalha(registros[l], [&] {
            for (qsizetype c = 0; c < FColunas.size(); ++c)
                params.Set(FColunas[c], linhas[l].value(c));
            importacao.Conexao().ExecSQL(FInsert, params);
        });
    }
}
