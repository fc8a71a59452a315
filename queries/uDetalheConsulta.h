#pragma once
// The frame the query window's detail windows share: a back button, captioned values at the top
// laid in as many columns as the width holds, and cards of records listed one under the other in
// scroll boxes with alternating fills. User-interface thread only.

#include "library/uPadrao.h"

#include <QList>
#include <functional>
#include <span>

class TAction;
class TJSONObject;
class TLabel;
class TQKRectangle;
class TQKSpeedButton;
class TScrollBox;
class TTabControl;
enum class TFormatoValor;

// A toolbar button named "bt" + the action's name without "ac", bound to a new action of that name
// with the toolbar icon; the buttons line up from the right edge in the order made.
TAction* AcaoBarra(TfrmPadrao* form, const QString& nome, const QString& icone, TQKSpeedButton*& botao,
                   std::function<void()> executar);

// The tab control of the query windows, named "Paginas": filling the parent, tabs 49 high along
// the bottom.
TTabControl* PaginasConsulta(TControl* pai);

// One captioned value of a card: the caption (none for a title across the card), the style name of
// the value's text, its column (0 or 1) and line.
struct TCampoCartao {
    const char* Legenda;
    const char* Estilo;
    int Coluna;
    int Linha;
};

// Captioned values in as many columns as the width holds (three, two or one), each caption in bold
// beside its value; the block takes the height its lines need.
class TBlocoValores final : public TControl {
    Q_OBJECT

public:
    explicit TBlocoValores(QWidget* parent);

    // A caption and its value text, named `nome`; the value is returned.
    TLabel* Adicionar(const QString& legenda, const QString& nome);
    int Colunas() const;

protected:
    void Resize() override;

private:
    QList<std::pair<TLabel*, TLabel*>> FPares;
};

class TfrmDetalheConsulta : public TfrmPadrao {
    Q_OBJECT

public:
    // The fills of the cards at even and odd positions, counted from 0.
    static constexpr unsigned CorPar = 0xFFF6F6F6;
    static constexpr unsigned CorImpar = 0xFFEEEEEE;
    // Where the first card stands in its box.
    static constexpr float TopoCartoes = 10;

    TAction* acVoltar() const { return FacVoltar; }
    TQKSpeedButton* btVoltar() const { return FbtVoltar; }
    void acVoltarExecute();
    // The query window's orientation when this window was shown.
    TFormOrientation DetalheOrientation() const { return FDetalheOrientation; }

    // The cards of a box, in their order.
    static QList<TQKRectangle*> Cartoes(const TScrollBox* box);
    // Frees the window's cards.
    virtual void Clear() = 0;
    // The shared dialogs, then the cards.
    void LimparMemoria() override;

protected:
    TfrmDetalheConsulta(QWidget* AOwner, const QString& nome, const QString& titulo);

    // A bold section title along the top of the parent.
    TLabel* Secao(TControl* pai, const QString& nome, const QString& titulo);
    // The captioned values block along the top of the parent, filled from the table of captions
    // and control names.
    TBlocoValores* Cabecalho(TControl* pai, std::span<const std::pair<const char*, const char*>> campos);
    // A vertical box for cards filling the rest of the parent; the cards follow its width.
    TScrollBox* CaixaCartoes(TControl* pai, const QString& nome);
    // A card of the given height with its captions and value texts, not yet placed.
    static TQKRectangle* NovoCartao(TScrollBox* box, const QString& nome, float altura,
                                    std::span<const TCampoCartao> campos);
    // Lays the captions and values of a card out for its width.
    static void ArrumarCartao(TQKRectangle* cartao);
    // Sets a value of a card by its style name.
    static void ValorCartao(TQKRectangle* cartao, const QString& estilo, const QString& valor);
    // Gives the card its fill and its place under the cards before it, and shows it.
    static void PosicionarCartao(TScrollBox* box, TQKRectangle* cartao, int posicao);
    // Frees every card of the box.
    static void LimparCartoes(TScrollBox* box);
    // Sets the named value texts of the window from the object, in the formats given.
    void PreencherValores(const TJSONObject& objeto,
                          std::span<const std::tuple<const char*, const char*, TFormatoValor>> valores);

    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    TAction* FacVoltar = nullptr;
    TQKSpeedButton* FbtVoltar = nullptr;
    TFormOrientation FDetalheOrientation = TFormOrientation::foHorizontal;
};
