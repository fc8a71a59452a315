#pragma once
// A company database open in the global data modules, with helpers that put customers, orders,
// visits and queue rows into it and answer the message boxes, for the tests of the synchronisation
// and notification windows. Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TConnection;
class QWidget;

class TelasFilaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnection& Empresa();
    int NovoCliente(const QString& nome, const QString& situacao = "A", int representante = 7);
    int NovoPedido(int cliente, const QString& situacao = "A", bool prontaEntrega = false);
    int NovaVisita(int cliente);
    // A queue row; `data` as the queue stores it ("yyyy-mm-dd hh:nn:ss").
    int NovaLinha(const QString& tipo, int chave, const QString& situacao, const QString& data, int lido = 0,
                  const QString& mensagem = "Sincronizando.");
    QVariant Valor(const QString& sql, const TParams& params = {});

    // The texts of the message boxes open now.
    static QStringList Mensagens();
    // Presses the button of that text in the newest open message box; false when there is none.
    static bool Responder(const QString& botao);
    // Closes every open message box and returns their texts.
    static QStringList FecharMensagens();
    // Runs the posted events (deferred deletes, slides) for a moment.
    static void Processar(int milissegundos = 30);
    // The screen drawn at 1280x727 and 727x1280, at ratio 1 and 2, kept under the name; each picture
    // must show the texts, whole and drawn, and nothing of the screen may lie outside it.
    static void Fotografar(QWidget& tela, const QString& nome, const QStringList& textos = {});

    std::unique_ptr<TdmSincronia> FSincronia;
    std::unique_ptr<TdmGlobal> FGlobal;
};
