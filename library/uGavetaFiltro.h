#pragma once
// The filter drawer of the list screens: a grey panel along the right edge of a screen's content,
// hidden until the filter action opens it, holding captioned fields top-down and the "Limpar" and
// "Pesquisar" buttons under them. While it is open the screen's filter button is hidden.
// User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <functional>

class TFlowLayout;
class TQKSpeedButton;

class TGavetaFiltro final : public TRectangle {
    Q_OBJECT

public:
    // `barra` holds the filter button named `botaoFiltro`, hidden while the drawer is open.
    TGavetaFiltro(QWidget* parent, float largura, TFlowLayout* barra, const QString& botaoFiltro = "btFiltrar");

    // A caption and, under it, a field that the drawer lays out top-down.
    void AdicionarCampo(const QString& titulo, TControl* campo);
    // The two buttons under the fields; named "<prefixo>Limpar" and "<prefixo>Pesquisar".
    void AdicionarBotoes(const QString& prefixo, std::function<void()> limpar, std::function<void()> pesquisar);

    bool Aberta() const { return Visible(); }
    void Abrir(bool Value);

    TQKSpeedButton* btLimpar() const { return FbtLimpar; }
    TQKSpeedButton* btPesquisar() const { return FbtPesquisar; }

private:
    QPointer<TFlowLayout> FBarra;
    QString FBotaoFiltro;
    TQKSpeedButton* FbtLimpar = nullptr;
    TQKSpeedButton* FbtPesquisar = nullptr;
};
