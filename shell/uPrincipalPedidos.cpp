// The order entry points of the main window: new and ready-stock orders, the restore of an
// unfinished order, editing, copying to other customers and printing.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/Layout.h"
#include "server/uDmServices.h"
#include "shell/LogCategory.h"
#include "shell/uPrincipal.h"
#include "shell/uTelasPrincipal.h"

#include <QDate>

namespace {

// Cache key of the unfinished order. A non-empty value under it means there is an order to offer
// for restoring, and it also keeps PesquisarPedidoCliente from opening the picker.
const QString ChaveRestauracao = QStringLiteral("PEDIDO_RESTAURACAO");

// A numeric setting of the order group; "-1" (the default) means none.
int ConfiguracaoNumero(const char* chave) {
    // Zero is a real value here, unlike -1: a delivery offset of "0" means the day of issue, while
    // "-1" leaves the date unset.
    return dmGlobal->getConfiguracao("PEDVENDA", chave, "-1").toInt();
}

// Gives the raw text, so callers must compare with the string "-1" to detect a missing setting.
QString ConfiguracaoTexto(const char* chave) {
    return dmGlobal->getConfiguracao("PEDVENDA", chave, "-1");
}

// The codes of a picker's answer, quotes and blanks dropped.
QStringList Codigos(QString lista) {
    // For example, "'12', '15'," loses its quotes, splits into "12" and " 15" with the empty tail
    // skipped, and comes back as 12 and 15.
    lista.remove('\'');
    QStringList codigos;
    for (const QString& codigo : lista.split(',', Qt::SkipEmptyParts))
        if (!codigo.trimmed().isEmpty())
            codigos << codigo.trimmed();
    return codigos;
}

} // namespace

// ---- Pickers

void TfrmPrincipal::AbrirPesquisaCliente(const TOpcoesPesquisaCliente& opcoes, TEscolhaPesquisa ok) {
    PesquisasPrincipal()->PesquisarCliente(MainLayout(), opcoes, std::move(ok));
}

void TfrmPrincipal::AbrirPesquisaPedido(const TOpcoesPesquisaPedido& opcoes, TEscolhaPesquisa ok) {
    PesquisasPrincipal()->PesquisarPedido(MainLayout(), opcoes, std::move(ok));
}

void TfrmPrincipal::FecharPesquisaCliente() {
    HideKeyboard();
    PesquisasPrincipal()->FecharCliente();
}

void TfrmPrincipal::FecharPesquisaPedido() {
    HideKeyboard();
    PesquisasPrincipal()->FecharPedido();
}

// ---- Block rules

TfrmPrincipal::TBloqueioCliente TfrmPrincipal::BloqueioCliente() {
    // Judges whichever customer sqlCliente currently holds. Callers must therefore load the
    // customer first and ask before another lookup replaces the row.
    const TQuery& cliente = dmSincronia->sqlCliente;
    const QString bloq = cliente.FieldByName("bloq").AsString();
    if (Configuracao("SARVELINKO", "TRAVAR_PEDIDO_CLIENTE_BLOQ")) {
        // Customers made on the device ("R") and the block codes the company lets buy may go on.
        const QString liberados =
            dmGlobal->getConfiguracao("CADASTRO_CLIENTE", "VALIDAR_BLOQUEIO_CLIENTE", "N");
        // The setting is searched as plain text, so a value of "NR" frees both "N" and "R". The
        // emptiness test is needed because contains is true for an empty string; without it a
        // customer with no code would pass.
        const bool pode = bloq == "R" || (!bloq.isEmpty() && liberados.contains(bloq));
        return pode ? TBloqueioCliente::Livre : TBloqueioCliente::Bloqueado;
    }
    // Without the locking setting a blocked customer only causes a warning, and "R" is exempt here
    // too.
    return cliente.FieldByName("bloqueado").AsBoolean() && bloq != "R" ? TBloqueioCliente::Avisar
                                                                       : TBloqueioCliente::Livre;
}

// ---- New orders

void TfrmPrincipal::acPedidoNovoExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    // The question is answered through a callback. While an unfinished order is stored, the call
    // below returns without opening the picker, and the callback opens it later if the user gives
    // that order up.
    VerificarCachePedido(true);
    PesquisarPedidoCliente();
}

