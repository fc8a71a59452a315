// One personalisation row of the item editor, with its material and colour pickers.

#include "sales/uPopupResumoItem.h"

#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "shell/uCaixaMarcacao.h"

namespace {

// A picker's code as one value: the single choice may come back quoted.
QString SemAspas(QString codigo) {
    // Takes off one pair of quotes after trimming, so '12' with its quotes becomes 12. The length
    // test keeps a lone quote from counting as both the opening and the closing one.
    codigo = codigo.trimmed();
    if (codigo.size() >= 2 && codigo.startsWith('\'') && codigo.endsWith('\''))
        codigo = codigo.mid(1, codigo.size() - 2);
    return codigo;
}

// A name that is not found is skipped, so a misspelt one shows only as a control left out of
// place.
void Posicionar(QWidget* raiz, const char* nome, float x, float y, float w, float h) {
    if (TControl* c = FindComponentByStyle(raiz, QString::fromLatin1(nome)))
        c->SetBounds(x, y, w, h);
}

} // namespace

// Builds the row from the shared layout and finds its controls by style name. Each field and the
// button beside it share one handler, so both ways of opening a picker behave alike. MainLayout is
// where the pickers open; without it the clicks do nothing.
TPersonalizacaoItem::TPersonalizacaoItem(QWidget* AOwner, TControl* MainLayout)
    : TLayout(AOwner), FMainLayout(MainLayout) {
    TLayout* modelo = CriarLayPersonalizacao(this);
    modelo->SetAlign(TAlignLayout::Client);
    SetHeight(RowHeight);
    FTipo = FindComponentByStyle<TLabel>(this, "lblTipo");
    FIdentificacao = FindComponentByStyle<TLabel>(this, "lblIdentificacao");
    FComboMaterial = FindComponentByStyle<TEdit>(this, "comboMaterial");
    FComboCor = FindComponentByStyle<TEdit>(this, "comboCor");
    const auto material = [this](QObject*) { MaterialClick(); };
    const auto cor = [this](QObject*) { CorClick(); };
    // The fields are read-only: taking the focus (a tap) opens their picker.
    FComboMaterial->SetOnEnter(material);
    FComboCor->SetOnEnter(cor);
    FindComponentByStyle(this, "comboMaterialBtn")->SetOnClick(material);
    FindComponentByStyle(this, "comboCorBtn")->SetOnClick(cor);
    modelo->SetOnResize([modelo](QObject*) {
        // Two equal halves with 12 units at each side and between them, so the three gaps would be
        // 36 but the halves share w - 24. At w = 524, metade is 250: the left half ends its texts
        // at 250, the right one starts at 274 and its identification ends at 512.
        const float w = modelo->Width();
        const float metade = (w - 24) / 2;
        Posicionar(modelo, "txtTipo", 12, 4, 44, 24);
        Posicionar(modelo, "lblTipo", 58, 4, metade - 58, 24);
        Posicionar(modelo, "txtIdentificacao", 12 + metade + 12, 4, 60, 24);
        Posicionar(modelo, "lblIdentificacao", 12 + metade + 74, 4, metade - 74, 24);
        Posicionar(modelo, "txtMaterial", 12, 32, 80, 28);
        Posicionar(modelo, "comboMaterial", 94, 32, metade - 94 - 32, 28);
        Posicionar(modelo, "comboMaterialBtn", metade - 28, 34, 24, 24);
        Posicionar(modelo, "txtCor", 12 + metade + 12, 32, 40, 28);
        Posicionar(modelo, "comboCor", 12 + metade + 54, 32, metade - 54 - 32, 28);
        Posicionar(modelo, "comboCorBtn", w - 40, 34, 24, 24);
    });
}

// C locks the material and M locks the colour; any other code leaves both open, and one that is
// not known is shown as it is. With C the user cannot pick a material, yet CorClick and Preenchida
// still need one, so it has to come through setMaterial.
void TPersonalizacaoItem::setTipo(const QString& Value) {
    FTipoCodigo = Value;
    const bool cor = Value == "C";
    const bool material = Value == "M";
    FTipo->SetText(cor ? "COR" : material ? "MATERIAL" : Value == "A" ? "MATERIAL E COR" : Value);
    FComboMaterial->setEnabled(!cor);
    FindComponentByStyle(this, "comboMaterialBtn")->setEnabled(!cor);
    FComboCor->setEnabled(!material);
    FindComponentByStyle(this, "comboCorBtn")->setEnabled(!material);
}

void TPersonalizacaoItem::setIdentificacao(const QString& Value) {
    FIdentificacao->SetText(Value);
}

// The result points into the list behind FMateriais and is good only while that list stays
// unchanged. Null means no list or no such code.
const TMaterial* TPersonalizacaoItem::AcharMaterial(int Code) const {
    if (!FMateriais)
        return nullptr;
    for (const TMaterial& material : *FMateriais)
        if (material.FCodigo == Code)
            return &material;
    return nullptr;
}

