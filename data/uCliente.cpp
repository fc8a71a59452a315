/*
 * Fills in customers, addresses and contacts with the help of the lookup queries of the data
 * module they are bound to. Setters for country, department and social network copy the name found
 * into the object, while those for group, region and preposto leave it in the open query. Objects
 * bound to one module share these queries, so the next lookup replaces the row.
 */
#include "data/uCliente.h"

#include "data/uDMSincronia.h"
#include "data/uPedidoItem.h"
#include "platform/text/DayNumber.h"

namespace {

// Re-opens a lookup query of the module with the code and gives the column of its first row
// (empty when there is none).
QString Nome(TQuery& query, const char* parametro, const QString& codigo, const char* coluna) {
    query.ParamByName(parametro, codigo).Open();
    return query.FieldByName(coluna).AsString();
}

} // namespace

TEndereco::TEndereco(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

void TEndereco::setPais(const TPais& pais) {
    FPais = pais;
    // The name passed in by the caller is overwritten by the one from the table.
    FPais.Nome = Nome(FDMSincronia->sqlPais, "pais", pais.Codigo, "nome");
}

TContato::TContato(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

void TContato::setDepartamento(const TDepartamento& departamento) {
    FDepartamento = departamento;
    FDepartamento.Nome = Nome(FDMSincronia->sqlDepartamento, "depto", departamento.Codigo, "nome");
}

void TContato::setRedeSocial(const TRedeSocial& rede) {
    FRedeSocial = rede;
    FRedeSocial.Descricao = Nome(FDMSincronia->sqlRedeSocial, "rede", rede.Codigo, "descricao");
}

// Going through the setters looks the names up again in this contact's own module; the binding
// itself is not copied.
void TContato::Clone(const TContato& other) {
    setDepartamento(other.FDepartamento);
    FContato = other.FContato;
    FFone = other.FFone;
    FEmail = other.FEmail;
    FEnviarNf = other.FEnviarNf;
    setRedeSocial(other.FRedeSocial);
    FPerfil = other.FPerfil;
}

// The lists get the customer's pointer before it is fully built, which works because their
// constructors only store it.
TCliente::TCliente(TdmSincronia* sincronia)
    : FDMSincronia(&ModuloSincronia(sincronia)), FContatos(std::make_unique<TListaContatos>(this)),
      FSuframaValidade(DayNumber::ZeroDate()), FEnderecos(std::make_unique<TListaEnderecos>(this)),
      FDataFundacao(DayNumber::ZeroDate()), FDataCadastro(QDate::currentDate()) {
    for (const char* tipo : {"00", "03", "01", "02"}) {
        auto endereco = std::make_unique<TEndereco>(FDMSincronia);
        endereco->FTipo = tipo;
        FEnderecos->Add(std::move(endereco));
    }
}

TCliente::~TCliente() = default;

// The four addresses made at construction are not put back, and fields such as name and codes keep
// their values.
void TCliente::Limpar() {
    FEnderecos->Clear();
    FContatos->Clear();
    FSituacao = "A";
}

void TCliente::setGrupo(const QString& codigo) {
    FGrupo = codigo;
    // The name is not copied: read it from this query before another customer sets its group.
    FDMSincronia->sqlGrupoCliente.ParamByName("grupo", codigo).Open();
}

void TCliente::setRegiao(const QString& codigo) {
    FRegiao = codigo;
    FDMSincronia->sqlRegiao.ParamByName("regiao", codigo).Open();
}

void TCliente::setPreposto(int codigo) {
    FPreposto = codigo;
    FDMSincronia->sqlPreposto.ParamByName("preposto", codigo).Open();
}
