/*
 * Edits the instalments of an order in rows of its own, and writes them to the order only on OK.
 * Abrir fills the rows from the order; Gerar replaces them with days computed from the quantity,
 * the interval and the average term; each row's days can then be changed by hand. OK checks the
 * rows against the average term and rebuilds the order's list, while Cancel throws the rows away.
 * FParcelaItens holds the rows in order, and Reposicionar numbers and places them after each
 * change.
 */
#include "sales/uPopParcelas.h"

#include "data/uPedido.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/VertScrollBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "library/uLayout.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Rectangle.h"
#include "sales/uResumoRegras.h"

#include <QPointer>
#include <cmath>

namespace {

TQKNumberEdit* CampoNumero(QWidget* parent, const QString& estilo) {
    auto* edit = new TQKNumberEdit(parent);
    edit->SetStyleName(estilo);
    edit->SetDecimalPlaces(0);
    edit->SetFontSize(17);
    edit->SetTextAlign(TTextAlign::Trailing);
    return edit;
}

TLabel* Rotulo(QWidget* parent, const QString& texto, float largura) {
    auto* rotulo = new TLabel(parent);
    rotulo->SetText(texto);
    rotulo->SetFontSize(17);
    rotulo->SetAlign(TAlignLayout::Left);
    rotulo->SetWidth(largura);
    return rotulo;
}

// The pop-up's content: the two numbers over the list of rows.
TLayout* MontarParcelasPedido(QWidget* parent) {
    auto* raiz = new TLayout(parent);
    raiz->SetStyleName("layParcelasPedido");
    raiz->SetAlign(TAlignLayout::Client);
    raiz->Padding()->Set(12, 8, 12, 4);
    // Adds one labelled number line. The field is not returned: the pop-up finds it later by the
    // style name given here, so the two must agree.
    const auto linha = [raiz](const QString& rotulo, const QString& estilo) {
        auto* l = new TLayout(raiz);
        l->SetAlign(TAlignLayout::Top);
        l->SetHeight(40);
        Rotulo(l, rotulo, 220);
        TQKNumberEdit* edit = CampoNumero(l, estilo);
        edit->SetAlign(TAlignLayout::Left);
        edit->SetWidth(110);
        edit->Margins()->Set(0, 4, 0, 4);
    };
    linha("Quantidade de parcelas:", "edtQtdeParcelas");
    linha("Intervalo de dias:", "edtIntervaloDias");
    auto* lista = new TQKVertScrollBox(raiz);
    lista->SetStyleName("layParcelasItens");
    lista->SetAlign(TAlignLayout::Client);
    lista->Margins()->SetTop(6);
    return raiz;
}

TLayout* MontarParcelaItem(QWidget* parent) {
    auto* raiz = new TLayout(parent);
    raiz->SetStyleName("layParcelaItem");
    raiz->SetAlign(TAlignLayout::Client);
    auto* rotulo = Rotulo(raiz, "Parcela", 150);
    rotulo->SetStyleName("lblNumParcela");
    TQKNumberEdit* dias = CampoNumero(raiz, "edtDiasParcela");
    dias->SetAlign(TAlignLayout::Left);
    dias->SetWidth(110);
    dias->Margins()->Set(0, 5, 8, 5);
    Rotulo(raiz, "dias", 60);
    return raiz;
}

// Builds a hidden template on the first call and returns the same one afterwards. The guarded
// pointer turns null if the template is destroyed, for instance with its parent form, and the next
// call builds another.
TLayout* Modelo(QPointer<TLayout>& guardado, const char* nome, float w, float h, TLayout* (*montar)(QWidget*)) {
    if (!guardado) {
        guardado = new TLayout(frmLayout());
        guardado->setObjectName(nome);
        guardado->SetSize(w, h);
        guardado->SetVisible(false);
        montar(guardado);
    }
    return guardado;
}

} // namespace

TLayout* layParcelasPedido() {
    static QPointer<TLayout> modelo;
    return Modelo(modelo, "layParcelasPedido", 500, 256, MontarParcelasPedido);
}

TLayout* layParcelaItem() {
    static QPointer<TLayout> modelo;
    return Modelo(modelo, "layParcelaItem", 460, TParcelaItem::Altura, MontarParcelaItem);
}

// ---- Row

