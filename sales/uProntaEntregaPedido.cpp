/*
 * Lists the stock positions available for prompt delivery as cards and puts the selected ones into
 * the current order. Each showing clears the filters and starts a search: Pesquisar asks for a
 * session, Consultar posts the filters and loads the permitted references, and
 * ProntaEntregaExecute turns the JSON answer into cards through AddProntaEntregaList. One query
 * runs at a time, tracked by FConsultando, and a search asked for meanwhile waits in
 * FPesquisaPendente. FConsulta numbers the queries, and a callback that carries an older number is
 * dropped. The reference set has to be filled before an answer is read, because positions outside
 * it are discarded.
 */
#include "sales/uProntaEntregaPedido.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "data/udmGlobal.h"
#include "library/GridPicture.h"
#include "library/fmx/Image.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageItems.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "library/uGavetaFiltro.h"
#include "library/uSystem.h"
#include "lookups/uEditBusca.h"
#include "lookups/uPesquisaMembros.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/db/Query.h"
#include "platform/net/UrlEncoding.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFont.h"
#include "sales/LogCategory.h"
#include "sales/uPedidoVendas.h"
#include "server/uDmServices.h"
#include "server/uWebservice.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

// A QPointer turns null by itself when the window is deleted, which is how
// AbrirProntaEntregaPedido knows that it has to build a new one.
QPointer<TfrmProntaEntregaPedido> frmProntaEntregaPedido;

const QString TfrmProntaEntregaPedido::NenhumResultado =
    QStringLiteral("Nenhum resultado encontrado. Utilize a pesquisa para refinar sua busca.");

namespace {

const QString FalhaConsultaTexto = QStringLiteral("Falha ao realizar a consulta. Verifique sua conexão com a internet.");
constexpr int TempoConsulta = 10000;
const QColor CorSelecionado = QColor::fromRgba(0xFFB0C4DE);

// The keys every stock position must carry.
const char* const Chaves[] = {"PROD",     "PADRON", "NUMERACAO", "COD_ESTOQUE", "AGRUPAMENTO", "AVULSO",
                              "DESCMARCA", "MARCA_ES", "CAIXAS",   "DESCPAD",     "DESCPROD",    "GRADE"};

// The painted texts' font: the card's, at the text's size and weight.
TTextFont FonteTexto(const QFont& base, const TProntaEntregaItem::TTextoPintado& texto) {
    QFont fonte = base;
    fonte.setBold(texto.Negrito);
    fonte.setUnderline(texto.Sublinhado);
    return TTextFont(fonte, texto.Tamanho);
}

} // namespace

// ---- Card

TProntaEntregaItem::TProntaEntregaItem(QWidget* parent) : TLayout(parent) {
    SetHeight(Altura);
    FBackground = new TRectangle(this);
    FBackground->setObjectName("background");
    FBackground->SetStyleName("background");
    FBackground->SetAlign(TAlignLayout::Client);
    FBackground->Margins()->Set(4, 2, 4, 2);
    FBackground->Fill()->SetColor(Qt::white);
    FBackground->Stroke()->SetColor(QColor(0xD8, 0xD8, 0xD8));
    FBackground->SetXRadius(4);
    FBackground->SetYRadius(4);
    // The texts and the size grid are painted onto the background instead of being child controls,
    // so a card consists of just three controls, however many texts it shows.
    FBackground->SetOnPaint([this](QObject*, QPainter& canvas, const QRectF&) { PaintBackground(canvas); });
    FBackground->SetOnClick([this](QObject*) { setSelected(!FSelected); });

    FImage = new TQKImage(FBackground);
    FImage->setObjectName("imgPad");
    FImage->SetStyleName("imgPad");
    FImage->SetBounds(6, 6, 160, 121);
    FImage->SetOnClick([this](QObject*) { setSelected(!FSelected); });

    FRectSelecao = new TRectangle(FBackground);
    FRectSelecao->setObjectName("rectSelecao");
    FRectSelecao->SetStyleName("rectSelecao");
    FRectSelecao->SetAlign(TAlignLayout::Contents);
    // The frame has no fill, so the card stays visible through it while it is selected.
    FRectSelecao->Fill()->SetKind(TBrushKind::None);
    FRectSelecao->Stroke()->SetColor(QColor(0x1E, 0x5A, 0xA8));
    FRectSelecao->Stroke()->SetThickness(3);
    FRectSelecao->SetXRadius(4);
    FRectSelecao->SetYRadius(4);
    FRectSelecao->SetVisible(false);
    // Once visible, the frame lies over the background and the picture. It therefore needs the
    // same toggle as they have, or a tap on a selected card could not deselect it.
    FRectSelecao->SetOnClick([this](QObject*) { setSelected(!FSelected); });
}

// The grid picture is drawn from the card's own list, but only if setReadyPaint(true) came first.
// Otherwise the sizes are just stored, and the later setReadyPaint(true) draws them.
void TProntaEntregaItem::setNumeracao(const TNumeracao& Value) {
    FNumeracao = Value;
    BuildGrade();
    update();
}

void TProntaEntregaItem::setReadyPaint(bool Value) {
    FReadyPaint = Value;
    if (Value)
        BuildGrade();
}

