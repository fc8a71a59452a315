/*
 * Shows customers near the current position or a search of visits, as a map with a legend or as a
 * paged grid. A search validates its fields, writes the legend, closes the filter panel and asks
 * for a session; the request goes out when the session arrives, and its answer fills the grid or
 * the map. FRecords, the two filter choices and the visibility of the layouts are shared state
 * from which LayoutNenhum and AjustarColunas work out what is seen. Position updates only store
 * coordinates for the next search or display. Each search takes a new number, so a late session
 * for an older one is dropped.
 */
#include "sales/uVisitas2.h"

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "data/uListaImagens.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LocationService.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/LogCategory.h"
#include "sales/uBotoesVendas.h"
#include "sales/uDesistir.h"
#include "server/uDmServices.h"
#include "server/uWebservice.h"
#include "shell/uCampoEscolha.h"

#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

namespace {

// Passed to the service's setTimeOut for the nearby search; the visits search passes 0 and sets
// none.
constexpr int TempoProximos = 10000;
constexpr float LarguraFiltros = 320;
const QString FalhaConsulta = QStringLiteral("Falha ao realizar a consulta. Verifique sua conexão com a internet.");
// In the order of the legend lines: entry i is painted beside FlblInformacao[i]. The last three
// are also the names MarcadorPorDias returns, so the legend and the map pins show the same icons.
const char* const Marcadores[] = {"posicao_atual", "marcador_verde", "marcador_amarelo", "marcador_vermelho"};

QImage Icone(const QString& nome) {
    // Without the global data module there is no image list, and a plain red pin stands in.
    if (!dmGlobal)
        return MapPin(Qt::red);
    const QPixmap pixmap = dmGlobal->imgDiversos->Pixmap(nome, 32, 2);
    QImage imagem = pixmap.toImage();
    // Tells Qt that two image pixels make one logical unit, so the icon is drawn at half its pixel
    // size and stays sharp on dense screens.
    imagem.setDevicePixelRatio(2);
    return imagem;
}

QString Meses(int meses) {
    return QString::number(meses);
}

TLabel* Titulo(TControl* pai, const QString& texto) {
    auto* l = new TLabel(pai);
    l->SetText(texto);
    l->SetFontSize(15);
    l->SetFontColor(QColor(0x55, 0x55, 0x55));
    l->SetAlign(TAlignLayout::Top);
    l->SetHeight(28);
    l->Margins()->Set(0, 6, 0, 0);
    return l;
}

} // namespace

// ---- Small controls ----

TMesesEdit::TMesesEdit(int valor, QWidget* parent) : TControl(parent), FEditor(new QSpinBox(this)) {
    // The user can type 1 to 360 here; SetValue may lower the minimum.
    FEditor->setRange(1, 360);
    FEditor->setValue(valor);
    QFont fonte = FEditor->font();
    fonte.setPixelSize(16);
    FEditor->setFont(fonte);
    SetSize(90, 36);
}

int TMesesEdit::Value() const {
    return FEditor->value();
}

void TMesesEdit::SetValue(int Value) {
    // Below the range the box would hold 1; the checks must see what was asked for.
    FEditor->setMinimum(std::min(Value, 1));
    FEditor->setValue(Value);
}

void TMesesEdit::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    // The spin box is a plain child without alignment, so it has to be stretched over the control
    // by hand at each resize.
    FEditor->setGeometry(rect());
}

TProximidadeBar::TProximidadeBar(QWidget* parent) : TControl(parent), FSlider(new QSlider(Qt::Horizontal, this)) {
    // The slider counts whole steps, so distances are kept doubled: 1 to 600 stand for 0.5 to 300
    // km, and the starting 10 is 5 km.
    FSlider->setRange(1, 600); // half kilometres
    FSlider->setValue(10);
    // The handler is looked up when the value changes, so it may be set or replaced after
    // construction. It runs inside GuardEvent like the window's other callbacks that come from Qt
    // or the service.
    connect(FSlider, &QSlider::valueChanged, this, [this] {
        if (FOnChange)
            Ui::GuardEvent([this] { FOnChange(this); });
    });
    SetSize(200, 32);
}

double TProximidadeBar::Value() const {
    return FSlider->value() / 2.0;
}

void TProximidadeBar::SetValue(double Value) {
    // Rounds to the nearest half kilometre: 2.5 becomes step 5, and 2.6 gives 5.2 and also lands
    // on 5. The slider's own range cuts anything outside 0.5 to 300 km.
    FSlider->setValue(int(std::lround(Value * 2)));
}

void TProximidadeBar::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    FSlider->setGeometry(rect());
}

// ---- Pure rules ----

QString MarcadorPorDias(int dias, int mesesAtivo, int mesesInativo) {
    // A month counts as 30 days. With 6 and 12 months, day 180 is green, 181 to 360 are yellow and
    // 361 is red. The longer limit is tested first, because a day count above it also exceeds the
    // shorter one. A date in the future gives a negative count and stays green.
    if (dias > mesesInativo * 30)
        return "marcador_vermelho";
    if (dias > mesesAtivo * 30)
        return "marcador_amarelo";
    return "marcador_verde";
}

