/*
 * Decides whether an order or a customer may be edited and words the refusal when it may not. Both
 * functions test the record's state first, then ownership by another agent, then the general
 * permission, and last name the owner in the refusal. An order brings its owners' names with it,
 * while a customer holds only their codes, so the names are read through the module's queries.
 */
#include "shell/uEdicaoNotificacao.h"

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "platform/db/Query.h"

namespace {

// The name of the row of `consulta` for the code; empty when there is none.
QString Nome(TQuery& consulta, const char* parametro, int codigo) {
    // The query is shared and may be open on an earlier code; it is closed before the new
    // parameter is set and stays open on this result afterwards.
    consulta.Close();
    consulta.ParamByName(parametro, codigo).Open();
    return consulta.IsEmpty() ? QString() : consulta.FieldByName("nome").AsString();
}

} // namespace

std::optional<TRecusaEdicao> RecusaEdicaoPedido(const TPedido& pedido, TdmSincronia& modulo) {
    const TConfig& config = modulo.FConfig;
    // The comparison is made on text, so a setting of "07" does not match the code 7.
    const bool feira = modulo.getConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "") ==
                       QString::number(modulo.RepresLogado());
    const bool preposto = config.FTipoRepres == "P";
    const int prepostoPedido = pedido.FPreposto->Codigo();
    // This comes before any ownership test, so even the fair representative cannot change an order
    // in another state.
    if (pedido.FSituacao != "A")
        return TRecusaEdicao{"Não é possível alterar o pedido. Este pedido já foi sincronizado"};
    if (preposto && prepostoPedido > 0 && prepostoPedido != config.FPreposto.FCodigo && !feira)
        return TRecusaEdicao{"Não foi possível alterar o pedido. Este pedido foi cadastrado pelo preposto " +
                             pedido.FPreposto->FNome};
    // An agent's own order passes here, but one with agent code 0 does not and is refused below
    // under the representative's name. For a representative only the order's representative code
    // counts, so an order entered by an agent under that code passes too. The fair setting lets
    // either kind of user through.
    const bool permitido = (preposto && prepostoPedido != 0) ||
                           (!preposto && pedido.FRepresentante->Codigo() == config.FRepresentante.FCodigo) ||
                           feira;
    if (permitido)
        return std::nullopt;
    if (pedido.FRepresentante->FNome.isEmpty())
        return TRecusaEdicao{"Não foi possível alterar o pedido. Este pedido pertence a outro representante."};
    return TRecusaEdicao{"Não foi possível alterar o pedido. Este pedido foi cadastrado pelo representante " +
                         pedido.FRepresentante->FNome};
}

std::optional<TRecusaEdicao> RecusaEdicaoCliente(const TCliente& cliente, TdmSincronia& modulo) {
    const TConfig& config = modulo.FConfig;
    const bool preposto = config.FTipoRepres == "P";
    if (cliente.FSituacao != "A")
        return TRecusaEdicao{"Não é possível alterar o cliente. Este cliente já foi sincronizado"};
    // Customers have no fair exception. A code below 1 names no other agent and goes on to the
    // permission test.
    if (preposto && cliente.Preposto() >= 1 && cliente.Preposto() != config.FPreposto.FCodigo) {
        const QString nome = Nome(modulo.sqlPreposto, "preposto", cliente.Preposto());
        if (!nome.isEmpty())
            return TRecusaEdicao{
                "Não foi possível alterar o cliente. Este cliente foi cadastrado pelo preposto " + nome};
        return TRecusaEdicao{
            "Não foi possível alterar o cliente. Este cliente foi cadastrado por outro preposto.",
            TMsgDlgType::mtWarning};
    }
    // An agent who gets this far fails only on a customer with agent code 0.
    const bool permitido = (preposto && cliente.Preposto() != 0) ||
                           (!preposto && cliente.FRepresentante == config.FRepresentante.FCodigo);
    if (permitido)
        return std::nullopt;
    // The lookup runs only once the edit is refused, so an allowed edit costs no query.
    const QString nome = Nome(modulo.sqlRepresentante, "codigo", cliente.FRepresentante);
    if (!nome.isEmpty())
        return TRecusaEdicao{
            "Não foi possível alterar o cliente. Este cliente foi cadastrado pelo representante " + nome,
            TMsgDlgType::mtWarning};
    return TRecusaEdicao{"Não foi possível alterar o cliente. Este cliente pertence a outro representante.",
                         TMsgDlgType::mtWarning};
}