// Clears the colour, since colours belong to a material, so call this before setCor. A code
// missing from the list is still kept in FMaterial, but the field stays empty.
void TPersonalizacaoItem::setMaterial(int Code) {
    FMaterial = Code;
    FCor.clear();
    FComboCor->SetText(QString());
    FMaterialObj = AcharMaterial(Code);
    FComboMaterial->SetText(FMaterialObj ? FMaterialObj->FDescricao : QString());
}

// Looks the description up in the current FMaterialObj. The code is stored even when no colour
// matches, and then only the empty text tells that it was not found.
void TPersonalizacaoItem::setCor(const QString& Code) {
    FCor = Code;
    QString texto;
    if (FMaterialObj)
        for (const TCor& cor : FMaterialObj->FCores)
            if (cor.FCodigo == Code) {
                texto = cor.FDescricao;
                break;
            }
    FComboCor->SetText(texto);
}

QString TPersonalizacaoItem::MaterialText() const {
    return FComboMaterial->Text();
}

QString TPersonalizacaoItem::CorText() const {
    return FComboCor->Text();
}

// Judges by the texts shown, not by the codes, so a stored code without a description counts as
// not filled.
bool TPersonalizacaoItem::Preenchida() const {
    // A material-only part offers no colour to choose.
    if (FTipoCodigo == "M")
        return !MaterialText().isEmpty();
    return !MaterialText().isEmpty() && !CorText().isEmpty();
}

void TPersonalizacaoItem::MaterialClick() {
    if (!FComboMaterial->isEnabled() || !FMainLayout)
        return;
    // One picker is created at first need and reused by later openings from whichever row, so the
    // layout, selection, list and OK handler are set again each time.
    if (!PesquisaMateriais)
        PesquisaMateriais = new TPesquisaMateriais(FMainLayout, QString());
    TPesquisaMateriais& pesquisa = *PesquisaMateriais;
    pesquisa.setLayout(FMainLayout);
    pesquisa.setMultSelect(false);
    // Zero or a negative code means no material yet, and the picker opens with nothing selected.
    pesquisa.setSelecionado(FMaterial > 0 ? QString::number(FMaterial) : QString());
    pesquisa.Limpar();
    pesquisa.setMateriais(FMateriais);
    // The row may be deleted while the picker is open; the guarded pointer then turns null and the
    // handler only closes and empties the picker.
    QPointer<TPersonalizacaoItem> self(this);
    pesquisa.setOnOKClick([self](QObject* Sender, const QString& Codigo, const QString& Texto) {
        auto* picker = static_cast<TPesquisaMateriais*>(Sender);
        if (self) {
            // The focus is given up because the picker opens on entering the field: a field that
            // kept it would not be entered by the next tap.
            self->FComboMaterial->ClearFocus();
            HideKeyboard();
        }
        picker->setIsOpen(false);
        if (self) {
            // Held aside before the material changes, to be looked up again among the colours of
            // the new one.
            const QString corAntes = self->FCor;
            self->FMaterial = SemAspas(Codigo).toInt();
            self->FMaterialObj = self->AcharMaterial(self->FMaterial);
            self->FComboMaterial->SetText(self->FMaterialObj ? self->FMaterialObj->FDescricao : Texto);
            // The colour stays only where the new material offers the same colour.
            self->setCor(corAntes);
            // setCor keeps a code it cannot find, so the empty text is the sign to drop it. If the
            // old colour was 5 and the new material has no 5, FCor ends empty.
            if (self->FComboCor->Text().isEmpty())
                self->FCor.clear();
        }
        picker->Limpar();
    });
    pesquisa.Popup();
}

void TPersonalizacaoItem::CorClick() {
    if (!FComboCor->isEnabled() || !FMainLayout)
        return;
    // Searched again by code at each click; a missing list or a code that is not in it stops here
    // with the warning, as no material does.
    const TMaterial* material = AcharMaterial(FMaterial);
    if (!material) {
        MessageBoxSys("É necessário selecionar um material antes de selecionar a cor.", TMsgDlgType::mtWarning,
                      mbOK);
        return;
    }
    if (!PesquisaCor)
        PesquisaCor = new TPesquisaCor(FMainLayout, QString());
    TPesquisaCor& pesquisa = *PesquisaCor;
    pesquisa.setLayout(FMainLayout);
    pesquisa.setMultSelect(false);
    pesquisa.setSelecionado(FCor);
    pesquisa.setCores(material->FCores);
    QPointer<TPersonalizacaoItem> self(this);
    pesquisa.setOnOKClick([self](QObject* Sender, const QString& Codigo, const QString& Texto) {
        auto* picker = static_cast<TPesquisaCor*>(Sender);
        if (self) {
            self->FComboCor->ClearFocus();
            HideKeyboard();
        }
        picker->setIsOpen(false);
        if (self) {
            self->FCor = SemAspas(Codigo);
            // Shows the picker's own text without looking the code up, as the choices came from
            // this material's colours.
            self->FComboCor->SetText(Texto);
        }
        picker->Limpar();
    });
    pesquisa.Popup();
}