QStringList LegendaClientesProximos(int mesesAtivo, int mesesInativo) {
    // The four texts follow the order of FlblInformacao: position, green, yellow, red. Each starts
    // with the blanks that leave room for its icon, and a value of 1 takes the singular wording
    // without a number.
    const QString& e = TfrmVisitas2::Espaco;
    return {e + "Posição Atual",
            mesesAtivo != 1 ? e + "Pedidos nos ultimos " + Meses(mesesAtivo) + " meses" : e + "Pedidos no ultimo mês",
            mesesAtivo != 1 ? e + "Nenhum pedido nos ultimos " + Meses(mesesAtivo) + " meses"
                            : e + "Nenhum pedido no ultimo mês",
            mesesInativo != 1 ? e + "Nenhum pedido nos ultimos " + Meses(mesesInativo) + " meses"
                              : e + "Nenhum pedido no ultimo mês"};
}

QString NumeroPonto(double valor, int casas) {
    // QString::number writes a dot whatever the system's language, which the request fields rely
    // on; the label on screen swaps it for a comma.
    QString texto = QString::number(valor, 'f', casas);
    // Zeros are cut only behind a decimal point, so 10 with no decimals stays "10". With one
    // decimal, 5 goes from "5.0" to "5." to "5", and 2.5 is left as it is.
    if (texto.contains('.')) {
        while (texto.endsWith('0'))
            texto.chop(1);
        if (texto.endsWith('.'))
            texto.chop(1);
    }
    // A small negative value can round to zero and keep its sign: −0.04 with one decimal is
    // "-0.0", cut to "-0", and is returned as "0".
    if (texto == "-0")
        texto = "0";
    return texto;
}

// ---- The window ----

TfrmVisitas2::TfrmVisitas2(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmVisitas2");
    SetCaption("Visitas");
    // CriarTela comes first because CriarFiltros puts its fields in the panel made there. The call
    // to cbFiltroMapaChange then needs both, since it touches the legend, the grid and the filter
    // layouts to set their starting state.
    CriarTela();
    CriarFiltros();
    cbFiltroMapaChange();
    // Having this window as the context object makes Qt drop the connection when the window is
    // destroyed, so a later position update cannot reach a dead window.
    connect(&DeviceServices::Location(), &TLocationService::LocationChanged, this,
            [this](double latitude, double longitude) { PosicaoAtual(latitude, longitude); });
    SetOnKeyUp([this](QObject*, int& key, QChar&, Qt::KeyboardModifiers) {
        // Other keys go through unchanged; an accepted one is handed back as 0 and acts like the
        // back button.
        if (key != 137 && key != Qt::Key_Back && key != Qt::Key_Escape)
            return;
        key = 0;
        acVoltarExecute();
    });
}

TfrmVisitas2::~TfrmVisitas2() {
    // The map is a child widget and still exists at this point, because Qt deletes children in the
    // base destructors that run after this body.
    LimparMarcadores();
}

void TfrmVisitas2::CriarTela() {
    BotaoBarra(this, "btVoltar", "back", [this] { acVoltarExecute(); });
    FbtNovo = BotaoBarra(this, "btNovo", "insert", [this] { acNovoExecute(); });
    FbtPesquisar = BotaoBarra(this, "btPesquisar", "filter", [this] { setFiltros(true); });

    FlayFiltros = new TRectangle(MainLayout());
    FlayFiltros->setObjectName("layFiltros");
    FlayFiltros->SetAlign(TAlignLayout::Right);
    FlayFiltros->SetWidth(LarguraFiltros);
    FlayFiltros->Fill()->SetColor(QColor(0xEE, 0xEE, 0xEE));
    FlayFiltros->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    FlayFiltros->SetSides(Ui::Left);
    FlayFiltros->Padding()->Set(14, 8, 14, 8);
    FlayFiltros->SetVisible(false);

    // The map, the report layout and the empty-result text below all take the client area of this
    // layout, so the code that sets their visibility decides which one is seen.
    FlayMapa = new TLayout(MainLayout());
    FlayMapa->setObjectName("layMapa");
    FlayMapa->SetAlign(TAlignLayout::Client);
    FrectLegenda = new TRectangle(FlayMapa);
    FrectLegenda->setObjectName("rectLegenda");
    FrectLegenda->SetAlign(TAlignLayout::Bottom);
    FrectLegenda->SetHeight(44);
    FrectLegenda->Fill()->SetColor(QColor(0xFA, 0xFA, 0xFA));
    FrectLegenda->Stroke()->SetColor(QColor(0xD0, 0xD0, 0xD0));
    FrectLegenda->SetSides(Ui::Top);
    for (int i = 0; i < 4; ++i) {
        auto* linha = new TText(FrectLegenda);
        linha->setObjectName(QString("lblInformacao%1").arg(i + 1));
        linha->SetFontSize(13);
        linha->SetHorzTextAlign(TTextAlign::Leading);
        // The index is captured by value, because the paint handler runs long after the loop has
        // ended.
        linha->SetOnPaint([i](QObject*, QPainter& canvas, const QRectF& r) {
            // The icon stands in the room the ten blanks leave.
            const QImage icone = Icone(Marcadores[i]);
            canvas.drawImage(QRectF(r.left(), r.center().y() - 12, 24, 24), icone);
        });
        FlblInformacao[size_t(i)] = linha;
    }
    // Attached after the loop, since OrganizarLegenda goes through all four lines and would meet
    // unset pointers before they are created.
    FrectLegenda->SetOnResize([this](QObject*) { OrganizarLegenda(); });
    Fmapa = new TMapView(FlayMapa);
    Fmapa->setObjectName("mapa");
    Fmapa->SetAlign(TAlignLayout::Client);
    FlayRelVisitas = new TLayout(FlayMapa);
    FlayRelVisitas->setObjectName("layRelVisitas");
    FlayRelVisitas->SetAlign(TAlignLayout::Client);
    FlayRelVisitas->SetVisible(false);
    FdotVisitas = new TQKDotz(FlayRelVisitas);
    FdotVisitas->setObjectName("dotVisitas");
    FdotVisitas->SetAlign(TAlignLayout::Bottom);
    FdotVisitas->SetHeight(30);
    FgridVisitas = new TQKPageGrid(FlayRelVisitas);
    FgridVisitas->setObjectName("gridVisitas");
    FgridVisitas->SetAlign(TAlignLayout::Client);
    FgridVisitas->setDots(FdotVisitas);
    // The column widths are computed from the grid's width, so they must be rebuilt when it
    // changes.
    FgridVisitas->SetOnResize([this](QObject*) { AjustarColunas(); });
    FlblVisitaNenhum = new TText(FlayMapa);
    FlblVisitaNenhum->setObjectName("lblVisitaNenhum");
    FlblVisitaNenhum->SetAlign(TAlignLayout::Client);
    FlblVisitaNenhum->SetFontSize(18);
    FlblVisitaNenhum->SetWordWrap(true);
    FlblVisitaNenhum->SetFontColor(QColor(0x75, 0x75, 0x75));
    FlblVisitaNenhum->SetText("Nenhuma informação foi encontrada. Utilize a pesquisa para refinar sua busca.");
    FlblVisitaNenhum->SetVisible(false);
}