// Offers to restore a stored order, provided LerBancoAtualizado leaves FBancoAtualizado true.
// Limpar decides what a refusal means: with false the stored order is simply kept, with true a
// second question asks whether it may be dropped.
void TfrmPrincipal::VerificarCachePedido(bool Limpar) {
    LerBancoAtualizado();
    if (!FBancoAtualizado)
        return;
    const QString dados = dmGlobal->getCache(ChaveRestauracao, "");
    if (dados.isEmpty())
        return;
    // The stored text and the flag are captured by value, so the answer does not depend on this
    // method's locals still existing.
    MessageBoxSys("Existe um pedido que não foi concluído, deseja restaurá-lo?", TMsgDlgType::mtConfirmation,
                  mbYes | mbNo, [this, dados, Limpar](TModalResult resposta) {
                      if (resposta == mrYes) {
                          // Text that cannot be turned back into an order ends here as a log entry
                          // and a message. The cache entry is not removed on this path, so the
                          // order can be offered again.
                          try {
                              RestaurarPedido(dados);
                          } catch (...) {
                              qCWarning(lcShell) << "Pedido não restaurado:" << CurrentExceptionMessage();
                              MessageBoxSys("Falha ao restaurar o pedido", TMsgDlgType::mtError, mbOK);
                          }
                          return;
                      }
                      if (!Limpar)
                          return;
                      MessageBoxSys(
                          "Ao criar um novo pedido, a restauração do pedido anterior não estará mais "
                          "disponível. Deseja continuar?",
                          TMsgDlgType::mtConfirmation, mbYes | mbNo, [this](TModalResult continuar) {
                              // Refusing the second question changes nothing: the stored order
                              // stays and no picker opens.
                              if (continuar != mrYes)
                                  return;
                              // Must come before the picker call, which returns at once while the
                              // cache still holds an order.
                              dmGlobal->removeCache(ChaveRestauracao);
                              PesquisarPedidoCliente();
                          });
                  });
}

void TfrmPrincipal::PesquisarPedidoCliente() {
    if (!dmGlobal->getCache(ChaveRestauracao, "").isEmpty())
        return;
    AbrirPesquisaCliente({}, [this](const QString& cliente) { OKPesquisarClienteClick(cliente); });
}

void TfrmPrincipal::OKPesquisarClienteClick(const QString& Cliente) {
    NovoPedido(Cliente, TTipoGaleria::tgPedido);
}

