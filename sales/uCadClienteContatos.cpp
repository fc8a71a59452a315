// The customer window's contacts: the cards of the "Contatos" tab and the pop-up that edits one.

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "sales/uCadCliente.h"
#include "shell/uCaixaMarcacao.h"

#include <QApplication>

namespace {

// The colour value is read as alpha, red, green, blue: alpha 0x55 is 85 of 255, so a selected
// card's fill is one third opaque, while the normal card colour is fully opaque.
const QColor CorSelecionado = QColor::fromRgba(0x551E90FF);
const QColor CorCartao = QColor::fromRgba(0xFFFFFFFF);

// The card's captions and the value texts beside them, in two columns.
const std::pair<const char*, const char*> CamposCartao[] = {
    {"Departamento:", "lblDepartamento"}, {"Contato:", "lblContato"}, {"Fone:", "lblFone"},
    {"Email:", "lblEmail"},               {"Enviar NFe:", "lblEnviarNfe"}, {"Rede Social:", "lblRedeSocial"},
    {"Perfil:", "lblPerfil"}};

} // namespace

// Builds the card from the caption table. Each caption and value label carries its column and row
// as dynamic properties, which the resize handler reads to place it, so a new table entry gets its
// place from its position in the table alone.
TContatoItem::TContatoItem(QWidget* aOwner) : TLayout(aOwner) {
    SetHeight(Altura);
    FLayout = new TLayout(this);
    FLayout->SetAlign(TAlignLayout::Client);
    FBackground = new TRectangle(FLayout);
    FBackground->SetStyleName("bg");
    FBackground->SetAlign(TAlignLayout::Client);
    FBackground->Margins()->Set(8, 4, 8, 4);
    FBackground->Fill()->SetColor(CorCartao);
    FBackground->Stroke()->SetColor(QColor(0xD0, 0xD0, 0xD0));
    FBackground->SetXRadius(6);
    FBackground->SetYRadius(6);
    FBackground->SetOnClick([this](QObject*) { ItemClick(); });
    // The rectangle leaves a margin inside the card; this second handler makes a tap on that
    // margin select the card too. Selecting twice has the same result as selecting once.
    SetOnClick([this](QObject*) { ItemClick(); });
    SetInteractiveGestures(Ui::igPressAndTap | Ui::igLongTap | Ui::igDoubleTap);
    int i = 0;
    for (const auto& [rotulo, nome] : CamposCartao) {
        // The first four entries fill the left column and the rest the right one: entry 2 goes to
        // column 0, row 2, and entry 5, "Rede Social:", to column 1, row 1.
        const int coluna = i < 4 ? 0 : 1;
        const int linha = i < 4 ? i : i - 4;
        auto* legenda = new TLabel(FBackground);
        legenda->SetText(QString::fromUtf8(rotulo));
        legenda->SetFontSize(13);
        legenda->SetFontColor(QColor(0x77, 0x77, 0x77));
        // Labels take no hits, so a tap on a text reaches the card's click handlers instead of
        // stopping at the label.
        legenda->SetHitTest(false);
        legenda->setProperty("coluna", coluna);
        legenda->setProperty("linha", linha);
        legenda->setProperty("legenda", true);
        auto* valor = new TLabel(FBackground);
        valor->SetStyleName(nome);
        valor->setObjectName(nome);
        valor->SetFontSize(14);
        valor->SetTrimming(true);
        valor->SetHitTest(false);
        valor->setProperty("coluna", coluna);
        valor->setProperty("linha", linha);
        ++i;
    }
    // Half the width goes to each column. With a rectangle 700 wide, the value in column 1, row 2
    // starts at 10 + 350 + 112 = 472, at height 4 + 42 = 46, and is 350 - 128 = 222 wide, ending
    // at 694. Row 3 ends at 87, which is the card's 95 less its margins of 4 above and below, so a
    // fifth row would need a higher card.
    FBackground->SetOnResize([this](QObject*) {
        const float largura = FBackground->Width() / 2;
        for (TControl* c : FBackground->Controls()) {
            const float x = 10 + largura * float(c->property("coluna").toInt());
            const float y = 4 + 21 * float(c->property("linha").toInt());
            if (c->property("legenda").toBool())
                c->SetBounds(x, y, 112, 20);
            else
                c->SetBounds(x + 112, y, largura - 128, 20);
        }
    });
}

