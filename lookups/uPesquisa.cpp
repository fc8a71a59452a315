/*
 * Drives a pick-one-or-several dialog: loads its content, fills and filters the rows, keeps the
 * check marks consistent and hands over the choice on OK. A derived class states its variations in
 * a behaviour record, and the handlers here branch on that record instead of being rewritten. Two
 * pieces of state must agree, the rows' check marks and FCheckedIndex, which names the current row
 * by its position in the unfiltered list. Filling has to run as ComecarItens, AdicionaItem for
 * each row, then ConcluirItens. Closing empties the list, so an opening starts without the rows of
 * the last one.
 */
#include "lookups/uPesquisa.h"

#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uCodigosEscolhidos.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <QIODevice>

namespace {

// Only A-Z fold: the filter leaves accented capitals as they are, as the pickers always did.
QChar DobrarAscii(QChar c) {
    return c >= 'A' && c <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c;
}

QString DobrarAscii(const QString& texto) {
    QString dobrado(texto);
    for (QChar& c : dobrado)
        c = DobrarAscii(c);
    return dobrado;
}

// Whether the text, folded, holds the folded search text; run on every row at every keystroke,
// so it folds as it compares instead of copying the row's text.
bool ContemDobrado(const QString& texto, const QString& dobrada) {
    // Negative when the search is longer than the text (3 - 5 = -2), so the loop does not run and
    // the answer is false. This needs the signed type.
    const qsizetype fim = texto.size() - dobrada.size();
    for (qsizetype i = 0; i <= fim; ++i) {
        qsizetype j = 0;
        while (j < dobrada.size() && DobrarAscii(texto[i + j]) == dobrada[j])
            ++j;
        if (j == dobrada.size())
            return true;
    }
    return false;
}

// Keeps the rows whose text holds the search text, ignoring the case of A-Z.
TQKListBox::TFilterPredicate Predicado(const QString& busca) {
    // Blanks around the search are dropped, so a trailing space typed before the next word does
    // not hide rows.
    const QString dobrada = DobrarAscii(busca.trimmed());
    // A blank search gives an empty predicate, the same value EscolhasMarcadas sets to lift the
    // filter.
    if (dobrada.isEmpty())
        return {};
    return [dobrada](const QString& texto) { return ContemDobrado(texto, dobrada); };
}

constexpr float AlturaLinha = 70;

} // namespace

TPesquisa::TPesquisa(TControl* AOwner) : TPopDialog(AOwner) {
    // Runs in the base constructor, and so before a derived constructor can call CarregarConteudo
    // to build the content from its template.
    RegistrarClassesPesquisa();
}

std::unique_ptr<QIODevice> TPesquisa::FillStream() {
    return nullptr;
}

void TPesquisa::CarregarConteudo(const TComportamentoPesquisa& Comportamento) {
    FComportamento = Comportamento;
    if (std::unique_ptr<QIODevice> stream = FillStream())
        ComponentFromStream(*stream, RectContents());
    FLista = FindComponentByStyle<TQKListBox>(RectContents(), "ListItens");
    FEditPesquisa = FindComponentByStyle<TEdit>(RectContents(), "edtPesquisa");
    if (FLista) {
        FLista->SetOnItemClick([this](QObject*, TListBoxItem* item) { ListItemClick(item); });
        FLista->SetOnChangeCheck([this](QObject*, TListBoxItem* item) { ListChangeCheck(item); });
    }
    ButtonCancel()->SetOnClick([this](QObject*) { ButtonCancelPesquisaClick(); });
    ButtonOK()->SetOnClick([this](QObject*) { ButtonOKPesquisaClick(); });
    SetOnPopup([this](QObject*) { PesquisaPopup(); });
    // With fpNenhum the field gets no change handler; its text then matters only to a search the
    // user starts.
    if (FEditPesquisa && FComportamento.Filtro != TFiltroPesquisa::fpNenhum) {
        FEditPesquisa->SetOnChange([this](QObject*) { FilterChangeTracking(); });
        // Run once by hand so that the list's filter agrees with whatever text the template put in
        // the field.
        FilterChangeTracking();
    }
}

void TPesquisa::AdicionarBotaoPesquisar() {
    FButtonPesquisa = AddButton("Pesquisar", TButtonSide::bsRight);
    FButtonPesquisa->SetOnClick([this](QObject*) { Pesquisar(); });
}

// Both forms are stored together: some rules compare the whole text, others look a code up among
// the separated ones.
void TPesquisa::setSelecionado(const QString& Value) {
    FSelecionado = Value;
    FSelecao = SepararCodigos(Value);
}

bool TPesquisa::Preselecionado(const QString& Code) const {
    return FSelecao.contains(Code);
}

void TPesquisa::Limpar() {
    if (FLista)
        FLista->Clear();
    // The index goes with the rows; left behind, it would point LinhaAtual at an unrelated row
    // after the next filling.
    FCheckedIndex = -1;
    if (FEditPesquisa)
        FEditPesquisa->SetText("");
}

