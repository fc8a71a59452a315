#include "lookups/uPesquisaModelosFiltros.h"

#include "library/fmx/ListBox.h"
#include "lookups/uEditBusca.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace {

constexpr float TamanhoFonte = 16;
constexpr float AlturaCampo = 30;
// A whole date and the calendar's drop-down button fit in the date boxes' width.
constexpr float FonteData = 13;

void RegistrarClasses() {
    Ui::RegisterClass<TEditBusca>();
    Ui::RegisterClass<TDateEdit>();
}

// The page of a filter template: a layout ("bg") with the top bar ("layTop") of the given height.
TLayout* Pagina(TLayout* modelo, float alturaTopo) {
    auto* bg = new TLayout(modelo);
    bg->SetStyleName("bg");
    bg->SetAlign(TAlignLayout::Client);
    bg->Margins()->Set(10, 0, 10, 0);
    auto* top = new TLayout(bg);
    top->SetStyleName("layTop");
    top->SetAlign(TAlignLayout::Top);
    top->SetHeight(alturaTopo);
    top->Padding()->Set(10, 0, 10, 0);
    ListaItens(bg);
    return top;
}

// A caption ending just before x, on the line at y.
void Rotulo(TLayout* barra, const QString& texto, float x, float y, float largura = 108) {
    auto* rotulo = new TLabel(barra);
    rotulo->SetText(texto);
    rotulo->SetFontSize(TamanhoFonte);
    rotulo->SetHorzTextAlign(TTextAlign::Trailing);
    rotulo->SetBounds(x - 4 - largura, y, largura, AlturaCampo);
}

template <class Campo>
Campo* NoLugar(Campo* campo, const QString& estilo, float x, float y, float largura,
               float fonte = TamanhoFonte) {
    campo->SetStyleName(estilo);
    campo->SetBounds(x, y, largura, AlturaCampo);
    campo->SetFontSize(fonte);
    return campo;
}

TLayout* CriarLayPesquisaCliente() {
    RegistrarClasses();
    TLayout* modelo = NovoModelo("layPesquisaCliente");
    modelo->SetSize(683, 188);
    TLayout* top = Pagina(modelo, 108);
    // Created in the tab order: code, tax number, city, group, name.
    Rotulo(top, "Código:", 477, 7);
    NoLugar(new TEdit(top), "edtCodigo", 477, 7, 180);
    Rotulo(top, "CPF/CNPJ:", 477, 40);
    NoLugar(new TEdit(top), "edtCNPJ", 477, 40, 180);
    Rotulo(top, "Cidade:", 72, 73);
    NoLugar(new TEditBusca(top), "cbCidade", 72, 73, 585);
    Rotulo(top, "Grupo:", 72, 40);
    NoLugar(new TEditBusca(top), "cbGrupo", 72, 40, 305);
    Rotulo(top, "Nome:", 72, 7);
    NoLugar(new TEdit(top), "edtNome", 72, 7, 305);
    return modelo;
}

TLayout* CriarLayPesquisaPedido() {
    RegistrarClasses();
    TLayout* modelo = NovoModelo("layPesquisaPedido");
    modelo->SetSize(755, 188);
    TLayout* top = Pagina(modelo, 76);
    // Created in the tab order: customer, number, code, client order number, first and last date.
    Rotulo(top, "Cliente:", 80, 6);
    NoLugar(new TEdit(top), "edtCliente", 80, 6, 417);
    Rotulo(top, "Núm. Pedido:", 616, 6);
    NoLugar(new TEdit(top), "edtNumero", 616, 6, 109);
    Rotulo(top, "Código:", 80, 41);
    NoLugar(new TEdit(top), "edtCodigo", 80, 41, 73);
    Rotulo(top, "N. Ped. Cli:", 248, 41);
    NoLugar(new TEdit(top), "edtNumPedCliente", 248, 41, 113);
    Rotulo(top, "Emissão entre:", 484, 41, 118);
    NoLugar(new TDateEdit(top), "edtEmissaoInicio", 484, 41, 109, FonteData);
    auto* e = new TLabel(top);
    e->SetText("e");
    e->SetHorzTextAlign(TTextAlign::Center);
    e->SetFontSize(TamanhoFonte);
    e->SetBounds(593, 41, 23, AlturaCampo);
    NoLugar(new TDateEdit(top), "edtEmissaoFim", 616, 41, 109, FonteData);
    return modelo;
}

} // namespace

TLayout* layPesquisaCliente() {
    static QPointer<TLayout> modelo;
    return Guardado(modelo, CriarLayPesquisaCliente);
}

TLayout* layPesquisaPedido() {
    static QPointer<TLayout> modelo;
    return Guardado(modelo, CriarLayPesquisaPedido);
}
