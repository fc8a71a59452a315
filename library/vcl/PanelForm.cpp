/*
 * Shows a panel as a window of its own, modal or not. The panel form owns the window, SetPanel
 * lays the panel out inside it, and each showing first runs ConfigureForm, which copies the event
 * handlers and turns the settings into window flags, size limits, position and mask. The window
 * then passes its Qt events on to those handlers. Panel and panel form share one lifetime: when
 * either is destroyed, the other goes too.
 */
#include "library/vcl/PanelForm.h"

#include "library/ModalResult.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

// The run-time window of a panel form: runs the handlers its panel form gave it.
class TPanelFormWindow final : public QDialog {
public:
    // Filled by ConfigureForm, so these stay empty, and even OnDestroy runs nothing, until the
    // first showing.
    TPanelFormEvents Events;
    // The handlers get the key by reference; setting it to 0, or the character to null, consumes
    // the key.
    std::function<void(QObject*, int&, Qt::KeyboardModifiers)> OnKeyDown, OnKeyUp;
    std::function<void(QObject*, QChar&)> OnKeyPress;

    ~TPanelFormWindow() override { Run(Events.OnDestroy); }

    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) {
        if (value == FKeyPreview)
            return;
        FKeyPreview = value;
        // With key preview the window sees the keys of its controls before they do.
        if (value)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        Run(Events.OnShow);
    }
    void hideEvent(QHideEvent* event) override {
        QDialog::hideEvent(event);
        Run(Events.OnHide);
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        Run(Events.OnResize);
    }
    void changeEvent(QEvent* event) override {
        QDialog::changeEvent(event);
        // Qt sends this event both on gaining and on losing activation; the window's state tells
        // which.
        if (event->type() == QEvent::ActivationChange)
            Run(isActiveWindow() ? Events.OnActivate : Events.OnDeactivate);
    }
    void closeEvent(QCloseEvent* event) override {
        // OnClose is asked only after OnCloseQuery has agreed. With no handlers the window closes
        // by hiding.
        bool canClose = true;
        TCloseAction action = TCloseAction::caHide;
        Ui::GuardEvent([&] {
            if (Events.OnCloseQuery)
                Events.OnCloseQuery(this, canClose);
            if (canClose && Events.OnClose)
                Events.OnClose(this, action);
        });
        if (!canClose || action == TCloseAction::caNone) {
            event->ignore();
            return;
        }
        if (action == TCloseAction::caMinimize) {
            event->ignore();
            showMinimized();
            return;
        }
        // The window lives as long as its panel form: freeing it on close is hiding it.
        QDialog::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // With key preview on, the event filter has already run the handlers for this key; running
        // them here would repeat them.
        if (!FKeyPreview && !HandleKey(*event))
            QDialog::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!FKeyPreview && !HandleKey(*event))
            QDialog::keyReleaseEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of all its objects, so it has to
        // pick out keys sent to this window or to a widget inside it. Other windows and objects
        // that are not widgets pass through untouched.
        const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!isKey || !target || (target != this && !isAncestorOf(target)))
            return false;
        return HandleKey(static_cast<QKeyEvent&>(*event));
    }

private:
    // Runs the key handlers; true when a handler cleared the key, so nobody else sees it.
    bool HandleKey(const QKeyEvent& event) {
        bool consumed = false;
        Ui::GuardEvent([&] {
            int key = event.key();
            const auto& handler = event.type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
            if (handler)
                handler(this, key, event.modifiers());
            // A key consumed here never reaches OnKeyPress, which runs just for presses that
            // produce text and gets the first character of it.
            consumed = key == 0;
            if (!consumed && event.type() == QEvent::KeyPress && OnKeyPress && !event.text().isEmpty()) {
                QChar character = event.text().at(0);
                OnKeyPress(this, character);
                consumed = character.isNull();
            }
        });
        return consumed;
    }

    // An unset handler must be skipped, since calling an empty std::function throws.
    void Run(const TNotifyEvent& handler) {
        if (handler)
            Ui::GuardEvent([&] { handler(this); });
    }

    bool FKeyPreview = false;
};

QColor TFormConfig::ButtonFaceColor() {
    return QGuiApplication::palette().color(QPalette::Button);
}

// FNumber lies between 100000 and 999999, as the upper bound is excluded.
TQKDesignPanel::TQKDesignPanel(QWidget* parent)
    : QFrame(parent), FNumber(QRandomGenerator::global()->bounded(100000, 1000000)) {
    setFrameShape(QFrame::NoFrame);
    connect(this, &QObject::objectNameChanged, this, &TQKDesignPanel::KeepName);
}

void TQKDesignPanel::SetPanelForm(TQKPanelForm* panelForm) {
    FPanelForm = panelForm;
    KeepName();
}

// Also runs on the panel's own name change, so a name given from outside is replaced at once.
// Setting the name it already has emits no signal, which ends the recursion.
void TQKDesignPanel::KeepName() {
    if (FPanelForm)
        setObjectName(FPanelForm->objectName() + "_Panel");
}

void TQKDesignPanel::SetDestacarFundo(bool value) {
    FDestacarFundo = value;
    update();
}

TQKPanelForm::TQKPanelForm(QObject* owner) : QObject(owner), FForm(std::make_unique<TPanelFormWindow>()) {
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (FPanel)
            FPanel->setObjectName(PanelName());
    });
}

TQKPanelForm::~TQKPanelForm() {
    // The panel goes with its panel form; its going must not free the panel form a second time.
    FIgnore = true;
    if (FPanel)
        disconnect(FPanel, nullptr, this, nullptr);
    // A panel inside the window is freed with it as its child, so it is deleted here only when it
    // sits in some other window; otherwise it would be freed twice.
    std::unique_ptr<TQKDesignPanel> panel(FPanel && FPanel->window() != FForm.get() ? FPanel.data()
                                                                                    : nullptr);
}

