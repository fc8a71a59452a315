/*
 * Edits one customer in a tabbed window. The constructor builds the controls, whose change
 * handlers write straight into FCliente, so the customer owned by the form holds the current state
 * rather than the controls. AbrirCadastroCliente sets the mode and hands over the customer before
 * loading the form, and FormShow then copies the customer into the controls. FCampos and FGrades
 * record the fields in the order made, and Organizar places them anew when the width or
 * orientation changes. Deleting or leaving clears the customer before the window closes.
 */
#include "sales/uCadCliente.h"

#include "sales/LogCategory.h"
#include "sales/uBotoesVendas.h"

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "shell/uCampoEscolha.h"

#include <QApplication>
#include <QKeyEvent>

// One field of a grid: a caption over its box, or a section title across the grid.
struct TfrmCadCliente::TCampo {
    TControl* Grade = nullptr;
    TLabel* Rotulo = nullptr;
    // Stays null for a section title; Organizar must skip such an entry before it reaches the code
    // that places the box.
    TControl* Corpo = nullptr;
    int Colunas = 1; // of four in landscape; portrait has two
    bool Secao = false;
};

namespace {

// One row of fields takes 22 + 40 + 12 = 74 units: caption, box and the gap below.
constexpr float AlturaRotulo = 22;
constexpr float AlturaCaixa = 40;
constexpr float Espaco = 12;
const QColor CorRotulo(0x55, 0x55, 0x55);
const QColor CorSecao(0x15, 0x65, 0xC0);

} // namespace

// The button is as wide as a box is high, which makes it square. Being right-aligned, the button
// made first in a box stands at the outer edge.
TQKSpeedButton* TfrmCadCliente::BotaoIcone(TControl* caixa, const QString& nome, const QString& icone,
                                           std::function<void()> clique) {
    auto* bt = new TQKSpeedButton(caixa);
    bt->setObjectName(nome);
    bt->SetAlign(TAlignLayout::Right);
    bt->SetWidth(AlturaCaixa);
    bt->SetImage(MaterialIcons::Pixmap(icone, QColor(0x44, 0x44, 0x44), 24, 2).toImage());
    bt->SetOnClick([clique = std::move(clique)](QObject*) { clique(); });
    return bt;
}

// Works for edits made by NovoCampo, which puts each one in a layout of its own; for another edit
// it would return whatever control holds it.
TControl* TfrmCadCliente::Caixa(TEdit* edit) {
    return edit->ParentControl();
}

// The controls come first, then a customer, then the lists: setCliente fills contact cards, and
// the change handlers of the combos dereference FCliente, which is still null while CriarTela
// runs.
TfrmCadCliente::TfrmCadCliente(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmCadCliente");
    SetCaption("Clientes");
    CriarTela();
    // Creation: an empty customer, the type and regime lists.
    setCliente(std::make_unique<TCliente>(dmSincronia));
    InserirTiposCliente();
    InserirRegimes();
    SetOnKeyUp([this](QObject*, int& key, QChar&, Qt::KeyboardModifiers) {
        if (key != 137 && key != Qt::Key_Back && key != Qt::Key_Escape)
            return;
        // While the on-screen keyboard shows, the key is the platform's.
        if (DeviceServices::Keyboard().IsVisible())
            return;
        // Zeroed through the reference before BackKey acts, so the sender sees the key as used up.
        key = 0;
        BackKey();
    });
    // Moving between fields while the keyboard stays up sends no new keyboard event, so the
    // position is worked out again on each focus change inside this form. With the form as
    // context, Qt drops the connection when the form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            Ui::GuardEvent([this] { UpdateKBBounds(); });
    });
}

// Limpar may already have run through LimparTudo, so it has to bear a second call.
TfrmCadCliente::~TfrmCadCliente() {
    if (FCliente)
        FCliente->Limpar();
}

