#pragma once
// Thumbnails of downloaded pictures: the medium (512 x 384) and small (256 x 192) pictures of the
// galleries, encoded as JPEG of quality 80. Pure functions over QImage: any thread.

#include <QByteArray>
#include <QImage>
#include <QSize>

class QString;

namespace Miniaturas {

inline constexpr QSize Media{512, 384};
inline constexpr QSize Pequena{256, 192};

// A picture of exactly `tamanho` pixels with `origem` drawn in it scaled to fit, proportions kept,
// centred; the rest is white. An empty source gives the white picture.
QImage CreateThumbnail(const QImage& origem, QSize tamanho);

// Decodes a picture, at no more than the resolution a thumbnail of `tamanho` needs; raises with a
// Portuguese message naming `oQue` when the bytes are no picture Qt can read.
QImage Decodificar(const QByteArray& bytes, QSize tamanho, const QString& oQue);

// Decodes a picture at about the size it is drawn when fitted into a box of `caixa` device pixels
// (proportions kept, never enlarged; at most a few pixels more), reading no more of it than that
// needs. The result keeps the original's size in layout units through its pixel ratio, so a
// control lays it out exactly as the full picture and draws it nearly pixel for pixel. A null
// picture when the bytes are no picture Qt can read.
QImage Reduzida(const QByteArray& bytes, QSize caixa);

// The picture as JPEG bytes of quality 80.
QByteArray JPEG(const QImage& imagem);

} // namespace Miniaturas