TParcelaItem::TParcelaItem(QWidget* AOwner) : TLayout(AOwner) {
    SetHeight(Altura);
    // Each row builds its own controls with the function that also fills the layParcelaItem
    // template, so a change there reaches both.
    TLayout* conteudo = MontarParcelaItem(this);
    FNumParcela = FindComponentByStyle<TLabel>(conteudo, "lblNumParcela");
    FDias = FindComponentByStyle<TQKNumberEdit>(conteudo, "edtDiasParcela");
}

int TParcelaItem::getDias() const {
    // Drops the fraction towards zero, so 30.9 counts as 30 days; a row without its field counts
    // as 0.
    return FDias ? int(std::trunc(FDias->Value())) : 0;
}

void TParcelaItem::setDias(qint64 Value) {
    if (FDias)
        FDias->SetValue(double(Value));
}

void TParcelaItem::setNumParcela(int Value) {
    FNumParcelaValue = Value;
    FNumParcela->SetText("Parcela " + QString::number(Value));
}

// ---- Pop-up

TPopParcelas::TPopParcelas(TControl* AOwner) : TPopDialog(AOwner) {
    setObjectName("popParcelas");
    Title()->SetText("Parcelas");
    Title()->SetVisible(true);
    RectJanela()->SetSize(500, 300);
    TLayout* conteudo = MontarParcelasPedido(RectContents());
    FedtQtdeParcelas = FindComponentByStyle<TQKNumberEdit>(conteudo, "edtQtdeParcelas");
    FedtIntervaloDias = FindComponentByStyle<TQKNumberEdit>(conteudo, "edtIntervaloDias");
    FlayParcelasItens = FindComponentByStyle<TQKVertScrollBox>(conteudo, "layParcelasItens");
    // An inner layout carries the rows, and its height is set from their number; that height is
    // what the scroll box has to scroll.
    FConteudoItens = new TLayout(FlayParcelasItens);
    FConteudoItens->SetAlign(TAlignLayout::Top);
    FConteudoItens->SetHeight(0);
    FButtonGerar = AddButton("Gerar", TButtonSide::bsRight);
    FButtonGerar->setObjectName("ButtonGerar");
    FButtonGerar->SetOnClick([this](QObject*) { ButtonGerarClick(); });
    // Both handlers close the pop-up themselves at their end, so a refused check leaves it open
    // with the rows as they were.
    ButtonOK()->SetOnClick([this](QObject*) { ButtonOKParcelasClick(); });
    ButtonCancel()->SetOnClick([this](QObject*) { ButtonCancelParcelasClick(); });
}

// Keeps the pointer to the order, which must live while the pop-up is in use. A null order is
// accepted and opens an empty list with quantity 0.
void TPopParcelas::Abrir(TPedido* Pedido, double PrazoMedio, TControl* Owner) {
    FPedido = Pedido;
    FPrazoMedio = PrazoMedio;
    // The pop-up can be opened again, so rows of the previous opening go first.
    RemoverParcelas();
    FedtQtdeParcelas->SetValue(Pedido ? Pedido->FParcelas->Count() : 0);
    FedtIntervaloDias->SetValue(0);
    setLayout(Owner);
    if (Pedido)
        for (const auto& parcela : *Pedido->FParcelas)
            AdicionarParcela(parcela->FDias);
    Popup();
}

void TPopParcelas::AdicionarParcela(qint64 Dias) {
    auto* item = new TParcelaItem(FConteudoItens);
    // Given the current width before the anchors are set, so that the row then follows the list on
    // both sides.
    item->SetWidth(FConteudoItens->Width());
    item->SetAnchors(Ui::akLeft | Ui::akTop | Ui::akRight);
    item->setDias(Dias);
    FParcelaItens.append(item);
    Reposicionar();
}

void TPopParcelas::RemoverParcelas() {
    // Deletion is deferred, so the rows are also detached from the list to disappear at once.
    // Scheduling all of them before detaching leaves none without an owner to free it.
    for (TParcelaItem* item : FParcelaItens)
        item->deleteLater();
    for (TParcelaItem* item : FParcelaItens)
        item->SetParent(nullptr);
    FParcelaItens.clear();
    Reposicionar();
}

