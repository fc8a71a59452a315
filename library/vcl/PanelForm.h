#pragma once
// A panel laid out on the host window that becomes, at run time, a window of its own with the
// settings of a TFormConfig: the host's settings, database download and download progress windows.
// User-interface thread only.

#include "platform/ui/UiTypes.h"

#include <QColor>
#include <QFlags>
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QKeyEvent;
class TPanelFormWindow;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsStayOnTop };
// Where the window opens: where it was laid out, where the system chooses, or centred.
enum class TFormPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBorderIcons)

// What closing a window does with it.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Window settings of a panel form, applied every time it is shown.
struct TFormConfig {
    QString Caption = QStringLiteral("QKPanelForm");
    bool AlphaBlend = false;
    quint8 AlphaBlendValue = 255;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    // The pixels of this colour are cut out of the window when set.
    bool TransparentColor = false;
    QColor TransparentColorValue = ButtonFaceColor();
    TFormStyle FormStyle = TFormStyle::fsNormal;
    TFormPosition Position = TFormPosition::poDefaultPosOnly;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;

    static QColor ButtonFaceColor();
};

// Handlers a panel form hands to its window.
struct TPanelFormEvents {
    std::function<void(QObject*sender)> OnShow, OnResize, OnDeactivate, OnDestroy, OnHide, OnActivate;
    std::function<void(QObject* sender, bool& canClose)> OnCloseQuery;
    std::function<void(QObject* sender, TCloseAction& action)> OnClose;
};

class TQKPanelForm;

// The panel a panel form shows; named after its panel form while it belongs to one.
class TQKDesignPanel final : public QFrame {
    Q_OBJECT

public:
    explicit TQKDesignPanel(QWidget* parent = nullptr);

    TQKPanelForm* PanelForm() const { return FPanelForm; }
    void SetPanelForm(TQKPanelForm* panelForm);
    int Number() const { return FNumber; }
    bool DestacarFundo() const { return FDestacarFundo; }
    void SetDestacarFundo(bool value);

private:
    void KeepName();

    QPointer<TQKPanelForm> FPanelForm;
    int FNumber;
    bool FDestacarFundo = false;
};

class TQKPanelForm final : public QObject {
    Q_OBJECT

public:
    explicit TQKPanelForm(QObject* owner = nullptr);
    ~TQKPanelForm() override;

    TQKDesignPanel* Panel() const { return FPanel; }
    // Moves the panel into the window, filling it; the window's client size is the panel's, or
    // FormWidth by FormHeight when the panel has no width.
    void SetPanel(TQKDesignPanel* panel);
    int FormWidth() const { return FFormWidth; }
    void SetFormWidth(int value) { FFormWidth = value; }
    int FormHeight() const { return FFormHeight; }
    void SetFormHeight(int value) { FFormHeight = value; }
    TFormConfig& FormConfig() { return FFormConfig; }
    TPanelFormEvents& Events() { return FEvents; }
    // The window the panel lives in at run time; it lives as long as the panel form.
    QDialog* Form() const;

    // Key handlers and key preview act on the window directly.
    void SetOnKeyDown(std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> handler);
    void SetOnKeyUp(std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> handler);
    void SetOnKeyPress(std::function<void(QObject* sender, QChar& key)> handler);
    bool KeyPreview() const;
    void SetKeyPreview(bool value);

    // Apply the settings and handlers to the window and show it; ShowModal waits for it to close
    // and returns its modal result (mrCancel when it was simply closed).
    void Show();
    int ShowModal();
    void Close();

private:
    void ConfigureForm();
    void PanelDestroyed();
    QString PanelName() const { return objectName() + "_Panel"; }

    QPointer<TQKDesignPanel> FPanel;
    int FFormWidth = 0;
    int FFormHeight = 0;
    bool FIgnore = false;
    TFormConfig FFormConfig;
    TPanelFormEvents FEvents;
    std::unique_ptr<TPanelFormWindow> FForm;
};
