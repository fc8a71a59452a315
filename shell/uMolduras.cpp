/*
 * Paints a tablet frame and a home button as images with transparent surroundings, working only
 * from the sizes given. Each function starts from a cleared premultiplied image, so whatever it
 * does not paint stays see-through.
 */
#include "shell/uMolduras.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QImage MolduraDispositivo(const QSize& tamanho, const QRect& tela) {
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline pen is 3 wide and reaches 1.5 beyond the path; an inset of 2 keeps it inside the
    // image.
    const QRectF corpo = QRectF(imagem.rect()).adjusted(2, 2, -2, -2);
    // The corner follows the shorter side: a 1004 by 704 image has a 1000 by 700 body and a radius
    // of 49.
    const qreal raio = std::min(corpo.width(), corpo.height()) * 0.07;
    QPainterPath contorno;
    contorno.addRoundedRect(corpo, raio, raio);
    QLinearGradient brilho(corpo.topLeft(), corpo.bottomRight());
    brilho.setColorAt(0, QColor(0x3A, 0x3D, 0x42));
    brilho.setColorAt(1, QColor(0x1C, 0x1E, 0x21));
    p.fillPath(contorno, brilho);
    p.setPen(QPen(QColor(0x8A, 0x8F, 0x96), 3));
    p.drawPath(contorno);
    // The camera sits in the middle of the bezel across from the screen's longer side.
    const bool deitado = tamanho.width() >= tamanho.height();
    // Lying down, the right bezel is taken to be as wide as the left one: with a body ending at
    // 998 and a screen starting at 80, the camera is centred at 958.
    const QPointF camera = deitado ? QPointF(corpo.right() - tela.left() / 2.0, corpo.center().y())
                                   : QPointF(corpo.center().x(), tela.top() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0D, 0x0E, 0x10));
    p.drawEllipse(camera, 9, 9);
    // Clear mode erases whatever lies below, so the screen is cut out last, after body, outline
    // and camera.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(tela, Qt::transparent);
    return imagem;
}

QImage BotaoInicio(const QSize& tamanho) {
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF aro = QRectF(imagem.rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(QColor(0x8A, 0x8F, 0x96), 3));
    p.setBrush(QColor(0x26, 0x28, 0x2C));
    p.drawEllipse(aro);
    const qreal lado = aro.width() * 0.32;
    p.setPen(QPen(QColor(0x8A, 0x8F, 0x96), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(aro.center() - QPointF(lado / 2, lado / 2), QSizeF(lado, lado)), 4, 4);
    return imagem;
}
