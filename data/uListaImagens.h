#pragma once
// A named list of icons, each a glyph of the embedded Material Icons font with its own colour,
// drawn at any size and pixel ratio; the whole list can be tinted with one colour. The data
// module's image lists that the screens fetch entries of by name. User-interface thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

struct TImagemLista {
    QString Nome;  // the name the screens ask for
    QString Icone; // the Material icon drawn for it
    QColor Cor;    // its own colour, used while the list is not tinted
    // A picture drawn in code in place of the icon (device pixels asked), in its own colours
    // whatever the tint: the system's logo.
    QImage (*Desenho)(const QSize&) = nullptr;
};

class TListaImagens final {
public:
    explicit TListaImagens(QList<TImagemLista> itens);

    int Count() const { return static_cast<int>(FItens.size()); }
    const TImagemLista& Item(int index) const { return FItens.at(index); }
    // The index of the entry with that name (letter case ignored); -1 when there is none.
    int IndexOf(const QString& nome) const;
    // Draws every entry in this colour from now on; an invalid colour gives each its own back.
    void Tingir(const QColor& cor) { FTinta = cor; }
    const QColor& Tinta() const { return FTinta; }
    // The entry's picture, `tamanho` layout units square at that pixel ratio; null for an
    // unknown name.
    QPixmap Pixmap(const QString& nome, qreal tamanho, qreal ratio = 1) const;

private:
    QList<TImagemLista> FItens;
    QColor FTinta;
};

// The four lists of the data module.
TListaImagens ImagensPrincipal();
TListaImagens ImagensToolbar();
TListaImagens ImagensDiversos();
TListaImagens ImagensAbas();
