#pragma once
// The "Preços e prazos" menu of an order: four entries (price table, payment term, other terms,
// instalments) with the current choices under the first three. The gallery owns the one menu
// (TfrmGaleria::popTabelaPrecos) and opens it under its price button; the summary opens the same
// menu under its own button. Whoever opens it binds the entries to its handlers first.
// User-interface thread only.

#include "library/fmx/Popup.h"

#include <functional>

class TControl;
class TForm;
class TLabel;
class TLayout;

class TPopTabelaPrecos final : public TQKPopup {
    Q_OBJECT

public:
    explicit TPopTabelaPrecos(QWidget* AOwner);

    static constexpr float Largura = 330;
    static constexpr float AlturaItem = 50;

    TLabel* Title() const { return FTitle; }
    TLayout* itemTabelaPreco() const { return FitemTabelaPreco; }
    TLayout* itemTabelaPrazo() const { return FitemTabelaPrazo; }
    TLayout* itemOutrosPrazos() const { return FitemOutrosPrazos; }
    TLayout* itemParcelas() const { return FitemParcelas; }
    // The choices shown under the first three entries.
    TLabel* lblTabelaPreco() const { return FlblTabelaPreco; }
    TLabel* lblTabelaPrazo() const { return FlblTabelaPrazo; }
    TLabel* lblOutrosPrazos() const { return FlblOutrosPrazos; }

    // Binds the taps of the four entries; an empty handler makes its entry do nothing.
    void Vincular(std::function<void()> TabelaPreco, std::function<void()> TabelaPrazo,
                  std::function<void()> OutrosPrazos, std::function<void()> Parcelas);
    // Shows the instalments entry with its top at Y of the menu's content, or hides it; the
    // menu's height follows.
    void MostrarParcelas(bool Visivel, float Y = 152);
    // Opens non-modal on Form just under Botao, its right edge on the button's as far as the form
    // lets it, its pointer on the button's middle.
    void Abrir(TForm* Form, TControl* Botao);

private:
    TLayout* NovoItem(const QString& nome, const QString& texto, const QString& subtexto, TLabel** detalhe);

    TLabel* FTitle = nullptr;
    TLayout* FConteudo = nullptr;
    TLayout* FitemTabelaPreco = nullptr;
    TLayout* FitemTabelaPrazo = nullptr;
    TLayout* FitemOutrosPrazos = nullptr;
    TLayout* FitemParcelas = nullptr;
    TLabel* FlblTabelaPreco = nullptr;
    TLabel* FlblTabelaPrazo = nullptr;
    TLabel* FlblOutrosPrazos = nullptr;
    std::function<void()> FOnTabelaPreco;
    std::function<void()> FOnTabelaPrazo;
    std::function<void()> FOnOutrosPrazos;
    std::function<void()> FOnParcelas;
};
