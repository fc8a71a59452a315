// Saving and loading customers with their addresses and contacts, and loading visits.

#include "data/uDMSincronia.h"

#include "data/uCliente.h"
#include "data/uGravacaoLinha.h"
#include "data/uVisita.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Exception.h"
#include "platform/text/DayNumber.h"

#include <QStringList>

namespace {

// The slot of each address type in a customer's four addresses.
int SlotEndereco(const QString& tipo) {
    // The position in this list is the slot: "00" gives 0, "03" gives 1, "01" gives 2 and "02"
    // gives 3. An unlisted type gives -1, which the caller has to test for.
    static const QStringList tipos = {"00", "03", "01", "02"};
    return static_cast<int>(tipos.indexOf(tipo));
}

// A date column written only when the date is set, so that an unset date keeps what is stored.
void DataSeDefinida(TParams& colunas, const char* coluna, const QDate& data) {
    // Both tests are needed, because Qt accepts the zero date as valid while here it stands for no
    // date.
    if (data.isValid() && data > DayNumber::ZeroDate())
        colunas.Set(coluna, data);
}

} // namespace

// Fills the customer from its row, then its addresses, then its contacts, through three queries
// that the whole module shares. An unknown code gives a TCliente as its constructor left it, not a
// null pointer.
std::unique_ptr<TCliente> TdmSincronia::CarregarCliente(int codigo) {
    auto cliente = std::make_unique<TCliente>(this);
    // A read-only name for the same query, so the fields read through q are those of the row
    // opened on the next line.
    const TQuery& q = sqlCadCliente;
    sqlCadCliente.ParamByName("codigo", codigo).Open();
    if (q.IsEmpty())
        return cliente;

    cliente->FCodigo = q.FieldByName("codigo").AsInteger();
    cliente->FCodigoFabrica = q.FieldByName("codigofabrica").AsInteger();
    cliente->FNome = q.FieldByName("nome").AsString();
    cliente->FLCred = q.FieldByName("lcred").AsFloat();
    cliente->setPreposto(q.FieldByName("preposto").AsInteger());
    cliente->FTipoFrete = q.FieldByName("tipofrete").AsString();
    cliente->FDataCadastro = q.FieldByName("datacadastro").AsDateTime().date();
    cliente->FFantasia = q.FieldByName("fantasia").AsString();
    // An empty column leaves the member as constructed, so that no made-up date is written back by
    // GravarCliente.
    if (!q.FieldByName("datafundacao").AsString().isEmpty())
        cliente->FDataFundacao = q.FieldByName("datafundacao").AsDateTime().date();
    cliente->FCNPJ = q.FieldByName("cnpj").AsString();
    cliente->FIE = q.FieldByName("ie").AsString();
    cliente->FRegimeTributario = q.FieldByName("regimetributario").AsString();
    cliente->FFone = q.FieldByName("fone").AsString();
    cliente->FFax = q.FieldByName("fax").AsString();
    cliente->FCelular = q.FieldByName("celular").AsString();
    cliente->FTipo = q.FieldByName("tipo").AsString();
    cliente->setGrupo(q.FieldByName("grupo").AsString());
    cliente->FSuframaInscricao = q.FieldByName("suframainscricao").AsString();
    if (!q.FieldByName("suframavalidade").AsString().isEmpty())
        cliente->FSuframaValidade = q.FieldByName("suframavalidade").AsDateTime().date();
    cliente->FHomepage = q.FieldByName("homepage").AsString();
    cliente->FEmail = q.FieldByName("email").AsString();
    cliente->FBloqueado = q.FieldByName("bloqueado").AsBoolean();
    cliente->FBloq = q.FieldByName("bloq").AsString();
    cliente->FMarca = q.FieldByName("marca").AsString();
    cliente->FRepresentante = q.FieldByName("representante").AsInteger();
    cliente->FLatitude = q.FieldByName("latitude").AsFloat();
    cliente->FLongitude = q.FieldByName("longitude").AsFloat();
    cliente->FObsRepres = q.FieldByName("obsrepres").AsString();
    cliente->setRegiao(q.FieldByName("regiao").AsString());
    cliente->FSituacao = q.FieldByName("situacao").AsString();

    TQuery& e = sqlClienteEndereco;
    e.ParamByName("cliente", cliente->FCodigo).Open();
    // Rows arrive sorted by type, so "00", "01", "02" and "03" go to slots 0, 2, 3 and 1 in turn.
    // The starting 0 serves an unknown type that comes before any known one.
    int slot = 0;
    for (; !e.Eof(); e.Next()) {
        auto endereco = std::make_unique<TEndereco>(this);
        endereco->FRua = e.FieldByName("rua").AsString();
        endereco->FBairro = e.FieldByName("bairro").AsString();
        endereco->FCidade = e.FieldByName("cidade").AsString();
        endereco->FUF = e.FieldByName("uf").AsString();
        endereco->FCEP = e.FieldByName("cep").AsString();
        endereco->FNumero = e.FieldByName("numero").AsString();
        endereco->FComplemento = e.FieldByName("complemento").AsString();
        endereco->FTipo = e.FieldByName("tipo").AsString();
        endereco->setPais({QString(), e.FieldByName("pais").AsString()});
        // GravarCliente deletes the stored addresses and writes back those of type "00" or marked
        // as changed. Without this mark, loading and saving a customer would lose its other
        // addresses.
        endereco->FAlterado = endereco->FTipo != "00";
        // A row of an unknown type takes the slot of the row read before it.
        if (SlotEndereco(endereco->FTipo) >= 0)
            slot = SlotEndereco(endereco->FTipo);
        cliente->FEnderecos->setItem(slot, std::move(endereco));
    }

    TQuery& c = sqlClienteContato;
    c.ParamByName("cliente", cliente->FCodigo).Open();
    for (; !c.Eof(); c.Next()) {
        // The row's code is not kept, since a save deletes the contacts and inserts them again
        // under new codes.
        auto contato = std::make_unique<TContato>(this);
        contato->setDepartamento({QString(), c.FieldByName("departamento").AsString()});
        contato->FEmail = c.FieldByName("email").AsString();
        contato->FContato = c.FieldByName("contato").AsString();
        contato->FFone = c.FieldByName("fone").AsString();
        contato->FEnviarNf = c.FieldByName("enviarnf").AsBoolean();
        contato->setRedeSocial({QString(), c.FieldByName("redesocial").AsString()});
        contato->FPerfil = c.FieldByName("perfil").AsString();
        cliente->FContatos->Add(std::move(contato));
    }
    return cliente;
}