void TfrmCadCliente::CriarTela() {
    // Toolbar: placed from the right, in the order made.
    FbtVoltar = BotaoBarra(this, "btVoltar", "back", [this] { VoltarClickExecute(); });
    FbtExcluir = BotaoBarra(this, "btExcluir", "delete", [this] { ExcluirClickExecute(); });
    FbtConcluir = BotaoBarra(this, "btConcluir", "confirm", [this] { ConcluirClickExecute(); });

    auto* topo = new TRectangle(MainLayout());
    topo->setObjectName("layTopo");
    topo->SetAlign(TAlignLayout::Top);
    topo->SetHeight(56);
    topo->Fill()->SetColor(QColor(0xF7, 0xF7, 0xF7));
    topo->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    topo->SetSides(Ui::Bottom);
    topo->Padding()->Set(12, 8, 12, 8);
    // Right-aligned controls stand from the right edge in the order made: the date, then its caption.
    const auto texto = [topo](const QString& rotulo, TAlignLayout lado) {
        auto* t = new TLabel(topo);
        t->SetText(rotulo);
        t->SetFontSize(15);
        t->SetFontColor(CorRotulo);
        t->SetAlign(lado);
        // Measured after the font size is set, or the width would belong to another size; the 8 is
        // slack.
        t->SetWidth(t->MeasureText(rotulo).width() + 8);
        return t;
    };
    const auto espelho = [topo](const QString& nome, TAlignLayout lado, float largura) {
        auto* edit = new TEdit(topo);
        edit->setObjectName(nome);
        edit->SetReadOnly(true);
        edit->SetFontSize(16);
        edit->SetAlign(lado);
        edit->SetWidth(largura);
        return edit;
    };
    texto("Nome:", TAlignLayout::Left);
    FedtDataCadastroCliente = espelho("edtDataCadastroCliente", TAlignLayout::Right, 120);
    texto("Data Cadastro:", TAlignLayout::Right)->Margins()->Set(16, 0, 0, 0);
    // Takes the space the others leave, so the 300 is no more than a starting width.
    FedtNomeCliente = espelho("edtNomeCliente", TAlignLayout::Client, 300);
    topo->Realign();

    FtabCliente = new TTabControl(MainLayout());
    FtabCliente->setObjectName("tabCliente");
    FtabCliente->SetAlign(TAlignLayout::Client);
    FtabCliente->SetTabPosition(TTabPosition::Bottom);
    FtabCliente->SetTabHeight(48);
    FtabCliente->SetTabColors(Qt::white, QColor(0xEC, 0xEC, 0xEC), QColor(0x15, 0x65, 0xC0),
                              QColor(0x55, 0x55, 0x55));
    FtabCliente->SetTabFontSize(15);
    FtabDadosGerais = FtabCliente->AddTab("Dados Gerais");
    FtabDadosGerais->setObjectName("tabDadosGerais");
    FtabEnderecos = FtabCliente->AddTab("Endereços");
    FtabEnderecos->setObjectName("tabEnderecos");
    FtabContatos = FtabCliente->AddTab("Contatos");
    FtabContatos->setObjectName("tabContatos");
    FtabObsRepres = FtabCliente->AddTab("Obs. Repres.");
    FtabObsRepres->setObjectName("tabObsRepres");
    FtabLocalizacao = FtabCliente->AddTab("Localização");
    FtabLocalizacao->setObjectName("tabLocalizacao");
    // The handler uses FMapa and, through UpdateKBBounds, the scroll boxes, so these must exist
    // before the active tab first changes.
    FtabCliente->SetOnChange([this](QObject*) {
        // The map shows only on its own tab.
        if (FtabCliente->ActiveTab() != FtabLocalizacao)
            FMapa->SetVisible(false);
        UpdateKBBounds();
    });
    FtabLocalizacao->SetOnClick([this](QObject*) { tabLocalizacaoClick(); });

    CriarDadosGerais();
    CriarEnderecos();
    CriarContatos();
    FedtObsRepres = new TMemo(FtabObsRepres);
    FedtObsRepres->setObjectName("edtObsRepres");
    FedtObsRepres->SetAlign(TAlignLayout::Client);
    FedtObsRepres->Margins()->Set(12, 12, 12, 12);
    FedtObsRepres->SetFontSize(16);
    FedtObsRepres->SetOnChange([this](QObject*) { FCliente->FObsRepres = FedtObsRepres->Text(); });
    CriarLocalizacao();
}

// Makes a caption and an edit inside its own layout and appends them to FCampos; that order is the
// order on screen. The layout leaves room for buttons beside the edit.
TEdit* TfrmCadCliente::NovoCampo(QWidget* grade, const QString& rotulo, const QString& nome, int tamanho,
                                 int colunas) {
    auto* campo = new TCampo;
    // The grid must be a TControl: for another widget the cast gives null, which Organizar would
    // dereference.
    campo->Grade = qobject_cast<TControl*>(grade);
    campo->Colunas = colunas;
    campo->Rotulo = new TLabel(grade);
    campo->Rotulo->SetText(rotulo);
    campo->Rotulo->SetFontSize(14);
    campo->Rotulo->SetFontColor(CorRotulo);
    auto* caixa = new TLayout(grade);
    // "edtNome" names its box "caixaNome".
    caixa->setObjectName("caixa" + nome.mid(3));
    campo->Corpo = caixa;
    auto* edit = new TEdit(caixa);
    edit->setObjectName(nome);
    edit->SetAlign(TAlignLayout::Client);
    edit->SetFontSize(16);
    edit->SetMaxLength(tamanho);
    FCampos << campo;
    return edit;
}

