#pragma once
// The item editor over a 1024 by 768 form, with a company database open through the global data
// and synchronisation modules, and helpers that fill an order item, the settings and the boxes
// of a reference. Main thread only.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoRegistros.h"
#include "data/udmGlobal.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>
#include <memory>

class TListaCompraItem;
class TPopupResumoItem;
class TRectangle;

class PopupResumoItemFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Configurar(const QString& grupo, const QString& chave, const QString& valor);
    // A grid of the sizes with their quantities ("36:1 37:2").
    static TNumeracao Grade(const QString& tamanhos);
    // An item of the order for the reference and variant, with the grid and prices.
    TListaCompraItem& NovoItem(const QString& ref, const QString& tamanhos, double unitario, int mult = 1);
    // A box of the reference: its assortments as "grupo:numero:quantidade" triples.
    void InserirCaixa(const QString& ref, const QString& codigo, const QString& descricao,
                      const QStringList& linhas, const QString& tipo = "C");
    // The texts of the message boxes open now (closed on reading).
    static QStringList Mensagens();
    // Types a text into a number edit through the keypad, as the finger does.
    static void Digitar(QWidget* edit, const QString& texto);

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    TConnection* FBanco = nullptr;
    TForm FForm;
    TRectangle* FHost = nullptr;
    std::unique_ptr<TPedido> FPedido;
    TPopupResumoItem* FEditor = nullptr;
};
