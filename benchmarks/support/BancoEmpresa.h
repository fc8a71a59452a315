#pragma once
// A company database "bench.db" in a data folder of its own, open through the global data module,
// for the benchmarks that measure the data module's work on a filled file. Main thread only.

#include <QTemporaryDir>
#include <functional>
#include <memory>

class TConnection;
class TdmGlobal;
class TdmSincronia;

class TBancoEmpresa final {
public:
    // `modulo`, when given, is the synchronisation module the global module hands its connections to;
    // it must outlive this object. `preencher`, when given, writes the file (its path) before it opens.
    explicit TBancoEmpresa(TdmSincronia* modulo = nullptr,
                           const std::function<void(const QString& arquivo)>& preencher = {});
    ~TBancoEmpresa();
    TBancoEmpresa(const TBancoEmpresa&) = delete;
    TBancoEmpresa& operator=(const TBancoEmpresa&) = delete;

    TdmGlobal& Global() { return *FGlobal; }
    TConnection& Conexao();

private:
    // Declared first, so that the folder goes only after the module has closed its files.
    QTemporaryDir FPasta;
    std::unique_ptr<TdmGlobal> FGlobal;
};
