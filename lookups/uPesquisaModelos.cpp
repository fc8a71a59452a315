/*
 * Builds the hidden control trees that serve as picker templates and writes their content to a
 * stream. A template is made on first request through Guardado, whose creator calls NovoModelo,
 * which registers the streamable classes before any control exists. StreamDoModelo then saves the
 * template's first child, so a picker works on a copy. Controls are found later by style name, so
 * those names must stay in step with the pickers.
 */
#include "lookups/uPesquisaModelos.h"

#include "library/MaterialIcons.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uLayout.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>

namespace {

// The magnifier drawn at the end of the search field; it only marks the field.
class TLupaPesquisa final : public TControl {
    Q_OBJECT

public:
    // Hit testing is off so that the glyph doesn't take clicks meant for the search field under
    // it.
    explicit TLupaPesquisa(QWidget* parent = nullptr) : TControl(parent) { SetHitTest(false); }

protected:
    void Paint(QPainter& canvas) override {
        MaterialIcons::Draw(canvas, LocalRect(), "search", QColor(0x75, 0x75, 0x75));
    }
};

TEdit* CampoPesquisa(QWidget* parent) {
    auto* edit = new TEdit(parent);
    edit->SetStyleName("edtPesquisa");
    edit->SetHeight(30);
    edit->SetFontSize(15);
    auto* lupa = new TLupaPesquisa(edit);
    lupa->SetStyleName("lupa");
    lupa->SetWidth(28);
    lupa->SetAlign(TAlignLayout::Right);
    return edit;
}

} // namespace

// Without focus on the list, clicking a row leaves the keyboard in the search field.
TQKListBox* ListaItens(QWidget* parent) {
    auto* list = new TQKListBox(parent);
    list->SetStyleName("ListItens");
    list->SetAlign(TAlignLayout::Client);
    list->SetShowCheckboxes(true);
    list->setFocusPolicy(Qt::NoFocus);
    return list;
}

TLayout* NovoModelo(const char* nome) {
    RegistrarClassesPesquisa();
    auto* modelo = new TLayout(frmLayout());
    modelo->setObjectName(QString::fromLatin1(nome));
    modelo->SetSize(500, 460);
    modelo->SetVisible(false);
    return modelo;
}

namespace {

// "bg" must remain the first child of the template, because StreamDoModelo saves only that one.
TLayout* CriarLayPesquisa() {
    TLayout* modelo = NovoModelo("layPesquisa");
    auto* bg = new TRectangle(modelo);
    bg->SetStyleName("bg");
    bg->SetAlign(TAlignLayout::Client);
    bg->Margins()->Set(10, 0, 10, 0);
    bg->Fill()->SetColor(Qt::white);
    bg->Stroke()->SetKind(TBrushKind::None);
    auto* top = new TLayout(bg);
    top->SetStyleName("layTop");
    top->SetAlign(TAlignLayout::Top);
    top->SetHeight(40);
    top->Padding()->Set(10, 0, 10, 0);
    CampoPesquisa(top)->SetAlign(TAlignLayout::VertCenter);
    // Fills what the bar leaves: 460 - 40 = 420 high at the template's size.
    ListaItens(bg);
    return modelo;
}

TLayout* CriarLayPesquisaButton() {
    TLayout* modelo = NovoModelo("layPesquisaButton");
    auto* bg = new TLayout(modelo);
    bg->SetStyleName("bg");
    bg->SetAlign(TAlignLayout::Client);
    CampoPesquisa(bg)->SetAlign(TAlignLayout::Top);
    ListaItens(bg)->Margins()->SetTop(2);
    return modelo;
}

} // namespace

// QPointer becomes null if the layout is destroyed, so a later call builds a new one instead of
// returning a dangling pointer.
TLayout* Guardado(QPointer<TLayout>& guardado, TLayout* (*criar)()) {
    if (!guardado)
        guardado = criar();
    return guardado;
}

TLayout* layPesquisa() {
    static QPointer<TLayout> modelo;
    return Guardado(modelo, CriarLayPesquisa);
}

TLayout* layPesquisaButton() {
    static QPointer<TLayout> modelo;
    return Guardado(modelo, CriarLayPesquisaButton);
}

// The caller owns the buffer, opened for both writing here and reading afterwards.
std::unique_ptr<QIODevice> StreamDoModelo(TLayout* Modelo) {
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    // A template without a child is a programming error, as an index out of range.
    ComponentToStream(Modelo->Controls().at(0), *stream);
    return stream;
}

// Must live in this file, since TLupaPesquisa is visible only here.
void RegistrarClassesPesquisa() {
    RegisterLayoutClasses();
    Ui::RegisterClass<TEdit>();
    Ui::RegisterClass<TLupaPesquisa>();
}

#include "uPesquisaModelos.moc"