void TPesquisa::AtualizarSelecinados(TListBox* ListBox) {
    for (TListBoxItem* row : ListBoxRows(*ListBox))
        if (Preselecionado(row->Detail()))
            row->SetIsChecked(true);
}

void TPesquisa::setIsOpen(bool Value) {
    TPopDialog::setIsOpen(Value);
    if (!Value)
        Limpar();
}

void TPesquisa::DoPopup() {
    TPopDialog::DoPopup();
    // Closed only after the opening handler has run, since that handler may still be reading the
    // query to fill the rows.
    if (FSQLPesquisa)
        FSQLPesquisa->Close();
}

void TPesquisa::ComecarItens() {
    FLista->Clear();
    FCheckedIndex = -1;
    // Opens a batch that ConcluirItens ends. A filling that can throw must still reach
    // ConcluirItens, as TPesquisaBanco does.
    FLista->BeginUpdateRows();
}

TListBoxItem* TPesquisa::AdicionaItem(const QString& Text, const QString& Code, TListBoxItem* Row) {
    TListBoxItem* row = Row ? Row : new TListBoxItem;
    row->SetSelectable(false);
    row->SetHeight(AlturaLinha);
    row->SetStyleLookup("listboxitemnodetail");
    row->SetText(Text);
    row->SetWidth(FLista->Width());
    row->SetAlign(TAlignLayout::Top);
    row->SetDetail(Code);
    FLista->AddFilteredItem(row);
    // Done after the row has joined the list, because Index() is its position there.
    switch (FComportamento.Preselecao) {
    case TPreselecao::ppListaCodigos:
    case TPreselecao::ppListaETextoInteiro:
    case TPreselecao::ppListaDefineAtual:
        if (Preselecionado(Code)) {
            row->SetIsChecked(true);
            // The last match wins: with codes 3 and 7 selected and rows 3, 5, 7 added in that
            // order, the index becomes 0 and then 2.
            if (FComportamento.Preselecao == TPreselecao::ppListaDefineAtual)
                FCheckedIndex = row->Index();
        }
        // A Selecionado of "3,7" checks both rows above but equals neither code, so this branch
        // names no current row; a plain "7" does.
        if (FComportamento.Preselecao == TPreselecao::ppListaETextoInteiro && !FSelecionado.isEmpty() &&
            Code == FSelecionado) {
            row->SetIsChecked(true);
            FCheckedIndex = row->Index();
        }
        break;
    case TPreselecao::ppIgnorada:
    case TPreselecao::ppNaAbertura:
        break;
    }
    return row;
}

void TPesquisa::ConcluirItens() {
    // Comes before the return for an empty list, so the batch is ended in that case too.
    FLista->EndUpdateRows();
    if (FLista->Count() == 0)
        return;
    bool primeira = false;
    switch (FComportamento.PrimeiraLinha) {
    case TPrimeiraLinha::plNunca:
        break;
    case TPrimeiraLinha::plHavendoLinhas:
        primeira = true;
        break;
    case TPrimeiraLinha::plSemSelecionado:
        primeira = FSelecionado.isEmpty();
        break;
    case TPrimeiraLinha::plSemSelecionadoOuZero:
        primeira = FSelecionado.isEmpty() || FSelecionado == "0";
        break;
    case TPrimeiraLinha::plSemEscolhaSimples:
        primeira = FCheckedIndex < 0 && !MultSelect() && FSelecionado.isEmpty();
        break;
    }
    if (primeira)
        MarcarPrimeira();
}

// Marks the row at whatever index is given, not just the first, and does not itself uncheck the
// others; callers clear old marks beforehand where that matters.
void TPesquisa::MarcarPrimeira(int Index) {
    TListBoxItem* row = FLista->ListItems(Index);
    if (!row)
        return;
    FCheckedIndex = Index;
    row->SetIsChecked(true);
}

// True for veSoMarcas as well as veSim. ButtonOKPesquisaClick tests veSim alone, as only that one
// returns several rows.
bool TPesquisa::VariasEscolhasAtivas() const {
    return MultSelect() && FComportamento.VariasEscolhas != TVariasEscolhas::veNao;
}

void TPesquisa::UpdateCheck(TListBoxItem* Item, TListBox* ListBox) {
    if (VariasEscolhasAtivas() || !Item || !ListBox)
        return;
    // Set rather than toggled: clicking the checked row of a single choice leaves it checked, so a
    // choice can be moved but not cleared by a click.
    Item->SetIsChecked(true);
    FCheckedIndex = Item->Index();
    for (TListBoxItem* row : ListBoxRows(*ListBox))
        if (row != Item)
            row->SetIsChecked(false);
}

// Takes the check handler off the list while Acao changes marks, so those changes do not come back
// through ListChangeCheck into UpdateCheck. The handler found in place is put back, whether it is
// the base's, a derived class's or none. FLista must not be null.
void TPesquisa::ComCheckDesligado(const std::function<void()>& Acao) {
    TListBox::TItemEvent handler = FLista->OnChangeCheck();
    FLista->SetOnChangeCheck({});
    Acao();
    FLista->SetOnChangeCheck(std::move(handler));
}

