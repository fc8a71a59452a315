/*
 * Shows a placeholder screen with the data folder's path, and opens it once the layout and popup
 * forms have been asked for.
 */
#include "shell/uLoginProvisorio.h"

#include "library/uFuncoesTela.h"
#include "library/uLayout.h"
#include "library/uPopup.h"
#include "platform/sys/DataFolder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

TfrmLoginProvisorio::TfrmLoginProvisorio(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmLogin");
    auto* aviso = new TText(MainLayout());
    aviso->SetAlign(TAlignLayout::Client);
    aviso->SetFontSize(22);
    aviso->SetWordWrap(true);
    aviso->SetFontColor(QColor(0x5F, 0x60, 0x62));
    aviso->SetText(
        QString("Entrada no Sarvelinko\n\nA tela de log-in ainda não está pronta.\nPasta de dados: %1")
            .arg(DataFolder::Root()));
}

void AbrirLogin() {
    // Both results are dropped: the calls are made for their effect, and before LoadForm hosts the
    // screen.
    frmLayout();
    frmPopup();
    LoadForm(new TfrmLoginProvisorio);
}