// Finds a value label by the style name given to it in the constructor, ignoring case. The setters
// and getters go through here, so a name changed in the caption table must be changed in them as
// well. Gives null when nothing matches, which the callers check.
TLabel* TContatoItem::Valor(const QString& nome) const {
    for (TControl* c : FBackground->Controls())
        if (c->StyleName().compare(nome, Qt::CaseInsensitive) == 0)
            return qobject_cast<TLabel*>(c);
    return nullptr;
}

void TContatoItem::Escrever(const QString& nome, const QString& texto) {
    // A card whose template lacks the text shows nothing there.
    if (TLabel* l = Valor(nome))
        l->SetText(texto);
}

QString TContatoItem::Ler(const QString& nome) const {
    TLabel* l = Valor(nome);
    return l ? l->Text() : QString();
}

// The card keeps this flag only as its displayed text, and EnviarNfe compares that text with
// "Sim". The two methods must go on using the same word.
void TContatoItem::setEnviarNfe(bool v) {
    Escrever("lblEnviarNfe", v ? "Sim" : "Não");
}

bool TContatoItem::EnviarNfe() const {
    return Ler("lblEnviarNfe") == "Sim";
}

// Changes this card alone. That at most one card is selected after a tap is the work of the
// window's click handler, which clears the others first.
void TContatoItem::setSelected(bool Value) {
    FSelected = Value;
    FBackground->Fill()->SetColor(Value ? CorSelecionado : CorCartao);
    FBackground->update();
}

void TContatoItem::ItemClick() {
    if (FOnItemClick)
        FOnItemClick(this);
}

// ---- The pop-up ----

TPopContato::TPopContato(TControl* AOwner) : TPopDialog(AOwner) {
    setObjectName("popContato");
    Title()->SetText("Cadastro de Contatos");
    Title()->SetVisible(true);
    RectJanela()->SetSize(720, 190);
    auto* grade = new TLayout(RectContents());
    grade->SetAlign(TAlignLayout::Client);
    grade->Margins()->Set(12, 6, 12, 6);
    // Creates a caption and its field with their grid position as properties; Organizar turns
    // these into bounds. The field carries no "legenda" property, which therefore reads as false
    // and marks it as the wider part of the pair.
    const auto campo = [grade](const QString& rotulo, const QString& nome, int coluna, int linha) {
        auto* legenda = new TLabel(grade);
        legenda->SetText(rotulo);
        legenda->SetFontSize(14);
        legenda->SetFontColor(QColor(0x55, 0x55, 0x55));
        legenda->setProperty("coluna", coluna);
        legenda->setProperty("linha", linha);
        legenda->setProperty("legenda", true);
        auto* edit = new TEdit(grade);
        edit->setObjectName(nome);
        edit->SetStyleName(nome);
        edit->SetFontSize(15);
        edit->setProperty("coluna", coluna);
        edit->setProperty("linha", linha);
        return edit;
    };
    cbDepartamento = campo("Departamento:", "cbDepartamento", 0, 0);
    edtContato = campo("Contato:", "edtContato", 1, 0);
    edtFone = campo("Fone:", "edtFone", 0, 1);
    edtEmail = campo("Email:", "edtEmail", 1, 1);
    cbRedeSocial = campo("Rede Social:", "cbRedeSocial", 0, 2);
    edtPerfil = campo("Perfil:", "edtPerfil", 1, 2);
    // Department and social network are not typed: the window opens a picker when the field is
    // tapped and writes the chosen name here, so the text and the contact's code change together.
    cbDepartamento->SetReadOnly(true);
    cbRedeSocial->SetReadOnly(true);
    edtFone->SetFilterChar("0123456789");
    edtFone->SetMaxLength(20);
    edtContato->SetMaxLength(60);
    edtEmail->SetMaxLength(80);
    edtPerfil->SetMaxLength(80);
    chkEnviarNFe = new TCaixaMarcacao(grade);
    chkEnviarNFe->setObjectName("chkEnviarNFe");
    chkEnviarNFe->SetStyleName("chkEnviarNFe");
    chkEnviarNFe->SetText("Enviar NFe");
    // Column 2 is the narrow third column, which Organizar lays out by a rule of its own.
    chkEnviarNFe->setProperty("coluna", 2);
    chkEnviarNFe->setProperty("linha", 0);
    FGrade = grade;
    grade->SetOnResize([this](QObject*) { Organizar(); });
    Organizar();
    // Each field writes its text into the contact being edited.
    const std::pair<TEdit*, QString TContato::*> campos[] = {
        {edtPerfil, &TContato::FPerfil}, {edtContato, &TContato::FContato},
        {edtFone, &TContato::FFone}, {edtEmail, &TContato::FEmail}};
    // The change handlers write straight into the held contact and do nothing while there is none.
    // The structured binding's names are copied into captures of their own because lambdas could
    // not capture such names directly before C++20.
    for (const auto& [edit, membro] : campos)
        edit->SetOnChange([this, edit = edit, membro = membro](QObject*) {
            if (Contato)
                (*Contato).*membro = edit->Text();
        });
    chkEnviarNFe->SetOnChange([this](QObject*) {
        if (Contato)
            Contato->FEnviarNf = chkEnviarNFe->Checked();
    });
}