void TfrmVisitas2::CriarFiltros() {
    TControl* f = FlayFiltros;
    Titulo(f, "Mapa");
    FcbFiltroMapa = new TCampoEscolha("Mapa", {"Clientes próximos", "Visitas"}, f);
    FcbFiltroMapa->setObjectName("cbFiltroMapa");
    FcbFiltroMapa->SetAlign(TAlignLayout::Top);
    FcbFiltroMapa->setHost(MainLayout());
    Titulo(f, "Tipo");
    FcbTipoVisita = new TCampoEscolha("Tipo", {"Mapa", "Relatório"}, f);
    FcbTipoVisita->setObjectName("cbTipoVisita");
    FcbTipoVisita->SetAlign(TAlignLayout::Top);
    FcbTipoVisita->setHost(MainLayout());
    // Builds a row with the two buttons under the given object names and runs acao when the search
    // button is tapped. The handler owns its copy of acao, so the caller's function may go out of
    // scope.
    const auto botoes = [](TControl* pai, const QString& limpar, const QString& pesquisar, std::function<void()> acao) {
        auto* linha = new TLayout(pai);
        linha->SetAlign(TAlignLayout::Top);
        linha->SetHeight(44);
        linha->Margins()->Set(0, 16, 0, 0);
        auto* btLimpar = new TQKSpeedButton(linha);
        btLimpar->setObjectName(limpar);
        btLimpar->SetText("Limpar");
        btLimpar->SetFontSize(16);
        btLimpar->SetAlign(TAlignLayout::Left);
        btLimpar->SetWidth(118);
        auto* btPesquisar = new TQKSpeedButton(linha);
        btPesquisar->setObjectName(pesquisar);
        btPesquisar->SetText("Pesquisar");
        btPesquisar->SetFontSize(16);
        btPesquisar->SetFontColor(QColor(0x15, 0x65, 0xC0));
        btPesquisar->SetAlign(TAlignLayout::Right);
        btPesquisar->SetWidth(118);
        btPesquisar->SetOnClick([acao = std::move(acao)](QObject*) { acao(); });
        return linha;
    };
    // Builds one labelled row and returns only its number box, which is the part the searches read
    // later.
    const auto meses = [](TControl* pai, const QString& rotulo, const QString& nome, int valor) {
        auto* linha = new TLayout(pai);
        linha->SetAlign(TAlignLayout::Top);
        linha->SetHeight(40);
        linha->Margins()->Set(0, 4, 0, 0);
        auto* texto = new TLabel(linha);
        texto->SetText(rotulo);
        texto->SetFontSize(15);
        texto->SetAlign(TAlignLayout::Left);
        texto->SetWidth(80);
        auto* edit = new TMesesEdit(valor, linha);
        edit->setObjectName(nome);
        edit->SetAlign(TAlignLayout::Left);
        edit->SetWidth(90);
        auto* sufixo = new TLabel(linha);
        sufixo->SetText("meses");
        sufixo->SetFontSize(15);
        sufixo->SetAlign(TAlignLayout::Left);
        sufixo->SetWidth(70);
        sufixo->Margins()->Set(8, 0, 0, 0);
        return edit;
    };

    FscrFiltroClientesProximos = new TLayout(f);
    FscrFiltroClientesProximos->setObjectName("scrFiltroClientesProximos");
    FscrFiltroClientesProximos->SetAlign(TAlignLayout::Client);
    Titulo(FscrFiltroClientesProximos, "Proximidade");
    auto* raio = new TLayout(FscrFiltroClientesProximos);
    raio->SetAlign(TAlignLayout::Top);
    raio->SetHeight(36);
    FlblProximidade = new TLabel(raio);
    FlblProximidade->setObjectName("lblProximidade");
    FlblProximidade->SetFontSize(15);
    FlblProximidade->SetAlign(TAlignLayout::Right);
    FlblProximidade->SetWidth(80);
    FlblProximidade->SetHorzTextAlign(TTextAlign::Trailing);
    FtbProximidade = new TProximidadeBar(raio);
    FtbProximidade->setObjectName("tbProximidade");
    FtbProximidade->SetAlign(TAlignLayout::Client);
    FtbProximidade->SetOnChange([this](QObject*) {
        FlblProximidade->SetText(NumeroPonto(FtbProximidade->Value(), 1).replace('.', ',') + " km");
    });
    // The bar got its starting value in its own constructor, before the handler above existed, so
    // the first text has to be written here: step 10 gives "5 km". A later step 5 gives "2,5 km".
    FlblProximidade->SetText(NumeroPonto(FtbProximidade->Value(), 1).replace('.', ',') + " km");
    FlayProximosMapa = new TLayout(FscrFiltroClientesProximos);
    FlayProximosMapa->setObjectName("layProximosMapa");
    FlayProximosMapa->SetAlign(TAlignLayout::Top);
    FlayProximosMapa->SetHeight(96);
    FedtAtivoClientes = meses(FlayProximosMapa, "Ativo", "edtAtivoClientes", 6);
    FedtInativoClientes = meses(FlayProximosMapa, "Inativo", "edtInativoClientes", 12);
    FbotoesProximos = botoes(FscrFiltroClientesProximos, "btClientsProximosLimpar", "btClientesProximosPesquisar",
                             [this] { btClientesProximosPesquisarClick(); });

    FscrFiltroVisitas = new TLayout(f);
    FscrFiltroVisitas->setObjectName("scrFiltroVisitas");
    FscrFiltroVisitas->SetAlign(TAlignLayout::Client);
    FlayVisitasPeriodo = new TLayout(FscrFiltroVisitas);
    FlayVisitasPeriodo->setObjectName("layVisitasPeriodo");
    FlayVisitasPeriodo->SetAlign(TAlignLayout::Top);
    FlayVisitasPeriodo->SetHeight(250);
    FedtAtivoVisitas = meses(FlayVisitasPeriodo, "Ativo", "edtAtivoVisitas", 6);
    FedtInativoVisitas = meses(FlayVisitasPeriodo, "Inativo", "edtInativoVisitas", 12);
    // These boxes are read-only. The visits search sends their TagString, not the text they
    // display.
    const auto etiqueta = [](TControl* pai, const QString& rotulo, const QString& nome) {
        Titulo(pai, rotulo);
        auto* edit = new TEdit(pai);
        edit->setObjectName(nome);
        edit->SetAlign(TAlignLayout::Top);
        edit->SetHeight(36);
        edit->SetReadOnly(true);
        edit->SetFontSize(15);
        return edit;
    };
    FedtGrupoVisitas = etiqueta(FlayVisitasPeriodo, "Grupo", "edtGrupoVisitas");
    FedtRegiaoVisitas = etiqueta(FlayVisitasPeriodo, "Região", "edtRegiaoVisitas");
    FlayVisitasRelatorio = new TLayout(FscrFiltroVisitas);
    FlayVisitasRelatorio->setObjectName("layVisitasRelatorio");
    FlayVisitasRelatorio->SetAlign(TAlignLayout::Top);
    FlayVisitasRelatorio->SetHeight(150);
    Titulo(FlayVisitasRelatorio, "Data da visita");
    FedtVisitasInicio = new TDateEdit(FlayVisitasRelatorio);
    FedtVisitasInicio->setObjectName("edtVisitasInicio");
    FedtVisitasInicio->SetAlign(TAlignLayout::Top);
    FedtVisitasInicio->SetHeight(36);
    Titulo(FlayVisitasRelatorio, "ate");
    FedtVisitasFim = new TDateEdit(FlayVisitasRelatorio);
    FedtVisitasFim->setObjectName("edtVisitasFim");
    FedtVisitasFim->SetAlign(TAlignLayout::Top);
    FedtVisitasFim->SetHeight(36);
    botoes(FscrFiltroVisitas, "btLimparVisitas", "btPesquisarVisitas", [this] { btPesquisarVisitasClick(); });

    // Both handlers are attached last, because they show and hide layouts that are created further
    // up in this method.
    FcbFiltroMapa->SetOnChange([this](QObject*) { cbFiltroMapaChange(); });
    FcbTipoVisita->SetOnChange([this](QObject*) { cbTipoVisitaChange(); });
}

