/*
 * Fills the queue window from two sources and hands the ticked records to the upload queue.
 * btPesquisarClick rebuilds the list: tiles from dmGlobal->sqlSincronizar first, then those for
 * the failures that Protocolo::FalhasEnvio returns. Sincronizar walks the same tiles, queues the
 * ticked ones and searches again after success and after a reported error, so the list follows the
 * database. dmGlobal must exist before the window is opened.
 */
#include "shell/uSincronizacao.h"

#include "data/udmGlobal.h"
#include "library/fmx/ImageList.h"
#include "library/fmx/PageItems.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "server/uProtocolo.h"
#include "shell/uFalhaEnvioItem.h"
#include "shell/uSincronizacaoItem.h"
#include "shell/uTelasPrincipal.h"

QPointer<TfrmSincronizacao> frmSincronizacao;

const QString TfrmSincronizacao::PerguntaEnviar =
    QStringLiteral("Enviar pedidos e atualizações cadastrais selecionados?");
const QString TfrmSincronizacao::RegistrosEmFila =
    QStringLiteral("Registros selecionados em fila de sincronização.");

TfrmSincronizacao::TfrmSincronizacao(QWidget* AOwner)
    : TfrmFila("Sincronizacoes", AOwner), FImagens(new TQKImageList(this)) {
    setObjectName("frmSincronizacao");
    SetCaption("Sincronização");
    // TSincronizacaoItem looks the pictures up by these two names, and 36 is the side of its check
    // box.
    FImagens->AddIcon("check_on", "check_box", QColor(0x1E, 0x88, 0xE5), 36);
    FImagens->AddIcon("check_off", "check_box_outline_blank", QColor(0x75, 0x75, 0x75), 36);
    FacSincronizar = NovaAcao("acSincronizar", "cloud_upload", [this] { acSincronizarExecute(); });
    FacNenhum = NovaAcao("acNenhum", "none", [this] { Marcar(false); });
    FacTodos = NovaAcao("acTodos", "all", [this] { Marcar(true); });
    FacVoltar = NovaAcao("acVoltar", "back", [this] { Close(); });
}

void TfrmSincronizacao::btPesquisarClick() {
    ShowInterminatedDialog(MainLayout(), "Pesquisando itens a sincronizar.");
    try {
        TQuery& pendentes = dmGlobal->sqlSincronizar;
        // An open query is closed first, so that Open runs it again and sees the records queued
        // since.
        pendentes.Close();
        pendentes.Open();
        FSincronizacaoItens.clear();
        LimparLista();
        for (pendentes.First(); !pendentes.Eof(); pendentes.Next()) {
            auto* item = new TSincronizacaoItem(FImagens);
            pgItens()->AddItem(item);
            item->Tipo = pendentes.FieldByName("tipo").AsString();
            item->setTitulo(TSincronizacaoItem::TituloTipo(item->Tipo));
            // Only the value 1 ticks the box, so the query decides how each record starts.
            item->setSincronizar(pendentes.FieldByName("sincronizar").AsInteger() == 1);
            item->Nome = pendentes.FieldByName("nome").AsString();
            item->Chave = pendentes.FieldByName("chave").AsInteger();
            item->setMensagem(pendentes.FieldByName("mensagem").AsString());
            FSincronizacaoItens.append(item);
        }
        FFalhasEnvio.clear();
        for (const Protocolo::TFalhaEnvio& falha : Protocolo::FalhasEnvio(dmGlobal->sqlConn().Connection())) {
            auto* item = new TFalhaEnvioItem(falha);
            pgItens()->AddItem(item);
            FFalhasEnvio.append(item);
        }
        ConcluirLista();
    } catch (const Exception& e) {
        MessageBoxSys("Não foi possível listar os itens a sincronizar: " + e.Message(), TMsgDlgType::mtError,
                      mbOK);
    }
    // Reached after a reported error too, since the handler above does not rethrow; otherwise the
    // busy overlay would stay up.
    HideInterminatedDialog();
}

void TfrmSincronizacao::Sincronizar() {
    try {
        TConnection& banco = dmGlobal->sqlConn().Connection();
        // The list does not own the tiles, so one deleted meanwhile reads as null and is skipped.
        for (const QPointer<TSincronizacaoItem>& item : std::as_const(FSincronizacaoItens))
            if (item && item->Sincronizar())
                Protocolo::Enfileirar(banco, item->Tipo, item->Chave, item->Nome);
        // The orders queued no longer wait: the main window's banner stops offering them.
        Recontar(TelasPrincipal().TotalizaAvisos);
    } catch (const Exception& e) {
        // Recounted here as well, because records before the failing one may have been queued
        // already.
        Recontar(TelasPrincipal().TotalizaAvisos);
        // The list still shows the records queued before the failure: searching again keeps them
        // from being queued twice by a second confirmation.
        MessageBoxSys("Não foi possível colocar os registros em fila de sincronização: " + e.Message(),
                      TMsgDlgType::mtError, mbOK);
        btPesquisarClick();
        return;
    }
    MessageBoxSys(RegistrosEmFila, TMsgDlgType::mtInformation, mbOK);
    btPesquisarClick();
}

void TfrmSincronizacao::acSincronizarExecute() {
    // The answer comes through a callback, by which time the window may be gone; the guarded
    // pointer is then null and nothing is queued.
    const QPointer<TfrmSincronizacao> self = this;
    MessageBoxSys(PerguntaEnviar, TMsgDlgType::mtConfirmation, mbYes | mbNo, [self](TModalResult resultado) {
        if (self && resultado == mrYes)
            self->Sincronizar();
    });
}

// Changes only the boxes on the screen; nothing is stored, and the next search sets them again
// from the query.
void TfrmSincronizacao::Marcar(bool Value) {
    for (const QPointer<TSincronizacaoItem>& item : std::as_const(FSincronizacaoItens))
        if (item)
            item->setSincronizar(Value);
}

// A window still open is reused and searched again. The search comes before LoadForm, so the list
// is already filled when the window is hosted.
void AbrirSincronizacao() {
    if (!frmSincronizacao)
        frmSincronizacao = new TfrmSincronizacao;
    frmSincronizacao->btPesquisarClick();
    LoadForm(frmSincronizacao);
}
