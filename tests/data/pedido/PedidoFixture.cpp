/*
 * Opens a company database for a test through TdmGlobal, points FDM at its connection, sets
 * representative 7 as the login and runs the catalogue script. FDM and the helper methods work on
 * the one connection that FGlobal owns, so rows written with Exec are there for FDM to read. The
 * destructor detaches FDM again while that connection still exists.
 */
#include "tests/data/pedido/PedidoFixture.h"

#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"

#include <QFile>

namespace {

// Representative 7 is logged in; agent 12 works for him. Customer 1 has a brand and a
// company code, customer 2 is new on the device. Price table 1 changes commissions and
// has tiers 0 % and 10 % for every order type; payment term 3 belongs to it.
const char* const Catalogo = R"(
INSERT INTO representante (codigo, nome, cnpj, comissfat, comissrec) VALUES (7, 'Ana Souza', '1', 6, 3);
INSERT INTO representante (codigo, nome, cnpj) VALUES (8, 'Bruno Lima', '2');
INSERT INTO preposto (codigo, nome, representante, comissfat, comissrec) VALUES (12, 'Carla', 7, 2.5, 1.5);
INSERT INTO transportadora (codigo, cnpj, nome) VALUES (4, '3', 'Rápido Sul');
INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, marca, regiao)
  VALUES (1, 501, 'Calçados Dona Flor', 0, '2024-01-02', '11222333000181', 'M1', 'SUL');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, regiao)
  VALUES (2, NULL, 'Loja Nova', 0, '2024-01-02', '52998224725', 'NORTE');
INSERT INTO tabelapreco (id, codigo, descricao, alterarcomissao, diminuircomissdesc, diminuircomissdescprep,
  pdescdiminuircomiss, descontopromocional) VALUES (1, 'T1', 'Tabela Verão', 1, 0, 0, 50, 0);
INSERT INTO tabelapreco (id, codigo, descricao, alterarcomissao) VALUES (2, 'T2', 'Tabela Fixa', 0);
INSERT INTO tabelaprecodescontos (codigo, codtabelapreco, desconto, comissfat, comissrec, comissfatp, comissrecp,
  prazopagamento, tipopedido) VALUES (1, 1, 0, 5, 4, 2, 1, 0, ''), (2, 1, 10, 3, 2, 1, 0.5, 0, '');
INSERT INTO prazopagamento (id, codigo, descricao, status) VALUES (3, '30', '30/60/90 dias', 'A');
INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento) VALUES (1, 1, 3);
)";

} // namespace

// The order matters: the database must be open before FDM gets its connection, and the tables must
// exist before the catalogue goes in. Derived fixtures can insert rows in their own constructors
// because this one has finished by then.
PedidoFixture::PedidoFixture() : FGlobal(std::make_unique<TdmGlobal>()) {
    FGlobal->setBanco("kq1f1.db");
    FGlobal->sqlConn().Open();
    FDM.AtualizarConexao(&Banco());
    FDM.FConfig.FTipoRepres = "R";
    FDM.FConfig.FRepresentante.FCodigo = 7;
    FDM.FConfig.FRepresentante.FComissFat = 6;
    FDM.FConfig.FRepresentante.FComissRec = 3;
    Banco().ExecScript(Catalogo);
}

// The body runs before the members are destroyed, so FDM lets go of the connection while FGlobal
// is still alive.
PedidoFixture::~PedidoFixture() {
    FDM.AtualizarConexao(nullptr);
}

TConnection& PedidoFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void PedidoFixture::Exec(const QString& sql) {
    Banco().ExecScript(sql);
}

void PedidoFixture::Configurar(const QString& grupo, const QString& parametro, const QString& valor) {
    FDM.setConfiguracao(grupo, parametro, valor);
}

// Reads the file from disk, not through the connection. A file that can't be opened marks the test
// as failed but still returns an empty array.
QByteArray PedidoFixture::BytesDoBanco() {
    QFile arquivo(Banco().Path());
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    return arquivo.readAll();
}