QDialog* TQKPanelForm::Form() const {
    return FForm.get();
}

// The former panel is disconnected first, so that its later destruction no longer takes this panel
// form along.
void TQKPanelForm::SetPanel(TQKDesignPanel* panel) {
    if (FPanel)
        disconnect(FPanel, nullptr, this, nullptr);
    FPanel = panel;
    if (!panel)
        return;
    panel->SetPanelForm(this);
    connect(panel, &QObject::destroyed, this, &TQKPanelForm::PanelDestroyed);
    // The size is read before the layout takes the panel over and may change it. A panel without
    // width falls back to the stored form size.
    const bool hasWidth = panel->width() > 0;
    const QSize client = hasWidth ? panel->size() : QSize(FFormWidth, FFormHeight);
    if (!FForm->layout()) {
        auto* layout = new QVBoxLayout(FForm.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    FForm->layout()->addWidget(panel);
    // Moving a widget to a new parent hides it, so it has to be shown again.
    panel->show();
    FForm->resize(client);
}

// Runs while the panel is being destroyed, so the pointer is dropped and the panel form is freed
// later, from the event loop, once the current calls have returned.
void TQKPanelForm::PanelDestroyed() {
    if (FIgnore)
        return;
    FIgnore = true;
    FPanel = nullptr;
    deleteLater();
}

// The key handlers go straight to the window and work at once, unlike those in FEvents, which wait
// for the next showing.
void TQKPanelForm::SetOnKeyDown(std::function<void(QObject*, int&, Qt::KeyboardModifiers)> handler) {
    FForm->OnKeyDown = std::move(handler);
}

void TQKPanelForm::SetOnKeyUp(std::function<void(QObject*, int&, Qt::KeyboardModifiers)> handler) {
    FForm->OnKeyUp = std::move(handler);
}

void TQKPanelForm::SetOnKeyPress(std::function<void(QObject*, QChar&)> handler) {
    FForm->OnKeyPress = std::move(handler);
}

bool TQKPanelForm::KeyPreview() const {
    return FForm->KeyPreview();
}

void TQKPanelForm::SetKeyPreview(bool value) {
    FForm->SetKeyPreview(value);
}

// Settings changed while the window is open take effect at the next Show or ShowModal. Each
// property is therefore set in both directions, to undo what an earlier showing left.
void TQKPanelForm::ConfigureForm() {
    const TFormConfig& config = FFormConfig;
    TPanelFormWindow& form = *FForm;
    form.Events = FEvents;
    form.setWindowTitle(config.Caption);
    // Maps 0 to 255 onto Qt's 0.0 to 1.0: 51 gives 0.2.
    form.setWindowOpacity(config.AlphaBlend ? config.AlphaBlendValue / 255.0 : 1.0);

    const bool tool =
        config.BorderStyle == TBorderStyle::bsToolWindow || config.BorderStyle == TBorderStyle::bsSizeToolWin;
    // CustomizeWindowHint turns off the default title bar hints, leaving just the buttons added
    // below.
    Qt::WindowFlags flags = (tool ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint;
    if (config.BorderStyle == TBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (config.BorderIcons.testFlag(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Dialog and tool frames carry no minimise or maximise button.
        if (!tool && config.BorderStyle != TBorderStyle::bsDialog) {
            if (config.BorderIcons.testFlag(biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (config.BorderIcons.testFlag(biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
        }
        if (config.BorderIcons.testFlag(biHelp))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (config.FormStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags hides a visible window, so showing it must come after this call.
    form.setWindowFlags(flags);

    const bool sizeable = config.BorderStyle == TBorderStyle::bsSizeable ||
                          config.BorderStyle == TBorderStyle::bsSizeToolWin ||
                          config.BorderStyle == TBorderStyle::bsNone;
    // Equal minimum and maximum sizes fix the window at its current size; the wide limits release
    // it again.
    const QSize size = form.size();
    form.setMinimumSize(sizeable ? QSize(0, 0) : size);
    form.setMaximumSize(sizeable ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size);

    QRect area;
    switch (config.Position) {
    case TFormPosition::poScreenCenter:
    case TFormPosition::poDesktopCenter:
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        break;
    case TFormPosition::poMainFormCenter:
    case TFormPosition::poOwnerFormCenter:
        if (const auto* owner = qobject_cast<const QWidget*>(parent()))
            area = owner->window()->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        break;
    default:
        break;
    }
    // Other positions leave area invalid and the window where it is. In an area of 1920 by 1040 at
    // the origin the centre is (959, 519), so a window of 400 by 300 goes to (759, 369).
    if (area.isValid())
        form.move(area.center() - QPoint(size.width() / 2, size.height() / 2));

    if (config.TransparentColor) {
        // The mask is taken from the look at this moment, after the size is settled, and does not
        // follow later repaints.
        const QImage look = form.grab().toImage();
        form.setMask(QBitmap::fromImage(
            look.createMaskFromColor(config.TransparentColorValue.rgb(), Qt::MaskOutColor)));
    } else {
        form.clearMask();
    }
}

void TQKPanelForm::Show() {
    ConfigureForm();
    FForm->show();
    FForm->raise();
    FForm->activateWindow();
}

int TQKPanelForm::ShowModal() {
    ConfigureForm();
    const int result = FForm->exec();
    // Closing the dialog ends exec with Rejected, which callers receive as mrCancel; other results
    // pass unchanged.
    return result == QDialog::Rejected ? mrCancel : result;
}

// Goes through closeEvent, so a handler can still keep the window open.
void TQKPanelForm::Close() {
    FForm->close();
}
