#pragma once
// The base of every picker: a dialog over a host control that lists rows (a text, the row's code
// in the detail, a check mark), lets the user narrow them with the search field and hands the
// choice to the member's typed OK event; the picker never closes itself on OK, its caller does.
// User-interface thread only.
//
// A member is made in two steps (a base constructor cannot reach the member's FillStream): its
// constructor first calls CarregarConteudo, which loads the member's template and binds the list,
// the search field, OK, Cancel and the opening to the base's handlers under the member's
// TComportamentoPesquisa. Members then fill rows with ComecarItens / AdicionaItem /
// ConcluirItens, and deliver the choice in Entregar (TPesquisaOK below does it for the usual
// event shapes).

#include "library/uDialogs.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

class QIODevice;
class TEdit;
class TListBox;
class TListBoxItem;
class TQKListBox;
class TQuery;

// How the search field narrows the list at every keystroke.
enum class TFiltroPesquisa {
    fpNenhum,          // no filter as the user types (the search runs on demand)
    fpFiltrarRemarcar, // filter, uncheck everything, then check again the preselected rows
    fpSoFiltrar,       // filter only; check marks and the current row stay
    fpFiltrarPrimeira  // filter, uncheck everything, then check the first visible row
};

// What Cancel does.
enum class TCancelarPesquisa {
    cpFechar,               // remove the focus and close
    cpNotificar,            // onCancelClick, then empty; the handler decides whether to close
    cpFecharENotificar,     // remove the focus, hide the keyboard, close, onCancelClick, empty
    cpFecharDepoisNotificar // remove the focus, close, then onCancelClick
};

// Whether MultSelect gives several choices.
enum class TVariasEscolhas {
    veNao,     // always one choice
    veSim,     // with MultSelect each row toggles on its own and OK returns every checked row
    veSoMarcas // with MultSelect rows toggle on their own, but OK still returns the current row
};

// How Selecionado marks the rows as they are added.
enum class TPreselecao {
    ppIgnorada,
    ppListaCodigos,       // a row whose code is one of Selecao is checked
    ppListaETextoInteiro, // as above; a row whose code is the whole Selecionado becomes current
    ppListaDefineAtual,   // a row whose code is one of Selecao is checked and becomes current
    ppNaAbertura          // AtualizarSelecinados over the list when the dialog opens
};

// When, after filling, the first row is checked and becomes current.
enum class TPrimeiraLinha {
    plNunca,
    plHavendoLinhas,        // rows exist
    plSemSelecionado,       // rows exist and Selecionado is empty
    plSemSelecionadoOuZero, // rows exist and Selecionado is empty or "0"
    plSemEscolhaSimples     // no current row yet, rows exist, single choice, Selecionado empty
};

struct TComportamentoPesquisa {
    TFiltroPesquisa Filtro = TFiltroPesquisa::fpNenhum;
    TPreselecao Preselecao = TPreselecao::ppIgnorada;
    TPrimeiraLinha PrimeiraLinha = TPrimeiraLinha::plNunca;
    TVariasEscolhas VariasEscolhas = TVariasEscolhas::veNao;
    TCancelarPesquisa Cancelar = TCancelarPesquisa::cpFechar;
    // The warning when OK finds nothing chosen ("É necessário selecionar ... para continuar.").
    QString Aviso;
};

class TPesquisa : public TPopDialog {
    Q_OBJECT

public:
    explicit TPesquisa(TControl* AOwner);

    // The query the member lists; set by the caller before every opening; not owned.
    TQuery* SQLPesquisa() const { return FSQLPesquisa; }
    void setSQLPesquisa(TQuery* Value) { FSQLPesquisa = Value; }
    // The preselection as given: one code or several separated by "," (each may be quoted).
    const QString& Selecionado() const { return FSelecionado; }
    void setSelecionado(const QString& Value);
    // Selecionado split into its codes.
    const QStringList& Selecao() const { return FSelecao; }

    // Empties the list, the search field and the current row; also run on every close.
    virtual void Limpar();
    // Checks every row of the list whose code is one of Selecao; unchecks nothing.
    void AtualizarSelecinados(TListBox* ListBox);
    void setIsOpen(bool Value) override;

    const TNotifyEvent& onCancelClick() const { return FonCancelClick; }
    void setOnCancelClick(TNotifyEvent Value) { FonCancelClick = std::move(Value); }