void TfrmVisitas2::cbFiltroMapaChange() {
    const bool visitas = FcbFiltroMapa->ItemIndex() == fmVisitas;
    FscrFiltroVisitas->SetVisible(visitas);
    FscrFiltroClientesProximos->SetVisible(!visitas);
    // The current-position line belongs to the nearby search and is left out of the visits legend,
    // so OrganizarLegenda has three lines to place instead of four.
    FlblInformacao[0]->SetVisible(!visitas);
    const QString o = visitas ? "Visitas nos ultimos meses" : "Pedidos nos ultimos meses";
    const QString n = visitas ? "Nenhuma visita nos ultimos meses" : "Nenhum pedido nos ultimos meses";
    FlblInformacao[1]->SetText(Espaco + o);
    FlblInformacao[2]->SetText(Espaco + n);
    FlblInformacao[3]->SetText(Espaco + n);
    OrganizarLegenda();
    AjustarColunas();
    // A change of filter goes back to the map type. When the map is already chosen there is no
    // type to change, so cbTipoVisitaChange is called directly; otherwise the layouts of the
    // previous filter would remain visible.
    if (FcbTipoVisita->ItemIndex() != tvMapa)
        FcbTipoVisita->EscolherItem(tvMapa);
    else
        cbTipoVisitaChange();
}

