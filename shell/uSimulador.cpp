/*
 * Draws a tablet-like window and keeps the application's screens as children of one panel inside
 * it. A change of profile, orientation or full-screen state goes through cbDispositivoChange,
 * which works out the geometry, places the panel and then has ResizeForms fit the hosted screens
 * to it. Load and Unload keep FHosted in stacking order, so its last entry is the screen that
 * TimerFocusTimer brings forward when the application becomes active again. The constructor
 * registers the window as the form host, but the loading screen is hosted only by the first
 * showEvent.
 */
#include "shell/uSimulador.h"

#include "library/MaterialIcons.h"
#include "library/uLoading.h"
#include "platform/ui/Control.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"
#include "shell/uMolduras.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

TfrmSimulador* frmSimulador = nullptr;

namespace {

// Used both for placing the button and for drawing its picture, so the two keep the same size.
const QSize BotaoImagem(100, 100);

// Without a primary screen there is no size to ask for, and 1920 x 1080 stands in for it.
QSize Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

} // namespace

// The clock and the gear are children of the strip, so they show and hide with it. Members are
// initialised in the order the class declares them, so FpanelNotificacoes must stay declared
// before these two. Qt deletes the child widgets and timers with the window.
TfrmSimulador::TfrmSimulador(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), FimgDispositivo(new QLabel(this)),
      FimgBotao(new QLabel(this)), FpanelForm(new QWidget(this)), FpanelNotificacoes(new QWidget(this)),
      FlblHora(new QLabel(FpanelNotificacoes)), FimgConfig(new QLabel(FpanelNotificacoes)),
      FpopupOpcoes(new QMenu(this)), FtimerHora(new QTimer(this)), FTimerFocus(new QTimer(this)) {
    frmSimulador = this;
    setWindowTitle("Sarvelinko");
    setAttribute(Qt::WA_TranslucentBackground);
    FimgDispositivo->setScaledContents(true);
    FimgDispositivo->installEventFilter(this);
    FimgBotao->setScaledContents(true);
    FimgBotao->installEventFilter(this);
    FimgBotao->setCursor(Qt::PointingHandCursor);
    FpanelForm->setObjectName("panelForm");
    // A plain child widget paints no background of its own; without the fill the translucent
    // window would show through the panel.
    FpanelForm->setAutoFillBackground(true);
    QPalette branco = FpanelForm->palette();
    branco.setColor(QPalette::Window, Qt::white);
    FpanelForm->setPalette(branco);
    FpanelNotificacoes->setAutoFillBackground(true);
    FpanelNotificacoes->hide();
    FlblHora->setAlignment(Qt::AlignCenter);
    QFont negrito = FlblHora->font();
    negrito.setBold(true);
    FlblHora->setFont(negrito);
    FimgConfig->setPixmap(
        MaterialIcons::Pixmap("settings", QColor(0x37, 0x47, 0x4F), 16, devicePixelRatioF()));
    FimgConfig->setGeometry(4, 2, 16, 16);
    FimgConfig->installEventFilter(this);
    FtimerHora->setInterval(30000);
    connect(FtimerHora, &QTimer::timeout, this, [this] { AtualizarRelogio(); });
    // Starting a running timer begins its wait again, so several activations within half a second
    // lead to one focus pass.
    FTimerFocus->setInterval(500);
    FTimerFocus->setSingleShot(true);
    connect(FTimerFocus, &QTimer::timeout, this, [this] { TimerFocusTimer(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            FTimerFocus->start();
    });
    CriarMenu();
    // Done last, when the panel that Load puts screens into already exists.
    RegisterFormHost(this);
}

TfrmSimulador::~TfrmSimulador() {
    RegisterFormHost(nullptr);
    // If another window has been built since, the pointer belongs to that one and stays.
    if (frmSimulador == this)
        frmSimulador = nullptr;
}

void TfrmSimulador::CriarMenu() {
    FpopupOpcoes->addAction("Configurações", this, [this] { AbrirConfiguracoes(); });
    QAction* telaCheia = FpopupOpcoes->addAction("Full Screen", this, [this] { SetTelaCheia(!FTelaCheia); });
    telaCheia->setCheckable(true);
    // The tick is set from FTelaCheia each time the menu opens, because SetTelaCheia can also be
    // called without going through this action.
    connect(FpopupOpcoes, &QMenu::aboutToShow, this,
            [this, telaCheia] { telaCheia->setChecked(FTelaCheia); });
    FpopupOpcoes->addAction("Screenshot", this, [this] { Screenshot(); });
    FpopupOpcoes->addSeparator();
    FpopupOpcoes->addAction("Gerenciar banco de dados", this, [this] { AbrirPastaTroca(); });
    FpopupOpcoes->addAction("Corrigir banco de dados")->setEnabled(false);
    FpopupOpcoes->addSeparator();
    FpopupOpcoes->addAction("Desligar", qApp, &QCoreApplication::quit);
}

// Runs at each show, including the one SetFicarNoTopo makes after it changes the window flag;
// FCarregado limits the loading screen to the first.
void TfrmSimulador::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cbDispositivoChange();
    if (FCarregado)
        return;
    // Set before LoadForm, so that a further show during the loading does not host a second
    // loading screen.
    FCarregado = true;
    LoadForm(new TfrmLoading);
}

