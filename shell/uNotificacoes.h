#pragma once
// The notifications window: the reader of the upload queue of the selected company. Lists the rows
// that a filter drawer picks (state, type, read flag, period) as tiles, newest first; opening one
// marks it read and shows its message, and a failed order or customer that waits to be corrected can
// be reopened in the gallery or the customer window. User-interface thread only.

#include "shell/uFormFila.h"
#include "shell/uTelasPrincipal.h"

#include <QPointer>
#include <memory>

class TCampoEscolha;
class TCliente;
class TCampoData;
class TGavetaFiltro;
class TLabel;
class TNotificacaoItem;
class TPedido;
class TPopDialog;
class TQKSpeedButton;

class TfrmNotificacoes final : public TfrmFila {
    Q_OBJECT

public:
    explicit TfrmNotificacoes(QWidget* AOwner = nullptr);
    ~TfrmNotificacoes() override;

    // Sets the state and read filters and the period of the main window's openings.
    void setFiltro(const TFiltroNotificacoes& filtro);
    // Runs the filter and fills the list.
    void btPesquisarClick();
    // Every filter to "Todos", both dates today, the list emptied; no search.
    void btLimparClick();
    // Reads again the rows of the tiles of the page on show.
    void Atualizar();
    // Marks the notification read and shows its pop-up.
    void ItemClick(TNotificacaoItem* item);
    // Runs "Editar" of the open pop-up: reopens the failed order or customer.
    void Editar();
    bool FiltroAberto() const;

    TGavetaFiltro* filtroNotificacoes() const { return FfiltroNotificacoes; }
    TCampoEscolha* cbSituacao() const { return FcbSituacao; }
    TCampoEscolha* cbTipo() const { return FcbTipo; }
    TCampoEscolha* cbLido() const { return FcbLido; }
    TCampoData* edtDataInicio() const { return FedtDataInicio; }
    TCampoData* edtDataFim() const { return FedtDataFim; }
    TPopDialog* popNotificacao() const { return FpopNotificacao; }
    TAction* acFiltrar() const { return FacFiltrar; }
    TAction* acVoltar() const { return FacVoltar; }

private:
    void CriarFiltro();
    TCampoEscolha* NovoCampo(const QString& titulo, const QStringList& itens);
    TCampoData* NovaData(const QString& nome);
    void AbrirFiltro(bool Value);
    void MostrarPopup(TNotificacaoItem* item);
    void EditarPedido();
    void EditarCliente();
    void FecharPopup();

    TGavetaFiltro* FfiltroNotificacoes = nullptr;
    TCampoEscolha* FcbSituacao = nullptr;
    TCampoEscolha* FcbTipo = nullptr;
    TCampoEscolha* FcbLido = nullptr;
    TCampoData* FedtDataInicio = nullptr;
    TCampoData* FedtDataFim = nullptr;
    TAction* FacFiltrar = nullptr;
    TAction* FacVoltar = nullptr;
    TPopDialog* FpopNotificacao = nullptr;
    TLabel* FlblPopup = nullptr;
    // The record of the open pop-up, loaded at its tap.
    QString FTipoAberto;
    std::unique_ptr<TPedido> FPedido;
    std::unique_ptr<TCliente> FCliente;
};

// The open window; empty before the first opening and again once it is closed.
extern QPointer<TfrmNotificacoes> frmNotificacoes;
// Creates the window when there is none, sets the filters, searches and hosts it (the main
// window's menu and banners).
void AbrirNotificacoes(const TFiltroNotificacoes& filtro);
// Refreshes the open window's page on show; nothing when it is closed (the banner timer).
void AtualizarNotificacoes();
// Fills the main window's entries for opening and refreshing this window and the synchronisation
// window.
void LigarTelasSincronizacao(TTelasPrincipal& telas);
