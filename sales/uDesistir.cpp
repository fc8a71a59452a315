/*
 * Builds the window that records a visit ended without an order, and saves it as one row through a
 * shared insert query. The controls' change handlers copy the type and the reason into a single
 * TVisita, while the day, representative and customer are set by the opening calls and the
 * customer picker. Confirming checks the input, inserts the row, closes the window and only then
 * runs the opener's callback, which for the gallery ends the order. Going back drops that callback
 * but leaves the window and its visit for the next opening. AbrirDesistir is therefore the way in:
 * it refreshes the day and the representative and sets the callback again each time.
 */
#include "sales/uDesistir.h"

#include "sales/uBotoesVendas.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedido.h"
#include "data/uVisita.h"
#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaCliente.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uGaleria.h"
#include "shell/uCampoEscolha.h"

#include <QApplication>

int TfrmDesistir::PausaConfirmacao = 800;

namespace {

TLabel* Rotulo(TControl* pai, const QString& texto, float largura) {
    auto* rotulo = new TLabel(pai);
    rotulo->SetText(texto);
    rotulo->SetFontSize(16);
    rotulo->SetFontColor(QColor(0x55, 0x55, 0x55));
    rotulo->SetAlign(TAlignLayout::Left);
    rotulo->SetWidth(largura);
    return rotulo;
}

} // namespace

TfrmDesistir::TfrmDesistir(QWidget* AOwner)
    : TfrmPadrao(AOwner), FVisita(std::make_unique<TVisita>(dmSincronia)),
      FTiposVisita(std::make_unique<TTiposVisita>()) {
    setObjectName("frmDesistir");
    SetCaption("Desistir");
    BotaoBarra(this, "btVoltar", "back", [this] { acVoltarExecute(); });
    BotaoBarra(this, "btConfirmar", "confirm", [this] { acConfirmarExecute(); });

    auto* cabecalho = new TRectangle(MainLayout());
    cabecalho->setObjectName("rectCabecalho");
    cabecalho->SetAlign(TAlignLayout::Top);
    cabecalho->SetHeight(124);
    cabecalho->Fill()->SetColor(QColor(0xF7, 0xF7, 0xF7));
    cabecalho->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    cabecalho->SetSides(Ui::Bottom);
    cabecalho->Padding()->Set(16, 12, 16, 12);
    auto* linha1 = new TLayout(cabecalho);
    linha1->SetAlign(TAlignLayout::Top);
    linha1->SetHeight(44);
    Rotulo(linha1, "Cliente:", 80);
    FedtData = new TLabel(linha1);
    FedtData->setObjectName("edtData");
    FedtData->SetAlign(TAlignLayout::Right);
    FedtData->SetWidth(190);
    FedtData->SetFontSize(16);
    FedtData->SetHorzTextAlign(TTextAlign::Trailing);
    auto* caixa = new TLayout(linha1);
    caixa->SetAlign(TAlignLayout::Client);
    caixa->Margins()->Set(0, 2, 16, 2);
    FedtCliente = new TEdit(caixa);
    FedtCliente->setObjectName("edtCliente");
    FedtCliente->SetAlign(TAlignLayout::Client);
    FedtCliente->SetFontSize(16);
    FedtCliente->SetReadOnly(true);
    // The edit is read-only, so a tap on it does the same as the search button; with a fixed
    // customer both reach PesquisarCliente and stop there.
    FedtCliente->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { PesquisarCliente(); });
    FbtPesquisarCliente = new TQKSpeedButton(caixa);
    FbtPesquisarCliente->setObjectName("btPesquisarCliente");
    FbtPesquisarCliente->SetAlign(TAlignLayout::Right);
    FbtPesquisarCliente->SetWidth(40);
    FbtPesquisarCliente->SetImage(MaterialIcons::Pixmap("search", QColor(0x44, 0x44, 0x44), 24, 2).toImage());
    FbtPesquisarCliente->SetOnClick([this](QObject*) { PesquisarCliente(); });
    auto* linha2 = new TLayout(cabecalho);
    linha2->SetAlign(TAlignLayout::Top);
    linha2->SetHeight(44);
    linha2->Margins()->Set(0, 12, 0, 0);
    Rotulo(linha2, "Tipo:", 80);
    FcbTipo = new TCampoEscolha("Tipo", {}, linha2);
    FcbTipo->setObjectName("cbTipo");
    FcbTipo->SetAlign(TAlignLayout::Left);
    FcbTipo->SetWidth(420);
    FcbTipo->setHost(MainLayout());
    FcbTipo->SetOnChange([this](QObject*) {
        // The item's position in the list is also its position in FTiposVisita, so the two must be
        // filled together, as InserirTiposVisita does. An index outside the list yields a default
        // entry instead of failing.
        FVisita->FTipo = FTiposVisita->value(FcbTipo->ItemIndex()).Value.toInt();
    });

    auto* rotuloMotivo = new TLabel(MainLayout());
    rotuloMotivo->SetText("Motivo:");
    rotuloMotivo->SetFontSize(16);
    rotuloMotivo->SetFontColor(QColor(0x55, 0x55, 0x55));
    rotuloMotivo->SetAlign(TAlignLayout::Top);
    rotuloMotivo->SetHeight(36);
    rotuloMotivo->Margins()->Set(16, 8, 16, 0);
    FedtMotivo = new TMemo(MainLayout());
    FedtMotivo->setObjectName("edtMotivo");
    FedtMotivo->SetAlign(TAlignLayout::Client);
    FedtMotivo->Margins()->Set(16, 0, 16, 16);
    FedtMotivo->SetFontSize(16);
    FedtMotivo->SetOnChange([this](QObject*) { FVisita->FMotivo = FedtMotivo->Text(); });

    // These two calls use the search button and the type list directly, so they must stay after
    // the controls are created.
    setPesquisarCliente(false);
    InserirTiposVisita();
    SetOnKeyUp([this](QObject*, int& key, QChar&, Qt::KeyboardModifiers) {
        // 137 is the hardware back key; the Qt back and Escape keys do the same.
        if (key != 137 && key != Qt::Key_Back && key != Qt::Key_Escape)
            return;
        // Cleared through the reference, so whatever looks at the key after this handler no longer
        // sees a back key.
        key = 0;
        acVoltarExecute();
    });
}