void TPesquisa::ListItemClick(TListBoxItem* Item) {
    ComCheckDesligado([&] { UpdateCheck(Item, FLista); });
}

void TPesquisa::ListChangeCheck(TListBoxItem* Item) {
    ComCheckDesligado([&] { UpdateCheck(Item, FLista); });
}

void TPesquisa::FilterChangeTracking() {
    if (!FLista || !FEditPesquisa)
        return;
    const TFiltroPesquisa forma = FComportamento.Filtro;
    // With several choices the user's own check marks survive the typing: the filter must not
    // drop a choice the user made before narrowing the list to find the next one.
    const bool desmarcar = forma == TFiltroPesquisa::fpFiltrarPrimeira ||
                           (forma == TFiltroPesquisa::fpFiltrarRemarcar && !VariasEscolhasAtivas());
    if (desmarcar)
        ComCheckDesligado([&] {
            FCheckedIndex = -1;
            for (TListBoxItem* row : ListBoxRows(*FLista))
                row->SetIsChecked(false);
        });
    FLista->SetFilterPredicate(Predicado(FEditPesquisa->Text()));
    if (forma == TFiltroPesquisa::fpFiltrarRemarcar) {
        // The check handler is attached again by this point, unlike during the unchecking above.
        AtualizarSelecinados(FLista);
    } else if (forma == TFiltroPesquisa::fpFiltrarPrimeira) {
        // The first row the user can see, not one the filter hides.
        const QList<TListBoxItem*> rows = ListBoxRows(*FLista);
        // Counts hidden rows too, as MarcarPrimeira expects a position in the whole list: with
        // Ana, Bruno, Bia and the search "bi", row 2 is marked. If no row is accepted, the index
        // stays -1 and there is no current row.
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (FLista->Accepts(rows[i])) {
                MarcarPrimeira(int(i));
                break;
            }
    }
}

TListBoxItem* TPesquisa::LinhaAtual() const {
    return FLista && FCheckedIndex >= 0 ? FLista->ListItems(FCheckedIndex) : nullptr;
}

// Codes and names are collected in the same pass, so the two lists match position by position in
// row order. The list is left unfiltered afterwards.
void TPesquisa::EscolhasMarcadas(QString& Codigos, QString& Nomes) {
    FLista->SetFilterPredicate({});
    QStringList codigos, nomes;
    for (const TListBoxItem* row : ListBoxRows(*FLista))
        if (row->IsChecked()) {
            codigos.append(row->Detail());
            nomes.append(row->Text());
        }
    Codigos = JuntarCodigos(codigos);
    Nomes = nomes.join(", ");
}

void TPesquisa::ButtonOKPesquisaClick() {
    // Under veSim without MultSelect, control falls through to the single-choice path below.
    if (MultSelect() && FComportamento.VariasEscolhas == TVariasEscolhas::veSim) {
        QString codigos, nomes;
        EscolhasMarcadas(codigos, nomes);
        // Entregar is not called without a code. A missing OK handler makes it return false, which
        // ends in the same warning as an empty choice.
        if (codigos.isEmpty() || !Entregar(codigos, nomes))
            Avisar();
        return;
    }
    const TListBoxItem* atual = LinhaAtual();
    if (!atual || !Entregar(atual->Detail(), atual->Text()))
        Avisar();
}

bool TPesquisa::Entregar(const QString&, const QString&) {
    return false;
}

void TPesquisa::Avisar() {
    MessageBoxSys(FComportamento.Aviso, TMsgDlgType::mtWarning, mbOK);
}

void TPesquisa::ButtonCancelPesquisaClick() {
    // The handlers may free the picker (Die); nothing of it is touched after they ran.
    QPointer<TPesquisa> self(this);
    // A copy, because freeing the picker from inside the handler would destroy the member while it
    // is still running.
    const TNotifyEvent cancelar = FonCancelClick;
    switch (FComportamento.Cancelar) {
    case TCancelarPesquisa::cpFechar:
        RemoverFoco();
        setIsOpen(false);
        break;
    case TCancelarPesquisa::cpNotificar:
        if (cancelar)
            cancelar(this);
        if (self)
            Limpar();
        break;
    case TCancelarPesquisa::cpFecharENotificar:
        RemoverFoco();
        HideKeyboard();
        // Closing comes first and already runs Limpar, so the handler finds an emptied picker.
        setIsOpen(false);
        if (cancelar)
            cancelar(this);
        if (self)
            Limpar();
        break;
    case TCancelarPesquisa::cpFecharDepoisNotificar:
        RemoverFoco();
        setIsOpen(false);
        if (cancelar)
            cancelar(this);
        // No Limpar here: setIsOpen(false) did it, and the picker may be gone by now.
        break;
    }
}

void TPesquisa::RemoverFoco() {
    // Acts on whichever widget of the application holds the focus, not just those of the picker;
    // there may be none.
    if (QWidget* focado = QApplication::focusWidget())
        focado->clearFocus();
}

void TPesquisa::FocarPesquisa() {
    if (FEditPesquisa)
        FEditPesquisa->SetFocus();
}
