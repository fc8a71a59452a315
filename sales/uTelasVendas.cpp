/*
 * Connects the sales screens to the rest of the program by storing functions in the main window's
 * record, the gallery's record and the summary window's entries. Nothing is opened here: a window
 * appears when one of the stored functions is called later. The location service and the release
 * of the visit pop-up are registered in the same pass.
 */
#include "sales/uTelasVendas.h"

#include "data/uPedido.h"
#include "library/fmx/Image.h"
#include "library/uPadrao.h"
#include "platform/ui/LocationService.h"
#include "sales/uCadCliente.h"
#include "sales/uConcluir.h"
#include "sales/uDesistir.h"
#include "sales/uDetalhes.h"
#include "sales/uExportacaoImagens.h"
#include "sales/uGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uLocalizacao.h"
#include "sales/uMarketing.h"
#include "sales/uPedidoVendas.h"
#include "sales/uProntaEntregaPedido.h"
#include "sales/uResumo.h"
#include "sales/uVisitaDialog.h"
#include "sales/uVisitas2.h"
#include "shell/uTelasPrincipal.h"

void LigarTelasVendas(TTelasPrincipal& telas) {
    // The order is held by unique_ptr, so ownership passes through this entry to the gallery.
    telas.AbrirGaleria = [](TTipoGaleria tipo, std::unique_ptr<TPedido> pedido) {
        AbrirGaleria(tipo, std::move(pedido));
    };
    LigarDesistir(TelasGaleria());
    telas.AbrirCadastroCliente = AbrirCadastroCliente;
    telas.AbrirVisitas = AbrirVisitas;
    DeviceServices::SetLocation(std::make_unique<TLocalizacaoQt>());
    RegisterDie(TSharedDialog::PedidoVisita, &TPedidoVisita::Die);
    RegistrarResumo();
    // The summary's advance and its ready-stock action.
    TfrmResumo::AbrirConcluir() = [] { ::AbrirConcluir(); };
    TfrmResumo::AbrirProntaEntrega() = [] { AbrirProntaEntregaPedido(); };
    TelasGaleria().AbrirDetalhes = [](const QString& ref, const QString& pad, const QString& refDesc,
                                      const QString& padDesc) { AbrirDetalhes({ref, refDesc, pad, padDesc}); };
    TelasGaleria().LiberarDetalhes = [] { LiberarDetalhes(); };
    // The export window receives one entry per reference in the gallery's list before it is shown,
    // so it opens already filled.
    TelasGaleria().AbrirExportacao = [](TfrmGaleria& galeria) {
        TfrmExportacaoImagens* exportacao = CriarExportacao("R");
        for (const TRefItem* ref : galeria.ListaRef())
            exportacao->AddItem(ref->FIndex, ref->FNome, ref->FIndex, ref->MiniaturaCompleta());
        MostrarExportacao();
    };
    telas.AbrirMarketing = [] { AbrirMarketing(); };
    LigarPedidoVendas();
}