// Setting the value it already has does nothing, so FOnSelect runs on real changes only. The frame
// and the colour are updated before the call, so the handler finds the card in its new state.
void TProntaEntregaItem::setSelected(bool Value) {
    if (FSelected == Value)
        return;
    FSelected = Value;
    FRectSelecao->SetVisible(Value);
    FBackground->Fill()->SetColor(Value ? CorSelecionado : QColor(Qt::white));
    FBackground->update();
    if (FOnSelect)
        FOnSelect(this, Value);
}

void TProntaEntregaItem::setImage(const QImage& Value) {
    FImage->setBitmap(Value);
}

QImage TProntaEntregaItem::Image() const {
    return FImage->Bitmap();
}

// The grid picture is drawn for one particular width, so it has to be drawn again whenever the
// card's size changes.
void TProntaEntregaItem::Resize() {
    TLayout::Resize();
    BuildGrade();
}

// Draws the size grid once into FGrade, and painting then only copies that picture. The grid gets
// the width to the right of FGradePos. With no sizes or no room left, FGrade becomes a null image,
// which PaintBackground skips.
void TProntaEntregaItem::BuildGrade() {
    if (!FReadyPaint)
        return;
    const QScreen* tela = screen();
    // The picture is made in device pixels to stay sharp on dense screens. Without a screen the
    // last known scale is kept, or 2 if there has been none yet.
    FScale = tela ? tela->devicePixelRatio() : (FScale > 0 ? FScale : 2);
    const double largura = double(Width()) - FGradePos.x();
    FGrade = FNumeracao.isEmpty() || largura <= 0
                 ? QImage()
                 : DesenharGrade(CelulasGrade(FNumeracao), {largura, 20, 48, FScale});
    FBackground->update();
}

// The boxes are worked out from the card's current width on every call. The pairs column starts at
// 536 on cards 742 wide or more and moves left on narrower ones. A card 700 wide gives 700 - 206 =
// 494, and the last box ends at 494 + 198 = 692, which is 8 short of the edge.
QList<TProntaEntregaItem::TTextoPintado> TProntaEntregaItem::Textos() const {
    // Pairs and boxes end 8 inside the card's right edge when the design's place would pass it.
    const float x = std::min(536.f, Width() - 8 - 56 - 40 - 62 - 40);
    // The brand's box stops 2 before whatever follows it: the unit price at 360 if that is shown,
    // which leaves 118, or else the pairs column, which leaves 294 when x is 536. The description
    // is cut in the same way, at 420 on a card 700 wide.
    QList<TTextoPintado> textos{
        {{177, 6, 96, 24}, FReferencia, 18, true, true},
        {{272, 7, std::min(569.f, Width() - 8 - 272), 22}, FDescRef, 18, false, false},
        {{177, 32, 64, 22}, "COR:", 14, false, false},
        {{240, 32, 272, 22}, FPadroniz, 14, false, false},
        {{177, 55, 64, 22}, "MARCA:", 14, false, false},
        {{240, 55, (FExibirUnitario ? 360.f : x) - 2 - 240, 22}, FMarca, 14, false, false},
    };
    // The four boxes follow one another without gaps: 56 + 40 + 62 + 40 = 198. These are the
    // widths subtracted when x is computed, so changing one means changing it there too.
    textos << TTextoPintado{{x, 55, 56, 22}, "PARES:", 14, false, false}
           << TTextoPintado{{x + 56, 55, 40, 22}, QString::number(FPares), 14, false, false}
           << TTextoPintado{{x + 96, 55, 62, 22}, "CAIXAS:", 14, false, false}
           << TTextoPintado{{x + 158, 55, 40, 22}, QString::number(FCaixas), 14, false, false};
    // The price sits between the brand and the pairs. Its value gets 74 as long as x is at least
    // 477, and below that only the space up to the pairs column: 57 when x is 460.
    if (FExibirUnitario)
        textos << TTextoPintado{{360, 55, 45, 22}, "UNIT:", 14, false, false}
               << TTextoPintado{{403, 55, std::min(74.f, x - 403), 22}, FormatFloat("R$ #0.00", FUnitario), 14,
                                false, false};
    return textos;
}

void TProntaEntregaItem::PaintBackground(QPainter& canvas) {
    if (!FGrade.isNull() && FScale > 0) {
        // The picture is in device pixels, so its size is divided by the scale to get card units.
        // An image 800 pixels wide made at scale 2 covers 400.
        const QSizeF tamanho(FGrade.width() / FScale, FGrade.height() / FScale);
        canvas.drawImage(QRectF(FGradePos, tamanho), FGrade);
    }
    canvas.setPen(Qt::black);
    for (const TTextoPintado& texto : Textos())
        FonteTexto(canvas.font(), texto).Draw(canvas, texto.Caixa, Qt::AlignLeft | Qt::AlignVCenter, texto.Texto);
}

// ---- Window

