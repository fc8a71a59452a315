/*
 * Selects the rows behind an order's references by re-opening queries of the bound TdmSincronia
 * and copying columns into the object. The queries belong to the module, so objects bound to the
 * same module move the same rows and the latest selection stands. Representative, agent, carrier
 * and triangular customer go through Selecionar, while customer, price table and term open their
 * queries themselves.
 */
#include "data/uPedidoRefs.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"

TClienteInfo::TClienteInfo(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

void TClienteInfo::Load(int codigo) {
    TQuery& q = FDMSincronia->sqlCliente;
    q.ParamByName("cliente", codigo).Open();
    FCodigo = codigo;
    FNome = q.FieldByName("nome").AsString();
    FCodigoFabrica = q.FieldByName("codigofabrica").AsInteger();
    FMarca.Codigo = q.FieldByName("codigomarca").AsString();
    FMarca.Descricao = q.FieldByName("marca").AsString();
    FRegiao = q.FieldByName("regiao").AsString();
    FCNPJ = q.FieldByName("cnpj").AsString();
}

TTabelaPrecoInfo::TTabelaPrecoInfo(TPedido* owner, TdmSincronia* sincronia)
    : FOwner(owner), FDMSincronia(&ModuloSincronia(sincronia)) {}

void TTabelaPrecoInfo::setCodigo(int codigo) {
    FCodigo = codigo;
    TQuery& q = FDMSincronia->sqlTabelaPreco;
    q.ParamByName("tabela", codigo).Open();
    FDescricao = q.FieldByName("descricao").AsString();
    FAlterarComissao = q.FieldByName("alterarcomissao").AsBoolean();
}

TPrazoPagtoInfo::TPrazoPagtoInfo(TPedido* owner, TdmSincronia* sincronia)
    : FOwner(owner), FDMSincronia(&ModuloSincronia(sincronia)) {}

void TPrazoPagtoInfo::setCodigo(int codigo) {
    FCodigo = codigo;
    TQuery& prazo = FDMSincronia->sqlPrazoPagamento;
    prazo.ParamByName("prazo", codigo).Open();
    FDescricao = prazo.FieldByName("descricao").AsString();
    // Opened by table and term together. BuscarPrecoItem and CorrigirPrecoPrazo read this row, so
    // it has to match both codes.
    FDMSincronia->sqlTabelaPrazo.ParamByName("tabelapreco", FOwner->FTabelaPreco->Codigo())
        .ParamByName("prazo", codigo)
        .Open();
    FOwner->FParcelas->Clear();
}

TPessoaInfo::TPessoaInfo(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

// The member pointer names which query of the module to use, so one body serves four kinds of
// reference.
TQuery& TPessoaInfo::Selecionar(int codigo, TQuery TdmSincronia::*consulta, const char* parametro) {
    FCodigo = codigo;
    TQuery& q = FDMSincronia->*consulta;
    q.ParamByName(parametro, codigo).Open();
    FNome = q.FieldByName("nome").AsString();
    return q;
}

void TRepresInfo::setCodigo(int codigo) {
    Selecionar(codigo, &TdmSincronia::sqlRepresentante, "codigo");
}

void TPrepostoInfo::setCodigo(int codigo) {
    Selecionar(codigo, &TdmSincronia::sqlPreposto, "preposto");
}

void TTranspInfo::setCodigo(int codigo) {
    Selecionar(codigo, &TdmSincronia::sqlTransportadora, "codigo");
}

void TNFTriangularInfo::setCodigo(int codigo) {
    // Selecionar returns the query already open on the new code, so the extra column comes from
    // the same row as the name.
    FCodigoFabrica = Selecionar(codigo, &TdmSincronia::sqlNFTriangular, "cliente")
                         .FieldByName("codigofabrica")
                         .AsInteger();
}