// In full screen the choice is only stored, since the geometry there does not depend on it; it
// takes effect when full screen is left.
void TfrmSimulador::SetPerfil(int indice, TOrientacaoHost orientacao) {
    FResolucao = indice;
    FOrientacao = orientacao;
    cbDispositivoChange();
}

void TfrmSimulador::SetTelaCheia(bool value) {
    FTelaCheia = value;
    cbDispositivoChange();
    // The timer first fires after 30 seconds, so the clock is filled here at once.
    AtualizarRelogio();
}

// Changing a window flag makes the native window anew, hidden; a host window on the screen stays there.
void TfrmSimulador::SetFicarNoTopo(bool value) {
    // This return also ends a nested call: show() below comes back here through showEvent and
    // cbDispositivoChange, asking for the value that is already set.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == value)
        return;
    const bool visivel = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, value);
    if (visivel)
        show();
}

void TfrmSimulador::cbDispositivoChange() {
    const QSize desktop = Desktop();
    if (FTelaCheia) {
        const TGeometriaHost g = GeometriaTelaCheia(desktop);
        FpanelNotificacoes->setGeometry(0, 0, g.Cliente.width(), AlturaFaixaRelogio);
        FlblHora->setGeometry(FpanelNotificacoes->rect());
        FpanelNotificacoes->show();
        FpanelNotificacoes->raise();
        FtimerHora->start();
        SetFicarNoTopo(true);
        resize(g.Cliente);
        move(0, 0);
        FpanelForm->setGeometry(g.PainelForm);
    } else {
        SetFicarNoTopo(false);
        FpanelNotificacoes->hide();
        FtimerHora->stop();
        const TGeometriaHost g = GeometriaPerfil(FResolucao, FOrientacao, BotaoImagem);
        FimgDispositivo->setPixmap(QPixmap::fromImage(MolduraDispositivo(g.Cliente, g.PainelForm)));
        FimgDispositivo->setGeometry(QRect(QPoint(0, 0), g.Cliente));
        FimgBotao->setPixmap(QPixmap::fromImage(BotaoInicio(BotaoImagem)));
        FimgBotao->setGeometry(g.Botao);
        resize(g.Cliente);
        FpanelForm->setGeometry(g.PainelForm);
        // Centres the window but never starts it left of or above the screen's origin. On a
        // desktop 1920 wide, a window of 1400 goes to x = 260, while one of 2100 would go to -90
        // and is held at 0.
        move(std::max(0, (desktop.width() - width()) / 2), std::max(0, (desktop.height() - height()) / 2));
    }
    // The panel must lie above the frame and button pictures, and in full screen the strip above
    // the panel. ResizeForms comes after both, as it reads the panel's new size.
    FpanelForm->raise();
    if (FTelaCheia)
        FpanelNotificacoes->raise();
    ResizeForms();
}

