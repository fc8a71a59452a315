#pragma once
// The filter drawer of the list screens: a grey panel that slides over the right side of a page,
// hidden until the screen's filter action opens it, with a scrolling column of captioned fields
// and the buttons "Limpar" and "Pesquisar" at its foot. Fields are added top to bottom into the
// current section; a section can be hidden as a whole. User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <functional>

class TEdit;
class TLabel;
class TLayout;
class TQKSpeedButton;
class TVertScrollBox;

class TGavetaFiltro : public TRectangle {
    Q_OBJECT

public:
    static constexpr float AlturaRotulo = 28;
    static constexpr float AlturaCampo = 40;

    // page: the area it slides over, `largura` wide along its right edge; host: the control
    // pop-ups of its fields cover (the screen's main layout).
    TGavetaFiltro(TControl* page, const QString& name, TControl* host, float largura);

    // Opens or closes the drawer; OnVisibleChange runs after either.
    void Mostrar(bool visivel);
    bool Aberto() const { return Visible(); }
    void SetOnVisibleChange(std::function<void(bool)> h) { FOnVisibleChange = std::move(h); }

    // Keeps a control of the page clear of the drawer: while the drawer is open the control's
    // right margin grows by the drawer's width (a centred text stays readable beside it).
    void Afastar(TControl* conteudo);

    // A new section at the end; the fields added next go into it.
    TLayout* Secao(const QString& name);
    TLabel* Rotulo(const QString& caption);
    // Any control under its caption (none for an empty one), `altura` high.
    void Campo(const QString& caption, TControl* campo, float altura = AlturaCampo);
    // A text field cut at maxLength characters (none when 0).
    TEdit* Texto(const QString& name, const QString& caption, int maxLength);

    TQKSpeedButton* btLimpar() const { return FbtLimpar; }
    TQKSpeedButton* btPesquisar() const { return FbtPesquisar; }
    TVertScrollBox* Rolagem() const { return FRolagem; }
    float Largura() const { return FLargura; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    TControl* Host() const { return FHost; }
    TLayout* SecaoAtual() const { return FSecao; }
    // Puts a control of the current section under the ones before it.
    void Acomodar(TControl* campo, float altura);

private:
    void Posicionar();
    // Gives the kept-clear controls the margin the drawer takes now.
    void AfastarConteudo();

    QPointer<TControl> FPage;
    QPointer<TControl> FHost;
    QList<QPointer<TControl>> FAfastados;
    float FMargemAfastada = 0;
    float FLargura;
    TVertScrollBox* FRolagem;
    TLayout* FSecao = nullptr;
    TQKSpeedButton* FbtLimpar;
    TQKSpeedButton* FbtPesquisar;
    std::function<void(bool)> FOnVisibleChange;
};

// A clear button at the right end of an edit: a tap runs the handler.
void AdicionarBotaoLimpar(TEdit* edit, const QString& name, std::function<void()> limpar);
