/*
 * Collects rows of one table and inserts them several to a statement, writing them singly when a
 * group is left incomplete or fails. TComandosInsercao prepares both SQL texts and the parameter
 * names; TInsercaoEmGrupos fills one shared set of parameters row by row and sends it when full.
 * After a failed group its rows are repeated one at a time, which finds the record to blame.
 * PercorrerRegistrosEmGrupos runs a whole array through this and holds progress back to the
 * records whose rows are in.
 */
#include "data/uInsercaoEmGrupos.h"

#include "data/uImportacao.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

#include <QStringList>
#include <algorithm>

namespace {

// A group holds about this many values: preparing a statement costs more than linearly in its
// values, and it is prepared again on every import.
constexpr int ValoresPorGrupo = 128;

} // namespace

TComandosInsercao::TComandosInsercao(const QString& tabela, std::vector<const char*> colunas,
                                     const QString& conflito)
    : FColunas(std::move(colunas)) {
    QStringList nomes;
    for (const char* coluna : FColunas)
        nomes << coluna;
    const QString inicio = QString("INSERT INTO %1 (%2) VALUES ").arg(tabela, nomes.join(", "));
    const QString fim = conflito.isEmpty() ? QString() : " " + conflito;
    FInsert = inicio + "(:" + nomes.join(", :") + ")" + fim;
    // Whole division: 10 columns give 12 rows, or 120 values. More than 128 columns would give 0,
    // raised to one row. The column list must not be empty, as its size is the divisor.
    FLinhasGrupo = std::max(1, ValoresPorGrupo / int(FColunas.size()));
    FTextos.reserve(std::size_t(FLinhasGrupo) * FColunas.size());
    QStringList linhas;
    for (int linha = 0; linha < FLinhasGrupo; ++linha) {
        QStringList marcas;
        for (const QString& coluna : nomes) {
            // Each row needs names of its own within the one statement: column "nome" of row 3
            // becomes "nome_3".
            FTextos.push_back(QString("%1_%2").arg(coluna).arg(linha).toUtf8());
            marcas << ":" + QString::fromUtf8(FTextos.back());
        }
        linhas << "(" + marcas.join(", ") + ")";
    }
    FInsertGrupo = inicio + linhas.join(", ") + fim;
    // The pointers are taken in a second pass, once FTextos has all its texts. The texts lie row
    // after row: with 3 columns, row 2, column 1 is at 2 * 3 + 1 = 7.
    for (int linha = 0; linha < FLinhasGrupo; ++linha) {
        std::vector<const char*> daLinha;
        for (std::size_t c = 0; c < FColunas.size(); ++c)
            daLinha.push_back(FTextos[std::size_t(linha) * FColunas.size() + c].constData());
        FNomesGrupo.push_back(std::move(daLinha));
    }
    for (const auto& daLinha : FNomesGrupo)
        for (const char* nome : daLinha)
            FNomesVazios.Set(nome, QVariant());
}

TInsercaoEmGrupos::TInsercaoEmGrupos(const TImportacao& importacao, const TComandosInsercao& comandos)
    : FDb(importacao.Conexao()), FImportacao(&importacao), FComandos(comandos),
      FGrupo(comandos.FNomesVazios) {}

void TInsercaoEmGrupos::GravarGrupo() {
    try {
        // FLinhas keeps its count until this succeeds, because the repetition after a failure
        // needs to know how many rows to write.
        FDb.ExecSQL(FComandos.FInsertGrupo, FGrupo);
    } catch (...) {
        // The group's statement went back whole. Its rows one by one tell which failed first and
        // how (a missing parent row is only reported at the end of a statement).
        ConcluirAposFalha();
        // Reached only when no single row raised in the repetition; the group's own failure is
        // then passed on.
        throw;
    }
    FLinhas = 0;
}

void TInsercaoEmGrupos::Concluir() {
    const int linhas = FLinhas;
    // Cleared before writing, so that when a row fails and Gravar handles the exception, it finds
    // no rows left and does not write the earlier ones twice.
    FLinhas = 0;
    for (int linha = 0; linha < linhas; ++linha) {
        try {
            GravarLinha(linha);
        } catch (...) {
            // With the count already at zero, this is what RegistroPendente reports after the
            // failure.
            FRegistroFalho = FRegistros[std::size_t(linha)];
            throw;
        }
    }
}

void TInsercaoEmGrupos::ConcluirAposFalha() {
    if (FDb.InTransaction()) {
        Concluir();
    } else if (FLinhas > 0) {
        // None of the waiting rows can be written any more, so the first one's record stands as
        // the failed one and the rows are dropped.
        FRegistroFalho = FRegistros.front();
        FLinhas = 0;
    }
}

// The group's values are in the order they were first set: row after row, column after column.
void TInsercaoEmGrupos::GravarLinha(int linha) {
    const std::size_t colunas = FComandos.FColunas.size();
    const auto& valores = FGrupo.Values();
    for (std::size_t c = 0; c < colunas; ++c)
        FLinha.Set(FComandos.FColunas[c], valores[std::size_t(linha) * colunas + c].second);
    const int registro = FRegistros[std::size_t(linha)];
    // Rows added without a record carry -1 and raise their failure unchanged.
    if (FImportacao != nullptr && registro >= 0)
        FImportacao->NomearFalha(registro, [&] { FDb.ExecSQL(FComandos.FInsert, FLinha); });
    else
        FDb.ExecSQL(FComandos.FInsert, FLinha);
}

void PercorrerRegistrosEmGrupos(TImportacao& importacao, const TJSONArray& json, bool UpdateProgress,
                                TEscrita escrita, TInsercaoEmGrupos& insercao,
                                const std::function<void(int posicao, const TJSONObject& registro)>& gravar) {
    TContadorLidos lidos(UpdateProgress);
    // The records before the first whose rows are not all in.
    const auto gravados = [&](int ate) {
        const int pendente = insercao.RegistroPendente();
        // After 10 records, with the oldest waiting row belonging to position 7, only 7 records
        // count as written.
        return pendente < 0 ? ate : std::min(ate, pendente);
    };
    const bool unidadePorRegistro = escrita == TEscrita::Varios && !TImportacaoDesfeitaInteira::Ativa();
    int posicao = 0;
    try {
        insercao.Gravar([&] {
            for (; posicao < json.length(); ++posicao) {
                const auto registro = [&] { gravar(posicao, *json.getJSONObject(posicao)); };
                // The inner Gravar writes the record's last rows before its savepoint is released;
                // left waiting, they would go in outside the unit that must undo them.
                if (unidadePorRegistro)
                    importacao.Registro(posicao, [&] { insercao.Gravar(registro); });
                else
                    importacao.NomearFalha(posicao, registro);
                lidos.LidosAte(gravados(posicao + 1));
            }
        });
    } catch (...) {
        // The position is not advanced here, since the record at it failed. If a leftover row
        // fails after the loop, the position equals the array's length and the failed row's record
        // sets the limit instead.
        lidos.LidosAte(gravados(posicao));
        throw;
    }
    // Gravar has returned, so no row is waiting and the whole array counts.
    lidos.LidosAte(json.length());
}