void TfrmVisitas2::cbTipoVisitaChange() {
    const bool visitas = FcbFiltroMapa->ItemIndex() == fmVisitas;
    const bool mapa = FcbTipoVisita->ItemIndex() == tvMapa;
    // The month limits matter for the map's colours and the dates for the report, so at most one
    // of these three layouts is visible. A nearby report shows none of them, just the proximity
    // bar.
    FlayProximosMapa->SetVisible(!visitas && mapa);
    FlayVisitasPeriodo->SetVisible(visitas && mapa);
    FlayVisitasRelatorio->SetVisible(visitas && !mapa);
}

void TfrmVisitas2::setFiltros(bool Value) {
    // Remembered for acVoltarExecute, which closes the panel before it closes the window. The
    // search and new buttons are hidden while the panel is open.
    FFiltros = Value;
    FlayFiltros->SetVisible(Value);
    FbtPesquisar->SetVisible(!Value);
    FbtNovo->SetVisible(!Value);
    flMenuBar()->Realign();
    MainLayout()->Realign();
    // The searches write their legend before they close the panel.
    OrganizarLegenda();
}

void TfrmVisitas2::OrganizarLegenda() {
    QList<TText*> linhas;
    for (TText* linha : FlblInformacao)
        if (linha->Visible())
            linhas << linha;
    // All the lines in one row when they show whole there, else half of them to a row, else one; the
    // legend grows to hold the rows.
    const float largura = FrectLegenda->Width() - 8;
    // True when the widest visible text, with 8 units of spacing, fits a column of the legend's
    // width divided by colunas. It is also true for an empty list.
    const auto cabem = [&](int colunas) {
        return std::all_of(linhas.begin(), linhas.end(), [&](const TText* linha) {
            return linha->MeasureText(linha->Text()).width() + 8 <= largura / float(colunas);
        });
    };
    // At least 1, so that the divisions below stay valid when no line is visible.
    const int todas = std::max<int>(1, int(linhas.size()));
    // Four lines try 4 columns, then 2, then 1; three lines try 3, then 2, then 1.
    const int colunas = cabem(todas) ? todas : cabem((todas + 1) / 2) ? (todas + 1) / 2 : 1;
    // Division rounded up: three lines in 2 columns need (3 + 2 − 1) / 2 = 2 rows.
    const int fileiras = std::max<int>(1, (int(linhas.size()) + colunas - 1) / colunas);
    constexpr float AlturaUmaFileira = 44;
    constexpr float AlturaFileira = 30;
    const float altura = fileiras == 1 ? AlturaUmaFileira : AlturaFileira;
    const float topo = fileiras == 1 ? 0 : 4;
    // One row gives 44, two give 4 × 2 + 30 × 2 = 68 and four give 128. The height is written only
    // when it differs: changing it can bring the legend's resize handler back into this method,
    // and the comparison ends that cycle.
    if (const float nova = topo * 2 + altura * float(fileiras); nova != FrectLegenda->Height()) {
        FrectLegenda->SetHeight(nova);
        // Asked while the map area places the legend, the new height needs one more pass there.
        FlayMapa->Realign();
    }
    const float coluna = largura / float(colunas);
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i]->SetBounds(8 + coluna * float(i % colunas), topo + altura * float(i / colunas), coluna - 8, altura);
}

void TfrmVisitas2::Resize() {
    TfrmPadrao::Resize();
}

void TfrmVisitas2::MostrarMapa(bool Value) {
    Fmapa->SetVisible(Value);
    FrectLegenda->SetVisible(Value);
}

// Chooses between the grid, the map and the empty-result text from FRecords and the chosen type,
// so FRecords must be set before the call. It can hide the map but does not show it; a map search
// calls MostrarMapa(true) itself once the map is ready.
void TfrmVisitas2::LayoutNenhum() {
    const bool relatorio = FcbTipoVisita->ItemIndex() == tvRelatorio;
    // An empty report shows the text alone. An empty map search does not come in here and gets no
    // such text.
    if (FRecords == 0 && relatorio) {
        FlayRelVisitas->SetVisible(false);
        MostrarMapa(false);
        FdotVisitas->SetVisible(false);
        FgridVisitas->SetVisible(false);
        FlblVisitaNenhum->SetVisible(true);
        FlblVisitaNenhum->BringToFront();
        return;
    }
    FlayRelVisitas->SetVisible(relatorio);
    if (relatorio)
        MostrarMapa(false);
    FlblVisitaNenhum->SetVisible(!FlayRelVisitas->Visible() && relatorio);
    FdotVisitas->SetVisible(FlayRelVisitas->Visible());
    FgridVisitas->SetVisible(!FlblVisitaNenhum->Visible());
    // The legend explains the pins, so it follows the map's visibility.
    FrectLegenda->SetVisible(Fmapa->Visible());
}

