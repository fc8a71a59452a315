/*
 * Checks the customer objects in memory: the defaults of a new TCliente, what Limpar resets, and
 * how a code set on an address, contact or customer brings its name from the lookup tables. The
 * objects receive FDM and look codes up through it, so the rows from the two fixture constructors
 * must be there first.
 */
#include "data/uCliente.h"
#include "data/uVisita.h"
#include "tests/data/pedido/PedidoFixture.h"

#include "platform/text/DayNumber.h"

namespace {

class Cliente : public PedidoFixture {
protected:
    Cliente() {
        Exec("INSERT INTO pais (codigo, nome) VALUES ('1058', 'Brasil');"
             "INSERT INTO departamento (codigo, nome) VALUES ('CP', 'Compras');"
             "INSERT INTO redesocial (codigo, descricao) VALUES ('IG', 'Instagram');"
             "INSERT INTO clientegrupo (codigo, nome) VALUES ('G1', 'Lojas');");
    }
};

// The slots have a fixed order, 00, 03, 01, 02, which is not the numeric one. Slot 0 is type "00"
// and slot 3 is type "02".
TEST_F(Cliente, NewCustomerHasFourAddressKindsAndItsDefaults) {
    TCliente cliente(&FDM);
    ASSERT_EQ(cliente.FEnderecos->Count(), 4);
    const char* tipos[] = {"00", "03", "01", "02"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cliente.FEnderecos->getItem(i)->FTipo, tipos[i]);
        EXPECT_EQ(cliente.FEnderecos->getItem(i)->FRua, "");
        EXPECT_FALSE(cliente.FEnderecos->getItem(i)->FAlterado);
    }
    EXPECT_EQ(cliente.FContatos->Count(), 0);
    EXPECT_EQ(cliente.FSituacao, "A");
    EXPECT_EQ(cliente.FCodigo, 0);
    EXPECT_EQ(cliente.FDataCadastro, QDate::currentDate());
    EXPECT_EQ(cliente.FDataFundacao, DayNumber::ZeroDate());
}

// After Limpar the address list is empty and not back at four slots, so getItem(0) has nothing to
// return. The situation goes back to "A" while the name stays.
TEST_F(Cliente, LimparDropsAddressesAndContactsOnly) {
    TCliente cliente(&FDM);
    cliente.FNome = "Loja";
    cliente.FSituacao = "B";
    cliente.FContatos->Add(std::make_unique<TContato>(&FDM));
    cliente.Limpar();
    EXPECT_EQ(cliente.FEnderecos->Count(), 0);
    EXPECT_EQ(cliente.FContatos->Count(), 0);
    EXPECT_EQ(cliente.FSituacao, "A");
    EXPECT_EQ(cliente.FNome, "Loja");
}

TEST_F(Cliente, CodesTakeTheirNamesFromTheLookupTables) {
    TEndereco endereco(&FDM);
    // The name passed in is ignored: the row with code 1058 supplies "Brasil".
    endereco.setPais({"qualquer", "1058"});
    EXPECT_EQ(endereco.Pais().Nome, "Brasil");
    // A code without a row is kept, but its name becomes empty and "Atlântida" is dropped.
    endereco.setPais({"Atlântida", "999"});
    EXPECT_EQ(endereco.Pais().Codigo, "999");
    EXPECT_EQ(endereco.Pais().Nome, "");

    TContato origem(&FDM);
    origem.setDepartamento({"", "CP"});
    origem.setRedeSocial({"", "IG"});
    origem.FContato = "Marta";
    origem.FFone = "51 3333-4444";
    origem.FEmail = "marta@loja.com.br";
    origem.FEnviarNf = true;
    origem.FPerfil = "@marta";
    TContato copia(&FDM);
    copia.Clone(origem);
    EXPECT_EQ(copia.Departamento().Nome, "Compras");
    EXPECT_EQ(copia.RedeSocial().Descricao, "Instagram");
    EXPECT_EQ(copia.FContato, "Marta");
    EXPECT_EQ(copia.FFone, "51 3333-4444");
    EXPECT_EQ(copia.FEmail, "marta@loja.com.br");
    EXPECT_TRUE(copia.FEnviarNf);
    EXPECT_EQ(copia.FPerfil, "@marta");

    TCliente cliente(&FDM);
    // The lookup ignores case, as "g1" finds the row G1, while Grupo() returns the code as it was
    // typed.
    cliente.setGrupo("g1");
    EXPECT_EQ(cliente.Grupo(), "g1");
    EXPECT_EQ(FDM.sqlGrupoCliente.FieldByName("nome").AsString(), "Lojas");
    cliente.setPreposto(12);
    EXPECT_EQ(FDM.sqlPreposto.FieldByName("nome").AsString(), "Carla");
}

} // namespace
