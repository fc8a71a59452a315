#pragma once
// Runs pairs of benchmarks (a subject and its named reference) in interleaved rounds with a
// minimum time per figure, then prints each subject's mean time beside its reference's and the
// ratio, so that a busy machine still gives a stable comparison. Main thread only.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Comparacao {

using Funcao = std::function<void(benchmark::State&)>;

struct Par {
    std::string Sujeito;
    Funcao FuncaoSujeito;
    std::string Referencia;
    Funcao FuncaoReferencia;
};

// Keeps the real time per iteration of every run, by benchmark name without the round suffix.
class Coletor final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string nome = run.run_name.function_name;
            FTempos[nome.substr(0, nome.find('#'))].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Media(const std::string& nome) const {
        const auto it = FTempos.find(nome);
        if (it == FTempos.end() || it->second.empty())
            return 0;
        double soma = 0;
        for (const double t : it->second)
            soma += t;
        return soma / static_cast<double>(it->second.size());
    }

private:
    std::map<std::string, std::vector<double>> FTempos;
};

inline int Executar(int argc, char** argv, const std::vector<Par>& pares, int rodadas = 3,
                    double minimo = 0.5) {
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        for (const Par& par : pares) {
            const std::string sufixo = "#" + std::to_string(rodada);
            benchmark::RegisterBenchmark((par.Referencia + sufixo).c_str(), par.FuncaoReferencia)
                ->MinTime(minimo)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((par.Sujeito + sufixo).c_str(), par.FuncaoSujeito)
                ->MinTime(minimo)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    Coletor coletor;
    benchmark::RunSpecifiedBenchmarks(&coletor);
    for (const Par& par : pares) {
        const double sujeito = coletor.Media(par.Sujeito);
        const double referencia = coletor.Media(par.Referencia);
        std::printf("%s: %.3f ms beside %s: %.3f ms, ratio %.2f\n", par.Sujeito.c_str(), sujeito,
                    par.Referencia.c_str(), referencia, referencia > 0 ? sujeito / referencia : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace Comparacao
