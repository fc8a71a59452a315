#pragma once
// The entries of the data module's image list (`imgDiversos`) that go into the database: the symbols
// stored as the thumbnail of a video ("movie") and of a 360-degree view ("rotate"), and the marker of
// an information box ("marcador"). Drawn once on the user-interface thread, then shared as pictures
// and PNG bytes; any thread may ask for them.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ImagensDiversas {

// The picture of that name; a null picture for a name the list does not hold.
QImage Imagem(const QString& nome);
// The same picture as PNG bytes.
QByteArray PNG(const QString& nome);

} // namespace ImagensDiversas

// The marker picture tinted in a colour (red, green and blue in the low 24 bits of the rounded
// value, most significant first), as PNG bytes: every pixel that is not zero takes the colour and
// keeps its own alpha. Any thread.
QByteArray CriarMarcador(double Cor);
