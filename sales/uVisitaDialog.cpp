/*
 * Asks for the type and reason of a visit and stores them as a visit record. The choice and the
 * memo write into the shared FVisita as they change, so the OK step validates and saves that
 * object instead of reading the text again. The OK handler is called once the save has succeeded,
 * while cancel closes the pop-up and then reports. InserirTiposVisita has to fill the type list
 * before a type can be chosen.
 */
#include "sales/uVisitaDialog.h"

#include "data/uDMSincronia.h"
#include "data/uVisita.h"
#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uBotoesVendas.h"
#include "sales/uDesistir.h"
#include "shell/uCampoEscolha.h"

#include <QApplication>

TPedidoVisita::TPedidoVisita(TControl* AOwner)
    : TPopDialog(AOwner), FVisita(std::make_unique<TVisita>(dmSincronia)),
      FTiposVisita(std::make_unique<QList<TTipoVisita>>()) {
    setObjectName("PedidoVisita");
    Title()->SetText("Motivo");
    Title()->SetVisible(true);
    RectJanela()->SetSize(680, 500);
    auto* conteudo = new TLayout(RectContents());
    conteudo->SetAlign(TAlignLayout::Client);
    conteudo->Padding()->Set(16, 12, 16, 12);
    const auto rotulo = [conteudo](const QString& estilo) {
        auto* l = new TLabel(conteudo);
        l->SetStyleName(estilo);
        l->setObjectName(estilo);
        l->SetAlign(TAlignLayout::Top);
        l->SetHeight(30);
        l->SetFontSize(16);
        return l;
    };
    FlblCliente = rotulo("lblCliente");
    FlblData = rotulo("lblData");
    FCbTipo = new TCampoEscolha("Tipo", {}, conteudo);
    FCbTipo->setObjectName("cbTipoVisita");
    FCbTipo->SetStyleName("cbTipoVisita");
    FCbTipo->SetAlign(TAlignLayout::Top);
    FCbTipo->Margins()->Set(0, 8, 0, 8);
    FCbTipo->setHost(AOwner);
    // The choice's index is looked up in FTiposVisita, so both lists must keep the same order.
    // QList::value returns a default entry for an index outside the list.
    FCbTipo->SetOnChange([this](QObject*) {
        FVisita->FTipo = FTiposVisita->value(FCbTipo->ItemIndex()).Value.toInt();
    });
    FEditMotivo = new TMemo(conteudo);
    FEditMotivo->setObjectName("edtMotivo");
    FEditMotivo->SetStyleName("edtMotivo");
    FEditMotivo->SetAlign(TAlignLayout::Client);
    FEditMotivo->SetFontSize(16);
    FEditMotivo->SetOnChange([this](QObject*) { FVisita->FMotivo = FEditMotivo->Text(); });
    ButtonOK()->SetOnClick([this](QObject*) { ButtonOKVisitaClick(); });
    ButtonCancel()->SetOnClick([this](QObject*) { ButtonCancelVisitaClick(); });
    // −1 stands for no type until the user picks one.
    FVisita->FTipo = -1;
}

TPedidoVisita::~TPedidoVisita() = default;

void TPedidoVisita::InserirTiposVisita() {
    *FTiposVisita = ListarTiposVisita();
    FCbTipo->setItens(DescricoesTiposVisita(*FTiposVisita));
    // Set after the list is replaced, so the visit starts without a type even if refilling the
    // choice reported a change.
    FVisita->FTipo = -1;
}

void TPedidoVisita::SalvarVisita(const TVisita& Visita) {
    // One insert for both forms of the no-sale visit.
    TfrmDesistir::Inserir(Visita);
}

void TPedidoVisita::ButtonOKVisitaClick() {
    // Index 0 is refused as well as no selection, so the first entry of the list does not count as
    // a type.
    const bool tipo = FCbTipo->ItemIndex() > 0;
    const bool motivo = !FVisita->FMotivo.isEmpty();
    if (!tipo || !motivo) {
        // One message is shown at a time; when both fields are missing, the reason is asked for
        // first.
        MessageBoxSys(!motivo ? "Informe o motivo da desistência."
                              : "É necessário selecionar um tipo de visita para continuar.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Without an OK handler nothing is saved.
    if (!FonOKClick)
        return;
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    try {
        SalvarVisita(*FVisita);
    } catch (const Exception& e) {
        // A failed save leaves the form open with its data, and the OK handler does not run.
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Closing is left to the handler here, unlike the cancel path.
    FonOKClick(this);
}

void TPedidoVisita::ButtonCancelVisitaClick() {
    setIsOpen(false);
    if (FonCancelClick)
        FonCancelClick(this);
}

void TPedidoVisita::Die() {
    // Taken first, so that a second call, even from inside the first, finds nothing to free.
    TPedidoVisita* instancia = PedidoVisita.data();
    PedidoVisita = nullptr;
    if (!instancia)
        return;
    // Both handlers are emptied before closing, so that closing or freeing the pop-up cannot call
    // back into the screen that set them.
    instancia->FonOKClick = {};
    instancia->FonCancelClick = {};
    instancia->setIsOpen(false);
    delete instancia;
}

// The meta-objects of this unit's classes, kept with it rather than with the folder's shared ones.
#include "moc_uVisitaDialog.cpp"