void TPopContato::Organizar() {
    // Two columns of caption and field, and the check box in a narrow third.
    const float terceira = 130;
    // With a grid 690 wide, a column is (690 - 130) / 2 = 280. The second column's caption starts
    // at 280 and its field at 390, 160 wide, ending 10 before the check box's column at 560.
    const float coluna = (FGrade->Width() - terceira) / 2;
    const float linha = FGrade->Height() / 3;
    for (TControl* c : FGrade->Controls()) {
        const int col = c->property("coluna").toInt();
        const float y = linha * float(c->property("linha").toInt());
        if (col == 2)
            c->SetBounds(coluna * 2 + 10, y + 4, terceira - 10, 30);
        else if (c->property("legenda").toBool())
            c->SetBounds(coluna * float(col), y + 4, 110, 30);
        else
            c->SetBounds(coluna * float(col) + 110, y + 2, coluna - 120, 32);
    }
}

// The contact must not be null. An idx of -1 stands for a new contact; otherwise it is the
// position of the stored contact that OK will update.
void TPopContato::Mostrar(std::unique_ptr<TContato> contato, int idx) {
    Idx = idx;
    // The fields are filled before the pop-up takes the contact, so filling changes nothing in it.
    Contato.reset();
    cbDepartamento->SetText(contato->Departamento().Nome);
    cbRedeSocial->SetText(contato->RedeSocial().Descricao);
    edtPerfil->SetText(contato->FPerfil);
    edtContato->SetText(contato->FContato);
    edtFone->SetText(contato->FFone);
    edtEmail->SetText(contato->FEmail);
    chkEnviarNFe->SetChecked(contato->FEnviarNf);
    Contato = std::move(contato);
    Popup();
    Organizar();
}

// ---- The window's side ----

void TfrmCadCliente::CriarContatos() {
    auto* botoes = new TLayout(FtabContatos);
    botoes->SetAlign(TAlignLayout::Top);
    botoes->SetHeight(52);
    botoes->Padding()->Set(8, 6, 8, 6);
    const auto botao = [botoes](const QString& nome, const QString& texto, std::function<void()> clique) {
        auto* bt = new TQKSpeedButton(botoes);
        bt->setObjectName(nome);
        bt->SetText(texto);
        bt->SetFontSize(16);
        bt->SetFontColor(QColor(0x15, 0x65, 0xC0));
        bt->SetAlign(TAlignLayout::Left);
        bt->SetWidth(130);
        bt->SetOnClick([clique = std::move(clique)](QObject*) { clique(); });
    };
    botao("btnAdicionarContato", "Adicionar", [this] { btnAdicionarContatoClick(); });
    botao("btnRemoverContato", "Remover", [this] { btnRemoverContatoClick(); });
    botao("btnAlterarContato", "Alterar", [this] { btnAlterarContatoClick(); });
    FlayContatos = new TVertScrollBox(FtabContatos);
    FlayContatos->setObjectName("layContatos");
    FlayContatos->SetAlign(TAlignLayout::Client);
    FlayContatoItens = new TLayout(FlayContatos);
    FlayContatoItens->setObjectName("layContatoItens");
    FlayContatoItens->SetAlign(TAlignLayout::Top);
    // The cards are placed by hand, not aligned, so they have to be given the new width whenever
    // the list's width changes.
    FlayContatoItens->SetOnResize([this](QObject*) {
        for (TContatoItem* item : FContatoItens)
            item->SetWidth(FlayContatoItens->Width());
    });
}

