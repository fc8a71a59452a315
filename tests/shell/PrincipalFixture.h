#pragma once
// The main window over a company database of the test's data folder, with the data modules it
// reads, the screens' entries recorded instead of opened, and helpers that fill the tables it
// counts. Main thread only.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "shell/uPrincipal.h"
#include "shell/uTelasPrincipal.h"

#include <QMessageBox>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class PrincipalFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The company database the fixture opened (or one the test put in the database folder).
    void AbrirBanco(const QString& nome);
    TConnection& Banco();
    void Configurar(const QString& grupo, const QString& chave, const QString& valor);
    void InserirProtocolo(const QString& situacao, bool lido, const QString& data = "2025-01-10 10:00:00");
    void InserirPedidoAguardando(int codigo);
    // The logged user as the company selection leaves it.
    void Logar(const QString& tipo, int representante, int preposto = 0);

    // The message boxes shown so far (their texts), closed as they are read.
    QStringList Mensagens();
    // Answers the open message box whose text starts with `inicio` with the button of that text.
    bool Responder(const QString& inicio, const QString& botao);

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    TfrmPrincipal* FPrincipal = nullptr;
    std::unique_ptr<TfrmPrincipal> FDono;
    // What the later screens' entries received.
    std::vector<std::pair<TTipoGaleria, std::unique_ptr<TPedido>>> FGalerias;
    QList<TFiltroNotificacoes> FNotificacoes;
    int FSincronizacoes = 0;
};