void TfrmCadCliente::CriarDadosGerais() {
    FsbDadosGerais = new TVertScrollBox(FtabDadosGerais);
    FsbDadosGerais->setObjectName("sbDadosGerais");
    FsbDadosGerais->SetAlign(TAlignLayout::Client);
    auto* grade = new TLayout(FsbDadosGerais);
    grade->setObjectName("grdDadosGerais");
    grade->SetAlign(TAlignLayout::Top);
    // Registered so that Organizar gives the grid a start position and, at the end, its height.
    FGrades << grade;
    const auto secao = [this, grade](const QString& titulo) {
        auto* campo = new TCampo;
        campo->Grade = grade;
        campo->Secao = true;
        campo->Rotulo = new TLabel(grade);
        campo->Rotulo->SetText(titulo);
        campo->Rotulo->SetFontSize(17);
        campo->Rotulo->SetFontBold(true);
        campo->Rotulo->SetFontColor(CorSecao);
        FCampos << campo;
    };
    const auto data = [this, grade](const QString& rotulo, const QString& nome) {
        auto* campo = new TCampo;
        campo->Grade = grade;
        campo->Rotulo = new TLabel(grade);
        campo->Rotulo->SetText(rotulo);
        campo->Rotulo->SetFontSize(14);
        campo->Rotulo->SetFontColor(CorRotulo);
        auto* edit = new TDateEdit(grade);
        edit->setObjectName(nome);
        edit->SetFontSize(16);
        campo->Corpo = edit;
        FCampos << campo;
        return edit;
    };
    // The combo starts without items; InserirRegimes and InserirTiposCliente fill them later from
    // lists that share its indices.
    const auto escolha = [this, grade](const QString& rotulo, const QString& nome, int colunas) {
        auto* campo = new TCampo;
        campo->Grade = grade;
        campo->Colunas = colunas;
        campo->Rotulo = new TLabel(grade);
        campo->Rotulo->SetText(rotulo);
        campo->Rotulo->SetFontSize(14);
        campo->Rotulo->SetFontColor(CorRotulo);
        // The title drops the colon of the caption: "Regime:" becomes "Regime".
        auto* combo = new TCampoEscolha(rotulo.chopped(1), {}, grade);
        combo->setObjectName(nome);
        combo->setHost(MainLayout());
        campo->Corpo = combo;
        FCampos << campo;
        return combo;
    };

    // From here the order of the calls sets the layout. In landscape Nome takes three columns and
    // Data Cadastro the fourth; in portrait Nome fills a row of two and the date starts the next.
    secao("Dados");
    FedtNome = NovoCampo(grade, "Nome:", "edtNome", 60, 3);
    FedtDataCadastro = data("Data Cadastro:", "edtDataCadastro");
    FedtFantasia = NovoCampo(grade, "Fantasia:", "edtFantasia", 25, 3);
    FedtFundacao = data("Fundação:", "edtFundacao");
    // Shown but not edited: the field is read-only and no change handler writes it back.
    FedtCNPJ = NovoCampo(grade, "CPF/CNPJ:", "edtCNPJ", 14, 2);
    FedtCNPJ->SetReadOnly(true);
    FedtIE = NovoCampo(grade, "IE/RG:", "edtIE", 15, 2);
    // Takes digits or the word "isento" in either case, since a customer may have no registration
    // number.
    FedtIE->SetFilterChar("0123456789isentoISENTO");
    FcbRegime = escolha("Regime:", "cbRegime", 2);
    FcbRegime->setTextoVazio("Nenhum");
    FcbTipoCliente = escolha("Tipo:", "cbTipoCliente", 2);
    FedtFone = NovoCampo(grade, "Fone:", "edtFone", 20, 1);
    FedtFax = NovoCampo(grade, "Fax:", "edtFax", 20, 1);
    FedtCelular = NovoCampo(grade, "Celular:", "edtCelular", 20, 2);
    for (TEdit* fone : {FedtFone, FedtFax, FedtCelular})
        fone->SetFilterChar("0123456789");
    FedtGrupo = NovoCampo(grade, "Grupo:", "edtGrupo", 0, 2);
    FedtRegiao = NovoCampo(grade, "Região:", "edtRegiao", 0, 2);
    FedtPreposto = NovoCampo(grade, "Preposto:", "edtPreposto", 0, 4);
    // The three pickers: a search and a clear button each; a tap on the field searches too.
    const auto pesquisa = [](TEdit* edit, const QString& sufixo, std::function<void()> pesquisar,
                             std::function<void()> limpar) {
        edit->SetReadOnly(true);
        // The clear button is made before the search button, so it stands at the right edge with
        // the search button on its left.
        BotaoIcone(Caixa(edit), "ClearEditButton" + sufixo, "clear", std::move(limpar));
        BotaoIcone(Caixa(edit), "SearchEditButton" + sufixo, "search", pesquisar);
    };
    // These edits have no change handler, so clearing has to empty both the customer's code and
    // the text shown.
    pesquisa(FedtGrupo, "1", [this] { PesquisarGrupo(); }, [this] {
        FCliente->setGrupo(QString());
        FedtGrupo->SetText(QString());
    });
    pesquisa(FedtPreposto, "2", [this] { PesquisarPreposto(); }, [this] {
        // 0 stands for no preposto; CarregarDados shows a name only from 1 upwards.
        FCliente->setPreposto(0);
        FedtPreposto->SetText(QString());
    });
    pesquisa(FedtRegiao, "3", [this] { PesquisarRegiao(); }, [this] {
        FCliente->setRegiao(QString());
        FedtRegiao->SetText(QString());
    });
    // Grupo and Regiao always search on a tap. Preposto gets its tap handler in CarregarDados,
    // where the representative's type decides.
    FedtGrupo->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { PesquisarGrupo(); });
    FedtRegiao->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { PesquisarRegiao(); });

    secao("Suframa");
    FedtSuframa = NovoCampo(grade, "Insc. Suframa:", "edtSuframa", 15, 2);
    FedtValidadeSuframa = data("Validade:", "edtValidadeSuframa");
    secao("Endereço Eletrônico:");
    FedtHomepage = NovoCampo(grade, "Homepage:", "edtHomepage", 80, 2);
    FedtEmail = NovoCampo(grade, "Email:", "edtEmail", 80, 2);

    // Every control writes its value into the customer as it changes.
    FedtNome->SetOnChange([this](QObject*) {
        FCliente->FNome = FedtNome->Text();
        FedtNomeCliente->SetText(FedtNome->Text());
    });
    // Fills Fantasia on leaving the name, and only while it is empty, so a value typed there is
    // kept.
    FedtNome->SetOnExit([this](QObject*) {
        if (FedtFantasia->Text().isEmpty())
            FedtFantasia->SetText(FedtNome->Text());
    });
    FedtFantasia->SetOnChange([this](QObject*) { FCliente->FFantasia = FedtFantasia->Text(); });
    FedtDataCadastro->SetOnChange([this](QObject*) {
        FCliente->FDataCadastro = FedtDataCadastro->Date();
        FedtDataCadastroCliente->SetText(FedtDataCadastro->Date().toString("dd/MM/yyyy"));
    });
    FedtFundacao->SetOnChange([this](QObject*) { FCliente->FDataFundacao = FedtFundacao->Date(); });
    FedtIE->SetOnChange([this](QObject*) { FCliente->FIE = FedtIE->Text(); });
    // The combo's index is also the index in FRegimes. value() returns a default entry for an
    // index out of range such as -1, so no selection writes an empty code.
    FcbRegime->SetOnChange([this](QObject*) {
        FCliente->FRegimeTributario = FRegimes.value(FcbRegime->ItemIndex()).Value;
    });
    FedtFone->SetOnChange([this](QObject*) { FCliente->FFone = FedtFone->Text(); });
    FedtFax->SetOnChange([this](QObject*) { FCliente->FFax = FedtFax->Text(); });
    FedtCelular->SetOnChange([this](QObject*) { FCliente->FCelular = FedtCelular->Text(); });
    FcbTipoCliente->SetOnChange([this](QObject*) {
        FCliente->FTipo = FTiposCliente.value(FcbTipoCliente->ItemIndex()).Value;
    });
    FedtSuframa->SetOnChange([this](QObject*) { FCliente->FSuframaInscricao = FedtSuframa->Text(); });
    FedtValidadeSuframa->SetOnChange([this](QObject*) { FCliente->FSuframaValidade = FedtValidadeSuframa->Date(); });
    FedtHomepage->SetOnChange([this](QObject*) { FCliente->FHomepage = FedtHomepage->Text(); });
    FedtEmail->SetOnChange([this](QObject*) { FCliente->FEmail = FedtEmail->Text(); });
    // The fields' widths derive from the grid's width, so they are placed again whenever the
    // scroll box changes size.
    FsbDadosGerais->SetOnResize([this](QObject*) { Organizar(); });
}

