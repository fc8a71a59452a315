/*
 * Gives screens a common frame: a title bar, a main layout and one stored arrangement each for
 * portrait and landscape. Showing, resizing and the resize timer all end in CalculateResize, which
 * compares the main layout's sides and has setOrientation select the arrangement. Both Close
 * methods set FCancelRelease and call UnloadForm; FormClose reads that flag to decide whether the
 * form is freed. When it is, LimparMemoria also runs the release procedures registered through
 * RegisterDie.
 */
#include "library/uPadrao.h"

#include "library/BrandPictures.h"
#include "library/LogCategory.h"
#include "library/StandInPicture.h"
#include "library/uFuncoesTela.h"
#include "library/uLayout.h"
#include "library/uSystem.h"
#include "platform/db/Memoria.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <array>

namespace {

// This holds only while PesquisaRedeSocial is the last enumerator and the values run from 0
// without gaps. A dialog added after it would index past the array in RegisterDie.
constexpr int SharedDialogCount = int(TSharedDialog::PesquisaRedeSocial) + 1;

std::array<std::function<void()>, SharedDialogCount>& DieProcedures() {
    static std::array<std::function<void()>, SharedDialogCount> procedures;
    return procedures;
}

const QStringList LayoutProperties = {"Position->X", "Position->Y", "Visible", "Anchors",
                                      "Align",       "Width",       "Height"};

} // namespace

void RegisterDie(TSharedDialog dialog, std::function<void()> die) {
    // Each dialog has one slot: registering again replaces its procedure, and an empty function
    // switches it off.
    DieProcedures()[size_t(dialog)] = std::move(die);
}

// Milliseconds for which Close() blocks the calling thread before unloading; Close(bool) does not
// wait.
int TfrmPadrao::ClosePause = 300;

TfrmPadrao::TfrmPadrao(QWidget* AOwner)
    : TForm(AOwner), FaclMenuBar(new QObject(this)), FLayoutManager(new TQKLayoutManager(this)),
      FTimerResize(new QTimer(this)) {
    SetCaption("Form1");
    FMainLayout = new TLayout(this);
    FMainLayout->setObjectName("MainLayout");
    FMainLayout->SetAlign(TAlignLayout::Client);
    FMainLayout->SetHitTest(true);
    FMainLayout->SetOnClick([this](QObject* Sender) { MainLayoutClick(Sender); });

    FrectTit = new TRectangle(FMainLayout);
    FrectTit->setObjectName("rectTit");
    FrectTit->SetAlign(TAlignLayout::Top);
    FrectTit->SetHeight(44);
    FrectTit->Stroke()->SetKind(TBrushKind::None);
    FrectTit->Fill()->SetKind(TBrushKind::Gradient);
    // The stops run from the bottom edge up.
    FrectTit->Fill()->SetGradient({{0.0, AlphaColor(0xFFC9CED2)},
                                   {0.0373, AlphaColor(0xFFDCDCDC)},
                                   {0.2826, AlphaColor(0xFFEFF3F4)},
                                   {0.9938, AlphaColor(0xFFEFF3F4)}},
                                  {0.5, 1}, {0.5, 0});

    FimgLogo = new TStandInPicture(FrectTit);
    FimgLogo->setObjectName("imgLogo");
    FimgLogo->SetAlign(TAlignLayout::Left);
    FimgLogo->SetWidth(143);
    FimgLogo->Margins()->Set(2, 2, 0, 6);
    FimgLogo->setFocusPolicy(Qt::NoFocus);
    FimgLogo->setBitmap(LogoPicture(QSize(286, 72)));

    FflMenuBar = new TFlowLayout(FrectTit);
    FflMenuBar->setObjectName("flMenuBar");
    FflMenuBar->SetAlign(TAlignLayout::Client);
    FaclMenuBar->setObjectName("aclMenuBar");

    // The order fixes the indexes that setOrientation uses: 0 is Retrato, 1 is Paisagem.
    for (const char* name : {"Retrato", "Paisagem"}) {
        TQKLayoutStyleItem* layout = FLayoutManager->Layouts()->Add();
        layout->SetName(name);
        layout->SetProperties(LayoutProperties);
    }

    // The timer is not started here. A start yields a single tick, because the handler calls
    // CalculateResize, which stops it.
    FTimerResize->setInterval(200);
    connect(FTimerResize, &QTimer::timeout, this,
            [this] { Ui::GuardEvent([this] { TimerResizeTimer(this); }); });
    SetOnShow([this](QObject* Sender) { FormShow(Sender); });
    SetOnClose([this](QObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); });
    SetOnVirtualKeyboardShown([this](QObject* Sender, bool Visible, const QRectF& Bounds) {
        FormVirtualKeyboardShown(Sender, Visible, Bounds);
    });
    SetOnVirtualKeyboardHidden([this](QObject* Sender, bool Visible, const QRectF& Bounds) {
        FormVirtualKeyboardHidden(Sender, Visible, Bounds);
    });
    FormCreate();
    // Sized last, so that a resize this sets off finds the main layout and both arrangements in
    // place.
    SetClientSize(1280, 727);
}