void TfrmSimulador::ResizeForms() {
    for (const QPointer<QWidget>& form : FHosted) {
        // A screen deleted elsewhere leaves an empty pointer in the list.
        if (!form)
            continue;
        if (auto* control = qobject_cast<TControl*>(form.data()))
            control->SetBounds(0, 0, float(FpanelForm->width()), float(FpanelForm->height()));
        else
            form->setGeometry(0, 0, FpanelForm->width(), FpanelForm->height());
    }
}

void TfrmSimulador::Load(QWidget* Form) {
    // Removing before appending keeps a screen in the list once and makes it the last: with A and
    // B hosted, loading A again gives B, A.
    FHosted.removeAll(Form);
    if (auto* control = qobject_cast<TControl*>(Form))
        control->SetParent(FpanelForm);
    else
        Form->setParent(FpanelForm);
    // QWidget::setParent hides the widget it moves, so the screen has to be shown afterwards.
    Form->show();
    FHosted.append(Form);
    ResizeForms();
    Form->raise();
}

void TfrmSimulador::Unload(QWidget* Form) {
    const qsizetype at = FHosted.indexOf(Form);
    // A screen that is not hosted here is left as it is, not closed.
    if (at < 0)
        return;
    // Taken off the list before close(), so a close handler that calls Unload again finds nothing
    // to do.
    FHosted.removeAt(at);
    Form->close();
}

// Leaves out screens already deleted and keeps the stacking order, the top one last.
QList<QWidget*> TfrmSimulador::Hosted() const {
    QList<QWidget*> forms;
    for (const QPointer<QWidget>& form : FHosted)
        if (form)
            forms.append(form);
    return forms;
}

// The result does not depend on the orientation: 1280 x 800 and 800 x 1280 both give 1280.
int TfrmSimulador::DisplayResolution() const {
    return std::max(FpanelForm->width(), FpanelForm->height());
}

float TfrmSimulador::LayoutLeft() const {
    return float(FpanelForm->x());
}

float TfrmSimulador::LayoutTop() const {
    return float(FpanelForm->y());
}

