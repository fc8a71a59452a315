#pragma once
// The tablets the host window imitates: for each profile the screen area, the frame around it
// and where the screen sits in the frame, and the geometry of the window in either orientation.
// Plain values; any thread.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct TPerfilDispositivo {
    QString Nome;
    QSize Tela;          // the screen area, landscape
    QSize Moldura;       // the whole frame, landscape
    QPoint Deslocamento; // where the screen area starts inside the frame, landscape
    bool BotaoEscalado;  // the home button follows the frame's size
};

// "IPAD", "1080p", "720p", "LOWRES".
const TPerfilDispositivo& PerfilDispositivo(int indice);
constexpr int PerfilPadrao = 2;

enum class TOrientacaoHost { Horizontal, Vertical };

// Where everything of the host window stands for one profile and orientation.
struct TGeometriaHost {
    QSize Cliente;    // the window's client area and the device picture
    QRect PainelForm; // the screen area
    QRect Botao;      // the home button
};

// The home button picture is botao pixels large; the geometry of the Part's profiles.
TGeometriaHost GeometriaPerfil(int indice, TOrientacaoHost orientacao, const QSize& botao);
// Full screen over a desktop of that size: the screen area below the 20-pixel clock strip.
TGeometriaHost GeometriaTelaCheia(const QSize& desktop);
constexpr int AlturaFaixaRelogio = 20;
