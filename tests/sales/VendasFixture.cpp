#include "tests/sales/VendasFixture.h"

#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "server/uTempos.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"

#include <QApplication>

namespace {

// Representative 7 is logged in, with agent 12. Price table 1 changes commissions by discount, with
// tiers 0 % and 10 % and term 3 (30/60/90, no minimums) at most 15 %; term 4 wants instalments of
// R$ 250,00. Order types "1" Venda and "2" Bonificação; priorities "A" and "B".
const char* const Catalogo = R"(
INSERT INTO representante (codigo, nome, cnpj, comissfat, comissrec) VALUES (7, 'Ana Souza', '1', 6, 3);
INSERT INTO representante (codigo, nome, cnpj) VALUES (8, 'Bruno Lima', '2');
INSERT INTO preposto (codigo, nome, representante, comissfat, comissrec) VALUES (12, 'Carla', 7, 2.5, 1.5);
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, regiao)
  VALUES (1, 501, 'Calçados Dona Flor', 0, '2024-01-02', '11222333000181', 'SUL');
INSERT INTO tabelapreco (id, codigo, descricao, alterarcomissao, diminuircomissdesc, diminuircomissdescprep,
  pdescdiminuircomiss, descontopromocional) VALUES (1, 'T1', 'Tabela Verão', 1, 0, 0, 50, 0);
INSERT INTO tabelaprecodescontos (codigo, codtabelapreco, desconto, comissfat, comissrec, comissfatp, comissrecp,
  prazopagamento, tipopedido, qtdemin, valormin) VALUES (1, 1, 0, 5, 4, 2, 1, 0, '', 0, 0),
  (2, 1, 10, 3, 2, 1, 0.5, 0, '', 0, 0);
INSERT INTO prazopagamento (id, codigo, descricao, status, descontomax, valormin, qtdemin, valorminparc, qtdparcelas)
  VALUES (3, '30', '30/60/90 dias', 'A', 15, 0, 0, 0, 3), (4, '28', '4 parcelas', 'A', 15, 0, 0, 250, 4);
INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, descontomax) VALUES (1, 1, 3, 15), (2, 1, 4, 15);
INSERT INTO tipopedido (codigo, descricao) VALUES ('1', 'Venda'), ('2', 'Bonificação');
INSERT INTO prioridadepedido (codigo, descricao) VALUES ('A', 'Alta'), ('B', 'Baixa');
)";

} // namespace

void TVendasGravadas::CarregarTabelas() {
    FPedido->FTabelaPreco->setCodigo(FPedido->FTabelaPreco->Codigo());
    const int prazo = FPedido->FPrazoPagamento->Codigo();
    FPedido->FPrazoPagamento->setCodigo(prazo);
}

TPrecoItem TVendasGravadas::CalcularPrecos(const QString& ref, const QString& pad, const QString& marca) {
    return BuscarPrecoItem(*dmSincronia, ref, pad, marca);
}

std::unique_ptr<TListaCompraItem> TVendasGravadas::AddItemListaCompra(const TItemProntaEntrega& item) {
    auto novo = std::make_unique<TListaCompraItem>(dmSincronia);
    novo->FReferencia = item.Referencia;
    novo->FPadronizacao = item.Padronizacao;
    novo->FCor = item.DescPadronizacao;
    novo->FMarca = item.Marca;
    novo->FCodigoMarca = item.CodigoMarca;
    novo->AplicarPreco(CalcularPrecos(item.Referencia, item.Padronizacao, item.CodigoMarca), false);
    return novo;
}

void VendasFixture::SetUp() {
    TemposServidor.EsperaTentativa = 5;
    TemposServidor.EsperaFalha = 5;
    TemposServidor.EsperaResposta = 0;
    TemposServidor.ProntaEntregaConsulta = 0;
    FDM = std::make_unique<TdmSincronia>();
    dmSincronia = FDM.get();
    TConfig& config = FDM->FConfig;
    config.FFabricaGateway = FGateway.URL("ws/chaveconfig/EMPRESA1/");
    config.FTipoRepres = "R";
    config.FRepresentante.FCodigo = 7;
    config.FRepresentante.FComissFat = 6;
    config.FRepresentante.FComissRec = 3;
    FGlobal = ModuloGlobalComBanco(*FDM, "empresa.db");
    Banco().ExecScript(Catalogo);
    FServices = std::make_unique<TdmServices>();
    RegistrarPedidoVendas(&FVendas);
    NovoPedido();
}

void VendasFixture::TearDown() {
    FecharMensagens();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegistrarPedidoVendas(nullptr);
    FVendas.FItensResumo.clear();
    FVendas.FPedido.reset();
    FServices.reset();
    EsperarAte([] { return false; }, 50);
    FGlobal.reset();
    dmSincronia = nullptr;
    FDM.reset();
}

TConnection& VendasFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void VendasFixture::Configurar(const QString& grupo, const QString& parametro, const QString& valor) {
    FGlobal->setConfiguracao(grupo, parametro, valor);
}

QVariant VendasFixture::Valor(const QString& sql) {
    return Banco().ExecSQLScalar(sql);
}

void VendasFixture::NovoPedido() {
    FVendas.FPedido = std::make_unique<TPedido>(FDM.get());
    TPedido& pedido = *FVendas.FPedido;
    pedido.FCliente->Load(1);
    pedido.FRepresentante->setCodigo(7);
    pedido.FTabelaPreco->setCodigo(1);
    pedido.FPrazoPagamento->setCodigo(3);
    pedido.setTipoPedido("1");
    pedido.FTipoFrete = "1";
    pedido.FEmissao = QDate::currentDate();
    pedido.setPrevisaoEntrega(QDate::currentDate());
    auto item = std::make_unique<TListaCompraItem>(FDM.get());
    item->FReferencia = "AU1001";
    item->FPadronizacao = "001";
    item->FCor = "Preto";
    item->FGrade = {{"35", 6, "01", false}, {"36", 6, "01", false}};
    item->setUnitarioBruto(100);
    item->setPares(12);
    pedido.FListaCompra->Add(std::move(item));
    pedido.CalcularDesconto();
    pedido.CalcularQuantidade();
}