// The customer takes ownership first, and the card is then filled from the stored contact. Both
// are appended at the end, which keeps card i and contact i in step; the other contact methods
// rely on that shared index.
void TfrmCadCliente::AddContato(std::unique_ptr<TContato> Item) {
    TContato* contato = FCliente->FContatos->Add(std::move(Item));
    AddContatoList(*contato);
}

// Adds a card for a contact without touching the customer's list. The card copies the texts and
// keeps no link to the contact, so later changes must go through UpdateContatoList.
void TfrmCadCliente::AddContatoList(const TContato& Item) {
    auto* card = new TContatoItem(FlayContatoItens);
    card->setDepartamento(Item.Departamento().Nome);
    card->setRedeSocial(Item.RedeSocial().Descricao);
    card->setPerfil(Item.FPerfil);
    card->setContato(Item.FContato);
    card->setFone(Item.FFone);
    card->setEmail(Item.FEmail);
    card->setEnviarNfe(Item.FEnviarNf);
    card->SetWidth(FlayContatoItens->Width());
    // Clearing all cards before selecting the tapped one keeps the selection single, and a second
    // tap on the same card leaves it selected.
    card->SetOnItemClick([this](TContatoItem* item) {
        for (TContatoItem* outro : FContatoItens)
            outro->setSelected(false);
        item->setSelected(true);
    });
    FContatoItens << card;
    // The card is already in the list here, hence the - 1: the third card lies at 2 * 95 = 190.
    card->SetBounds(0, TContatoItem::Altura * float(FContatoItens.size() - 1), FlayContatoItens->Width(),
                    TContatoItem::Altura);
    // The height follows the customer's contacts rather than the cards made so far. When five
    // contacts are stored before their cards are added, the first card already sets the full 475.
    FlayContatoItens->SetHeight(float(FCliente ? FCliente->FContatos->Count() : FContatoItens.size()) *
                                TContatoItem::Altura);
}

// Copies the values into the stored contact instead of replacing the object, so the customer's
// list keeps its order and ownership. Item stays with the caller. Index must be a valid position
// in the customer's contacts; a field added to the contact must also be copied here to survive an
// edit.
void TfrmCadCliente::UpdateContato(const TContato& Item, int Index) {
    TContato* contato = FCliente->FContatos->getItem(Index);
    contato->setDepartamento(Item.Departamento());
    contato->setRedeSocial(Item.RedeSocial());
    contato->FPerfil = Item.FPerfil;
    contato->FContato = Item.FContato;
    contato->FFone = Item.FFone;
    contato->FEmail = Item.FEmail;
    contato->FEnviarNf = Item.FEnviarNf;
    UpdateContatoList(*contato, Index);
}

void TfrmCadCliente::UpdateContatoList(const TContato& Item, int Index) {
    // value() gives null for an index outside the list, so a contact without a card is simply not
    // shown.
    TContatoItem* card = FContatoItens.value(Index);
    if (!card)
        return;
    card->setDepartamento(Item.Departamento().Nome);
    card->setRedeSocial(Item.RedeSocial().Descricao);
    card->setPerfil(Item.FPerfil);
    card->setContato(Item.FContato);
    card->setFone(Item.FFone);
    card->setEmail(Item.FEmail);
    card->setEnviarNfe(Item.FEnviarNf);
}

// Removes the card only. A caller that means to delete the contact must also remove it from the
// customer at the same index, as btnRemoverContatoClick does; LimparCartoes relies on the stored
// contacts staying untouched.
void TfrmCadCliente::RemoveContato(int Index) {
    if (Index < 0 || Index >= FContatoItens.size())
        return;
    TContatoItem* card = FContatoItens.takeAt(Index);
    card->SetParent(nullptr);
    // Deletion waits for the event loop, so an event still being handled by the card can finish.
    // The card is already out of the list and has no parent by then.
    card->deleteLater();
    OrganizeItens();
}