TfrmDesistir::~TfrmDesistir() = default;

void TfrmDesistir::setPesquisarCliente(bool Value) {
    FPesquisarCliente = Value;
    FbtPesquisarCliente->SetVisible(Value);
}

// Fills the list and its lookup table from the same source, then resets the type to -1. Confirming
// tests the list's index rather than this value.
void TfrmDesistir::InserirTiposVisita() {
    *FTiposVisita = ListarTiposVisita();
    FcbTipo->setItens(DescricoesTiposVisita(*FTiposVisita));
    FVisita->FTipo = -1;
}

// Runs at each opening because the window is reused: one kept since yesterday would otherwise save
// yesterday's day. The representative's code follows the logged user's kind: the manager's for
// "G", the representative's for "R" or "F", the preposto's for "P". Any other kind leaves the code
// as it was.
void TfrmDesistir::Preparar() {
    const QDate hoje = QDate::currentDate();
    FVisita->setData(hoje);
    FedtData->SetText("Data: " + hoje.toString("dd/MM/yyyy"));
    const TConfig& config = dmSincronia->FConfig;
    if (config.FTipoRepres == "G")
        FVisita->FRepresentante = config.FGerente;
    else if (config.FTipoRepres == "R" || config.FTipoRepres == "F")
        FVisita->FRepresentante = config.FRepresentante.FCodigo;
    else if (config.FTipoRepres == "P")
        FVisita->FRepresentante = config.FPreposto.FCodigo;
}

// Sets the code that is saved and the name that is shown together; acConfirmarExecute judges
// whether there is a customer by the shown name alone.
void TfrmDesistir::setCliente(int codigo, const QString& nome) {
    FVisita->setCliente(codigo);
    FedtCliente->SetText(nome);
}

void TfrmDesistir::PesquisarCliente() {
    // With the order's customer fixed, hiding the button is not enough, since the edit still
    // receives taps.
    if (!FPesquisarCliente)
        return;
    const TConfig& config = dmSincronia->FConfig;
    const int repres = config.FRepresentante.FCodigo;
    const int preposto = config.FPreposto.FCodigo;
    // The picker is shared and created only when there is none, so the settings below are applied
    // again on every call; otherwise it would keep those of its previous use.
    if (!PesquisaCliente)
        PesquisaCliente = new TPesquisaCliente(MainLayout(), repres, preposto, 0, false, false);
    PesquisaCliente->setOnOKClick([this](QObject*, const QString& cliente) {
        // An empty result changes nothing and just closes the picker, keeping the customer chosen
        // before.
        if (!cliente.isEmpty()) {
            FVisita->setCliente(cliente.toInt());
            TQuery& q = dmSincronia->sqlCliente;
            // The name is read from sqlCliente's current row. If the query is closed or empty the
            // edit is left blank, and confirming then asks for a customer even though the code has
            // been set.
            FedtCliente->SetText(q.Active() && !q.IsEmpty() ? q.FieldByName("nome").AsString() : QString());
        }
        PesquisaCliente->setIsOpen(false);
    });
    PesquisaCliente->setSQLPesquisa(&dmGlobal->sqlClientePesquisa);
    PesquisaCliente->setLayout(MainLayout());
    PesquisaCliente->setRepres(repres);
    PesquisaCliente->setPreposto(preposto);
    PesquisaCliente->setTabPreco(0);
    PesquisaCliente->setListarBloqueados(false);
    PesquisaCliente->setCheckList(false);
    PesquisaCliente->setNFTriangular(false);
    PesquisaCliente->Title()->SetVisible(true);
    PesquisaCliente->Popup();
}

