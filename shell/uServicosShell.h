#pragma once
// What the data module's log-in and company selection need from the layers above it, filled by
// the server link and the shell's windows, and the screens' dialogs that the server link draws its
// progress and busy overlay with. Wired once at start-up. User-interface thread only.

#include "data/uServicosLogin.h"

#include <QPointer>

class TItemListDialog;

class TServicosShell final : public TServicosLogin {
public:
    ~TServicosShell() override;

    QString CheckLogin(const QString& usuario, const QString& senha) override;
    bool CheckLocal() override;
    void ImportarRepres(int represLogado, const QString& tipo, QWidget* progressParent) override;
    void AplicarCores(quint32 corTexto, quint32 corMenu, quint32 corIcone) override;
    void EscolherRepresentante(QWidget* parent, const QList<TItemRepresentante>& itens,
                               std::function<void(int codigo)> escolhido,
                               std::function<void()> cancelado) override;
    void ExibirFabricas() override;
    void MostrarAguarde(QWidget* parent, const QString& texto) override;
    void OcultarAguarde() override;

    // The representative picker once opened (tests and screenshots).
    TItemListDialog* popRepresentantes() const;

private:
    QPointer<TItemListDialog> FpopRepresentantes;
};

// Plugs the services into dmGlobal, the screens' progress dialog and busy overlay into the
// server link, and the global data module's importers into dmServices. Both modules must exist.
void LigarServicosShell(TServicosShell& servicos);
// Undoes LigarServicosShell before the modules go.
void DesligarServicosShell();
