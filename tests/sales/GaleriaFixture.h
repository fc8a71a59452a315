#pragma once
// The gallery over a small company database of the test's data folder: the data modules it
// reads, a catalogue built per test (lines, references with variants and pictures, a price table
// with a term), a customer, and the summary replaced by a recording fake. Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "sales/uGaleria.h"
#include "sales/uResumoPedido.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TListaCompraItem;

// Records what the gallery asks of the summary; keeps its own cards in step like the real one.
class TResumoFalso final : public TResumoPedido {
public:
    void AddItem(TListaCompraItem* Item) override;
    void RemoveItem(int Index) override;
    void setLista(TListaCompra* Value) override;
    int ContarResumoItens() const override { return static_cast<int>(Cartoes.size()); }
    void ReprocessarUnitarios() override;
    void PesquisarTabelaPreco(TControl* Owner) override;
    void PesquisarPrazoPagamento(TControl* Owner) override;
    void PesquisarOutrosPrazos(TControl* Owner) override;
    void AbrirParcelas() override;
    void Mostrar() override;

    QList<TListaCompraItem*> Cartoes;
    TListaCompra* Lista = nullptr;
    QStringList Chamadas;
};

class GaleriaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnection& Banco();
    void Exec(const QString& sql);
    void Configurar(const QString& grupo, const QString& chave, const QString& valor);

    // A reference with `variantes` colour variants "01".."NN", each with a picture, offered
    // by price table 1 (price 100.00 on a row for the whole reference).
    void InserirReferencia(const QString& ref, const QString& linha, int variantes, const QString& nome = {});
    void InserirLinha(const QString& codigo, const QString& descricao);
    // Lists the references for customer 1 in dmGlobal->sqlReferencias, as the main window does.
    void ListarReferencias();

    // A gallery in the mode, with a new order for customer 1 (table 1 and term 3 when asked),
    // shown offscreen at that size.
    TfrmGaleria* AbrirGaleria(TTipoGaleria tipo, bool comTabela = true, QSize tamanho = {1280, 771});
    // A gallery in the mode with that order, shown offscreen at that size.
    TfrmGaleria* AbrirGaleria(TTipoGaleria tipo, std::unique_ptr<TPedido> pedido, QSize tamanho = {1280, 771});
    TPedido& Pedido();
    // Runs the events until the gallery has no thumbnail on its way; false after five seconds.
    bool AssentarMiniaturas();

    // The message boxes shown so far (their texts), closed as they are read.
    QStringList Mensagens();
    // Answers the open message box whose text starts with `inicio` with the button of that text.
    bool Responder(const QString& inicio, const QString& botao);

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    TResumoFalso* FResumo = nullptr;
    std::unique_ptr<TResumoFalso> FResumoDono;
    QPointer<TfrmGaleria> FGaleria;
};

// A small picture of one colour, as PNG bytes.
QByteArray FiguraPNG(const QColor& cor, QSize tamanho = {64, 48});
