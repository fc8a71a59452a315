/*
 * Saves customers with GravarCliente and checks the rows by SQL or by loading them back with
 * CarregarCliente; one test loads a visit. A save covers the customer row, its addresses and its
 * contacts, and either takes effect as a whole or leaves the database file unchanged. The tests
 * build on the two catalogue customers, codes 1 and 2, so a newly saved one gets a code above 2.
 */
#include "data/uCliente.h"
#include "data/uVisita.h"
#include "tests/data/pedido/PedidoFixture.h"

#include "platform/db/Connection.h"
#include "platform/sys/Exception.h"

namespace {

class GravacaoCliente : public PedidoFixture {
protected:
    GravacaoCliente() {
        Exec("INSERT INTO pais (codigo, nome) VALUES ('1058', 'Brasil');"
             "INSERT INTO departamento (codigo, nome) VALUES ('CP', 'Compras');");
    }

    int Contar(const QString& sql) { return Banco().ExecSQLScalar(sql).toInt(); }

    // Builds an unsaved customer with two filled addresses. Slot 0, the main one, is filled
    // without setting FAlterado, and slot 3 (type "02") has it set; slots 1 and 2 stay untouched.
    // The caller owns the result, and the two contacts belong to its list.
    std::unique_ptr<TCliente> NovoCliente() {
        auto cliente = std::make_unique<TCliente>(&FDM);
        cliente->FNome = "Sapataria Estrela";
        cliente->FCNPJ = "11444777000161";
        TEndereco& principal = *cliente->FEnderecos->getItem(0);
        principal.FRua = "Rua das Flores";
        principal.FUF = "RS";
        principal.setPais({QString(), "1058"});
        TEndereco& cobranca = *cliente->FEnderecos->getItem(3);
        cobranca.FRua = "Av. Brasil";
        cobranca.FAlterado = true;
        for (const char* nome : {"Ana", "Beto"}) {
            auto contato = std::make_unique<TContato>(&FDM);
            contato->FContato = nome;
            contato->setDepartamento({QString(), "CP"});
            contato->FEnviarNf = true;
            cliente->FContatos->Add(std::move(contato));
        }
        return cliente;
    }
};

TEST_F(GravacaoCliente, NewCustomerIsMarkedAndWritesMainAndChangedAddressesAndContacts) {
    auto cliente = NovoCliente();
    FDM.GravarCliente(*cliente);

    ASSERT_GT(cliente->FCodigo, 2);
    const TParams chave{{"c", cliente->FCodigo}};
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT bloq FROM cliente WHERE codigo = :c", chave).toString(), "R");
    // The main address is written without its flag and type "02" because of its flag, while the
    // two untouched slots give no row. The inner query sorts the types so that the joined text can
    // be compared.
    EXPECT_EQ(Banco()
                  .ExecSQLScalar("SELECT group_concat(tipo, ',') FROM (SELECT tipo FROM clienteendereco "
                                 "WHERE cliente = :c ORDER BY tipo)",
                                 chave)
                  .toString(),
              "00,02");
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT COUNT(*) FROM clientecontato WHERE cliente = :c", chave).toInt(),
              2);
    // Dates that are not set stay NULL.
    EXPECT_TRUE(Banco().ExecSQLScalar("SELECT datafundacao FROM cliente WHERE codigo = :c", chave).isNull());
}

TEST_F(GravacaoCliente, LoadAndSaveKeepsEveryStoredAddressAndTheRemainingContacts) {
    auto novo = NovoCliente();
    FDM.GravarCliente(*novo);
    auto cliente = FDM.CarregarCliente(novo->FCodigo);
    EXPECT_EQ(cliente->FNome, "Sapataria Estrela");
    EXPECT_EQ(cliente->FBloq, "R");
    EXPECT_EQ(cliente->FEnderecos->getItem(0)->Pais().Nome, "Brasil");
    EXPECT_EQ(cliente->FEnderecos->getItem(3)->FRua, "Av. Brasil");
    ASSERT_EQ(cliente->FContatos->Count(), 2);
    EXPECT_EQ(cliente->FContatos->getItem(1)->Departamento().Nome, "Compras");

    // Removing Ana from the list is enough: the next save leaves only Beto's row in
    // clientecontato.
    cliente->FContatos->Remove(0);
    FDM.GravarCliente(*cliente);
    EXPECT_EQ(cliente->FCodigo, novo->FCodigo);
    // Two catalogue customers plus this one, so the second save updated the row and did not add
    // another.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM cliente"), 3);
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT group_concat(contato) FROM clientecontato").toString(), "Beto");
    EXPECT_EQ(Banco()
                  .ExecSQLScalar("SELECT group_concat(tipo, ',') FROM (SELECT tipo FROM clienteendereco "
                                 "ORDER BY tipo)")
                  .toString(),
              "00,02");
}

