#pragma once
// The tile of the synchronisation and notification lists, 62 high: a white card with a silver line
// at its bottom, a square at its left for a check box or an icon, the title above and the message
// below (cut at the character when too long), and room at the right for a date. A tap on the card
// runs Clicar. User-interface thread only.

#include "platform/ui/Layout.h"

class TLabel;
class TRectangle;

class TItemFila : public TLayout {
    Q_OBJECT

public:
    static constexpr float Altura = 62;

    explicit TItemFila(QWidget* AOwner = nullptr);

    QString Titulo() const;
    void setTitulo(const QString& Value);
    QString Mensagem() const;
    void setMensagem(const QString& Value);

    TRectangle* background() const { return Fbackground; }
    TLabel* lblTitulo() const { return FlblTitulo; }
    TLabel* lblMensagem() const { return FlblMensagem; }

protected:
    // The panel at the left that the tile fills with its check box or icon.
    TRectangle* Esquerda() const { return FEsquerda; }
    // The text column, for a tile that adds a date at its right.
    TLayout* Textos() const { return FTextos; }
    // A tap on the card, its title or its message.
    virtual void Clicar() = 0;

private:
    TRectangle* Fbackground;
    TRectangle* FEsquerda;
    TLayout* FTextos;
    TLabel* FlblTitulo;
    TLabel* FlblMensagem;
};
