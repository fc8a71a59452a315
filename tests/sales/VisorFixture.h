#pragma once
// The viewers over the gallery's test catalogue: details of every kind, markers, 360-degree sets,
// marketing rows, video files in the company's folder and the fake player. Main thread only.

#include "tests/sales/GaleriaFixture.h"
#include "tests/sales/PlayerFalso.h"

#include "platform/ui/DeviceServicesFake.h"

#include <QImage>

class VisorFixture : public GaleriaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A detail row of the reference R100 for its variant "01" (for all variants with `todas`).
    void InserirDetalhe(int codigo, const QString& tipo, const QString& descricao, const QByteArray& imagem = {},
                        const QString& extensao = {}, bool todas = false);
    // A marker of the detail at a point of its 1200 x 900 picture.
    void InserirInfo(int codigo, int detalhe, const QVariant& posx, const QVariant& posy);
    // A 360-degree set of `quadros` frames in row 1, columns 1 ..; frame n is a picture of hue n * 10.
    void Inserir360(int detalhe, int quadros);
    // A marketing row.
    void InserirMarketing(int codigo, const QString& tipo, const QString& descricao, const QByteArray& imagem = {},
                          const QString& extensao = {});
    // A video file in the company's folder: videos/K1/<prefixo><codigo><extensao>.
    QString CriarVideo(const QString& prefixo, int codigo, const QString& extensao);
    // The picture bytes of a 1200 x 900 detail picture of one colour.
    static QByteArray FiguraGrande(const QColor& cor);
    // Pictures of the widget at pixel ratio 1 and 2, under the name; each must show the texts and draw
    // something where each of `preenchidos` lies, and nothing of the screen may lie outside it.
    void Fotografar(QWidget& tela, const QString& nome, const QStringList& textos = {},
                    const QList<const TControl*>& preenchidos = {});

    TPlayersFalsos FPlayers;
    TFakeShare* FShare = nullptr;
};