// Builds an order for the chosen customer and opens the gallery on it, for ordinary and
// ready-stock orders alike. The local unique_ptr owns the order until the last line, so every
// early return discards it and nothing has been saved.
void TfrmPrincipal::NovoPedido(const QString& pCliente, TTipoGaleria TipoGaleria) {
    if (pCliente.isEmpty()) {
        MessageBoxSys("É necessário selecionar um cliente para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharPesquisaCliente();
    auto pedido = std::make_unique<TPedido>(dmSincronia);
    // Must come before the field reads and BloqueioCliente below, since both work on the row of
    // sqlCliente that belongs to this customer.
    pedido->FCliente->Load(pCliente.toInt());

    // The customer's row, read before other lookups move the module's query.
    const TQuery& cliente = dmSincronia->sqlCliente;
    // Codes a customer may hold empty (never set) count as none.
    const int preposto = cliente.FieldByName("preposto").AsString().toInt();
    const QString tipoFrete = cliente.FieldByName("tipofrete").AsString();
    const int ultimaTabela = cliente.FieldByName("ultimatabela").AsString().toInt();
    const int ultimoPrazo = cliente.FieldByName("ultimoprazo").AsString().toInt();
    switch (BloqueioCliente()) {
    case TBloqueioCliente::Bloqueado:
        MessageBoxSys("Este cliente está bloqueado.", TMsgDlgType::mtInformation, mbOK);
        return;
    // A warning lets the order go on, whereas Bloqueado above ends it.
    case TBloqueioCliente::Avisar:
        MessageBoxSys("Este cliente está bloqueado.", TMsgDlgType::mtInformation, mbOK);
        break;
    case TBloqueioCliente::Livre:
        break;
    }

    const TConfig& config = dmSincronia->FConfig;
    // Under "P" the code and commissions come from the configuration and the customer's own
    // preposto is ignored. Otherwise the customer's preposto is used, with both of its commissions
    // at zero.
    if (config.FTipoRepres == "P") {
        pedido->FPreposto->setCodigo(config.FPreposto.FCodigo);
        pedido->FComisFatP = config.FPreposto.FComissFat;
        pedido->FComisRecP = config.FPreposto.FComissRec;
    } else {
        pedido->FPreposto->setCodigo(preposto);
        // Has to follow setCodigo, because sqlPreposto is read for the code just set. A positive
        // code without a row is only reported; the order continues with that code.
        if (preposto > 0 && dmSincronia->sqlPreposto.IsEmpty())
            MessageBoxSys(
                "Este cliente possui um preposto cadastrado que não está vinculado ao representante. "
                "Favor entrar em contato com a empresa para atualizar as informações.",
                TMsgDlgType::mtInformation, mbOK);
        pedido->FComisFatP = 0;
        pedido->FComisRecP = 0;
    }

    const bool prontaEntrega = TipoGaleria == TTipoGaleria::tgProntaEntrega;
    // The result is left in the shared sqlReferencias, which the test below reads. Doing this
    // before the defaults means that an order with nothing to sell is dropped early.
    dmGlobal->ListarReferenciaCliente(dmGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                      CodigoLogado(), QString(), prontaEntrega);
    if (dmGlobal->sqlReferencias.IsEmpty()) {
        MessageBoxSys("Não foram encontrados produtos disponíveis para o cliente selecionado.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }

    pedido->FTipoFrete = tipoFrete;
    pedido->FRepresentante->setCodigo(config.FRepresentante.FCodigo);
    pedido->FComissFat = config.FRepresentante.FComissFat;
    pedido->FComissRec = config.FRepresentante.FComissRec;
    pedido->FEmissao = QDate::currentDate();

    if (const QString tipo = ConfiguracaoTexto("TIPOPEDIDOPADRAO"); tipo != "-1")
        pedido->setTipoPedido(tipo);
    // Runs after the general default so that it wins for ready stock. With defaults "1" and "7"
    // such an order ends up with "7"; if the second setting is "-1", it keeps "1".
    if (prontaEntrega)
        if (const QString tipo = ConfiguracaoTexto("TIPO_PRONTAENTREGA_PADRAO"); tipo != "-1")
            pedido->setTipoPedido(tipo);
    if (const QString prioridade = ConfiguracaoTexto("PRIORIDADE_PADRAO"); prioridade != "-1")
        pedido->FPrioridade = prioridade;
    if (const int transportadora = ConfiguracaoNumero("TRANSPORTADORA_PADRAO"); transportadora != -1)
        pedido->FTransportadora->setCodigo(transportadora);
    // Both codes were taken from the customer's row earlier. A customer without them yields 0,
    // because toInt turns empty text into 0.
    if (Configuracao("PEDVENDA", "BUSCAR_ULTIMA_TABELA_PRAZO")) {
        pedido->FTabelaPreco->setCodigo(ultimaTabela);
        pedido->FPrazoPagamento->setCodigo(ultimoPrazo);
    }
    // Counts from the day of issue: 5 on an order issued on the 10th gives the 15th, and 0 gives
    // the 10th itself. A negative value leaves the date alone.
    if (const int dias = ConfiguracaoNumero("DTENTREGA_NDIAS_EMISSAO"); dias >= 0)
        pedido->setPrevisaoEntrega(pedido->FEmissao.addDays(dias));

    if (prontaEntrega) {
        pedido->FProntaEntrega = 1;
        pedido->FSituacao = "E";
        // Comes after the offset above, so when this setting is off, today replaces the date
        // calculated there. The default "S" keeps that date.
        if (!StringToBoolean(dmGlobal->getConfiguracao("PEDVENDA", "VALIDAR_DTENTREGA_PRONTAENT", "S")))
            pedido->setPrevisaoEntrega(QDate::currentDate());
    } else {
        pedido->FProntaEntrega = 0;
    }
    // Ownership moves to the gallery, so the order must be complete by this point.
    AbrirTela(TelasPrincipal().AbrirGaleria, TipoGaleria, std::move(pedido));
}

// Rebuilds an order from its stored JSON and shows it as an ordinary one, without ready stock. The
// result is false only for empty text; parsing or loading errors leave as exceptions, which
// VerificarCachePedido catches.
bool TfrmPrincipal::RestaurarPedido(const QString& Dados) {
    if (Dados.isEmpty())
        return false;
    const TJSONObject json(Dados);
    AbrirGaleriaPedido(TTipoGaleria::tgPedido, dmSincronia->CarregarPedido(json, true), false);
    return true;
}

// Opens the gallery for an order that already exists, so no defaults are applied as in NovoPedido.
// The product list must be refreshed first for this order's customer; if it is empty, the order is
// released and false returned.
bool TfrmPrincipal::AbrirGaleriaPedido(TTipoGaleria tipo, std::unique_ptr<TPedido> pedido,
                                       bool prontaEntrega) {
    dmGlobal->ListarReferenciaCliente(dmGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                      CodigoLogado(), QString(), prontaEntrega);
    if (dmGlobal->sqlReferencias.IsEmpty()) {
        MessageBoxSys("Não foram encontrados produtos disponíveis para o cliente selecionado.",
                      TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    AbrirTela(TelasPrincipal().AbrirGaleria, tipo, std::move(pedido));
    return true;
}

// ---- Ready stock

void TfrmPrincipal::acPedidoProntaEntregaExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    // With this setting the whole task goes to the server link, and neither the notice nor the
    // customer picker below appears.
    if (Configuracao("PEDVENDA", "PRONTA_ENTREGA_B2B")) {
        const TConfig& config = dmSincronia->FConfig;
        dmServices->LoginProntaEntregaB2B(config.FUsuario, config.FSenha, dmGlobal->SelectedDB());
        return;
    }
    // The picker is opened from the notice's callback, so it waits for the notice to be answered,
    // whatever the answer is.
    MessageBoxSys("O pedido para Pronta Entrega será confirmado como válido apenas após processamento pela "
                  "empresa. É necessário conexão com a internet para o funcionamento total deste recurso.",
                  TMsgDlgType::mtInformation, mbOK, [this](TModalResult) {
                      AbrirPesquisaCliente({}, [this](const QString& cliente) {
                          OKPesquisarClienteProntaEntregaClick(cliente);
                      });
                  });
}

void TfrmPrincipal::OKPesquisarClienteProntaEntregaClick(const QString& Cliente) {
    if (Cliente.isEmpty()) {
        // Passed on empty on purpose: NovoPedido shows the warning for a missing customer and
        // stops there.
        NovoPedido(Cliente, TTipoGaleria::tgProntaEntrega);
        return;
    }
    TQuery& cliente = dmSincronia->sqlCliente;
    // Reads the customer's row just for the check below; NovoPedido loads the customer again. An
    // empty codigofabrica becomes 0 and is refused like a stored 0, while "1520" passes.
    cliente.ParamByName("cliente", Cliente.toInt()).Open();
    // The company must know the customer before it confirms a ready-stock order for it.
    if (cliente.FieldByName("codigofabrica").AsString().toInt() != 0)
        NovoPedido(Cliente, TTipoGaleria::tgProntaEntrega);
    else
        MessageBoxSys("É necessário sincronizar este cliente antes de poder utilizá-lo no cadastro de Pronta "
                      "Entrega.",
                      TMsgDlgType::mtWarning, mbOK);
}

// ---- Editing, copying, printing

void TfrmPrincipal::acPedidoEditarExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    TOpcoesPesquisaPedido opcoes;
    // The same situation that CopiarPedidoClientes gives to an order waiting to be sent, so the
    // picker is asked for those alone.
    opcoes.Situacao = "A";
    AbrirPesquisaPedido(opcoes, [this](const QString& pedido) { OKPesquisarPedidoClick(pedido); });
}

void TfrmPrincipal::OKPesquisarPedidoClick(const QString& Pedido) {
    // value(0) gives an empty string when the list has no entries, where direct indexing would be
    // out of range.
    const QString codigo = Codigos(Pedido).value(0);
    if (codigo.isEmpty()) {
        MessageBoxSys("É necessário selecionar um pedido para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharPesquisaPedido();
    AbrirGaleriaPedido(TTipoGaleria::tgAlterarPedido, dmSincronia->CarregarPedido(codigo.toInt(), true),
                       false);
}

// Copying takes two pickers in a row, first for the source order and then for the customers who
// receive it.
void TfrmPrincipal::acPedidoCopiarExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    AbrirPesquisaPedido({}, [this](const QString& pedido) { OKCopiarPedidoClick(pedido); });
}

void TfrmPrincipal::OKCopiarPedidoClick(const QString& Pedido) {
    const QString codigo = Codigos(Pedido).value(0);
    if (codigo.isEmpty()) {
        MessageBoxSys("É necessário selecionar um pedido para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharPesquisaPedido();
    // Kept in a member because the customers arrive in a later callback, after this method's
    // locals are gone.
    FPedCopiar = dmSincronia->CarregarPedido(codigo.toInt(), true);
    TOpcoesPesquisaCliente opcoes;
    opcoes.CheckList = true;
    // Hands the source order's price table to the customer picker along with the request for a
    // check list.
    opcoes.TabPreco = FPedCopiar->FTabelaPreco->Codigo();
    AbrirPesquisaCliente(opcoes,
                         [this](const QString& clientes) { OKPesquisarClienteCopiaPedidoClick(clientes); });
}

void TfrmPrincipal::OKPesquisarClienteCopiaPedidoClick(const QString& Clientes) {
    const QStringList codigos = Codigos(Clientes);
    if (codigos.isEmpty() || !FPedCopiar) {
        MessageBoxSys("É necessário selecionar um cliente para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharPesquisaCliente();
    // Saving an order drops the unfinished one kept for restoring; a copy is not that order, so
    // the offer to restore it must survive the copies, even when one of them fails.
    const QString restauracao = dmGlobal->getCache(ChaveRestauracao, "");
    // Writes back only what was there before; with no stored order the cache is left as the saves
    // leave it. The reference capture is sound because the lambda is used only inside this method.
    const auto devolverRestauracao = [&restauracao] {
        if (!restauracao.isEmpty())
            dmGlobal->updateCache(ChaveRestauracao, restauracao);
    };
    try {
        CopiarPedidoClientes(codigos);
    } catch (...) {
        devolverRestauracao();
        // Passed on after the cache is put back, so the caller still learns of the failure. Copies
        // saved before it are not undone here, and the notice count below is skipped.
        throw;
    }
    devolverRestauracao();
    TotalizaAvisos();
}

// Reuses the one loaded order for every customer, changing it in place and saving it once per
// pass. If 12 and 15 are chosen and 12 is blocked, a message names 12 and only 15 gets a copy.
void TfrmPrincipal::CopiarPedidoClientes(const QStringList& codigos) {
    TPedido& copia = *FPedCopiar;
    for (const QString& codigo : codigos) {
        // Must precede BloqueioCliente, which judges the customer row that this load leaves in
        // sqlCliente.
        copia.FCliente->Load(codigo.toInt());
        const QString nome = copia.FCliente->FNome;
        const TBloqueioCliente bloqueio = BloqueioCliente();
        if (bloqueio == TBloqueioCliente::Bloqueado) {
            MessageBoxSys("O cliente " + nome +
                              " está bloqueado. O pedido não foi copiado para este cliente.",
                          TMsgDlgType::mtInformation, mbOK);
            continue;
        }
        if (bloqueio == TBloqueioCliente::Avisar)
            MessageBoxSys("O cliente " + nome + " está bloqueado.", TMsgDlgType::mtInformation, mbOK);
        // Saved as a new order of today, waiting to be sent.
        copia.FCodigo = 0;
        copia.FNumero.clear();
        copia.FEmissao = QDate::currentDate();
        copia.FSituacao = "A";
        copia.FProntaEntrega = 0;
        // Items and instalments still carry the codes of the order they were loaded with or last
        // saved as. They are reset on each pass, like the order's own code, so that they too count
        // as new.
        for (const auto& item : *copia.FListaCompra)
            item->FCodigo = 0;
        for (const auto& parcela : *copia.FParcelas)
            parcela->FCodigo = 0;
        dmSincronia->GravarPedido(copia);
    }
}

// Lets several orders be picked at once, ready-stock ones included, unlike the pickers for editing
// and copying.
void TfrmPrincipal::acImprimirExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    TOpcoesPesquisaPedido opcoes;
    opcoes.MultSelect = true;
    opcoes.ExibirProntaEntrega = true;
    AbrirPesquisaPedido(opcoes, [this](const QString& pedidos) { OKImprimirPedidoClick(pedidos); });
}

void TfrmPrincipal::OKImprimirPedidoClick(const QString& Pedidos) {
    const QStringList codigos = Codigos(Pedidos);
    if (codigos.isEmpty()) {
        MessageBoxSys("É necessário selecionar um pedido para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharPesquisaPedido();
    // All chosen codes go to the print screen in one list, in the order in which the picker gave
    // them.
    AbrirTela(TelasPrincipal().ImprimirPedidos, codigos);
}