// Places the fields like running text: each grid has a cursor holding the next free column and the
// top of the current row, and a field that doesn't fit moves to a new row. A grid 824 wide in
// landscape leaves 800, so a column is 200; a field of three columns gets x 12 and width 588, and
// the next starts at 612.
void TfrmCadCliente::Organizar() {
    const int colunas = Orientation() == TFormOrientation::foVertical ? 2 : 4;
    QHash<TControl*, QPointF> cursor; // per grid: column and row top
    QHash<TControl*, float> topo;
    for (TControl* grade : FGrades) {
        // A grid without a "topo" property reads as 0 and starts at its top edge; a larger value
        // keeps space free above the fields.
        topo[grade] = grade->property("topo").toFloat();
        cursor[grade] = QPointF(0, topo[grade]);
    }
    for (TCampo* campo : FCampos) {
        TControl* grade = campo->Grade;
        const float largura = grade->Width() - 2 * Espaco;
        // A field whose grid is not in FGrades would start at 0 here, and its grid would never be
        // given a height.
        QPointF& c = cursor[grade];
        if (campo->Secao) {
            // A title needs a row to itself, so a started or full row is closed first, 74 units
            // further down.
            if (c.x() > 0)
                c = QPointF(0, c.y() + AlturaRotulo + AlturaCaixa + Espaco);
            campo->Rotulo->SetBounds(Espaco, float(c.y()) + 8, largura, 28);
            // The title ends 36 below the row top (8 + 28), which leaves 4 before the fields.
            c.setY(c.y() + 40);
            continue;
        }
        // In portrait, spans of 2, 3 and 4 all become the full two columns, and 1 stays 1.
        const int span = colunas == 4 ? campo->Colunas : (campo->Colunas >= 2 ? 2 : 1);
        // With Nome filling both portrait columns the cursor is at 2, so a date of span 1 gives 3
        // > 2 and wraps.
        if (c.x() + span > colunas)
            c = QPointF(0, c.y() + AlturaRotulo + AlturaCaixa + Espaco);
        const float coluna = largura / float(colunas);
        const float x = Espaco + coluna * float(c.x());
        const float w = coluna * float(span) - Espaco;
        campo->Rotulo->SetBounds(x, float(c.y()), w, AlturaRotulo);
        campo->Corpo->SetBounds(x, float(c.y()) + AlturaRotulo, w, AlturaCaixa);
        c.setX(c.x() + span);
    }
    for (TControl* grade : FGrades) {
        const QPointF c = cursor[grade];
        // The cursor stays on the last row after its fields, so that row's 74 is added unless a
        // section title came last. One row from top 0 gives 74 + 12 = 86.
        grade->SetHeight(float(c.y()) + (c.x() > 0 ? AlturaRotulo + AlturaCaixa + Espaco : 0) + Espaco);
    }
}