// The query is shared and keeps its parameters between calls, so a new column needs its value set
// here each time, or the previous visit's value could be saved again. Being static, it can save a
// visit without the window.
void TfrmDesistir::Inserir(const TVisita& Visita) {
    TQuery& insert = dmGlobal->sqlInserirVisita;
    insert.ParamByName("data", Visita.Data());
    insert.ParamByName("tipo", Visita.FTipo);
    insert.ParamByName("latitude", Visita.FLatitude);
    insert.ParamByName("longitude", Visita.FLongitude);
    insert.ParamByName("representante", Visita.FRepresentante);
    insert.ParamByName("situacao", Visita.FSituacao);
    insert.ParamByName("numeropedido", Visita.FNumeroPedido);
    insert.ParamByName("motivo", Visita.FMotivo);
    insert.ParamByName("tipocancelamento", Visita.FTipoCancelamento);
    insert.ParamByName("cliente", Visita.Cliente());
    insert.ExecSQL();
}

// Checks the customer, then the reason and the type, and saves behind the busy overlay. A refused
// check or a failed insert returns with the window open and the callback still in place, so the
// user can try again.
void TfrmDesistir::acConfirmarExecute() {
    FedtMotivo->setFocus(Qt::OtherFocusReason);
    if (FedtCliente->Text().isEmpty()) {
        MessageBoxSys("É necessário selecionar um cliente.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (FcbTipo->ItemIndex() <= 0 || FVisita->FMotivo.isEmpty()) {
        // When both are missing the reason is asked for first; the type's message appears only
        // once there is a reason.
        MessageBoxSys(FVisita->FMotivo.isEmpty() ? "Informe o motivo da desistência."
                                                 : "É necessário selecionar um tipo de visita para continuar.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    ShowInterminatedDialog(MainLayout(), "Desistindo do pedido. Aguarde.");
    Wait(PausaConfirmacao);
    try {
        // The overlay has to be removed on both paths, before the error message here and before
        // closing below.
        SalvarVisita(*FVisita);
    } catch (const Exception& e) {
        // Nothing was saved: the window keeps the customer, the type and the reason.
        HideInterminatedDialog();
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    FConcluir = true;
    HideInterminatedDialog();
    // Taken before the window goes, so the order ends exactly once.
    const std::function<void()> aoConcluir = std::exchange(FAoConcluir, {});
    // Must be set before Close, because FormClose reads it to tell a saved visit from a window
    // that is only being put away.
    FLiberar = true;
    Close();
    // The callback is a local copy, so it doesn't depend on the window after Close. It is empty
    // when the opener has no order to end.
    if (aoConcluir)
        aoConcluir();
}

// Drops the callback so that a window kept alive can't end an order the user chose to keep.
void TfrmDesistir::acVoltarExecute() {
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    FAoConcluir = {};
    Close(true);
}

void TfrmDesistir::FormClose(QObject* Sender, TCloseAction& Action) {
    TfrmPadrao::FormClose(Sender, Action);
    // Only after a save is the global pointer dropped, so the next AbrirDesistir builds a fresh
    // window. The comparison keeps an older window that closes late from clearing the pointer to a
    // newer one.
    if (FLiberar && frmDesistir == this)
        frmDesistir = nullptr;
}

// Reuses the living window or creates one, then prepares it before showing it. With a fixed
// customer it also resets the saved flag and replaces the customer, so nothing of an earlier
// order's customer remains.
TfrmDesistir* AbrirDesistir(bool pesquisarCliente, int cliente, const QString& nome, std::function<void()> aoConcluir) {
    if (!frmDesistir) {
        ClearForm<TfrmDesistir>();
        frmDesistir = new TfrmDesistir;
    }
    TfrmDesistir* form = frmDesistir;
    form->Preparar();
    if (!pesquisarCliente) {
        form->setConcluir(false);
        form->setCliente(cliente, nome);
    }
    form->setAoConcluir(std::move(aoConcluir));
    form->setPesquisarCliente(pesquisarCliente);
    LoadForm(form);
    return form;
}

// Hands the gallery its two entry points as functions in telas, so it can open and free this
// window through them.
void LigarDesistir(TTelasGaleria& telas) {
    telas.AbrirDesistir = [](TfrmGaleria& galeria) {
        const TPedido* pedido = galeria.Pedido();
        // Without an order there is no customer to record, so nothing opens.
        if (!pedido)
            return;
        AbrirDesistir(false, pedido->FCliente->FCodigo, pedido->FCliente->FNome, [] {
            // Tested when the visit is saved, not when the window opens, because the gallery may
            // have gone in between.
            if (frmGaleria)
                frmGaleria->PedidoConclusao();
        });
    };
    // Deleting a null pointer does nothing, so this is fine when the window was never opened; the
    // QPointer turns null by itself once the window is destroyed.
    telas.LiberarDesistir = [] { delete frmDesistir.data(); };
}

// The meta-objects of this unit's classes, kept with it rather than with the folder's shared ones.
#include "moc_uDesistir.cpp"
