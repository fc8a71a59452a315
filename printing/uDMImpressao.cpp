/*
 * Takes a print request from the main window to the system's viewer. The entry set by
 * LigarImpressao() joins the order codes, and the module builds the document, saves it and opens
 * the saved file. Both layouts write to the same path, so a new printout replaces the last one.
 * Errors travel as exceptions up to that entry, which shows them in a message box.
 */
#include "printing/uDMImpressao.h"

#include "library/uFuncoesTela.h"
#include "platform/db/Field.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DeviceServices.h"
#include "printing/uPDFCanvas.h"
#include "shell/uTelasPrincipal.h"

TdmImpressao* dmImpressao = nullptr;

TdmImpressao::TdmImpressao() {
    if (dmImpressao == nullptr)
        dmImpressao = this;
}

TdmImpressao::~TdmImpressao() {
    // Only the registered instance clears the global; destroying another one leaves it in place.
    if (dmImpressao == this)
        dmImpressao = nullptr;
}

QString CreditoImpressao() {
    return qEnvironmentVariable("SARVELINKO_CREDITO_IMPRESSAO");
}

QString TdmImpressao::ArquivoPedido() {
    return DataFolder::Reports() + "Pedido.pdf";
}

QImage TdmImpressao::BlobFieldToBitmap(const TField& field) {
    const QByteArray bytes = field.AsBytes();
    if (bytes.isEmpty())
        return {};
    return QImage::fromData(bytes);
}

void TdmImpressao::Salvar(const TPDF& pdf) {
    pdf.SaveToFile(ArquivoPedido());
}

void TdmImpressao::ImprimirPedidoComFoto(const QString& pedidos) {
    const std::unique_ptr<TPDF> pdf = PedidoComFoto(pedidos);
    Salvar(*pdf);
    Print(ArquivoPedido());
}

void TdmImpressao::ImprimirPedido(const QString& pedidos) {
    const std::unique_ptr<TPDF> pdf = PedidoLargo(pedidos);
    Salvar(*pdf);
    Print(ArquivoPedido());
}

void TdmImpressao::Print(const QString& fileName) {
    if (!DeviceServices::Shell().OpenFile(fileName))
        throw Exception("Não foi possível abrir o arquivo " + fileName);
}

void LigarImpressao(TTelasPrincipal& telas) {
    telas.ImprimirPedidos = [](const QStringList& pedidos) {
        try {
            // The global is looked up when the user prints, not when the entry is filled, so the
            // module may be created after this call.
            if (dmImpressao == nullptr)
                throw Exception(FuncaoIndisponivel);
            dmImpressao->ImprimirPedidoComFoto(pedidos.join(','));
        } catch (const Exception& e) {
            MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        } catch (const std::exception& e) {
            MessageBoxSys(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
        }
    };
}