void TfrmCadCliente::setOrientation(TFormOrientation Value) {
    // The base class goes first because Organizar reads Orientation() to choose two or four
    // columns.
    TfrmPadrao::setOrientation(Value);
    Organizar();
}

void TfrmCadCliente::InserirTiposCliente() {
    // Entry 0 is the empty type, which IndexOfTipoCliente falls back to; it must stay first.
    FTiposCliente = {{QString(), QString()}};
    if (dmGlobal) {
        try {
            TQuery& tipos = dmGlobal->sqlTiposCliente;
            tipos.Close();
            tipos.Open();
            for (tipos.First(); !tipos.Eof(); tipos.Next())
                FTiposCliente.append({tipos.FieldByName("codigo").AsString(), tipos.FieldByName("descricao").AsString()});
        } catch (const Exception& e) {
            // Without a company database open there are no types: the list keeps its empty item.
            qCWarning(lcSales) << "Tipos de cliente não lidos:" << e.Message();
        }
    }
    // Built in the order of FTiposCliente, so that the combo's ItemIndex picks the matching code.
    QStringList textos;
    for (const TTipoCliente& tipo : FTiposCliente)
        textos << tipo.Descricao;
    FcbTipoCliente->setItens(textos);
}

void TfrmCadCliente::InserirRegimes() {
    // The first entry must stay the empty one: IndexOfRegime returns 0 for a code it doesn't find.
    // The codes are what the customer stores, the descriptions what the combo shows.
    FRegimes = {{"", ""},
                {"LR", "LUCRO REAL"},
                {"LP", "LUCRO PRESUMIDO"},
                {"SI", "SIMPLES"},
                {"ME", "MEI - MICRO EMPREENDEDOR INDIVIDUAL"}};
    QStringList textos;
    for (const TRegime& regime : FRegimes)
        textos << regime.Descricao;
    FcbRegime->setItens(textos);
}

int TfrmCadCliente::IndexOfRegime(const QString& codigo) const {
    for (int i = 0; i < FRegimes.size(); ++i)
        if (FRegimes[i].Value == codigo)
            return i;
    return 0;
}

// An unknown code gives 0, the empty type, as does a customer without a type.
int TfrmCadCliente::IndexOfTipoCliente(const QString& codigo) const {
    for (int i = 0; i < FTiposCliente.size(); ++i)
        if (FTiposCliente[i].Value == codigo)
            return i;
    return 0;
}

// Takes ownership; a null customer isn't allowed, as its contacts are read at once. The old cards
// go before the assignment destroys the old customer. The edits are not filled here but by
// CarregarDados when the form shows.
void TfrmCadCliente::setCliente(std::unique_ptr<TCliente> Value) {
    LimparCartoes();
    FCliente = std::move(Value);
    for (const auto& contato : *FCliente->FContatos)
        AddContatoList(*contato);
}

void TfrmCadCliente::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    FtabCliente->SetActiveTab(FtabDadosGerais);
    // Deleting is offered only when an existing customer is being altered; the toolbar is then
    // realigned to suit the buttons shown.
    FbtExcluir->SetVisible(FTipo == TTipoCadCliente::tccAlterarCliente);
    flMenuBar()->Realign();
    FPesquisarCEP =
        StringToBoolean(dmGlobal->getConfiguracao("CADASTRO_CLIENTE", "PESQUISAR_CEP", "S"));
    CarregarDados(*FCliente);
    // Needed after loading, since the grid's width and orientation may differ from those at
    // construction.
    Organizar();
}

