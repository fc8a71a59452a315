#pragma once
// The base of the synchronisation and notification windows: a white client area under the title
// bar with a paged list of 62-high tiles, its page dots along the bottom and the no-result text over
// it; toolbar buttons bound to actions with icons of the toolbar image list. Portrait and landscape
// differ only in how many tiles a page holds. User-interface thread only.

#include "library/uPadrao.h"

class TAction;
class TQKDotz;
class TQKPageItems;
class TRectangle;
class TText;

class TfrmFila : public TfrmPadrao {
    Q_OBJECT

public:
    static const QString NenhumResultado;

    // `prefixo` names the list and its dots ("Sincronizacoes" gives pgSincronizacoesItens and
    // dotSincronizacoes).
    TfrmFila(const QString& prefixo, QWidget* AOwner = nullptr);

    TRectangle* layClient() const { return FlayClient; }
    TQKPageItems* pgItens() const { return FpgItens; }
    TQKDotz* dotItens() const { return FdotItens; }
    TText* lblNenhumResultado() const { return FlblNenhumResultado; }

protected:
    // An action with a toolbar button; buttons line up from the right edge in the order made.
    TAction* NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar);
    // Empties the list (its tiles are freed) and hides the no-result text.
    void LimparLista();
    // Lays the list out after its tiles were added: dots with its page count and visibility, and
    // the no-result text when it holds no tile.
    void ConcluirLista();

private:
    void AtualizarPaginas();

    TRectangle* FlayClient;
    TQKPageItems* FpgItens;
    TQKDotz* FdotItens;
    TText* FlblNenhumResultado;
};