TfrmProntaEntregaPedido::TfrmProntaEntregaPedido(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmProntaEntregaPedido");
    SetCaption("Itens Pronta Entrega");
    CriarTela();
    SetOnKeyDown([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) {
        // Back undoes one step at a time: first the popup opened last, and with no popup open
        // acVoltarExecute, which closes the filter drawer before it closes the window. Zeroing Key
        // marks the key as handled.
        if (Key == 137 || Key == Qt::Key_Back) {
            Key = 0;
            if (!ActivePopup().isEmpty())
                ActivePopup().last()->setIsOpen(false);
            else
                acVoltarExecute();
        }
    });
}

TfrmProntaEntregaPedido::~TfrmProntaEntregaPedido() {
    // A query still running delivers nothing to a window that is gone.
    ++FConsulta;
    // The global is cleared only if it points to this window, so destroying one instance does not
    // lose the pointer to another.
    if (frmProntaEntregaPedido == this)
        frmProntaEntregaPedido = nullptr;
}

// Builds the whole window once. The order matters: the menu buttons come before the drawer, whose
// visibility handler uses btFiltrar, and the dots come before the pager they are handed to.
void TfrmProntaEntregaPedido::CriarTela() {
    const auto botao = [this](const QString& nome, const QString& icone, std::function<void()> acao) {
        auto* bt = new TQKSpeedButton(flMenuBar());
        bt->setObjectName(nome);
        bt->SetSize(50, 44);
        if (dmGlobal)
            bt->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 32, 2).toImage());
        bt->SetOnClick([acao = std::move(acao)](QObject*) { acao(); });
        return bt;
    };
    btConfirmar = botao("btConfirmar", "confirm", [this] { acConfirmarExecute(); });
    btFiltrar = botao("btFiltrar", "filter", [this] { acFiltrarExecute(); });
    btVoltar = botao("btVoltar", "back", [this] { acVoltarExecute(); });

    rectProntaEntrega = new TRectangle(MainLayout());
    rectProntaEntrega->setObjectName("rectProntaEntrega");
    rectProntaEntrega->SetAlign(TAlignLayout::Client);
    rectProntaEntrega->Fill()->SetColor(QColor(0xF2, 0xF2, 0xF2));
    rectProntaEntrega->Stroke()->SetKind(TBrushKind::None);

    filtroProntaEntrega = new TGavetaFiltro(rectProntaEntrega, "filtroProntaEntrega", MainLayout(), 280);
    // The filter button is hidden while the drawer is open. The menu bar is then realigned so that
    // the other buttons close the gap or make room again.
    filtroProntaEntrega->SetOnVisibleChange([this](bool aberta) {
        btFiltrar->SetVisible(!aberta);
        flMenuBar()->Realign();
    });
    // The reference has no separate code: the text in the edit is itself what the query sends, so
    // clearing the text is enough.
    edtReferencia = NovoFiltro("Referência", "edtReferencia", [this] { edtReferencia->SetText(""); },
                               [this] { EscolherReferencia(); });
    // This filter and the two after it keep a code for the query beside the text for the user.
    // Both have to be cleared together, or a search would still be narrowed by a value that the
    // screen no longer shows.
    edtPadronizacao = NovoFiltro("Padronização", "edtPadronizacao",
                                 [this] {
                                     FPadroniz.clear();
                                     edtPadronizacao->SetText("");
                                 },
                                 [this] { EscolherPadronizacao(); });
    edtMarca = NovoFiltro("Marca", "edtMarca",
                          [this] {
                              FMarca.clear();
                              edtMarca->SetText("");
                          },
                          [this] { EscolherMarca(); });
    edtLinha = NovoFiltro("Linha", "edtLinha",
                          [this] {
                              FLinha.clear();
                              edtLinha->SetText("");
                          },
                          [this] { EscolherLinha(); });
    filtroProntaEntrega->btLimpar()->setObjectName("btProntaEntregaLimpar");
    filtroProntaEntrega->btPesquisar()->setObjectName("btProntaEntregaPesquisar");
    filtroProntaEntrega->btLimpar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btProntaEntregaLimparClick(); }); });
    filtroProntaEntrega->btPesquisar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { Pesquisar(); }); });

    layProntaEntrega = new TLayout(rectProntaEntrega);
    layProntaEntrega->setObjectName("layProntaEntrega");
    layProntaEntrega->SetAlign(TAlignLayout::Client);

    dotProntaEntrega = new TQKDotz(layProntaEntrega);
    dotProntaEntrega->setObjectName("dotProntaEntrega");
    dotProntaEntrega->SetAlign(TAlignLayout::Bottom);
    dotProntaEntrega->SetHeight(25);
    dotProntaEntrega->setButtonSize(14);
    dotProntaEntrega->SetVisible(false);

    pgProntaEntregaItems = new TQKPageItems(layProntaEntrega);
    pgProntaEntregaItems->setObjectName("pgProntaEntregaItems");
    pgProntaEntregaItems->SetAlign(TAlignLayout::Client);
    pgProntaEntregaItems->setItemHeight(138);
    pgProntaEntregaItems->setDots(dotProntaEntrega);
    pgProntaEntregaItems->SetVisible(false);
    pgProntaEntregaItems->SetOnLoadItem([this](QObject* item) {
        // A card's thumbnail is read when its page shows, and let go when the page is left.
        if (auto* card = qobject_cast<TProntaEntregaItem*>(item)) {
            // A thumbnail that cannot be read costs only the picture: the failure is logged, and
            // the card stays in the list and can still be selected.
            try {
                QByteArray bytes;
                dmGlobal->LoadThumbPad(card->FReferencia, card->FCodPad, bytes);
                card->setImage(QImage::fromData(bytes));
            } catch (const std::exception& e) {
                qCWarning(lcSales) << "Miniatura de" << card->FReferencia << "não lida:" << e.what();
                card->setImage({});
            }
        }
    });
    pgProntaEntregaItems->SetOnUnloadItem([](QObject* item) {
        if (auto* card = qobject_cast<TProntaEntregaItem*>(item))
            card->setImage({});
    });
    // The cards do not follow the pager's width by themselves, so each one is widened here, which
    // also redraws its grid. The number of pages can change with the size as well, so the dots are
    // set again.
    pgProntaEntregaItems->SetOnResize([this](QObject*) {
        for (TProntaEntregaItem* card : FProntaEntregaItens)
            card->SetWidth(pgProntaEntregaItems->Width());
        dotProntaEntrega->setPages(pgProntaEntregaItems->PageCount());
    });

    lblProntaEntregaNenhum = new TText(layProntaEntrega);
    lblProntaEntregaNenhum->setObjectName("lblProntaEntregaNenhum");
    lblProntaEntregaNenhum->SetAlign(TAlignLayout::Contents);
    lblProntaEntregaNenhum->SetFontSize(16);
    lblProntaEntregaNenhum->SetFontColor(QColor(0x69, 0x69, 0x69));
    lblProntaEntregaNenhum->SetWordWrap(true);
    lblProntaEntregaNenhum->SetHitTest(false);
    lblProntaEntregaNenhum->SetText(NenhumResultado);
    filtroProntaEntrega->Afastar(lblProntaEntregaNenhum);

    // Each layout of the window gets the list area as its only control. The control is given by
    // its object name, so this string has to match the one set on rectProntaEntrega above.
    for (int i = 0; i < LayoutManager()->Layouts()->Count(); ++i) {
        TQKLayoutStyleItem* layout = LayoutManager()->Layouts()->Items(i);
        layout->SetControls({"rectProntaEntrega"});
        layout->Save();
    }
}