void TfrmVisitas2::AjustarColunas() {
    TQKTableViewColumnList* colunas = FgridVisitas->Columns();
    colunas->Clear();
    // Columns are built only while the grid can be seen; otherwise the list stays empty. The
    // answer handlers therefore call LayoutNenhum, which shows the grid, before they call this
    // method.
    if (FgridVisitas->Visible() && FlayRelVisitas->Visible()) {
        const float largura = FgridVisitas->Width();
        const auto coluna = [colunas](const QString& nome, const QString& campo, TTextAlign alinhamento, float w) {
            TQKTableViewColumn* c = colunas->Add();
            c->setName(nome);
            c->setFieldName(campo);
            c->setHorzAlign(alinhamento);
            c->setVertAlign(TTextAlign::Center);
            c->setAutoSize(false);
            c->setWidth(w);
        };
        if (FcbFiltroMapa->ItemIndex() == fmVisitas) {
            coluna("Data", "ULTIMA_VISITA", TTextAlign::Leading, 110);
            // The customer takes what the fixed columns leave: 110 + 180 + 120 = 410, so a grid
            // 1000 wide gives 590.
            coluna("Cliente", "NOME_CL", TTextAlign::Leading, largura - 410);
            coluna("Cidade", "CIDADE_CL", TTextAlign::Leading, 180);
            coluna("Fone", "FONE_CL", TTextAlign::Trailing, 120);
        } else {
            // Two fixed columns of 120 leave the rest to be halved: a width of 1000 gives 380 for
            // the customer and 380 for the city.
            coluna("Cliente", "NOME_CL", TTextAlign::Leading, (largura - 240) / 2);
            coluna("Cidade", "CIDADE_CL", TTextAlign::Leading, (largura - 240) / 2);
            coluna("Fone", "FONE_CL", TTextAlign::Trailing, 120);
            coluna("Distância", "DISTANCIA_KM", TTextAlign::Trailing, 120);
        }
    }
    FgridVisitas->Refresh();
}

void TfrmVisitas2::LimparMarcadores() {
    // Removes just the markers this window added. The list is emptied afterwards so that no
    // pointer to a removed marker is used again.
    for (TMapMarker* marker : FMarkers)
        Fmapa->RemoveMarker(marker);
    FMarkers.clear();
}

void TfrmVisitas2::CriarMarcador(const QString& titulo, const QString& snippet, const QString& icone, double latitude,
                                 double longitude) {
    FMarkers << Fmapa->AddMarker({{latitude, longitude}, titulo, snippet, Icone(icone)});
}

void TfrmVisitas2::AdicionarMarcador(const TJSONObject& linha, const QString& chaveData) {
    // The first ten characters hold the date, so a time behind it is ignored: "15/03/2024 10:20"
    // is read as 15/03/2024.
    QDate data = QDate::fromString(linha.optString(chaveData).left(10), "dd/MM/yyyy");
    // An unreadable date counts from day 0 of the calendar: as long ago as can be.
    if (!data.isValid())
        data = QDate(1899, 12, 30);
    // The fallback date lies far more than 360 × 30 = 10800 days back, the largest limit the month
    // boxes accept, so a customer without a readable date gets the red marker.
    const int dias = int(data.daysTo(QDate::currentDate()));
    const QString icone = MarcadorPorDias(dias, FedtAtivoClientes->Value(), FedtInativoClientes->Value());
    // The values are filled in a single pass, so a percent sign followed by a digit inside an
    // address is not taken for another placeholder. The result has three lines: phone, then
    // street, number and district, then city and state.
    const QString snippet = QString("Fone: %1Endereço: %2,%3,%4%5 - %6")
                                .arg(linha.optString("FONE_CL") + "\n", linha.optString("RUA_CL"),
                                     linha.optString("ENDER_NUMERO_CL"), linha.optString("BAIRRO_CL") + "\n",
                                     linha.optString("CIDADE_CL"), linha.optString("UF_CL"));
    CriarMarcador(linha.optString("NOME_CL"), snippet, icone, linha.optDouble("LATITUDE_CL", 0),
                  linha.optDouble("LONGITUDE_CL", 0));
}