// Fills every tab from the customer. Several values are also written to FCliente directly, so the
// result doesn't hang on a change handler firing. The tap handler of Preposto is set or removed on
// each load, because an earlier load may have chosen the other way.
void TfrmCadCliente::CarregarDados(TCliente& Cliente) {
    TCliente& c = Cliente;
    // Copies first: each control's change handler writes back into the customer.
    const QString nome = c.FNome, fantasia = c.FFantasia, cnpj = c.FCNPJ, ie = c.FIE;
    // A customer without a registration date gets today's, and the date is stored in the customer
    // as well as shown.
    const QDate cadastro = c.FDataCadastro.isValid() ? c.FDataCadastro : QDate::currentDate();
    const QDate fundacao = c.FDataFundacao, validade = c.FSuframaValidade;
    const QString regime = c.FRegimeTributario, tipo = c.FTipo, fone = c.FFone, fax = c.FFax, celular = c.FCelular;
    const QString suframa = c.FSuframaInscricao, homepage = c.FHomepage, email = c.FEmail, obs = c.FObsRepres;

    FedtNome->SetText(nome);
    FCliente->FNome = nome;
    FedtNomeCliente->SetText(nome);
    FedtDataCadastro->SetDate(cadastro);
    FCliente->FDataCadastro = cadastro;
    FedtDataCadastroCliente->SetText(cadastro.toString("dd/MM/yyyy"));
    FedtFantasia->SetText(fantasia);
    FedtFundacao->SetDate(fundacao);
    // Read back from the control, so the customer holds the date as the control keeps it, even
    // where none was set.
    FCliente->FDataFundacao = FedtFundacao->Date();
    FedtCNPJ->SetText(cnpj);
    FedtIE->SetText(ie);
    FcbRegime->setItemIndex(IndexOfRegime(regime));
    // Taken from the list, so customer and combo agree: a code missing from FRegimes selects entry
    // 0 and becomes empty in the customer too.
    FCliente->FRegimeTributario = FRegimes.value(FcbRegime->ItemIndex()).Value;
    FedtFone->SetText(fone);
    FedtFax->SetText(fax);
    FedtCelular->SetText(celular);
    FcbTipoCliente->setItemIndex(IndexOfTipoCliente(tipo));
    FCliente->FTipo = FTiposCliente.value(FcbTipoCliente->ItemIndex()).Value;

    // The customer holds just the codes; the names come from the data module's queries, and a
    // closed or empty query gives an empty text.
    const auto nomeDe = [](TQuery& query) {
        return query.Active() && !query.IsEmpty() ? query.FieldByName("nome").AsString() : QString();
    };
    FedtGrupo->SetText(c.Grupo().isEmpty() ? QString() : nomeDe(dmSincronia->sqlGrupoCliente));
    FedtRegiao->SetText(c.Regiao().isEmpty() ? QString() : nomeDe(dmSincronia->sqlRegiao));
    FedtPreposto->SetText(c.Preposto() >= 1 ? nomeDe(dmSincronia->sqlPreposto) : QString());
    // An agent opens the agent picker only by its button.
    if (dmSincronia->FConfig.FTipoRepres != "P")
        FedtPreposto->SetOnMouseUp(
            [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { PesquisarPreposto(); });
    else
        FedtPreposto->SetOnMouseUp(nullptr);

    FedtSuframa->SetText(suframa);
    FedtValidadeSuframa->SetDate(validade);
    FCliente->FSuframaValidade = FedtValidadeSuframa->Date();
    FedtHomepage->SetText(homepage);
    FedtEmail->SetText(email);
    FedtObsRepres->SetText(obs);
    FCliente->FObsRepres = obs;
    LigarEnderecos();
}

// ---- Pickers of the general data ----

void TfrmCadCliente::PesquisarGrupo() {
    // Made on first use and then kept, so the selection, handler, query and layout are set again
    // at every opening instead of keeping those of an earlier one.
    if (!PesquisaGrupo)
        PesquisaGrupo = new TPesquisaGrupo(MainLayout(), FCliente->Grupo());
    PesquisaGrupo->setSelecionado(FCliente->Grupo());
    PesquisaGrupo->setOnOKClick([this](QObject*, const QString& grupo, const QString& descricao) {
        // Returning before setIsOpen(false) leaves the picker open, so the user can still choose.
        if (grupo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um grupo para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        PesquisaGrupo->setIsOpen(false);
        FCliente->setGrupo(grupo);
        FedtGrupo->SetText(descricao);
    });
    PesquisaGrupo->setSQLPesquisa(&dmGlobal->sqlGrupoPesquisa);
    PesquisaGrupo->setLayout(MainLayout());
    PesquisaGrupo->Popup();
}

void TfrmCadCliente::PesquisarRegiao() {
    if (!PesquisaRegiao)
        PesquisaRegiao = new TPesquisaRegiao(MainLayout(), FCliente->Regiao());
    PesquisaRegiao->setSelecionado(FCliente->Regiao());
    // The description passed in is ignored: the name is read from sqlRegiao after setRegiao has
    // run.
    PesquisaRegiao->setOnOKClick([this](QObject*, const QString& regiao, const QString&) {
        if (regiao.isEmpty()) {
            MessageBoxSys("É necessário selecionar uma região para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        PesquisaRegiao->setIsOpen(false);
        FCliente->setRegiao(regiao);
        TQuery& q = dmSincronia->sqlRegiao;
        FedtRegiao->SetText(q.Active() && !q.IsEmpty() ? q.FieldByName("nome").AsString() : QString());
    });
    PesquisaRegiao->setSQLPesquisa(&dmGlobal->sqlRegiaoPesquisa);
    PesquisaRegiao->setLayout(MainLayout());
    PesquisaRegiao->Popup();
}

void TfrmCadCliente::PesquisarPreposto() {
    if (!PesquisaPreposto)
        PesquisaPreposto = new TPesquisaPreposto(MainLayout(), FCliente->FRepresentante);
    // The picker works with text, so 0 is passed as an empty string, meaning nothing selected, and
    // not as "0".
    PesquisaPreposto->setSelecionado(FCliente->Preposto() > 0 ? QString::number(FCliente->Preposto()) : QString());
    PesquisaPreposto->setOnOKClick([this](QObject*, const QString& preposto) {
        bool numero = false;
        // toInt sets the flag to false for empty or non-numeric text: "12" gives 12, while "12a"
        // is refused and the picker stays open.
        const int codigo = preposto.toInt(&numero);
        if (preposto.isEmpty() || !numero) {
            MessageBoxSys("É necessário selecionar um preposto para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        PesquisaPreposto->setIsOpen(false);
        FCliente->setPreposto(codigo);
        TQuery& q = dmSincronia->sqlPreposto;
        FedtPreposto->SetText(q.Active() && !q.IsEmpty() ? q.FieldByName("nome").AsString() : QString());
    });
    PesquisaPreposto->setSQLPesquisa(&dmGlobal->sqlPrepostoPesquisa);
    PesquisaPreposto->setLayout(MainLayout());
    PesquisaPreposto->Popup();
}

// ---- Delete and leave ----

void TfrmCadCliente::LimparTudo() {
    // The address and the contact cards are cleared while the customer still has its data; Limpar
    // empties it last.
    FMapa->SetVisible(false);
    LimparEndereco();
    LimparCartoes();
    FCliente->Limpar();
}

void TfrmCadCliente::ExcluirClickExecute() {
    // The answer may come after the form is gone; the QPointer is then null and the callback does
    // nothing.
    QPointer<TfrmCadCliente> self(this);
    MessageBoxSys("Esta operação irá excluir o cliente atual. Deseja continuar?", TMsgDlgType::mtConfirmation,
                  mbYes | mbNo, [self](TModalResult resultado) {
                      if (!self || resultado != mrYes)
                          return;
                      try {
                          // Orders block the deletion, so they are counted afresh first; with a
                          // count above 0 the callback ends with nothing deleted and the window
                          // open.
                          TQuery& contar = dmGlobal->sqlContarPedidosCliente;
                          contar.Close();
                          contar.ParamByName("cliente", self->FCliente->FCodigo);
                          contar.Open();
                          if (contar.FieldByName("qtde").AsInteger() > 0) {
                              MessageBoxSys("Este cliente possui pedidos cadastrados. Exclua os pedidos antes de "
                                            "excluir o cliente.",
                                            TMsgDlgType::mtWarning, mbOK);
                              return;
                          }
                          dmGlobal->ExcluirCliente(self->FCliente->FCodigo);
                      } catch (const Exception& e) {
                          // Nothing was deleted: the window stays with the customer.
                          MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
                          return;
                      }
                      // Reached only when the deletion raised no exception, as each earlier exit
                      // returns.
                      self->LimparTudo();
                      self->Close();
                  });
}

void TfrmCadCliente::VoltarClickExecute() {
    QPointer<TfrmCadCliente> self(this);
    // Nothing is cleared until the user confirms; the QPointer covers a form destroyed while the
    // question is open.
    ConfirmarSaida("As alterações não salvas serão perdidas, deseja continuar?", true, [self] {
        if (!self)
            return;
        self->LimparTudo();
        self->Close();
    });
}

void TfrmCadCliente::FormClose(QObject* Sender, TCloseAction& Action) {
    DesligarSensor();
    TfrmPadrao::FormClose(Sender, Action);
    // Cleared so that the next AbrirCadastroCliente makes a new window; the comparison leaves the
    // pointer alone if it already names another form.
    if (frmCadCliente == this)
        frmCadCliente = nullptr;
}

void TfrmCadCliente::BackKey() {
    // Pickers not yet created are null here, so the loop tests the pointer before asking whether
    // it is open.
    const QList<TPopDialog*> abertos = {PesquisaPreposto.data(),     PesquisaGrupo.data(),
                                        PesquisaRegiao.data(),       PesquisaPais.data(),
                                        PesquisaCidade.data(),       PesquisaDepartamento.data(),
                                        PesquisaRedeSocial.data(),   FpopContato};
    for (TPopDialog* pop : abertos)
        if (pop && pop->isOpen()) {
            // The contact popup is closed through its cancel handler; the pickers are simply shut.
            // One press closes one popup, and only with none open does the key leave the form.
            if (pop == FpopContato)
                CancelContatoClick();
            else
                pop->setIsOpen(false);
            return;
        }
    VoltarClickExecute();
}

// ---- The on-screen keyboard keeps the focused field in sight ----

TVertScrollBox* TfrmCadCliente::ScrollAtivo() const {
    if (FtabCliente->ActiveTab() == FtabDadosGerais)
        return FsbDadosGerais;
    if (FtabCliente->ActiveTab() == FtabEnderecos)
        return FsbEnderecosCliente;
    // The other tabs have no scroll box here, so UpdateKBBounds and RestorePosition leave them
    // unmoved.
    return nullptr;
}

void TfrmCadCliente::FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardShown(Sender, KeyboardVisible, Bounds);
    // The bounds arrive in screen coordinates; only the corner needs converting, the size stays.
    const QPointF topLeft = ScreenToLocal(Bounds.topLeft());
    FKBBounds = QRectF(topLeft, Bounds.size());
    UpdateKBBounds();
}

void TfrmCadCliente::FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) {
    TfrmPadrao::FormVirtualKeyboardHidden(Sender, KeyboardVisible, Bounds);
    // An empty rectangle means no keyboard, which stops UpdateKBBounds from scrolling on later
    // focus changes.
    FKBBounds = QRectF();
    FNeedOffset = false;
    RestorePosition();
}

void TfrmCadCliente::UpdateKBBounds() {
    FNeedOffset = false;
    TVertScrollBox* box = ScrollAtivo();
    QWidget* foco = QApplication::focusWidget();
    // Focus outside the active tab's scroll box, such as in a popup, doesn't scroll the fields
    // behind it.
    if (box && foco && box->isAncestorOf(foco) && !FKBBounds.isEmpty()) {
        // The focused field in the form's coordinates, and where the keyboard's top lies.
        const QPoint fundo = foco->mapTo(this, QPoint(0, foco->height()));
        const float topoTeclado = float(FKBBounds.top());
        if (fundo.y() > topoTeclado) {
            FNeedOffset = true;
            TControl* conteudo = box->Content();
            // Makes the content tall enough to scroll by the part the keyboard covers. With a box
            // 600 high at y 100 and the keyboard's top at 400, 300 stay visible, so the content
            // needs 1200 - 300 = 900: 300 more than the box.
            const float minimo = 2 * box->Height() - (topoTeclado - float(box->mapTo(this, QPoint(0, 0)).y()));
            if (conteudo->Height() < minimo)
                conteudo->SetHeight(minimo);
            // The content is enlarged before this, so that the new position lies within its range.
            // A field ending at 500 above a keyboard top of 400 scrolls 108 further: the 100
            // covered and 8 of margin.
            box->SetViewportPosition(
                QPointF(box->ViewportPosition().x(), box->ViewportPosition().y() + (fundo.y() - topoTeclado) + 8));
        }
    }
    if (!FNeedOffset)
        RestorePosition();
}

void TfrmCadCliente::RestorePosition() {
    if (TVertScrollBox* box = ScrollAtivo()) {
        // Returns to the top but keeps the horizontal position.
        box->SetViewportPosition(QPointF(box->ViewportPosition().x(), 0));
        Organizar();
    }
}

// ---- Opening ----

void AbrirCadastroCliente(TTipoCadCliente tipo, std::unique_ptr<TCliente> cliente) {
    // An open window is reused for the new customer. A new one starts with the empty customer of
    // its constructor, which setCliente replaces below.
    if (!frmCadCliente) {
        ClearForm<TfrmCadCliente>();
        frmCadCliente = new TfrmCadCliente;
    }
    // The mode and the customer must be set before LoadForm, since FormShow reads both to show the
    // delete button and fill the fields.
    frmCadCliente->SetTipo(tipo);
    frmCadCliente->setCliente(std::move(cliente));
    LoadForm(frmCadCliente);
}

// The meta-objects of this unit's classes, kept with it rather than with the folder's shared ones.
#include "moc_uCadCliente.cpp"
