#pragma once
// The printing data module: turns stored orders into one PDF file in the data folder's
// "Reports" and opens it with the system's viewer. Two layouts: the portrait printout with the
// products' photos (the main window's print action) and a wide table with one column per size.
// The global dmImpressao is created at start-up; user-interface thread only, over dmGlobal's
// and dmSincronia's company queries.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class TField;
class TPDF;
struct TTelasPrincipal;

class TdmImpressao final {
public:
    // The first instance becomes the global dmImpressao until it is destroyed.
    TdmImpressao();
    ~TdmImpressao();
    TdmImpressao(const TdmImpressao&) = delete;
    TdmImpressao& operator=(const TdmImpressao&) = delete;

    // Prints the orders whose local codes are given comma-separated, in that order, into
    // ArquivoPedido() and opens it. A code that is not a whole number or names no order raises
    // before any file is written; a file that cannot be written raises naming it and leaves the
    // previous one as it was.
    void ImprimirPedidoComFoto(const QString& pedidos);
    // The same orders as a wide table, one column per size of the company's grids.
    void ImprimirPedido(const QString& pedidos);
    // The documents of those printouts, built but not saved.
    std::unique_ptr<TPDF> PedidoComFoto(const QString& pedidos);
    std::unique_ptr<TPDF> PedidoLargo(const QString& pedidos);

    // Opens the file with the system's viewer; raises when the system cannot open it.
    void Print(const QString& fileName);

    // The picture in a blob field (logo, thumbnail); a null picture when it is empty or does not
    // decode.
    static QImage BlobFieldToBitmap(const TField& field);
    // The printout's file: "Pedido.pdf" in the data folder's "Reports", created when missing.
    static QString ArquivoPedido();

private:
    void Salvar(const TPDF& pdf);
};

extern TdmImpressao* dmImpressao;

// Fills the main window's print entry with the photo printout; its errors are shown to the user.
void LigarImpressao(TTelasPrincipal& telas);

// The settings of the printouts' footer: the credit line printed beside the page number on
// every page (SARVELINKO_CREDITO_IMPRESSAO; empty, and then nothing is printed, by default).
QString CreditoImpressao();
