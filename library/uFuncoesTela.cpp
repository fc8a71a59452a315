/*
 * Shows the message dialogs and opens, closes and frees screens, with small helpers for waiting
 * and display data. Dialogs are built by one function, shown without blocking, and answer through
 * a callback that receives the modal result stored on the pressed button. Screens go to the
 * registered host when there is one and otherwise act as windows of their own. The host and the
 * resolution source are process-wide state without locking, so they belong to the user-interface
 * thread.
 */
#include "library/uFuncoesTela.h"

#include "library/LogCategory.h"
#include "library/MaterialIcons.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace {

TFormHost* RegisteredHost = nullptr;

// A local static is constructed at first use, so registering works even during static
// initialisation. An empty function means nothing is registered.
std::function<int()>& ResolutionSource() {
    static std::function<int()> source;
    return source;
}

// Links a button flag to its UTF-8 caption, its Qt role and the result reported to the caller.
struct TButtonInfo {
    TMsgDlgBtn Button;
    const char* Text;
    QMessageBox::ButtonRole Role;
    TModalResult Result;
};

// In the order they stand in the dialog.
const TButtonInfo Buttons[] = {
    {mbYes, "Sim", QMessageBox::YesRole, mrYes},
    {mbYesToAll, "Sim para todos", QMessageBox::YesRole, mrYesToAll},
    {mbNo, "Não", QMessageBox::NoRole, mrNo},
    {mbNoToAll, "Não para todos", QMessageBox::NoRole, mrNoToAll},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbAll, "Todos", QMessageBox::AcceptRole, mrAll},
    {mbAbort, "Abortar", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "Repetir", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "Ignorar", QMessageBox::AcceptRole, mrIgnore},
    {mbCancel, "Cancelar", QMessageBox::RejectRole, mrCancel},
    {mbClose, "Fechar", QMessageBox::RejectRole, mrClose},
    {mbHelp, "Ajuda", QMessageBox::HelpRole, mrHelp},
};

// Dynamic property that carries the modal result on each button. The buttons are custom ones, so
// this is how ButtonOf and the finished handler tell them apart.
constexpr char ModalResultProperty[] = "ModalResult";

constexpr qreal IconSize = 40;

// Paints the kind's icon from the icon font onto the message box's icon label at every paint, so
// it is sharp at whatever pixel ratio the screen has (a picture made for one ratio blurs at another).
class TMessageIcon final : public QObject {
public:
    TMessageIcon(QLabel* label, const QString& name, const QColor& color)
        : QObject(label), FLabel(label), FName(name), FColor(color) {
        // The label is also this object's parent, so the filter lives exactly as long as the label
        // needs it and nobody has to delete it.
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != FLabel || event->type() != QEvent::Paint)
            return false;
        QPainter canvas(FLabel);
        MaterialIcons::Draw(canvas, FLabel->contentsRect(), FName, FColor);
        // Stops the event here; otherwise the label would paint its own pixmap over the icon just
        // drawn.
        return true;
    }

private:
    QLabel* FLabel;
    QString FName;
    QColor FColor;
};

struct TKindLook {
    const char* Title;
    const char* Icon; // none for mtCustom
    QRgb Color;
};

TKindLook LookOf(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtWarning:
        return {"Aviso", "warning", 0xFFF9A825};
    case TMsgDlgType::mtError:
        return {"Erro", "error", 0xFFD32F2F};
    case TMsgDlgType::mtInformation:
        return {"Informação", "info", 0xFF1976D2};
    case TMsgDlgType::mtConfirmation:
        return {"Confirmação", "help", 0xFF1976D2};
    case TMsgDlgType::mtCustom:
        break;
    }
    // Null texts tell ApplyKind to use the application's name as the title and to set no icon.
    return {nullptr, nullptr, 0};
}

void ApplyKind(QMessageBox& box, TMsgDlgType tipo) {
    const TKindLook look = LookOf(tipo);
    box.setWindowTitle(look.Title ? QString::fromUtf8(look.Title) : QApplication::applicationDisplayName());
    if (!look.Icon)
        return;
    // The picture gives the label its size; the painter over it draws at the screen's own ratio.
    box.setIconPixmap(MaterialIcons::Pixmap(look.Icon, QColor::fromRgba(look.Color), IconSize, 2));
    // This is the object name Qt gives the icon label inside QMessageBox. If it is not found, the
    // dialog simply keeps the pixmap set above.
    if (auto* label = box.findChild<QLabel*>("qt_msgboxex_icon_label"))
        new TMessageIcon(label, look.Icon, QColor::fromRgba(look.Color));
}

