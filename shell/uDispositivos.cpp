/*
 * Turns a device profile, an orientation and a button size into the rectangles of the window.
 * Measures are kept for landscape only, and portrait swaps their axes. Full screen has no frame
 * and leaves the button rectangle at its default.
 */
#include "shell/uDispositivos.h"

#include <algorithm>

namespace {

// The position in this table is the profile index, so PerfilPadrao (2) is "720p". The upper bound
// in PerfilDispositivo must follow the number of rows.
const TPerfilDispositivo Perfis[] = {
    {"IPAD", {2048, 1536}, {2503, 1766}, {228, 115}, false},
    {"1080p", {1920, 1080}, {2348, 1291}, {214, 104}, true},
    {"720p", {1281, 721}, {1565, 830}, {143, 55}, true},
    {"LOWRES", {922, 539}, {1127, 620}, {103, 41}, true},
};

} // namespace

const TPerfilDispositivo& PerfilDispositivo(int indice) {
    // An index of -1 gives the first profile and 9 the last.
    return Perfis[std::clamp(indice, 0, 3)];
}

TGeometriaHost GeometriaPerfil(int indice, TOrientacaoHost orientacao, const QSize& botao) {
    const TPerfilDispositivo& perfil = PerfilDispositivo(indice);
    const int W = perfil.Moldura.width();
    const int H = perfil.Moldura.height();
    QSize tamanhoBotao = botao;
    // Each axis has its own factor: for "720p" a 100 by 100 button becomes 81 by 76, fractions cut
    // off.
    if (perfil.BotaoEscalado)
        tamanhoBotao = QSize(int(botao.width() * double(W) / 1920), int(botao.height() * double(H) / 1080));
    TGeometriaHost g;
    if (orientacao == TOrientacaoHost::Horizontal) {
        g.Cliente = QSize(W, H);
        g.PainelForm = QRect(perfil.Deslocamento, perfil.Tela);
        // Centred in the left bezel.
        g.Botao = QRect(int((g.PainelForm.left() - tamanhoBotao.width()) / 2.0),
                        int((H - tamanhoBotao.height()) / 2.0), tamanhoBotao.width(), tamanhoBotao.height());
    } else {
        g.Cliente = QSize(H, W);
        g.PainelForm =
            QRect(QPoint(perfil.Deslocamento.y(), perfil.Deslocamento.x()), perfil.Tela.transposed());
        // Centred in the bottom bezel.
        const int top = g.PainelForm.top();
        // The bottom bezel is taken to be as high as the top one. For "720p" the top is 143 and
        // the screen ends at 1424, so a button 76 high starts at 1457.
        g.Botao = QRect(int((H - tamanhoBotao.width()) / 2.0),
                        int((top - tamanhoBotao.height()) / 2.0 + top + g.PainelForm.height()),
                        tamanhoBotao.width(), tamanhoBotao.height());
    }
    return g;
}

TGeometriaHost GeometriaTelaCheia(const QSize& desktop) {
    TGeometriaHost g;
    g.Cliente = desktop;
    g.PainelForm = QRect(0, AlturaFaixaRelogio, desktop.width(), desktop.height() - AlturaFaixaRelogio);
    return g;
}
