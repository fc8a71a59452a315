#pragma once
// The content templates of the pickers with filter fields over their list: the customer
// picker's and the order picker's. Made on first use and kept with the template form until the
// process ends. User-interface thread only.

class TLayout;

// A top bar ("layTop") with "edtNome", "edtCodigo", "cbGrupo", "edtCNPJ" and "cbCidade" over the
// list ("ListItens").
TLayout* layPesquisaCliente();
// A top bar ("layTop") with "edtCliente", "edtNumero", "edtCodigo", "edtNumPedCliente",
// "edtEmissaoInicio" and "edtEmissaoFim" over the list ("ListItens").
TLayout* layPesquisaPedido();