TEdit* TfrmProntaEntregaPedido::NovoFiltro(const QString& titulo, const QString& nome, std::function<void()> limpar,
                                           std::function<void()> escolher) {
    // The edit has no parent until Campo places it in the drawer, so the count below finds only
    // the earlier filters. The first one gets 0 + 1 = 1 and the fourth gets 4.
    auto* edit = new TEditBusca();
    edit->setObjectName(nome);
    edit->SetFontSize(15);
    edit->SetOnClick([escolher = std::move(escolher)](QObject*) { Ui::GuardEvent(escolher); });
    // The clear buttons are numbered in the drawer's order.
    const int numero = int(filtroProntaEntrega->findChildren<TEditBusca*>().size()) + 1;
    AdicionarBotaoLimpar(edit, "ClearEditButton" + QString::number(numero), std::move(limpar));
    filtroProntaEntrega->Campo(titulo, edit);
    return edit;
}

// The code depends on who is logged in: FPreposto's for type "P", FRepresentante's for any other
// type. The reference picker and CarregarReferencias both use it, so what can be picked and what
// is listed rest on the same code.
int TfrmProntaEntregaPedido::LogadoCodigo() const {
    const TConfig& config = dmSincronia->FConfig;
    return config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
}

// ---- Filter

void TfrmProntaEntregaPedido::acFiltrarExecute() {
    filtroProntaEntrega->Mostrar(true);
}

void TfrmProntaEntregaPedido::acVoltarExecute() {
    if (filtroProntaEntrega->Aberto()) {
        filtroProntaEntrega->Mostrar(false);
        return;
    }
    // Taking the focus away first lets an edit in use receive its focus-out while the window is
    // still whole. A focused widget outside this window is left alone.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    Close(true);
}

// Empties the shown texts and the codes behind them together. It does not search, so the cards on
// screen stay until the next query.
void TfrmProntaEntregaPedido::btProntaEntregaLimparClick() {
    for (TEdit* edit : {edtReferencia, edtPadronizacao, edtMarca, edtLinha})
        edit->SetText("");
    FPadroniz.clear();
    FMarca.clear();
    FLinha.clear();
}

// The picker is created once and used again, so whatever depends on this opening, from the handler
// to the current selection, is set anew before each Popup.
void TfrmProntaEntregaPedido::EscolherReferencia() {
    if (!PesquisaReferencia)
        PesquisaReferencia = new TPesquisaReferencia(MainLayout(), "", nullptr, LogadoCodigo(), false);
    PesquisaReferencia->setOnOKClick([this](QObject*, const QString& ref) {
        // The picker may deliver the reference in quotes, while the filter needs it bare: 'AB12 '
        // with its quotes becomes AB12.
        edtReferencia->SetText(QString(ref).remove('\'').trimmed());
        PesquisaReferencia->setIsOpen(false);
        // A variant is chosen for one particular reference, so picking a reference drops the
        // variant's code and text.
        FPadroniz.clear();
        edtPadronizacao->SetText("");
        PesquisaReferencia->Limpar();
    });
    PesquisaReferencia->setCliente(nullptr);
    PesquisaReferencia->setSQLPesquisa(&dmGlobal->sqlRefPesquisa);
    PesquisaReferencia->setSelecionado(edtReferencia->Text());
    PesquisaReferencia->setSomenteEmLinha(false);
    PesquisaReferencia->setProntaEntrega(true);
    PesquisaReferencia->setLayout(MainLayout());
    PesquisaReferencia->Popup();
}