void TfrmSimulador::AbrirConfiguracoes() {
    QDialog janela(this, Qt::Tool);
    janela.setWindowTitle("Configurações");
    janela.resize(289, 121);
    auto* grade = new QGridLayout(&janela);
    auto* cbDispositivo = new QComboBox(&janela);
    // The position in this list is the profile index given to SetPerfil, so the order must match
    // the profiles that GeometriaPerfil numbers.
    cbDispositivo->addItems({"IPAD", "1080p", "720p", "LOWRES"});
    cbDispositivo->setCurrentIndex(FResolucao);
    auto* cbOrientacao = new QComboBox(&janela);
    cbOrientacao->addItems({"Horizontal", "Vertical"});
    // Index 1 means vertical here and again when the dialog is accepted below; change both
    // together.
    cbOrientacao->setCurrentIndex(FOrientacao == TOrientacaoHost::Vertical ? 1 : 0);
    grade->addWidget(new QLabel("Resolução:", &janela), 0, 0);
    grade->addWidget(cbDispositivo, 0, 1);
    grade->addWidget(new QLabel("Orientação:", &janela), 1, 0);
    grade->addWidget(cbOrientacao, 1, 1);
    auto* ok = new QPushButton("OK", &janela);
    auto* cancelar = new QPushButton("Cancelar", &janela);
    grade->addWidget(ok, 2, 0);
    grade->addWidget(cancelar, 2, 1);
    connect(ok, &QPushButton::clicked, &janela, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
    if (janela.exec() == QDialog::Accepted)
        SetPerfil(cbDispositivo->currentIndex(), cbOrientacao->currentIndex() == 1
                                                     ? TOrientacaoHost::Vertical
                                                     : TOrientacaoHost::Horizontal);
}

void TfrmSimulador::AbrirPastaTroca() {
    // The host is an installation setting; the user and password are typed into the file
    // manager's own prompt, so they never travel in an address or a command line.
    const QString host = qEnvironmentVariable("SARVELINKO_FTP_HOST");
    if (host.isEmpty()) {
        MessageBoxSys("A pasta de troca de arquivos não está configurada.", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    QUrl pasta;
    pasta.setScheme("ftp");
    pasta.setHost(host);
    if (!DeviceServices::Shell().OpenUrl(pasta))
        MessageBoxSys("Não foi possível abrir a pasta de troca de arquivos.", TMsgDlgType::mtError, mbOK);
}

bool TfrmSimulador::SalvarScreenshot(const QString& arquivo) {
    // The translucent window gives a picture with an alpha channel, which JPEG cannot hold, so it
    // is converted to a format without one.
    return grab().toImage().convertToFormat(QImage::Format_RGB32).save(arquivo, "JPG");
}

void TfrmSimulador::Screenshot() {
    QString arquivo =
        QFileDialog::getSaveFileName(this, "Screenshot", QString(), "Arquivos de Imagem (*.jpg)");
    // An empty name means that the dialog was cancelled.
    if (arquivo.isEmpty())
        return;
    // "tela" becomes "tela.jpg", while "TELA.JPG" is kept as typed.
    if (!arquivo.endsWith(".jpg", Qt::CaseInsensitive))
        arquivo += ".jpg";
    if (!SalvarScreenshot(arquivo))
        MessageBoxSys("Não foi possível salvar a imagem.", TMsgDlgType::mtError, mbOK);
}

void TfrmSimulador::AtualizarRelogio() {
    FlblHora->setText(QTime::currentTime().toString("hh:mm"));
}

void TfrmSimulador::TimerFocusTimer() {
    FTimerFocus->stop();
    const QList<QWidget*> forms = Hosted();
    if (forms.isEmpty())
        return;
    QWidget* topo = forms.last();
    QPointer<QWidget> focado = topo->focusWidget();
    // Qt ignores setFocus on a widget that already has the focus, so it is cleared first to make
    // the field go through losing and gaining it.
    if (focado) {
        focado->clearFocus();
        focado->setFocus();
    }
    topo->raise();
    activateWindow();
}

bool TfrmSimulador::eventFilter(QObject* watched, QEvent* event) {
    // Both pictures open the menu at their centre, on release rather than on press.
    if ((watched == FimgBotao || watched == FimgConfig) && event->type() == QEvent::MouseButtonRelease) {
        auto* picture = static_cast<QWidget*>(watched);
        FpopupOpcoes->popup(picture->mapToGlobal(picture->rect().center()));
        return true;
    }
    if (watched != FimgDispositivo)
        return false;
    // The frame is dragged by its picture.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The pointer is read only in the three mouse cases, where the event really is a QMouseEvent.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Keeps the distance from the window's corner to the pointer. With the window at (200,
        // 100) and a press at (250, 130) it is (50, 30); a move to (300, 130) then puts the window
        // at (250, 100).
        FMoving = mouse->globalPosition().toPoint() - pos();
        return true;
    case QEvent::MouseMove:
        // An x of -1 marks that no drag is under way; a press on the picture gives zero or more.
        if (FMoving.x() > -1)
            move(mouse->globalPosition().toPoint() - FMoving);
        return true;
    case QEvent::MouseButtonRelease:
        FMoving = QPoint(-1, -1);
        return true;
    default:
        return false;
    }
}