// Closes the gap left by a removed card. The height counts cards, not contacts, because on a
// removal the card goes before its contact and the customer's count is still one too high.
void TfrmCadCliente::OrganizeItens() {
    for (int i = 0; i < FContatoItens.size(); ++i)
        FContatoItens[i]->SetBounds(0, TContatoItem::Altura * float(i), FlayContatoItens->Width(),
                                    TContatoItem::Altura);
    FlayContatoItens->SetHeight(float(FContatoItens.size()) * TContatoItem::Altura);
}

void TfrmCadCliente::LimparCartoes() {
    // Going from the last card to the first leaves the remaining ones where they are.
    while (!FContatoItens.isEmpty())
        RemoveContato(int(FContatoItens.size()) - 1);
}

// Gives the position of the selected card, which is also the contact's position in the customer,
// or -1 when none is selected.
int TfrmCadCliente::ContatoSelecionado() const {
    for (int i = 0; i < FContatoItens.size(); ++i)
        if (FContatoItens[i]->Selected())
            return i;
    return -1;
}

void TfrmCadCliente::btnAdicionarContatoClick() {
    CarregaContato(std::make_unique<TContato>(dmSincronia), -1);
}

void TfrmCadCliente::btnAlterarContatoClick() {
    const int index = ContatoSelecionado();
    // Without a selection there is nothing to edit; the upper bound protects the lookup in the
    // customer's list, since the index comes from the cards.
    if (index < 0 || index >= FCliente->FContatos->Count())
        return;
    // The pop-up writes into its contact as the user types, so it gets a copy. Cancel can then
    // drop the copy and leave the stored contact as it was.
    auto copia = std::make_unique<TContato>(dmSincronia);
    copia->Clone(*FCliente->FContatos->getItem(index));
    CarregaContato(std::move(copia), index);
}

void TfrmCadCliente::btnRemoverContatoClick() {
    const int index = ContatoSelecionado();
    if (index < 0)
        return;
    RemoveContato(index);
    FCliente->FContatos->Remove(index);
}

// Opens the contact's department or social-network picker (created once) with the contact's code
// chosen; its OK applies the choice to the contact the pop-up holds.
template <class TPicker, class TRegistro>
void TfrmCadCliente::AbrirPesquisaContato(QPointer<TPicker>& picker, const QString& atual, TQuery& sql,
                                          const char* oQue,
                                          std::function<void(TContato&, const TRegistro&)> aplicar) {
    // The picker is kept between uses, so the code, the handler and the query are set again on
    // each opening. The OK handler holds the pointer by reference, which means the caller must
    // pass one that outlives this call, not a local.
    if (!picker)
        picker = new TPicker(MainLayout(), atual);
    picker->setSelecionado(atual);
    picker->setMultSelect(false);
    picker->setOnOKClick([this, &picker, oQue, aplicar](QObject*, const TRegistro& escolhido) {
        // An empty code means nothing was chosen: the user is told so and the picker stays open
        // for another try.
        if (escolhido.Codigo.isEmpty()) {
            MessageBoxSys(QString("É necessário selecionar %1 para continuar.").arg(QString::fromUtf8(oQue)),
                          TMsgDlgType::mtWarning, mbOK);
            return;
        }
        picker->setIsOpen(false);
        // The contact is looked up when OK is pressed, not when the picker opened, and the choice
        // is dropped if the pop-up no longer holds one.
        if (TContato* c = FpopContato->Contato.get())
            aplicar(*c, escolhido);
    });
    picker->setSQLPesquisa(&sql);
    picker->setLayout(MainLayout());
    picker->Popup();
}