void TfrmProntaEntregaPedido::EscolherPadronizacao() {
    if (edtReferencia->Text().isEmpty()) {
        MessageBoxSys("É necessário informa uma referência antes de escolher a padronização.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // This picker takes the reference in its constructor, so it is built anew for each opening
    // instead of being reused. The previous one is deleted through the event loop, so that events
    // still under way for it can finish.
    if (PesquisaPadronizacao)
        PesquisaPadronizacao->deleteLater();
    PesquisaPadronizacao = new TPesquisaPadronizacao(MainLayout(), edtReferencia->Text(), FPadroniz);
    PesquisaPadronizacao->setOnOKClick([this](QObject*, const QString& codigo, const QString& texto) {
        FPadroniz = QString(codigo).remove('\'').trimmed();
        edtPadronizacao->SetText(texto);
        PesquisaPadronizacao->setIsOpen(false);
        PesquisaPadronizacao->Limpar();
    });
    PesquisaPadronizacao->setSQLPesquisa(&dmGlobal->sqlPadronizPesquisa);
    PesquisaPadronizacao->setSelecionado(FPadroniz);
    PesquisaPadronizacao->setProntaEntrega(false);
    PesquisaPadronizacao->setLayout(MainLayout());
    PesquisaPadronizacao->Popup();
}

void TfrmProntaEntregaPedido::EscolherMarca() {
    if (!PesquisaMarca)
        PesquisaMarca = new TPesquisaMarca(MainLayout());
    // The bare code goes to FMarca for the query and the readable text goes to the edit.
    // EscolherPadronizacao and EscolherLinha keep the same split.
    PesquisaMarca->setOnOKClick([this](QObject*, const QString& codigo, const QString& texto) {
        FMarca = QString(codigo).remove('\'').trimmed();
        edtMarca->SetText(texto);
        PesquisaMarca->setIsOpen(false);
        PesquisaMarca->Limpar();
    });
    PesquisaMarca->setSQLPesquisa(&dmGlobal->sqlMarcaPesquisa);
    PesquisaMarca->setSelecionado(FMarca);
    PesquisaMarca->setLayout(MainLayout());
    PesquisaMarca->Popup();
}

void TfrmProntaEntregaPedido::EscolherLinha() {
    if (!PesquisaLinha)
        PesquisaLinha = new TPesquisaLinha(MainLayout(), QString());
    PesquisaLinha->setOnOKClick([this](QObject*, const QString& codigo, const QString& texto) {
        FLinha = QString(codigo).remove('\'').trimmed();
        edtLinha->SetText(texto);
        PesquisaLinha->setIsOpen(false);
        PesquisaLinha->Limpar();
    });
    PesquisaLinha->setOnCancelClick([](QObject*) { PesquisaLinha->setIsOpen(false); });
    PesquisaLinha->setSQLPesquisa(&dmGlobal->sqlLinhaPesquisa);
    PesquisaLinha->setSelecionado(FLinha);
    PesquisaLinha->setLayout(MainLayout());
    PesquisaLinha->Popup();
}

// ---- Query

void TfrmProntaEntregaPedido::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    // Each showing starts afresh. With the filters empty, the first search sends "null" for all
    // four and so asks for the positions without narrowing them.
    btProntaEntregaLimparClick();
    LimparProntaEntrega();
    MostrarNenhum();
    Pesquisar();
}

void TfrmProntaEntregaPedido::FormClose(QObject* Sender, TCloseAction& Action) {
    // The cards go; a query still running is answered into nothing.
    ++FConsulta;
    // The raised number means that the running query will never reach ConsultaTerminada, so its
    // flags are reset here. If FConsultando stayed true, every search after the window is shown
    // again would only be queued.
    FConsultando = false;
    FPesquisaPendente = false;
    // An empty answer is read as an empty list, so this one call removes the cards, hides the
    // waiting dialog and leaves the "none" text in place.
    ProntaEntregaExecute(QString());
    TfrmPadrao::FormClose(Sender, Action);
}

// Turning the screen changes how many cards fit on a page, so the pages and dots are counted
// again. The view returns to the first page, since the old index may no longer exist.
void TfrmProntaEntregaPedido::setOrientation(TFormOrientation Value) {
    TfrmPadrao::setOrientation(Value);
    pgProntaEntregaItems->CalculateItems();
    dotProntaEntrega->setPages(pgProntaEntregaItems->PageCount());
    pgProntaEntregaItems->setPageIndex(0);
}

// The cards are held twice, in FProntaEntregaItens and in the pager, and both have to be emptied
// together. Otherwise one of them would keep cards that the other no longer knows.
void TfrmProntaEntregaPedido::LimparProntaEntrega() {
    for (TProntaEntregaItem* card : FProntaEntregaItens)
        if (card)
            card->SetParent(nullptr);
    FProntaEntregaItens.clear();
    pgProntaEntregaItems->Clear();
}

void TfrmProntaEntregaPedido::MostrarNenhum() {
    pgProntaEntregaItems->SetVisible(false);
    dotProntaEntrega->SetVisible(false);
    lblProntaEntregaNenhum->SetVisible(true);
    lblProntaEntregaNenhum->BringToFront();
}

// The waiting dialog goes before the message appears. The query flags are not touched here, so
// each caller has to end the query itself, through ConsultaTerminada or as NaoEnviada does.
void TfrmProntaEntregaPedido::FalhaConsulta() {
    HideInterminatedDialog();
    MostrarNenhum();
    MessageBoxSys(FalhaConsultaTexto, TMsgDlgType::mtError, mbOK);
}

// Both flags are reset before Pesquisar is called. With FConsultando still true it would only
// queue itself again. However often a search was asked for during a query, one follows, with the
// filters as they stand by then.
void TfrmProntaEntregaPedido::ConsultaTerminada() {
    FConsultando = false;
    if (FPesquisaPendente) {
        FPesquisaPendente = false;
        Pesquisar();
    }
}

// Fills FReferencias, the set of references that may be listed at all; AddProntaEntregaList drops
// any position whose product is not in it. Without the configuration entry the default "N"
// applies, and only "S" sets the restriction.
void TfrmProntaEntregaPedido::CarregarReferencias() {
    const bool apenasProntaEntrega =
        dmGlobal->getConfiguracao("SARVELINKO", "CONSULTA_APENAS_TAB_PRONT_ENT", "N") == "S";
    dmGlobal->ListarReferenciaRepres(dmGlobal->sqlReferencias, QDate::currentDate(), LogadoCodigo(), false, true,
                                     apenasProntaEntrega, QString(), true);
    // Built once per answer, so that every position is looked up at once.
    FReferencias.clear();
    TQuery& lista = dmGlobal->sqlReferencias;
    for (lista.First(); !lista.Eof(); lista.Next())
        FReferencias.insert(lista.FieldByName("produto").AsString());
}

// While a query runs, a further call just leaves a note for ConsultaTerminada. Otherwise the old
// cards go at once and the query gets its own number, which each later step compares with
// FConsulta.
void TfrmProntaEntregaPedido::Pesquisar() {
    if (FConsultando) {
        FPesquisaPendente = true;
        return;
    }
    lblProntaEntregaNenhum->SetVisible(false);
    filtroProntaEntrega->Mostrar(false);
    LimparProntaEntrega();
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando Pronta Entrega.");
    const int consulta = ++FConsulta;
    FConsultando = true;
    try {
        // The session comes in the background; the screen keeps taking the user's touches meanwhile.
        dmServices->Sessao(this, [this, consulta](const QString& sessao) {
            // An outdated session answer needs no tidying up here, because FormClose and
            // NaoEnviada reset the flags when they raise the number.
            if (consulta == FConsulta)
                Ui::GuardEvent([&] { Consultar(consulta, sessao); });
        });
    } catch (const std::exception& e) {
        NaoEnviada(e);
    }
}

void TfrmProntaEntregaPedido::Consultar(int consulta, const QString& sessao) {
    // An empty session means that none could be obtained, so nothing is posted. The query still
    // has to be ended, or a waiting search would never start.
    if (sessao.isEmpty()) {
        FalhaConsulta();
        ConsultaTerminada();
        return;
    }
    try {
        const QString gateway = dmSincronia->FConfig.getGatewayUtilizar();
        // The answer can arrive after the window is gone. The callbacks therefore hold a QPointer,
        // which is null by then, and test it before they read any member.
        const QPointer<TfrmProntaEntregaPedido> self = this;
        TWebservice& service = dmServices->Service();
        service.Clear(gateway);
        service.setReceiver(this);
        service.setTimeOut(TempoConsulta);
        service.Method = TWebservice::mtPost;
        // An empty filter is sent as the word null, not as an empty value: without a brand the
        // parameter reads "marca=null".
        const auto valor = [](const QString& texto) { return texto.isEmpty() ? QStringLiteral("null") : texto; };
        service.Params = {"ref=" + valor(edtReferencia->Text()), "padroniz=" + valor(FPadroniz),
                          "marca=" + valor(FMarca), "linha=" + valor(FLinha), "agrupar=S"};
        // The answer is used only if the window still exists and no newer number has been given
        // out. ConsultaTerminada comes last because it may start the waiting search, which clears
        // the cards just built.
        service.OnExecuted = [self, consulta](TWebservice*, const QString& data) {
            if (!self || consulta != self->FConsulta)
                return;
            Ui::GuardEvent([&] {
                self->ProntaEntregaExecute(data);
                self->ConsultaTerminada();
            });
        };
        service.OnFail = [self, consulta](TWebservice*) {
            if (!self || consulta != self->FConsulta)
                return;
            Ui::GuardEvent([&] {
                self->OnConsultaErro();
                self->ConsultaTerminada();
            });
        };
        service.post(gateway + "prontaentrega/consultar?sessao=" + UrlEncoding::Encode(sessao));
        // The references are read while the query is under way, and they have to be complete
        // before the answer is handled. If this throws, the query is already posted; NaoEnviada
        // then raises the number, so its answer is ignored.
        CarregarReferencias();
    } catch (const std::exception& e) {
        NaoEnviada(e);
    }
}

void TfrmProntaEntregaPedido::NaoEnviada(const std::exception& e) {
    qCWarning(lcSales) << "Consulta de pronta entrega não enviada:" << e.what();
    // Raising the number shuts out any callback of the failed attempt that still arrives, so it
    // cannot fill the list after the failure was reported.
    ++FConsulta;
    FConsultando = false;
    FalhaConsulta();
}

void TfrmProntaEntregaPedido::OnConsultaErro() {
    FalhaConsulta();
}

// Pairs sizes and quantities by position: "34 35 36" with "2 4 6" gives 2 pairs in 34, 4 in 35 and
// 6 in 36. Repeated spaces do not shift the pairing. A size without a quantity keeps the default
// of TNumero, and quantities beyond the last size are not looked at. A negative or non-numeric
// quantity throws, and the caller then skips the whole position.
TNumeracao TfrmProntaEntregaPedido::GradeItem(const QString& numeracao, const QString& grade) {
    const QStringList tamanhos = numeracao.split(' ', Qt::SkipEmptyParts);
    const QStringList quantidades = grade.split(' ', Qt::SkipEmptyParts);
    TNumeracao resultado;
    for (int i = 0; i < tamanhos.size(); ++i) {
        TNumero numero;
        numero.Numero = tamanhos[i];
        if (i < quantidades.size()) {
            bool ok = false;
            numero.Quantidade = quantidades[i].toInt(&ok);
            if (!ok || numero.Quantidade < 0)
                throw Exception("Quantidade inválida na grade: " + quantidades[i]);
        }
        resultado << numero;
    }
    return resultado;
}

// Builds the card of one stock position, or returns nullptr if the position cannot be offered. The
// checks run before the card is created, so a rejected position leaves nothing behind in the
// pager.
TProntaEntregaItem* TfrmProntaEntregaPedido::AddProntaEntregaList(const TJSONObject& registro) {
    for (const char* chave : Chaves)
        if (!registro.has(chave))
            return nullptr;
    const QString prod = registro.getString("PROD"), padron = registro.getString("PADRON"),
                  numeracao = registro.getString("NUMERACAO");
    if (prod.isEmpty() || padron.isEmpty() || numeracao.trimmed().isEmpty())
        return nullptr;
    TNumeracao grade;
    double caixas = 0;
    try {
        grade = GradeItem(numeracao, registro.getString("GRADE"));
        caixas = registro.getDouble("CAIXAS");
    } catch (const std::exception& e) {
        qCWarning(lcSales) << "Grade da posição" << prod << padron << "ilegível:" << e.what();
        return nullptr;
    }
    // A position has to belong to the references loaded for the user, and its variant must not be
    // blocked. These tests come before the thumbnail, so no picture is read for a position that is
    // dropped anyway.
    if (caixas < 0 || !FReferencias.contains(prod) || dmGlobal->PadronizBloqueada(prod, padron))
        return nullptr;
    QByteArray miniatura;
    dmGlobal->LoadThumbPad(prod, padron, miniatura);
    // A variant without a thumbnail is not listed. The bytes serve only this test; the picture
    // itself is set when the card's page is shown.
    if (miniatura.isEmpty())
        return nullptr;

    auto* card = new TProntaEntregaItem;
    pgProntaEntregaItems->AddItem(card);
    card->FReferencia = prod;
    card->FDescRef = registro.getString("DESCPROD");
    card->FCodPad = padron;
    card->FPadroniz = registro.getString("DESCPAD");
    card->FCodigoMarca = registro.getString("MARCA_ES");
    card->FMarca = registro.getString("DESCMARCA");
    card->FCodEstoque = registro.getInt("COD_ESTOQUE");
    card->FEstoqueAvulso = registro.getString("AVULSO");
    card->FAgrupamentoEstoque = registro.getString("AGRUPAMENTO");
    // Boxes arrive as a decimal number and are cut down to whole ones, so 3.7 counts as 3. The
    // confirmation passes this number on as the item's FMultMax.
    card->FCaixas = int(caixas);
    card->FUnitario = PedidoVendas().CalcularPrecos(prod, padron, card->FCodigoMarca).UnitarioBruto;
    card->FExibirUnitario = !dmSincronia->FProdsTabPreco.isEmpty();
    // Painting is enabled just before the sizes are set, so setNumeracao draws the grid straight
    // away. The other way round, the drawing would wait for this call.
    card->setReadyPaint(true);
    card->setNumeracao(grade);
    int pares = 0;
    for (const TNumero& numero : grade)
        pares += numero.Quantidade;
    // The card's pairs are the sum over its sizes, so a grid of 2, 4 and 6 gives 12. They do not
    // include the number of boxes.
    card->FPares = pares;
    card->SetWidth(pgProntaEntregaItems->Width());
    // The card is not in the list yet, so the list's size is the card's own index: the third card
    // is placed at 2 * Altura.
    card->SetBounds(0, TProntaEntregaItem::Altura * float(FProntaEntregaItens.size()),
                    pgProntaEntregaItems->Width(), TProntaEntregaItem::Altura);
    FProntaEntregaItens << card;
    return card;
}

// Replaces the cards with those of the answer. A blank answer counts as an empty list and shows
// the "none" text, while text that is not a JSON array is reported as a failed query.
void TfrmProntaEntregaPedido::ProntaEntregaExecute(const QString& data) {
    LimparProntaEntrega();
    HideInterminatedDialog();
    const QString texto = data.trimmed().isEmpty() ? QStringLiteral("[]") : data;
    std::unique_ptr<TJSONArray> lista;
    try {
        lista = std::make_unique<TJSONArray>(texto);
    } catch (const std::exception& e) {
        qCWarning(lcSales) << "Resposta da consulta de pronta entrega ilegível:" << e.what();
        MostrarNenhum();
        MessageBoxSys(FalhaConsultaTexto, TMsgDlgType::mtError, mbOK);
        return;
    }
    for (int i = 0; i < lista->length(); ++i) {
        const TJSONObject* registro = lista->getJSONObject(i);
        if (!registro)
            continue;
        try {
            AddProntaEntregaList(*registro);
        } catch (const std::exception& e) {
            // A position that cannot be read is skipped alone.
            qCWarning(lcSales) << "Posição de estoque ignorada:" << e.what();
        }
    }
    // This also covers an answer whose positions were all rejected: for the user it is the same as
    // an empty one.
    if (FProntaEntregaItens.isEmpty()) {
        MostrarNenhum();
        return;
    }
    lblProntaEntregaNenhum->SetVisible(false);
    pgProntaEntregaItems->SetVisible(true);
    dotProntaEntrega->SetVisible(true);
    // The pages can be counted only once all the cards are in. The dots take their number from
    // that count, and the view then starts on the first page.
    pgProntaEntregaItems->CalculateItems();
    dotProntaEntrega->setPages(pgProntaEntregaItems->PageCount());
    pgProntaEntregaItems->setPageIndex(0);
}

// An index outside the list is ignored. The card leaves the screen at once but is deleted through
// the event loop, so it may be removed from within its own event. The cards after it move up: with
// index 1 removed, the former third card lies at Altura.
void TfrmProntaEntregaPedido::RemoveProntaEntrega(int Index) {
    if (Index < 0 || Index >= FProntaEntregaItens.size())
        return;
    TProntaEntregaItem* card = FProntaEntregaItens.takeAt(Index);
    card->deleteLater();
    card->SetParent(nullptr);
    for (int i = 0; i < FProntaEntregaItens.size(); ++i)
        FProntaEntregaItens[i]->SetBounds(0, TProntaEntregaItem::Altura * float(i), FProntaEntregaItens[i]->Width(),
                                          TProntaEntregaItem::Altura);
}

// ---- Confirm

void TfrmProntaEntregaPedido::acConfirmarExecute() {
    try {
        TPedidoVendas& vendas = PedidoVendas();
        TPedido& pedido = vendas.Pedido();
        for (TProntaEntregaItem* card : FProntaEntregaItens) {
            // An item counts as already ordered if reference, variant, stock code and grouping all
            // match, so the same variant from another stock is still added. This also makes a
            // second attempt after an error harmless: the items added before it are skipped.
            if (!card->Selected() || pedido.FListaCompra->Exist(card->FReferencia, card->FCodPad, card->FCodEstoque,
                                                                 card->FAgrupamentoEstoque))
                continue;
            std::unique_ptr<TListaCompraItem> item = vendas.AddItemListaCompra(
                {card->FReferencia, card->FCodPad, card->FPadroniz, card->FMarca, card->FCodigoMarca});
            item->FGrade = card->Numeracao();
            item->FSituacao = "R";
            item->FCodEstoque = card->FCodEstoque;
            item->FEstoqueAvulso = card->FEstoqueAvulso;
            item->FAgrupamentoEstoque = card->FAgrupamentoEstoque;
            item->setPares(card->FPares);
            item->FMultMax = card->FCaixas;
            // The order's list takes over the item and item is empty afterwards, so the next step
            // has to use the pointer that Add returns.
            TListaCompraItem* noPedido = pedido.FListaCompra->Add(std::move(item));
            vendas.AddItem(noPedido);
        }
    } catch (const std::exception& e) {
        // An error ends the loop and leaves the window open with its selection. Items added before
        // it stay in the order.
        MessageBoxSys(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
        return;
    }
    for (TProntaEntregaItem* card : FProntaEntregaItens)
        if (card->parentWidget())
            card->SetParent(nullptr);
    acVoltarExecute();
}

// One window is kept and shown again; a new one is built only if the last was deleted. Nothing is
// reset here, because FormShow clears the filters and searches anew each time.
void AbrirProntaEntregaPedido() {
    if (!frmProntaEntregaPedido) {
        ClearForm<TfrmProntaEntregaPedido>();
        frmProntaEntregaPedido = new TfrmProntaEntregaPedido;
    }
    LoadForm(frmProntaEntregaPedido);
}