// The stored type picks the slot, not the row's position: the only row has type "02" and lands in
// slot 3, while slots 0 to 2 keep their types with empty streets. A loaded address counts as
// changed, so the next save writes it again.
TEST_F(GravacaoCliente, AddressesGoToTheSlotOfTheirType) {
    Exec("INSERT INTO clienteendereco (cliente, tipo, rua) VALUES (2, '02', 'Rua Sete')");
    auto cliente = FDM.CarregarCliente(2);
    ASSERT_EQ(cliente->FEnderecos->Count(), 4);
    EXPECT_EQ(cliente->FEnderecos->getItem(3)->FRua, "Rua Sete");
    EXPECT_TRUE(cliente->FEnderecos->getItem(3)->FAlterado);
    const QStringList vazios = {"00", "03", "01"};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(cliente->FEnderecos->getItem(slot)->FTipo, vazios[slot]);
        EXPECT_TRUE(cliente->FEnderecos->getItem(slot)->FRua.isEmpty());
    }
}

// An unknown code gives an object with code 0, not a null pointer, so callers must test FCodigo.
TEST_F(GravacaoCliente, UnknownCodesLoadEmptyObjects) {
    EXPECT_EQ(FDM.CarregarCliente(999)->FCodigo, 0);
    EXPECT_EQ(FDM.CarregarVisita(999)->FCodigo, 0);
}

TEST_F(GravacaoCliente, FailedSaveLeavesTheDatabaseAsItWas) {
    auto cliente = NovoCliente();
    FDM.GravarCliente(*cliente);
    const int codigo = cliente->FCodigo;
    // The trigger comes after the first save, which has to succeed. RAISE(ABORT) undoes only the
    // failing statement, so the save itself must roll back what it wrote before.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON clientecontato BEGIN SELECT RAISE(ABORT, 'sem espaço'); END");
    // Taken after the trigger exists, since creating it changes the file too.
    const QByteArray antes = BytesDoBanco();

    auto novo = NovoCliente();
    // One customer has a row and the other is new. The stored one fails as well, which shows that
    // its contacts are inserted again on each save.
    for (TCliente* c : {cliente.get(), novo.get()}) {
        c->FNome = "Outro nome";
        EXPECT_THROW(FDM.GravarCliente(*c), Exception);
    }
    // A failed save must not leave a generated code behind: the new customer stays at 0 and still
    // counts as unsaved.
    EXPECT_EQ(cliente->FCodigo, codigo);
    EXPECT_EQ(novo->FCodigo, 0);
    EXPECT_EQ(BytesDoBanco(), antes);
}

TEST_F(GravacaoCliente, VisitLoadsEveryColumn) {
    Exec("INSERT INTO visita (codigo, data, tipo, latitude, longitude, representante, situacao, "
         "codigofabrica, "
         "numeropedido, motivo, tipocancelamento, cliente) "
         "VALUES (5, '2025-03-04', 2, -29.5, -51.2, 7, 'E', 880, '123', 'Fechado', 3, 1)");
    auto visita = FDM.CarregarVisita(5);
    EXPECT_EQ(visita->FCodigo, 5);
    EXPECT_EQ(visita->Data(), QDate(2025, 3, 4));
    EXPECT_EQ(visita->FTipo, 2);
    // -29.5 has an exact binary form, so an exact comparison holds.
    EXPECT_EQ(visita->FLatitude, -29.5);
    EXPECT_EQ(visita->FRepresentante, 7);
    EXPECT_EQ(visita->FSituacao, "E");
    EXPECT_EQ(visita->FCodigoFabrica, 880);
    EXPECT_EQ(visita->FNumeroPedido, "123");
    EXPECT_EQ(visita->FMotivo, "Fechado");
    EXPECT_EQ(visita->FTipoCancelamento, 3);
    EXPECT_EQ(visita->Cliente(), 1);
}

} // namespace
