#include "tests/sales/ResumoFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "tests/support/ModuloGlobal.h"

#include <QApplication>

namespace {

const char* const Catalogo = R"(
INSERT INTO representante (codigo, nome, cnpj, comissfat, comissrec) VALUES (7, 'Ana Souza', '1', 6, 3);
INSERT INTO preposto (codigo, nome, representante, comissfat, comissrec) VALUES (12, 'Carla', 7, 2.5, 1.5);
INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um'), ('M2', 'Marca Dois');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, regiao)
  VALUES (1, 501, 'Calçados Dona Flor', 0, '2024-01-02', '11222333000181', 'SUL');
INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho, grade, nome, marca, cxcolet)
  VALUES ('R100', '34', '37', '34,35,36,37', 'G1', 'Sapatilha Aurora', 'M1', ''),
         ('R200', '35', '37', '35,36,37', 'G1', 'Bota Serra', 'M1', '12 24'),
         ('R300', '20', '24', '20,22,24', 'G2', 'Tênis Mirim', 'M2', '');
INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel)
  VALUES (11, 1, 'Preto', 'R100', 'P01', 0), (12, 1, 'Caramelo', 'R100', 'P02', 0),
         (21, 1, 'Café', 'R200', 'P01', 0), (31, 1, 'Azul', 'R300', 'P01', 0);
INSERT INTO tabelapreco (id, codigo, descricao, alterarcomissao, prontaentrega)
  VALUES (1, 'T1', 'Tabela Verão', 0, 0), (2, 'PE', 'Pronta Entrega', 0, 1);
INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, preco, vrdesconto, pdescto,
  prontaentrega)
  VALUES (101, 1, 'R100', NULL, 80, 0, 0, 'N'), (102, 1, 'R200', NULL, 99.9, 0, 5, 'N'),
         (201, 2, 'R100', NULL, 70, 0, 0, 'N');
INSERT INTO prazopagamento (id, codigo, descricao, status, validacaoparcelas, prazomedio)
  VALUES (3, '30', 'Parcelado médio 50', 'A', 'M', 50), (4, '28', '28 dias', 'A', '', 0);
INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, descontomax, percacrescimo)
  VALUES (1, 1, 3, 6, 0), (2, 1, 4, 6, 0), (3, 2, 4, 0, 0);
INSERT INTO tabelaprecodescontos (codigo, codtabelapreco, desconto, comissfat, comissrec, comissfatp, comissrecp,
  prazopagamento, tipopedido) VALUES (1, 1, 0, 5, 4, 2, 1, 4, ''), (2, 1, 6, 3, 2, 1, 0.5, 4, '');
)";

} // namespace

void ResumoFixture::SetUp() {
    FDM = std::make_unique<TdmSincronia>();
    dmSincronia = FDM.get();
    FGlobal = ModuloGlobalComBanco(*FDM, "kq1f1.db");
    FDM->FConfig.FTipoRepres = "R";
    FDM->FConfig.FRepresentante.FCodigo = 7;
    FDM->FConfig.FRepresentante.FComissFat = 6;
    FDM->FConfig.FRepresentante.FComissRec = 3;
    Banco().ExecScript(Catalogo);
}

void ResumoFixture::TearDown() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FGlobal.reset();
    dmSincronia = nullptr;
    FDM.reset();
}

TConnection& ResumoFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void ResumoFixture::Exec(const QString& sql) {
    Banco().ExecScript(sql);
}

void ResumoFixture::Configurar(const QString& grupo, const QString& parametro, const QString& valor) {
    FDM->setConfiguracao(grupo, parametro, valor);
}

TNumeracao ResumoFixture::Grade(const QString& tamanhos) {
    TNumeracao grade;
    for (const QString& t : tamanhos.split(' ', Qt::SkipEmptyParts)) {
        const QStringList partes = t.split(':');
        grade.append({partes.value(0), partes.value(1).toInt(), "G1", false});
    }
    return grade;
}
