#pragma once
// The order PDF that the company's server lays out: its report service, beside the gateway under
// "plexnode", prepares the document for a session of its own, then hands the file over. Runs on
// any thread, with a request of the caller's.

#include <QString>
#include <functional>

class TNetHTTPRequest;

// The report service's base: the gateway address up to its last "mobileservice", without it; empty
// when the address has none.
QString BaseRelatorio(const QString& gateway);

// What one download needs: the report base, the gateway session, the order number as the grid shows
// it, and the file the document is written to.
struct TPedidoServidor {
    QString Base;
    QString Sessao;
    QString Pedido;
    QString Arquivo;
};

// Asks for the order's document and writes it over the file in one step. Raises Exception with the
// message the user sees when the server refuses or answers anything but a PDF; the file is then
// left as it was. `imprimindo` runs once the report session came, before the document is fetched.
void BaixarPedidoServidor(TNetHTTPRequest& request, const TPedidoServidor& pedido,
                          const std::function<void()>& imprimindo);
