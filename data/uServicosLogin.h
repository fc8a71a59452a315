#pragma once
// What the log-in, company selection and maintenance of the data module need from the server
// link and the shell's windows, which are built above this folder: the server link fills it in
// at start-up (TdmGlobal::setServicos). User-interface thread only.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Log-in results, as TdmGlobal::Login hands them to the log-in window.
constexpr int loginValido = 1;
constexpr int loginUpdate = 0;
constexpr int loginInvalido = -1;
constexpr int loginProxyInvalido = -2;
constexpr int loginProxyAutenticacao = -3;
constexpr int loginDownloadDB = -4;
constexpr int loginErroZundor = -5;


// One entry of the representative picker: the name shown and the code chosen.
struct TItemRepresentante {
    QString Nome;
    int Codigo = 0;
};

class TServicosLogin {
public:
    virtual ~TServicosLogin() = default;

    // The central service's verdict on a log-in: "-1" refused, "-2", "-3" (no JSON), "-4" (it
    // offers databases to download and has opened that picker), the version stamp of the
    // person's company list when accepted, or "" when the service could not be reached.
    // Raises nothing.
    virtual QString CheckLogin(const QString& usuario, const QString& senha) = 0;
    // Whether a local company gateway is in use.
    virtual bool CheckLocal() = 0;
    // Asks the user, then fills the company database with the representatives (or agents,
    // after `tipo`) of the logged-in person from the gateway, with a progress dialog over
    // `progressParent`.
    virtual void ImportarRepres(int represLogado, const QString& tipo, QWidget* progressParent) = 0;

    // The selected company's colours (ARGB) for the main window: menu texts, menu fills, and the
    // menu icons with the strokes of the four menu frames.
    virtual void AplicarCores(quint32 corTexto, quint32 corMenu, quint32 corIcone) = 0;
    // Shows the picker of the representatives a manager may work for, over `parent`; `escolhido`
    // runs with the ticked code on OK, `cancelado` on Cancel.
    virtual void EscolherRepresentante(QWidget* parent, const QList<TItemRepresentante>& itens,
                                       std::function<void(int codigo)> escolhido,
                                       std::function<void()> cancelado) = 0;
    // Shows the log-in window's company list again.
    virtual void ExibirFabricas() = 0;

    // The shared busy overlay with its text over `parent`, and its removal.
    virtual void MostrarAguarde(QWidget* parent, const QString& texto) = 0;
    virtual void OcultarAguarde() = 0;
};
