#pragma once
// The base of the application's screens: a title bar with the logo and a toolbar of action
// buttons over the main layout that holds the screen's content; portrait and landscape layouts
// switched by the main layout's shape through the layout manager; closing through the host
// window, after which a freed screen releases the shared dialogs. User-interface thread only.

#include "library/util/LayoutManager.h"
#include "platform/ui/Form.h"

#include <QPointF>
#include <QPointer>
#include <functional>

class QTimer;
class TFlowLayout;
class TLayout;
class TRectangle;
class TStandInPicture;

enum class TFormOrientation { foHorizontal, foVertical };
// The gallery's working mode: new order, catalogue only, editing a stored order, ready stock.
enum class TTipoGaleria { tgPedido, tgCatalogo, tgAlterarPedido, tgProntaEntrega };

// The shared dialogs a released screen frees, in the order they are freed. Each is kept in one
// instance by a later part of the system, which registers how to free it.
enum class TSharedDialog {
    PedidoVisita,
    PesquisaCliente,
    PesquisaCidade,
    PesquisaDepartamento,
    PesquisaGrupo,
    PesquisaLinha,
    PesquisaMarca,
    PesquisaOutroPrazo,
    PesquisaPais,
    PesquisaPedido,
    PesquisaReferencia,
    PesquisaPreposto,
    PesquisaRegiao,
    PesquisaRepresentante,
    PesquisaTabelaPrazo,
    PesquisaTabelaPreco,
    PesquisaPadronizacao,
    PesquisaTransportadora,
    PesquisaRedeSocial
};
// Registers the class procedure Die of a shared dialog; an empty one unregisters it.
void RegisterDie(TSharedDialog dialog, std::function<void()> die);

class TfrmPadrao : public TForm {
    Q_OBJECT

public:
    explicit TfrmPadrao(QWidget* AOwner = nullptr);
    ~TfrmPadrao() override;

    TLayout* MainLayout() const { return FMainLayout; }
    TRectangle* rectTit() const { return FrectTit; }
    TStandInPicture* imgLogo() const { return FimgLogo; }
    // Toolbar buttons, placed from the right.
    TFlowLayout* flMenuBar() const { return FflMenuBar; }
    // Owns the actions of the toolbar buttons.
    QObject* aclMenuBar() const { return FaclMenuBar; }
    // Layout 0 "Retrato", layout 1 "Paisagem".
    TQKLayoutManager* LayoutManager() const { return FLayoutManager; }
    QTimer* TimerResize() const { return FTimerResize; }

    TFormOrientation Orientation() const { return FOrientation; }
    virtual void setOrientation(TFormOrientation Value);
    // Frees the shared dialogs; screens that keep caches free them too, calling this first.
    virtual void LimparMemoria();
    // Runs after the device turned; nothing here.
    virtual void OrientationChange() {}

    // Picks the orientation from the main layout's shape (a square counts as portrait).
    void CalculateResize();
    // Closes and unloads the screen after a short pause; a plain close frees it.
    void Close();
    // Closes and unloads the screen at once; with CancelRelease the screen stays alive.
    void Close(bool CancelRelease);
    // The on-screen keyboard's height while it is shown, 0 otherwise.
    float KeyboardHeight() const { return float(FBounds.y()); }

    // The pause of Close before the screen goes, in milliseconds.
    static int ClosePause;

protected:
    virtual void FormShow(QObject* Sender);
    virtual void FormResize(QObject* Sender);
    virtual void FormClose(QObject* Sender, TCloseAction& Action);
    virtual void FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds);
    virtual void FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds);
    virtual void MainLayoutClick(QObject* Sender);
    virtual void TimerResizeTimer(QObject* Sender);
    void Resize() override;
    // The page behind the content is white.
    void Paint(QPainter& canvas) override;

private:
    void FormCreate();

    TLayout* FMainLayout = nullptr;
    TRectangle* FrectTit = nullptr;
    TStandInPicture* FimgLogo = nullptr;
    TFlowLayout* FflMenuBar = nullptr;
    QObject* FaclMenuBar = nullptr;
    TQKLayoutManager* FLayoutManager = nullptr;
    QTimer* FTimerResize = nullptr;
    TFormOrientation FOrientation = TFormOrientation::foHorizontal;
    QPointF FBounds;
    bool FCancelRelease = false;
};
