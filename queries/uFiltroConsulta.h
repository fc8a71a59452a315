#pragma once
// The filter drawer of a tab of the query window: a panel that slides over the right side of its tab
// with a scrolling column of labelled fields and the buttons "Limpar" and "Pesquisar" at its foot.
// Fields are added top to bottom into the current section; a section can be hidden as a whole.
// User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <functional>
#include <utility>

class TCaixaMarcacao;
class TCampoData;
class TCampoEscolha;
class TEdit;
class TEditBusca;
class TLabel;
class TLayout;
class TQKSpeedButton;
class TVertScrollBox;

class TFiltroConsulta final : public TRectangle {
    Q_OBJECT

public:
    static constexpr float Largura = 330;

    // page: the tab's area it slides over; host: the control pop-ups cover (the main layout).
    TFiltroConsulta(TControl* page, const QString& name, TControl* host);

    // Opens or closes the drawer; OnVisibleChange runs after either.
    void Mostrar(bool visivel);
    bool Aberto() const { return Visible(); }
    void SetOnVisibleChange(std::function<void(bool)> h) { FOnVisibleChange = std::move(h); }

    // A new section at the end; the fields added next go into it.
    TLayout* Secao(const QString& name);
    // The fields, each under its caption (none for an empty one).
    TEdit* Texto(const QString& name, const QString& caption, int maxLength);
    // A read-only field that opens a picker when tapped; its clear button runs limpar.
    TEditBusca* Busca(const QString& name, const QString& caption, std::function<void()> abrir,
                      std::function<void()> limpar);
    TCampoEscolha* Escolha(const QString& name, const QString& caption, const QStringList& itens);
    // Two date fields with "ate" between them.
    std::pair<TCampoData*, TCampoData*> Periodo(const QString& inicio, const QString& fim, const QString& caption);
    TCaixaMarcacao* Marcacao(const QString& name, const QString& caption);
    TLabel* Rotulo(const QString& caption);

    TQKSpeedButton* btLimpar() const { return FbtLimpar; }
    TQKSpeedButton* btPesquisar() const { return FbtPesquisar; }
    TVertScrollBox* Rolagem() const { return FRolagem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Acomodar(TControl* campo, float altura);
    void Posicionar();

    QPointer<TControl> FPage;
    QPointer<TControl> FHost;
    TVertScrollBox* FRolagem;
    TLayout* FSecao = nullptr;
    TQKSpeedButton* FbtLimpar;
    TQKSpeedButton* FbtPesquisar;
    std::function<void(bool)> FOnVisibleChange;
};

// A clear button at the right end of an edit: a tap runs the handler.
void AdicionarBotaoLimpar(TEdit* edit, const QString& name, std::function<void()> limpar);