void TPopParcelas::Reposicionar() {
    // With three rows the content is three times Altura high; they start at 0, Altura and twice
    // Altura, and are numbered 1 to 3.
    FConteudoItens->SetHeight(TParcelaItem::Altura * float(FParcelaItens.size()));
    for (int k = 0; k < FParcelaItens.size(); ++k) {
        FParcelaItens[k]->setNumParcela(k + 1);
        FParcelaItens[k]->SetBounds(0, TParcelaItem::Altura * float(k), FConteudoItens->Width(),
                                    TParcelaItem::Altura);
    }
}

void TPopParcelas::ButtonGerarClick() {
    // Tests the whole part, as GerarParcelas uses it: 0.9 counts as 0 and is refused.
    if (std::trunc(FedtQtdeParcelas->Value()) <= 0) {
        MessageBoxSys("Erro ao gerar as parcelas. A quantidade deve ser maior que zero.", TMsgDlgType::mtError,
                      mbOK);
        return;
    }
    // With no rows there is nothing to lose, so no confirmation is asked.
    if (FParcelaItens.isEmpty()) {
        GerarParcelas();
        return;
    }
    // The answer arrives in a callback, by which time the pop-up may be gone.
    QPointer<TPopParcelas> self(this);
    MessageBoxSys("Esta operação irá excluir as parcelas atuais para gerar as novas. Deseja continuar?",
                  TMsgDlgType::mtConfirmation, mbYes | mbNo, [self](TModalResult r) {
                      if (self && r == mrYes)
                          self->GerarParcelas();
                  });
}

void TPopParcelas::GerarParcelas() {
    // The rows go before the numbers are checked, so a refusal leaves the list empty and OK will
    // not pass until a generation succeeds. The order's own instalments are not touched.
    RemoverParcelas();
    // Typed numbers beyond what an int holds are refused like any too large quantity.
    const double qtde = std::trunc(FedtQtdeParcelas->Value());
    const double intervalo = std::trunc(FedtIntervaloDias->Value());
    try {
        // Compared while still doubles, because converting a value such as 3e9 to an int that
        // cannot hold it is undefined. The interval is limited on both sides of zero.
        if (qtde > MaxParcelas || std::abs(intervalo) > 1e6)
            throw Exception(
                "Erro ao gerar as parcelas. Diminua a quantidade de parcelas ou o intervalo de dias.");
        // The whole list of days is computed before the first row is added, so an exception raised
        // by the calculation leaves no partial list.
        for (qint64 dias : GerarDiasParcelas(int(qtde), int(intervalo), FPrazoMedio))
            AdicionarParcela(dias);
    } catch (const Exception& e) {
        // Shows both the refusal above and an exception raised by GerarDiasParcelas.
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
    }
}

// All checks come before the order is changed, so a refusal leaves its instalments intact.
void TPopParcelas::ButtonOKParcelasClick() {
    if (FParcelaItens.isEmpty()) {
        MessageBoxSys("É necessário gerar ao menos uma parcela para continuar.", TMsgDlgType::mtError, mbOK);
        return;
    }
    QList<int> dias;
    // Read from the fields, so days typed over the generated ones are what is checked and saved.
    for (TParcelaItem* item : FParcelaItens)
        dias.append(item->getDias());
    if (!MediaParcelasAceita(dias, FPrazoMedio)) {
        MessageBoxSys("A média dos prazos deve ser de até " + FloatToStr(FPrazoMedio) + " dias",
                      TMsgDlgType::mtError, mbOK);
        return;
    }
    if (FPedido) {
        // The list is rebuilt rather than updated, in row order. Only FDias is carried over;
        // whatever else a previous instalment held is lost.
        FPedido->FParcelas->Clear();
        for (int d : dias) {
            auto parcela = std::make_unique<TParcela>();
            parcela->FDias = d;
            FPedido->FParcelas->Add(std::move(parcela));
        }
    }
    setIsOpen(false);
}

void TPopParcelas::ButtonCancelParcelasClick() {
    // Looks at the order, not at the rows: five rows generated but not confirmed on an order that
    // has none still block Cancel. A missing order blocks it too.
    if (!FPedido || FPedido->FParcelas->Count() == 0) {
        MessageBoxSys("Não é possível cancelar. Deve ser gerada ao menos uma parcela para este pedido.",
                      TMsgDlgType::mtError, mbOK);
        return;
    }
    // Discards the rows with any typed days; the order keeps what it had when the pop-up opened.
    RemoverParcelas();
    setIsOpen(false);
}
