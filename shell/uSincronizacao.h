#pragma once
// The synchronisation queue window: lists the customers, visits and orders saved on the device and
// not yet handed to the upload queue, each ticked; on confirmation queues the ticked ones (one queue
// row and the record marked sent, together) for the background thread to send. Nothing is sent from
// here. After them it lists the queued records whose sending keeps failing, with the reason, so the
// representative learns it here and not only from a log. User-interface thread only.

#include "shell/uFormFila.h"

#include <QList>
#include <QPointer>

class TFalhaEnvioItem;
class TQKImageList;
class TSincronizacaoItem;

class TfrmSincronizacao final : public TfrmFila {
    Q_OBJECT

public:
    static const QString PerguntaEnviar;
    static const QString RegistrosEmFila;

    explicit TfrmSincronizacao(QWidget* AOwner = nullptr);

    // Lists the pending records, then the queued ones that failed to go, behind the busy overlay.
    void btPesquisarClick();
    // Queues every ticked record; a record that cannot be queued stops the run with an error,
    // the ones before it stay queued, and the list is searched again.
    void Sincronizar();

    // The tiles in the order of the search.
    const QList<QPointer<TSincronizacaoItem>>& SincronizacaoItens() const { return FSincronizacaoItens; }
    // The queued records whose last try failed, after the pending ones.
    const QList<QPointer<TFalhaEnvioItem>>& FalhasEnvio() const { return FFalhasEnvio; }
    TAction* acSincronizar() const { return FacSincronizar; }
    TAction* acTodos() const { return FacTodos; }
    TAction* acNenhum() const { return FacNenhum; }
    TAction* acVoltar() const { return FacVoltar; }

private:
    void acSincronizarExecute();
    void Marcar(bool Value);

    TQKImageList* FImagens;
    QList<QPointer<TSincronizacaoItem>> FSincronizacaoItens;
    QList<QPointer<TFalhaEnvioItem>> FFalhasEnvio;
    TAction* FacSincronizar;
    TAction* FacNenhum;
    TAction* FacTodos;
    TAction* FacVoltar;
};

// The open window; empty before the first opening and again once it is closed.
extern QPointer<TfrmSincronizacao> frmSincronizacao;
// Creates the window when there is none, searches and hosts it (the main window's "Sincronizar"
// action and its orange banner).
void AbrirSincronizacao();