    // The parts found in the content ("ListItens", "edtPesquisa"); nullptr before they are loaded.
    TQKListBox* Lista() const { return FLista; }
    TEdit* EditPesquisa() const { return FEditPesquisa; }
    // The row OK returns in single choice; -1 when there is none.
    int CheckedIndex() const { return FCheckedIndex; }
    // The "Pesquisar" button of search-on-demand members; nullptr in the others.
    TDialogButton* ButtonPesquisa() const { return FButtonPesquisa; }

protected:
    // A new stream holding the member's content template; none in the base.
    virtual std::unique_ptr<QIODevice> FillStream();
    // Loads FillStream's content and binds the parts and buttons under the behaviour (see above).
    void CarregarConteudo(const TComportamentoPesquisa& Comportamento);
    const TComportamentoPesquisa& Comportamento() const { return FComportamento; }
    // Adds the title-bar button "Pesquisar", which runs Pesquisar.
    void AdicionarBotaoPesquisar();

    // Fires OnPopup (the member's PesquisaPopup), then closes SQLPesquisa.
    void DoPopup() override;
    // What opening does; the base nothing.
    virtual void PesquisaPopup() {}
    // Fills the list from the member's source; the base nothing.
    virtual void Pesquisar() {}

    // Filling: empties the list and the current row and starts one batch update; every row
    // added is preselected as the behaviour says; ending applies the first-row rule.
    void ComecarItens();
    // Row: a member's own kind of row (taken over); a plain row when none.
    TListBoxItem* AdicionaItem(const QString& Text, const QString& Code, TListBoxItem* Row = nullptr);
    void ConcluirItens();
    void MarcarPrimeira(int Index = 0);
    void SetCheckedIndex(int Value) { FCheckedIndex = Value; }
    // Whether the code is one of Selecao.
    bool Preselecionado(const QString& Code) const;

    // Single choice: checks Item, makes it current and unchecks every other row; nothing when
    // the member allows several choices and MultSelect is set.
    virtual void UpdateCheck(TListBoxItem* Item, TListBox* ListBox);
    void FilterChangeTracking();
    // The current row; nullptr when there is none.
    TListBoxItem* LinhaAtual() const;
    // Every checked row, hidden ones included: codes quoted and names, each joined by ", ".
    void EscolhasMarcadas(QString& Codigos, QString& Nomes);

    virtual void ButtonOKPesquisaClick();
    virtual void ButtonCancelPesquisaClick();
    // Hands the choice to the member's OK event; false when no handler is assigned.
    virtual bool Entregar(const QString& Codigos, const QString& Nomes);
    // The member's warning, warning kind, OK button.
    void Avisar();
    void RemoverFoco();
    void FocarPesquisa();

private:
    void ListItemClick(TListBoxItem* Item);
    void ListChangeCheck(TListBoxItem* Item);
    void ComCheckDesligado(const std::function<void()>& Acao);
    bool VariasEscolhasAtivas() const;

    TQuery* FSQLPesquisa = nullptr;
    QString FSelecionado;
    QStringList FSelecao;
    TComportamentoPesquisa FComportamento;
    TQKListBox* FLista = nullptr;
    TEdit* FEditPesquisa = nullptr;
    TDialogButton* FButtonPesquisa = nullptr;
    int FCheckedIndex = -1;
    TNotifyEvent FonCancelClick;
};

// The usual OK event shapes: (Sender, code(s), text(s)) and (Sender, code(s)).
using TPesquisaCodigoTextoOK =
    std::function<void(QObject* Sender, const QString& Codigo, const QString& Texto)>;
using TPesquisaCodigoOK = std::function<void(QObject* Sender, const QString& Codigo)>;

// Gives a picker class its typed OK event, published as onOKClick.
template <class Base, class Evento> class TPesquisaOK : public Base {
public:
    using Base::Base;

    const Evento& onOKClick() const { return FonOKClick; }
    void setOnOKClick(Evento Value) { FonOKClick = std::move(Value); }

protected:
    bool Entregar(const QString& Codigos, const QString& Nomes) override {
        if (!FonOKClick)
            return false;
        if constexpr (std::is_invocable_v<Evento, QObject*, QString, QString>)
            FonOKClick(this, Codigos, Nomes);
        else
            FonOKClick(this, Codigos);
        return true;
    }

private:
    Evento FonOKClick;
};

// Die of a member: frees the one shared instance held in its unit global, when there is one,
// and empties the global.
template <class T> void DieInstancia(QPointer<T>& Global) {
    std::unique_ptr<T> instancia(Global.data());
    Global = nullptr;
}