bool TfrmVisitas2::MesesValidos(int ativo, int inativo) {
    if (ativo <= 0 || inativo <= 0) {
        MessageBoxSys("A quantidade de meses deve ser maior que zero", TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    // Equal values are accepted; MarcadorPorDias then goes straight from green to red.
    if (ativo > inativo) {
        MessageBoxSys("A quantidade de meses de inatividade não pode ser inferior que a quantidade de meses de "
                      "atividade",
                      TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    return true;
}

QStringList TfrmVisitas2::CamposUsuario() const {
    // These three fields identify the user in both searches, each written as name=value.
    // dmSincronia must exist when a search starts.
    const TConfig& config = dmSincronia->FConfig;
    return {"identific=" + config.FTipoRepres, "repres=" + QString::number(config.FRepresentante.FCodigo),
            "preposto=" + QString::number(config.FPreposto.FCodigo)};
}

// Returns before the search has run: consultar is called later with the session. Failing to
// request one, or getting an empty one, closes the waiting dialog and shows the same connection
// message.
void TfrmVisitas2::ComSessao(std::function<void(const QString& sessao)> consultar) {
    // The number of this search. FormClose raises the counter too, so a session that arrives after
    // closing starts no request.
    const int consulta = ++FConsulta;
    const auto falhou = [] {
        HideInterminatedDialog();
        MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
    };
    try {
        if (!dmServices)
            throw Exception("O módulo de serviços não foi criado.");
        const auto comSessao = [this, consulta, consultar = std::move(consultar),
                                falhou](const QString& sessao) {
            if (consulta != FConsulta)
                return;
            // The session arrives in a callback from the service, outside any handler of the
            // window, so what consultar throws is left to GuardEvent.
            Ui::GuardEvent([&] {
                if (sessao.isEmpty())
                    falhou();
                else
                    consultar(sessao);
            });
        };
        dmServices->Sessao(this, comSessao);
    } catch (const std::exception& e) {
        qCWarning(lcSales) << "Sessão da consulta de visitas não pedida:" << e.what();
        falhou();
    }
}

// Sends a POST for either search; resposta is the member that receives the answer, while failures
// of both go to OnConsultaErro. The caller must already know that dmServices exists, as is the
// case inside a ComSessao callback.
void TfrmVisitas2::Preparar(const QString& caminho, const QStringList& campos, int tempo,
                            void (TfrmVisitas2::*resposta)(TWebservice*, const QString&)) {
    TConfig& config = dmSincronia->FConfig;
    TWebservice& service = dmServices->Service();
    // The service object belongs to dmServices rather than to this window, so it is cleared first
    // and then given its settings and handlers anew, before post starts the request.
    service.Clear(config.FFabricaGateway);
    service.setReceiver(this);
    if (tempo > 0)
        service.setTimeOut(tempo);
    service.Method = TWebservice::mtPost;
    service.Params = campos;
    service.OnExecuted = [this, resposta](TWebservice* sender, const QString& data) { (this->*resposta)(sender, data); };
    service.OnFail = [this](TWebservice* sender) { OnConsultaErro(sender); };
    service.post(config.getGatewayUtilizar() + caminho);
}

void TfrmVisitas2::btClientesProximosPesquisarClick() {
    const int ativo = FedtAtivoClientes->Value();
    const int inativo = FedtInativoClientes->Value();
    if (!MesesValidos(ativo, inativo))
        return;
    const QStringList legenda = LegendaClientesProximos(ativo, inativo);
    // Written with the months of this search, the same boxes that AdicionarMarcador reads for the
    // colours. Closing the panel further down lays the legend out again for the new text lengths.
    for (int i = 0; i < 4; ++i)
        FlblInformacao[size_t(i)]->SetText(legenda[i]);
    FlblInformacao[0]->SetVisible(true);
    MostrarMapa(false);
    // Until the sensor's first fix there is no position to search around.
    if (!FTemPosicao || FLatitudeAtual == 0 || FLongitudeAtual == 0) {
        MessageBoxSys("Não foi possível definir a posição atual.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    setFiltros(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando clientes.");
    // Position and distance are read when the session arrives, so a position update in between is
    // used.
    ComSessao([this](const QString& sessao) {
        try {
            LayoutNenhum();
            QStringList campos = CamposUsuario();
            // With 14 decimals −23.5 is first "-23.50000000000000" and is sent as "-23.5".
            campos << "latAtual=" + NumeroPonto(FLatitudeAtual, 14)
                   << "longAtual=" + NumeroPonto(FLongitudeAtual, 14)
                   << "proximidade=" + NumeroPonto(FtbProximidade->Value(), 1);
            Preparar("clientes/listarlocalizacao?sessao=" + sessao, campos, TempoProximos,
                     &TfrmVisitas2::ClientesProximosExecute);
        } catch (const Exception& e) {
            HideInterminatedDialog();
            MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        }
    });
}

namespace {

// The answer's rows; none when it is not a JSON array.
std::unique_ptr<TJSONArray> Linhas(const QString& answer) {
    try {
        return std::make_unique<TJSONArray>(answer);
    } catch (const std::exception& e) {
        qCWarning(lcSales) << "Resposta da consulta de visitas ilegível:" << e.what();
        // An unreadable answer is logged and then handled like one without rows, so the user sees
        // an empty result and no error message.
        return std::make_unique<TJSONArray>();
    }
}

} // namespace

void TfrmVisitas2::ClientesProximosExecute(TWebservice*, const QString& answer) {
    HideInterminatedDialog();
    const std::unique_ptr<TJSONArray> linhas = Linhas(answer);
    // Stored before LayoutNenhum, which reads it.
    FRecords = linhas->length();
    LayoutNenhum();
    const bool relatorio = FcbTipoVisita->ItemIndex() == tvRelatorio;
    if (FRecords == 0) {
        // An empty answer leaves no customer of an older search on the map.
        if (!relatorio)
            LimparMarcadores();
        return;
    }
    if (relatorio) {
        FgridVisitas->Clear();
        // The columns can be built now because LayoutNenhum above has made the grid visible. They
        // are ready before the rows are handed over, and First then goes to the beginning.
        AjustarColunas();
        FgridVisitas->setNData(*linhas);
        FgridVisitas->First();
        LayoutNenhum();
        return;
    }
    // A second waiting dialog covers the creation of the markers, so it has to be hidden on the
    // normal path and in the catch block alike.
    ShowInterminatedDialog(MainLayout(), "Aguarde. Carregando marcadores.");
    try {
        FrectLegenda->SetVisible(true);
        Fmapa->SetLocation({FLatitudeAtual, FLongitudeAtual});
        Fmapa->SetZoom(16);
        // Markers of the previous search go first; otherwise both results would stand on the map
        // together.
        LimparMarcadores();
        CriarMarcador("Posição Atual", "Posição Atual", "posicao_atual", FLatitudeAtual, FLongitudeAtual);
        // An element that is not a JSON object is skipped, though it is still counted in FRecords.
        for (int i = 0; i < linhas->length(); ++i)
            if (const TJSONObject* linha = linhas->optJSONObject(i))
                AdicionarMarcador(*linha, "ULTIMA_COMPRA");
        HideInterminatedDialog();
        // The search hid the map, and it comes back once all the markers are in place.
        MostrarMapa(true);
    } catch (const std::exception& e) {
        HideInterminatedDialog();
        MessageBoxSys("Falha ao criar os marcadores." + QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TfrmVisitas2::btPesquisarVisitasClick() {
    const int ativo = FedtAtivoVisitas->Value();
    const int inativo = FedtInativoVisitas->Value();
    if (!MesesValidos(ativo, inativo))
        return;
    const QString& e = Espaco;
    FlblInformacao[0]->SetVisible(false);
    FlblInformacao[1]->SetText(ativo != 1 ? e + "Visitas nos ultimos " + Meses(ativo) + " meses"
                                          : e + "Visitas no ultimo mês");
    FlblInformacao[2]->SetText(ativo != 1 ? e + "Nenhuma visita nos ultimos " + Meses(ativo) + " meses"
                                          : e + "Nenhuma visita no ultimo mês");
    FlblInformacao[3]->SetText(inativo != 1 ? e + "Nenhuma visita nos ultimos " + Meses(inativo) + " meses"
                                            : e + "Nenhuma visita no ultimo mês");
    setFiltros(false);
    MostrarMapa(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando visitas.");
    // Collected at the tap and carried into the callback by value, so changing a filter while the
    // session is awaited does not alter what is sent.
    QStringList campos = CamposUsuario();
    campos << "grupo=" + FedtGrupoVisitas->TagString() << "regiao=" + FedtRegiaoVisitas->TagString()
           << "tipo=" + QString::number(FcbTipoVisita->ItemIndex())
           << "inicio=" + FedtVisitasInicio->Date().toString("yyyy-MM-dd")
           << "fim=" + FedtVisitasFim->Date().toString("yyyy-MM-dd");
    ComSessao([this, campos](const QString& sessao) {
        try {
            const bool relatorio = FcbTipoVisita->ItemIndex() == tvRelatorio;
            FlayRelVisitas->SetVisible(relatorio);
            FlblVisitaNenhum->SetVisible(FlayRelVisitas->Visible() && FRecords == 0);
            FdotVisitas->SetVisible(FlayRelVisitas->Visible());
            Preparar("visitas/listarvisitas?sessao=" + sessao, campos, 0, &TfrmVisitas2::VisitasExecute);
        } catch (const Exception& e) {
            qCWarning(lcSales) << "Consulta de visitas não enviada:" << e.Message();
            HideInterminatedDialog();
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        }
    });
}

void TfrmVisitas2::VisitasExecute(TWebservice*, const QString& answer) {
    HideInterminatedDialog();
    const std::unique_ptr<TJSONArray> linhas = Linhas(answer);
    FRecords = linhas->length();
    LayoutNenhum();
    // The map and its marker list are shared with the nearby search, so pins from either one must
    // not outlive an empty answer.
    if (FRecords == 0)
        LimparMarcadores();
    setFiltros(false);
    if (FcbTipoVisita->ItemIndex() == tvRelatorio) {
        FgridVisitas->Clear();
        AjustarColunas();
        FgridVisitas->setNData(*linhas);
        FgridVisitas->First();
        LayoutNenhum();
        FlblVisitaNenhum->SetVisible(FRecords == 0);
        return;
    }
    Fmapa->SetLocation({FLatitudeAtual, FLongitudeAtual});
    Fmapa->SetZoom(16);
    LimparMarcadores();
    MostrarMapa(true);
}

// Answers a failed request of either search. The waiting dialog must go first, or it would stay
// over the window with nothing left to close it.
void TfrmVisitas2::OnConsultaErro(TWebservice*) {
    HideInterminatedDialog();
    MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
}

void TfrmVisitas2::acNovoExecute() {
    AbrirDesistir(true);
}

void TfrmVisitas2::acVoltarExecute() {
    // The first back action closes an open filter panel; the next one closes the window.
    if (FFiltros)
        setFiltros(false);
    else
        Close(true);
}

void TfrmVisitas2::PosicaoAtual(double latitude, double longitude) {
    // Only stores the position: the map is not moved and no search is repeated. Nothing here
    // resets FTemPosicao, so a window shown again starts from the last known position.
    FLatitudeAtual = latitude;
    FLongitudeAtual = longitude;
    FTemPosicao = true;
}

void TfrmVisitas2::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    FRecords = 0;
    // A failed start is reported and the window still opens; the visits search does not need a
    // position.
    if (!DeviceServices::Location().Start())
        MessageBoxSys("Ocorreu um erro ao ativar a localização. Verifique as permissões do aplicativo.",
                      TMsgDlgType::mtError, mbOK);
    MostrarMapa(true);
    if (FTemPosicao)
        Fmapa->SetLocation({FLatitudeAtual, FLongitudeAtual});
    else
        Fmapa->SetLocation({FLatitudeAtual, FLongitudeAtual});
    // Close up when the position is known, a wide view when it is not.
    Fmapa->SetZoom(FTemPosicao ? 16 : 4);
}

void TfrmVisitas2::FormClose(QObject* Sender, TCloseAction& Action) {
    // Makes a session that is still awaited count as outdated, so its search is not sent for a
    // closed window.
    ++FConsulta;
    MostrarMapa(false);
    // Ends the location updates that FormShow started.
    DeviceServices::Location().Stop();
    FgridVisitas->Clear();
    TfrmPadrao::FormClose(Sender, Action);
}

void AbrirVisitas() {
    // An existing window is reused with its filters and last position; a new one is created only
    // when the global is empty.
    if (!frmVisitas2) {
        ClearForm<TfrmVisitas2>();
        frmVisitas2 = new TfrmVisitas2;
    }
    LoadForm(frmVisitas2);
}

// The meta-objects of this unit's classes, kept with it rather than with the folder's shared ones.
#include "moc_uVisitas2.cpp"
