#pragma once
// The no-sale visit: the customer, the day, the representative, the visit type and the reason
// of a visit that ended without an order, saved as one row of the company's visits. Opened by the
// gallery when an order is given up (the order's customer, fixed) and by the visits window (a
// customer chosen in the picker). Kept alive by "back", released once the visit is saved.
// User-interface thread only.

#include "library/uPadrao.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

struct TTipoVisita;
class TCampoEscolha;
class TEdit;
class TLabel;
class TMemo;
class TQKSpeedButton;
class TVisita;
struct TTelasGaleria;

using TTiposVisita = QList<TTipoVisita>;

class TfrmDesistir final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmDesistir(QWidget* AOwner = nullptr);
    ~TfrmDesistir() override;

    TVisita& Visita() const { return *FVisita; }
    // Whether the customer may be chosen here (the visits window) or is the order's (the gallery).
    void setPesquisarCliente(bool Value);
    bool PesquisarCliente() const { return FPesquisarCliente; }
    // Set once the visit has been saved.
    bool Concluir() const { return FConcluir; }
    void setConcluir(bool Value) { FConcluir = Value; }
    // Runs once after the visit is saved: the gallery ends its order here. Openers that have no
    // order leave it empty.
    void setAoConcluir(std::function<void()> Value) { FAoConcluir = std::move(Value); }

    // The day, its text and the representative of the logged user, as every opener sets them.
    void Preparar();
    void setCliente(int codigo, const QString& nome);
    void InserirTiposVisita();
    void SalvarVisita(const TVisita& Visita) { Inserir(Visita); }
    // The insert of a no-sale visit into the company database; raises on failure.
    static void Inserir(const TVisita& Visita);

    void acConfirmarExecute();
    void acVoltarExecute();
    void PesquisarCliente();

    TEdit* edtCliente() const { return FedtCliente; }
    TLabel* edtData() const { return FedtData; }
    TCampoEscolha* cbTipo() const { return FcbTipo; }
    TMemo* edtMotivo() const { return FedtMotivo; }
    TQKSpeedButton* btPesquisarCliente() const { return FbtPesquisarCliente; }
    const TTiposVisita& TiposVisita() const { return *FTiposVisita; }

    // The pause behind the busy overlay before the insert, in milliseconds (tests set 0).
    static int PausaConfirmacao;

protected:
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    std::unique_ptr<TVisita> FVisita;
    std::unique_ptr<TTiposVisita> FTiposVisita;
    bool FPesquisarCliente = false;
    bool FConcluir = false;
    bool FLiberar = false;
    std::function<void()> FAoConcluir;
    TEdit* FedtCliente = nullptr;
    TQKSpeedButton* FbtPesquisarCliente = nullptr;
    TLabel* FedtData = nullptr;
    TCampoEscolha* FcbTipo = nullptr;
    TMemo* FedtMotivo = nullptr;
};

inline QPointer<TfrmDesistir> frmDesistir;

// Creates the window once into frmDesistir and prepares it for a visit on the customer (the
// gallery: fixed customer, aoConcluir ends its order) or without one (choose it here).
TfrmDesistir* AbrirDesistir(bool pesquisarCliente, int cliente = 0, const QString& nome = {},
                            std::function<void()> aoConcluir = {});

// The gallery's give-up: a no-sale visit for the order's customer whose saving ends the order;
// the gallery's close frees the window.
void LigarDesistir(TTelasGaleria& telas);