// Opens the pop-up on a contact, creating it and its handlers on the first call only. Index is -1
// for a new contact, or the position of the one being edited.
void TfrmCadCliente::CarregaContato(std::unique_ptr<TContato> Contato, int Index) {
    if (!FpopContato) {
        FpopContato = new TPopContato(MainLayout());
        FpopContato->ButtonCancel()->SetOnClick([this](QObject*) { CancelContatoClick(); });
        FpopContato->ButtonOK()->SetOnClick([this](QObject*) { OKContatoClick(); });
        // Both picker lambdas fetch the contact at the moment of the tap, because the same pop-up
        // serves a different contact each time it is shown.
        const auto departamento = [this] {
            TContato* c = FpopContato->Contato.get();
            AbrirPesquisaContato<TPesquisaDepartamento, TDepartamento>(PesquisaDepartamento, c ? c->Departamento().Codigo : QString(),
                                 dmGlobal->sqlDepartamentoPesquisa, "um departamento",
                                 [this](TContato& contato, const TDepartamento& escolhido) {
                                     // The contact is changed first and the field then shows the
                                     // contact's own value. The field has to be written here,
                                     // since its text has no change handler leading back to the
                                     // contact.
                                     contato.setDepartamento(escolhido);
                                     FpopContato->cbDepartamento->SetText(contato.Departamento().Nome);
                                 });
        };
        const auto rede = [this] {
            TContato* c = FpopContato->Contato.get();
            AbrirPesquisaContato<TPesquisaRedeSocial, TRedeSocial>(PesquisaRedeSocial, c ? c->RedeSocial().Codigo : QString(),
                                 dmGlobal->sqlRedeSocialPesquisa, "uma rede social",
                                 [this](TContato& contato, const TRedeSocial& escolhida) {
                                     contato.setRedeSocial(escolhida);
                                     FpopContato->cbRedeSocial->SetText(contato.RedeSocial().Descricao);
                                 });
        };
        FpopContato->cbDepartamento->SetOnMouseUp(
            [departamento](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { departamento(); });
        FpopContato->cbRedeSocial->SetOnMouseUp(
            [rede](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { rede(); });
    }
    FpopContato->setLayout(MainLayout());
    FpopContato->Mostrar(std::move(Contato), Index);
}

void TfrmCadCliente::CancelContatoClick() {
    // Focus is taken away while the pop-up still holds the contact, so a change the field reports
    // on leaving goes to the copy that is dropped below.
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    FpopContato->setIsOpen(false);
    FpopContato->Contato.reset();
}

// Validates the pop-up's contact and stores it. A failed check shows one message and leaves the
// pop-up open with the contact still held, so the user can correct it.
void TfrmCadCliente::OKContatoClick() {
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    TPopContato& pop = *FpopContato;
    TContato* contato = pop.Contato.get();
    if (!contato)
        return;
    // The social network is compulsory only when this setting says so; its default, "N", leaves it
    // optional.
    const bool validarRede =
        StringToBoolean(dmGlobal->getConfiguracao("CADASTRO_CLIENTE", "VALIDAR_REDE_SOCIAL", "N"));
    bool duplicado = false;
    for (int i = 0; i < FCliente->FContatos->Count(); ++i) {
        // The stored version of the contact being edited is skipped, or saving it unchanged would
        // count as a duplicate of itself. A new contact, with index -1, is compared with them all.
        if (pop.Idx >= 0 && i == pop.Idx)
            continue;
        const TContato& outro = *FCliente->FContatos->getItem(i);
        // A duplicate has the same name, ignoring case, in the same department: "Ana" and "ANA"
        // clash within one department but may exist in two different ones.
        if (outro.FContato.toLower() == contato->FContato.toLower() &&
            outro.Departamento().Codigo == contato->Departamento().Codigo)
            duplicado = true;
    }
    // The first failing rule gives the message, so the missing fields are reported before a
    // duplicate. The e-mail is needed only when invoices go to the contact, and the profile only
    // when a social network is chosen.
    QString falha;
    if (pop.cbDepartamento->Text().isEmpty())
        falha = "Informe o departamento do contato.";
    else if (pop.edtContato->Text().isEmpty())
        falha = "Informe o nome do contato.";
    else if (pop.chkEnviarNFe->Checked() && pop.edtEmail->Text().isEmpty())
        falha = "Informe o e-mail do contato.";
    else if (validarRede && pop.cbRedeSocial->Text().isEmpty())
        falha = "Informe a rede social do contato.";
    else if (!pop.cbRedeSocial->Text().isEmpty() && pop.edtPerfil->Text().isEmpty())
        falha = "Informe o perfil da rede social do contato.";
    else if (duplicado)
        falha = "Já existe um contato com estes dados.";
    if (!falha.isEmpty()) {
        MessageBoxSys(falha, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // A new contact passes to the customer, which leaves the pop-up empty. An edited one is copied
    // into the stored contact and the pop-up's copy is then freed, so on both paths the pop-up
    // closes holding nothing.
    if (pop.Idx < 0)
        AddContato(pop.TakeContato());
    else {
        UpdateContato(*contato, pop.Idx);
        pop.Contato.reset();
    }
    pop.setIsOpen(false);
}
