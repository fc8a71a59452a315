#include "data/uInsercaoEmGrupos.h"

#include "platform/db/Connection.h"

#include <QStringList>
#include <algorithm>

namespace {

// A group holds about this many values: preparing a statement costs more than linearly in its
// values, and it is prepared again on every import.
constexpr int ValoresPorGrupo = 128;

} // namespace

TComandosInsercao::TComandosInsercao(const QString& tabela, std::vector<const char*> colunas)
    : FColunas(std::move(colunas)) {
    QStringList nomes;
    for (const char* coluna : FColunas)
        nomes << coluna;
    const QString inicio = QString("INSERT INTO %1 (%2) VALUES ").arg(tabela, nomes.join(", "));
    FInsert = inicio + "(:" + nomes.join(", :") + ")";
    FLinhasGrupo = std::max(1, ValoresPorGrupo / int(FColunas.size()));
    FTextos.reserve(std::size_t(FLinhasGrupo) * FColunas.size());
    QStringList linhas;
    for (int linha = 0; linha < FLinhasGrupo; ++linha) {
        QStringList marcas;
        for (const QString& coluna : nomes) {
            FTextos.push_back(QString("%1_%2").arg(coluna).arg(linha).toUtf8());
            marcas << ":" + QString::fromUtf8(FTextos.back());
        }
        linhas << "(" + marcas.join(", ") + ")";
    }
    FInsertGrupo = inicio + linhas.join(", ");
    for (int linha = 0; linha < FLinhasGrupo; ++linha) {
        std::vector<const char*> daLinha;
        for (std::size_t c = 0; c < FColunas.size(); ++c)
            daLinha.push_back(FTextos[std::size_t(linha) * FColunas.size() + c].constData());
        FNomesGrupo.push_back(std::move(daLinha));
    }
}

void TInsercaoEmGrupos::GravarGrupo() {
    try {
        FDb.ExecSQL(FComandos.FInsertGrupo, FGrupo);
    } catch (...) {
        // The group's statement went back whole. Its rows one by one tell which failed first and
        // how (a missing parent row is only reported at the end of a statement), unless the failure
        // undid the whole transaction, after which nothing more may be written.
        if (FDb.InTransaction())
            Concluir();
        FLinhas = 0;
        throw;
    }
    FLinhas = 0;
}

// The group's values are in the order they were first set: row after row, column after column.
void TInsercaoEmGrupos::Concluir() {
    const int linhas = FLinhas;
    FLinhas = 0;
    const std::size_t colunas = FComandos.FColunas.size();
    const auto& valores = FGrupo.Values();
    for (int linha = 0; linha < linhas; ++linha) {
        for (std::size_t c = 0; c < colunas; ++c)
            FLinha.Set(FComandos.FColunas[c], valores[std::size_t(linha) * colunas + c].second);
        FDb.ExecSQL(FComandos.FInsert, FLinha);
    }
}