// Saves the customer, its addresses and its contacts as one unit. The customer row goes first,
// because the child rows store its code, and the children are then replaced as a whole. On failure
// the object gets its former code back and the error is thrown again with a message for the user.
void TdmSincronia::GravarCliente(TCliente& cliente) {
    TConnection& conexao = ConexaoEmpresa();
    TParams colunas{
        {"codigofabrica", cliente.FCodigoFabrica},
        {"nome", cliente.FNome},
        {"lcred", cliente.FLCred},
        {"preposto", cliente.Preposto()},
        {"tipofrete", cliente.FTipoFrete},
    };
    DataSeDefinida(colunas, "datacadastro", cliente.FDataCadastro);
    colunas.Set("fantasia", cliente.FFantasia);
    DataSeDefinida(colunas, "datafundacao", cliente.FDataFundacao);
    colunas.Set("cnpj", cliente.FCNPJ)
        .Set("ie", cliente.FIE)
        .Set("regimetributario", cliente.FRegimeTributario)
        .Set("fone", cliente.FFone)
        .Set("fax", cliente.FFax)
        .Set("celular", cliente.FCelular)
        .Set("tipo", cliente.FTipo)
        .Set("grupo", cliente.Grupo())
        .Set("suframainscricao", cliente.FSuframaInscricao);
    DataSeDefinida(colunas, "suframavalidade", cliente.FSuframaValidade);
    // The bloq column becomes "R" on each save, whatever FBloq holds, and FBloq itself is left as
    // it was.
    colunas.Set("homepage", cliente.FHomepage)
        .Set("email", cliente.FEmail)
        .Set("bloqueado", cliente.FBloqueado)
        .Set("bloq", "R")
        .Set("marca", cliente.FMarca)
        .Set("representante", cliente.FRepresentante)
        .Set("latitude", cliente.FLatitude)
        .Set("longitude", cliente.FLongitude)
        .Set("obsrepres", cliente.FObsRepres)
        .Set("regiao", cliente.Regiao())
        .Set("situacao", cliente.FSituacao);

    // GravarLinha puts a generated code into FCodigo when it inserts. The former value is kept
    // because, once the insert is undone, the new code would name no row.
    const int codigoAnterior = cliente.FCodigo;
    try {
        TTransaction transacao(conexao);
        // ExisteLinha decides between update and insert, so a nonzero code alone does not make it
        // an update.
        GravarLinha(conexao, "cliente", colunas, cliente.FCodigo,
                    ExisteLinha(conexao, "cliente", cliente.FCodigo));
        // Built only now, because the code of a new customer is not known until its row is
        // written.
        const TParams chave{{"cliente", cliente.FCodigo}};
        conexao.ExecSQL("DELETE FROM clientecontato WHERE cliente = :cliente", chave);
        conexao.ExecSQL("DELETE FROM clienteendereco WHERE cliente = :cliente", chave);
        for (const auto& endereco : *cliente.FEnderecos) {
            // The main address is written even when unchanged, the others only when marked. All
            // the rows were deleted above, so an address skipped here is no longer stored.
            if (endereco->FTipo != "00" && !endereco->FAlterado)
                continue;
            // With code 0 and false as the last argument each row is an insert; the generated code
            // is not needed and is dropped.
            int codigo = 0;
            GravarLinha(conexao, "clienteendereco",
                        {{"rua", endereco->FRua},
                         {"bairro", endereco->FBairro},
                         {"cidade", endereco->FCidade},
                         {"cep", endereco->FCEP},
                         {"tipo", endereco->FTipo},
                         {"numero", endereco->FNumero},
                         {"complemento", endereco->FComplemento},
                         {"cliente", cliente.FCodigo},
                         {"uf", endereco->FUF},
                         {"pais", endereco->Pais().Codigo}},
                        codigo, false);
        }
        for (const auto& contato : *cliente.FContatos) {
            int codigo = 0;
            GravarLinha(conexao, "clientecontato",
                        {{"departamento", contato->Departamento().Codigo},
                         {"email", contato->FEmail},
                         {"fone", contato->FFone},
                         {"enviarnf", contato->FEnviarNf},
                         {"contato", contato->FContato},
                         {"cliente", cliente.FCodigo},
                         {"redesocial", contato->RedeSocial().Codigo},
                         {"perfil", contato->FPerfil}},
                        codigo, false);
        }
        // Must stay the last step: an exception before it leaves the stored customer with its old
        // contacts and addresses.
        transacao.Commit();
    } catch (const Exception& e) {
        // The customer's code is the one member that saving changes, so nothing else has to be put
        // back.
        cliente.FCodigo = codigoAnterior;
        throw Exception("Não foi possível gravar o cliente: " + e.Message());
    }
}

