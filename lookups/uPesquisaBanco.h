#pragma once
// The server-database picker of the log-in: the databases the central service offers (a JSON
// array of objects with the texts "codigo" and "nome"), several of which may be chosen.
// Not freed by a closing screen: its Die frees it. User-interface thread only.

#include "lookups/uPesquisa.h"

class TJSONArray;

// Marca carries the code(s), Descr the name(s).
using TPesquisaBancoOK = std::function<void(QObject* Sender, const QString& Marca, const QString& Descr)>;

class TPesquisaBanco final : public TPesquisaOK<TPesquisa, TPesquisaBancoOK> {
public:
    explicit TPesquisaBanco(TControl* AOwner);
    static void Die();

    // The databases offered; read at every opening, so it must live while the picker is open.
    const TJSONArray* Data() const { return FData; }
    void setData(const TJSONArray* Value) { FData = Value; }

protected:
    std::unique_ptr<QIODevice> FillStream() override;
    void PesquisaPopup() override;

private:
    void AdicionaItens();

    const TJSONArray* FData = nullptr;
};
inline QPointer<TPesquisaBanco> PesquisaBanco;