TfrmPadrao::~TfrmPadrao() {
    // The handlers capture this and the base destructor still has to run, so they are removed
    // while the members they use exist.
    FTimerResize->stop();
    SetOnShow({});
    SetOnClose({});
    SetOnVirtualKeyboardShown({});
    SetOnVirtualKeyboardHidden({});
}

// The connection has this screen as its context object, so Qt drops it when the screen is
// destroyed.
void TfrmPadrao::FormCreate() {
    // A turned device changes the form's shape; nudging the main layout lays its content out
    // again before the screen hears of the turn.
    connect(&DeviceServices::Events(), &TDeviceEvents::OrientationChanged, this, [this] {
        Ui::GuardEvent([this] {
            FMainLayout->SetWidth(FMainLayout->Width() - 1);
            FMainLayout->SetWidth(FMainLayout->Width() + 1);
            OrientationChange();
        });
    });
    FCancelRelease = false;
    FBounds = QPointF(0, 0);
    // Landscape is the starting choice until the first CalculateResize measures the layout.
    FLayoutManager->setSelectedLayout(1);
}

void TfrmPadrao::Resize() {
    TForm::Resize();
    FormResize(this);
}

void TfrmPadrao::Paint(QPainter& canvas) {
    canvas.fillRect(LocalRect(), Qt::white);
}

void TfrmPadrao::CalculateResize() {
    if (!FMainLayout)
        return; // still being built
    FTimerResize->stop();
    // The main layout is measured, not the form, and a square one counts as vertical: 800 by 800
    // selects arrangement 0.
    setOrientation(FMainLayout->Height() >= FMainLayout->Width() ? TFormOrientation::foVertical
                                                                 : TFormOrientation::foHorizontal);
}

void TfrmPadrao::setOrientation(TFormOrientation Value) {
    FOrientation = Value;
    FLayoutManager->setSelectedLayout(Value == TFormOrientation::foVertical ? 0 : 1);
    // There is no test for an unchanged value, so this runs on each recalculation and takes the
    // toast strip off whatever control holds it. Asking frmLayoutExists and CurrentToast first
    // avoids building a form or a strip just to detach it.
    if (frmLayoutExists())
        if (TLayout* toast = frmLayout()->CurrentToast())
            toast->SetParent(nullptr);
}

void TfrmPadrao::FormShow(QObject*) {
    CalculateResize();
}

void TfrmPadrao::FormResize(QObject*) {
    CalculateResize();
}

void TfrmPadrao::TimerResizeTimer(QObject*) {
    // Code that hides the main layout can start the timer to have it shown again one tick later.
    FMainLayout->SetVisible(true);
    CalculateResize();
}

void TfrmPadrao::MainLayoutClick(QObject*) {
    // A tap on empty screen space puts the on-screen keyboard away.
    DeviceServices::Keyboard().HideVirtualKeyboard();
}

void TfrmPadrao::FormVirtualKeyboardShown(QObject*, bool, const QRectF& Bounds) {
    // Only y is used, as the keyboard's height; hiding the keyboard sets it back to zero.
    FBounds.setY(Bounds.height());
}

void TfrmPadrao::FormVirtualKeyboardHidden(QObject*, bool, const QRectF&) {
    FBounds = QPointF(0, 0);
}

void TfrmPadrao::Close() {
    QThread::msleep(ClosePause);
    FTimerResize->stop();
    // Cleared before the unload, so a screen kept alive once is freed by a plain close.
    FCancelRelease = false;
    // Unlike in Close(bool), an exception from the unload reaches the caller.
    UnloadForm(this);
}

void TfrmPadrao::Close(bool CancelRelease) {
    // The flag outlives this call: after Close(true), a close that goes through neither Close
    // method keeps the form as well.
    FCancelRelease = CancelRelease;
    try {
        UnloadForm(this);
    } catch (...) {
        qCWarning(lcLibrary) << "Tela" << objectName() << "não fechada:" << CurrentExceptionMessage();
    }
}

void TfrmPadrao::FormClose(QObject*, TCloseAction& Action) {
    // A kept form leaves Action as it came and skips the memory release too.
    if (FCancelRelease)
        return;
    try {
        // With its name gone, a search by object name no longer finds this screen while it waits
        // to be destroyed.
        setObjectName(QString());
        Action = TCloseAction::Free;
        // What the screen held (its pictures, the pages its queries read) goes back to the system
        // once its controls are gone, which is after its destruction has finished.
        connect(this, &QObject::destroyed, QCoreApplication::instance(),
                [] { QTimer::singleShot(0, QCoreApplication::instance(), [] { DevolverMemoriaOciosa(); }); });
    } catch (...) {
        qCWarning(lcLibrary) << "Tela não liberada ao fechar:" << CurrentExceptionMessage();
    }
    // Placed after the handler, so shared memory is released even if the steps above failed.
    LimparMemoria();
}

void TfrmPadrao::LimparMemoria() {
    // One guard for all: a release that fails leaves the later ones for the next screen.
    try {
        // Procedures run in the order of the enumeration, and dialogs that registered none have
        // empty slots, which are passed over.
        for (const std::function<void()>& die : DieProcedures())
            if (die)
                die();
        if (Sistema)
            Sistema->LimparMemoria();
    } catch (...) {
        qCWarning(lcLibrary) << "Liberação de memória interrompida:" << CurrentExceptionMessage();
    }
}