// Null when the dialog has no button with that result, so callers test it or make sure the button
// was added.
QPushButton* ButtonOf(const QMessageBox& box, TModalResult result) {
    for (QAbstractButton* button : box.buttons())
        if (button->property(ModalResultProperty).toInt() == result)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

// The message dialog, not yet shown; it frees itself when it closes.
QMessageBox* NovaMensagem(const QString& msg, TMsgDlgType tipo, TMsgDlgButtons botoes,
                          TInputCloseDialogProc closeProc) {
    // An empty set would leave the user without a button of ours, so it becomes a single OK.
    if (!botoes)
        botoes = mbOK;
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setText(msg);
    ApplyKind(*box, tipo);
    for (const TButtonInfo& info : Buttons) {
        if (botoes.testFlag(info.Button))
            box->addButton(QString::fromUtf8(info.Text), info.Role)
                ->setProperty(ModalResultProperty, info.Result);
    }
    // Esc answers as the most cautious button there is.
    for (const TModalResult cautious : {mrCancel, mrNo, mrClose, mrOk}) {
        // For Sim and Não there is no Cancelar, so the search moves on to mrNo and Esc answers
        // "Não".
        if (QPushButton* button = ButtonOf(*box, cautious)) {
            box->setEscapeButton(button);
            break;
        }
    }
    QObject::connect(box, &QMessageBox::finished, box, [box, closeProc = std::move(closeProc)] {
        const QAbstractButton* clicked = box->clickedButton();
        // Esc counts as a click on the escape button chosen above and gives that button's result;
        // mrCancel remains for a dialog that closed with no button recorded.
        const TModalResult result = clicked ? clicked->property(ModalResultProperty).toInt() : mrCancel;
        // The answer reaches the caller inside an event handler: nothing it raises may leave it.
        if (closeProc)
            Ui::GuardEvent([&] { closeProc(result); });
    });
    return box;
}

} // namespace

void MessageBoxSys(const QString& msg, TMsgDlgType tipo, TMsgDlgButtons botoes,
                   TInputCloseDialogProc closeProc) {
    NovaMensagem(msg, tipo, botoes, std::move(closeProc))->show();
}

void ConfirmarSaida(const QString& msg, bool alterado, std::function<void()> sair) {
    if (!alterado) {
        sair();
        return;
    }
    // Only mrYes runs sair; "Não", Esc and closing the dialog leave the screen as it was.
    QMessageBox* box =
        NovaMensagem(msg, TMsgDlgType::mtConfirmation, mbYes | mbNo, [sair = std::move(sair)](TModalResult r) {
            if (r == mrYes)
                sair();
        });
    // ButtonOf cannot return null here, because mbNo is among the buttons requested above.
    box->setDefaultButton(ButtonOf(*box, mrNo));
    box->show();
}

void RegisterFormHost(TFormHost* host) {
    RegisteredHost = host;
}

void RegisterDisplayResolution(std::function<int()> resolucao) {
    ResolutionSource() = std::move(resolucao);
}

void LoadForm(QWidget* form) {
    if (RegisteredHost) {
        RegisteredHost->Load(form);
        return;
    }
    // show alone does not bring forward a window that is already visible, so it is also raised and
    // activated.
    form->show();
    form->raise();
    form->activateWindow();
}

void UnloadForm(QWidget* form) {
    if (RegisteredHost)
        RegisteredHost->Unload(form);
    else
        form->close();
}

void ClearForm(const QMetaObject& formClass) {
    // Collected before anything is freed, and as QPointer: destroying one screen may destroy
    // another in the list, whose entry then turns null and is skipped harmlessly. Derived classes
    // and hidden instances are included.
    QList<QPointer<QWidget>> forms;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->metaObject()->inherits(&formClass))
            forms.append(widget);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        try {
            // A screen freed with an earlier one is gone already.
            std::unique_ptr<QWidget> form(it->data());
        } catch (...) {
            qCWarning(lcLibrary) << "Tela" << formClass.className()
                                 << "não liberada:" << CurrentExceptionMessage();
        }
    }
}

void HideKeyboard() {
    if (QInputMethod* keyboard = QGuiApplication::inputMethod())
        keyboard->hide();
}

// Clicks and timers are handled during the wait, so the caller's screen may be closed or freed
// before this returns.
void Wait(int milliseconds) {
    QEventLoop loop;
    // A negative time counts as 0. Even then quit arrives through the event loop, after exec has
    // started, so the loop cannot miss it.
    QTimer::singleShot(std::max(0, milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

int DispRes() {
    // The source is called anew each time, so a changed resolution shows at the next call.
    return ResolutionSource() ? ResolutionSource()() : 0;
}

double Gap(const QWidget*) {
    return 0;
}