// Follows CarregarCliente: an unknown code gives an unfilled TVisita, so the caller gets an object
// either way.
std::unique_ptr<TVisita> TdmSincronia::CarregarVisita(int codigo) {
    auto visita = std::make_unique<TVisita>(this);
    const TQuery& q = sqlVisita;
    sqlVisita.ParamByName("CODIGO", codigo).Open();
    if (q.IsEmpty())
        return visita;
    visita->FCodigo = q.FieldByName("codigo").AsInteger();
    visita->setData(q.FieldByName("data").AsDateTime().date());
    visita->FTipo = q.FieldByName("tipo").AsInteger();
    visita->FLatitude = q.FieldByName("latitude").AsFloat();
    visita->FLongitude = q.FieldByName("longitude").AsFloat();
    visita->FRepresentante = q.FieldByName("representante").AsInteger();
    visita->FSituacao = q.FieldByName("situacao").AsString();
    visita->FCodigoFabrica = q.FieldByName("codigofabrica").AsInteger();
    visita->FNumeroPedido = q.FieldByName("numeropedido").AsString();
    visita->FMotivo = q.FieldByName("motivo").AsString();
    visita->FTipoCancelamento = q.FieldByName("tipocancelamento").AsInteger();
    visita->setCliente(q.FieldByName("cliente").AsInteger());
    return visita;
}
