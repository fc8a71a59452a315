/*
 * Drives the popup dialogs, the busy overlay and the toast strip against a shown 1000x700 form
 * that holds an 800x500 host rectangle. The dialogs are local objects opened with Popup and closed
 * with setIsOpen(false), and ActivePopup lists the open ones. Item lists are filled from a query
 * that is already open, and keep one row checked. The overlay and the toast are not owned by a
 * test: they are reached through InterminatedDialog() and frmLayout(), so their state can outlast
 * a test body, and the fixture's destructor hides the overlay.
 */
#include "library/uDialogs.h"

#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/AniIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Shots.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the sizes a dialog takes from its host.
class TCountingDialog final : public TPopDialog {
public:
    using TPopDialog::TPopDialog;
    // Includes the calls made while opening, so tests compare it with a value they saved earlier
    // rather than with a fixed number.
    int Resizes = 0;

protected:
    // Replaces the inherited handler without calling it.
    void DoResize() override { ++Resizes; }
};

// The host is a child of the form and is freed with it, so the raw pointer needs no delete.
// Dialogs declared in a test body are destroyed before the fixture, while form and host still
// exist.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        form.SetDisplayScale(1);
        form.SetClientSize(1000, 700);
        host = new TRectangle(&form);
        host->SetBounds(0, 0, 800, 500);
        // Set after the first SetBounds, so that initial sizing is not counted.
        host->SetOnResize([this](QObject*) { ++hostResizes; });
        form.show();
    }
    // The body runs before the members are destroyed, so the overlay is taken out while the form
    // it sits in still exists. It also runs after tests that showed no overlay.
    ~DialogTest() override { HideInterminatedDialog(); }

    TForm form;
    TRectangle* host;
    int hostResizes = 0;
};

QImage Picture(QColor colour) {
    QImage image(60, 40, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(colour);
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into bytes, so the finished PNG can be returned without asking
    // the buffer for it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(DialogTest, CoversItsHostAndFollowsEveryRealChangeOfItsSize) {
    TCountingDialog dialog(host);
    dialog.Popup();
    EXPECT_EQ(dialog.parentWidget(), host);
    EXPECT_EQ(dialog.BoundsRect(), QRectF(0, 0, 800, 500));
    // Opening may itself resize the dialog, so the checks below count from here.
    const int afterOpening = dialog.Resizes;

    // The cover and its first control must both grow to 900x600 through a single DoResize. The
    // window's centre then moves to 900 / 2 = 450 and 600 / 2 = 300.
    host->SetSize(900, 600);
    EXPECT_EQ(dialog.BoundsRect(), QRectF(0, 0, 900, 600));
    EXPECT_EQ(dialog.Controls().value(0)->BoundsRect(), QRectF(0, 0, 900, 600));
    EXPECT_EQ(dialog.Resizes, afterOpening + 1);
    // A resize event sent by hand with equal old and new sizes reaches the host's handlers
    // although nothing changed; the dialog must compare sizes and not just react to the event.
    QResizeEvent same(host->size(), host->size());
    QApplication::sendEvent(host, &same);
    EXPECT_EQ(dialog.Resizes, afterOpening + 1); // no change, nothing runs

    // The window stays centred in the cover.
    EXPECT_EQ(dialog.RectJanela()->AbsoluteRect().center(), QPointF(450, 300));
}

TEST_F(DialogTest, ClosingInAnyOrderLeavesTheHostsOwnResizeHandlingAlone) {
    // Three dialogs share one host. If each saved and restored the host's resize handler, closing
    // them out of order would put back a stale one; the counts below would show it.
    TCountingDialog first(host), second(host), neverShown(host);
    first.Popup();
    second.Popup();
    first.setIsOpen(false); // not the reverse order of opening
    // Closing a dialog that was never opened must not disturb the one still open.
    neverShown.setIsOpen(false);
    EXPECT_EQ(first.parentWidget(), nullptr);

    // Cleared here so that the next SetSize alone accounts for the 1 expected below.
    hostResizes = 0;
    const int firstResizes = first.Resizes;
    host->SetSize(640, 480);
    EXPECT_EQ(hostResizes, 1);
    EXPECT_EQ(first.Resizes, firstResizes); // a closed dialog no longer follows
    EXPECT_EQ(second.BoundsRect(), QRectF(0, 0, 640, 480));

    second.setIsOpen(false);
    // With both dialogs closed, the width change from 640 to 700 must still reach the host's own
    // handler, giving the second count.
    host->SetSize(700, 480);
    EXPECT_EQ(hostResizes, 2);
    EXPECT_TRUE(ActivePopup().isEmpty());
}

TEST_F(DialogTest, IsListedOnceWhileOpenAndReportsEveryClose) {
    TPopDialog dialog(host);
    int closes = 0;
    int popups = 0;
    dialog.SetOnPopupClose([&](QObject*) { ++closes; });
    dialog.SetOnPopup([&](QObject*) { ++popups; });
    dialog.Popup();
    // Opening an open dialog is a no-op: OnPopup does not fire again and the list gets no second
    // entry.
    dialog.Popup();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(ActivePopup(), QList<TPopDialog*>{&dialog});
    dialog.setIsOpen(false);
    // Closing is not symmetrical with opening: a second close fires OnPopupClose again, hence 2
    // closes against 1 popup.
    dialog.setIsOpen(false);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(ActivePopup().isEmpty());
    {
        // Destroyed at the end of this scope while still open, so the destructor has to take it
        // off the list, which holds plain pointers.
        TPopDialog freedOpen(host);
        freedOpen.Popup();
    }
    EXPECT_TRUE(ActivePopup().isEmpty());
}

TEST_F(DialogTest, TitleButtonsSetTheModalResultThatLastsAcrossOpenings) {
    TPopDialog dialog(host);
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
    EXPECT_FALSE(dialog.Title()->Visible());
    EXPECT_EQ(dialog.ButtonOK()->Text(), "Feito");
    EXPECT_EQ(dialog.ButtonCancel()->Text(), "Cancelar");
    dialog.Popup();
    dialog.ButtonOK()->Click();
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    EXPECT_TRUE(dialog.isOpen()); // the buttons do not close it
    dialog.setIsOpen(false);
    // Reopening does not reset the result. An mrOk from the previous opening still reads as mrOk
    // until another title button is clicked, so a caller can't take it as an answer given in this
    // opening.
    dialog.Popup();
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    dialog.ButtonCancel()->Click();
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
    // The host is neither title button, and a click reported for it leaves the result as it was.
    dialog.ButtonClick(host);
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

TEST_F(DialogTest, AddedButtonsStandBesideOkAndCancel) {
    TPopDialog dialog(host);
    dialog.RectJanela()->SetSize(600, 300);
    dialog.Popup();
    TDialogButton* right = dialog.AddButton("Limpar", TButtonSide::bsRight);
    TDialogButton* left = dialog.AddButton("Voltar", TButtonSide::bsLeft);
    EXPECT_EQ(right->Width(), 100);
    EXPECT_EQ(right->StyleName(), "");
    // The new right-hand button ends exactly where OK begins, and the left-hand one starts where
    // Cancel ends, with no gap in either place.
    EXPECT_EQ(right->X() + right->Width(), dialog.ButtonOK()->X());
    EXPECT_EQ(left->X(), dialog.ButtonCancel()->X() + dialog.ButtonCancel()->Width());
}

TEST_F(DialogTest, ADisabledTitleButtonIsDrawnDimmed) {
    TPopDialog dialog(host);
    dialog.RectJanela()->SetSize(600, 300);
    dialog.Popup();
    TDialogButton* extra = dialog.AddButton("Limpar", TButtonSide::bsRight);
    // Lets pending events run before the pictures are taken, so that the added button is in its
    // place.
    QApplication::processEvents();
    // The darkest ink of a button's text, 0 black to 255 white.
    const auto tinta = [&](TDialogButton* botao, qreal ratio) {
        const QImage foto = RenderAt(*host, ratio);
        // The picture starts at the host's corner, so the button's position is taken relative to
        // the host. It is in logical units, while pixel() counts device pixels, hence the factor:
        // at ratio 2 a button 100 wide spans 200 pixels.
        const QPointF canto = botao->LocalToAbsolute({0, 0}) - host->LocalToAbsolute({0, 0});
        // Starts at white and keeps the lowest grey found, so a button with no ink at all would
        // give 255.
        int escuro = 255;
        for (int y = int(canto.y() * ratio); y < int((canto.y() + botao->Height()) * ratio); ++y)
            for (int x = int(canto.x() * ratio); x < int((canto.x() + botao->Width()) * ratio); ++x)
                escuro = std::min(escuro, qGray(foto.pixel(x, y)));
        return escuro;
    };
    // Takes one built-in button and one added later, since both must dim.
    for (TDialogButton* botao : {dialog.ButtonOK(), extra}) {
        for (qreal ratio : {1.0, 2.0}) {
            botao->setEnabled(true);
            const int ativo = tinta(botao, ratio);
            botao->setEnabled(false);
            const int inativo = tinta(botao, ratio);
            KeepShot(RenderAt(*host, ratio), QString("dialogo-botao-inativo-%1x.png").arg(ratio));
            // Dimmed text is lighter, so its darkest pixel has a higher grey value; the gap must
            // exceed 40 levels at each ratio.
            EXPECT_GT(inativo - ativo, 40) << botao->Text().toStdString() << " " << ratio;
            botao->setEnabled(true);
        }
    }
}

TEST_F(DialogTest, LoadsItsContentFromAComponentStream) {
    TPopDialog dialog(host);
    TRectangle model;
    model.SetStyleName("conteudo");
    auto* label = new TLabel(&model);
    label->SetStyleName("edtNome");
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(&model, stream);
    // No seek is needed before this, because ComponentToStream leaves the stream at its start.
    dialog.LoadFromStream(stream);
    // Looked up in capitals although it was saved as edtNome, since style names match without
    // regard to case.
    EXPECT_NE(FindComponentByStyle(dialog.RectContents(), "EDTNOME"), nullptr);
}

TEST_F(DialogTest, ProgressDialogStartsClearedAtEveryOpening) {
    TProgressDialog dialog(host);
    // Leaves values from an earlier run on the dialog before it opens; Popup has to clear them, or
    // a new task would begin at 40%.
    dialog.Bar()->SetValue(40);
    dialog.Percent()->SetText("40%");
    dialog.Progress()->SetText("40 de 100");
    dialog.Popup();
    EXPECT_EQ(dialog.Bar()->Min(), 0);
    EXPECT_EQ(dialog.Bar()->Max(), 100);
    EXPECT_EQ(dialog.Bar()->Value(), 0);
    EXPECT_EQ(dialog.Percent()->Text(), "0%");
    EXPECT_EQ(dialog.Progress()->Text(), "");
    EXPECT_EQ(dialog.Bar()->BoundsRect(), QRectF(16, 80, 465, 10));
    EXPECT_EQ(dialog.Progress()->HorzTextAlign(), TTextAlign::Trailing);
}

TEST_F(DialogTest, ItemListKeepsExactlyOneRowChecked) {
    TConnection db(TestHome() + "lista.db");
    db.ExecSQL("create table tabela (codigo integer, descricao text)");
    db.ExecSQL("insert into tabela values (7, 'Tabela A'), (9, 'Tabela B'), (12, 'Tabela C')");
    TQuery query(&db, "select * from tabela order by codigo");
    query.Open();
    TItemListDialog dialog(host);
    // The first field supplies the row text and the second its value. The first row, code 7,
    // starts out checked.
    dialog.AddItems(query, "descricao", "codigo");
    ASSERT_EQ(dialog.List()->Count(), 3);
    EXPECT_EQ(dialog.CheckedIndex(), 0);
    EXPECT_EQ(dialog.CheckedValue(), "7");
    TListBoxItem* row = dialog.List()->ListItems(2);
    EXPECT_EQ(row->Text(), "Tabela C");
    EXPECT_EQ(row->Height(), 90);
    EXPECT_FALSE(row->Selectable());

    // Checking row 2 has to uncheck row 0. The loop below counts checked rows, because
    // CheckedIndex alone would not reveal a second one.
    row->SetIsChecked(true); // as a tap on its check box does
    EXPECT_EQ(dialog.CheckedIndex(), 2);
    EXPECT_EQ(dialog.CheckedValue(), "12");
    int checked = 0;
    for (int i = 0; i < dialog.List()->Count(); ++i)
        checked += dialog.List()->ListItems(i)->IsChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);

    // No code is below 0, so the list stays empty and -1 stands for no checked row.
    TQuery empty(&db, "select * from tabela where codigo < 0");
    empty.Open();
    TItemListDialog none(host);
    none.AddItems(empty, "descricao", "codigo");
    EXPECT_EQ(none.CheckedIndex(), -1);
    EXPECT_EQ(none.CheckedValue(), "");
    TQuery wrong(&db, "select * from tabela");
    wrong.Open();
    // The table has no nome field, and a wrong field name must raise an error rather than fill the
    // rows with blanks.
    EXPECT_ANY_THROW(none.AddItems(wrong, "nome", "codigo"));
}

TEST_F(DialogTest, ImageItemListChecksTheSelectedCodeOrTheFirstRow) {
    TConnection db(TestHome() + "bancos.db");
    db.ExecSQL("create table banco (codigo text, logo blob)");
    TQuery insert(&db, "insert into banco values (:codigo, :logo)");
    // One prepared insert runs once for each bank, with both parameters bound afresh before
    // ExecSQL.
    for (const auto& [code, colour] : {std::pair{"001", QColor(Qt::red)}, std::pair{"237", QColor(Qt::blue)}})
        insert.ParamByName("codigo", code).ParamByName("logo", Png(Picture(colour))).ExecSQL();
    struct Case {
        QString selected;
        int checkedIndex;
    };
    // Ordered by code, 001 is row 0 and 237 is row 1. Code 999 matches no row, so the check falls
    // back to row 0.
    for (const Case& c : {Case{"237", 1}, Case{"999", 0}, Case{"", 0}}) {
        TQuery query(&db, "select * from banco order by codigo");
        query.Open();
        TImageItemListDialog dialog(host);
        dialog.AddItems(query, c.selected);
        ASSERT_EQ(dialog.List()->Count(), 2);
        EXPECT_EQ(dialog.CheckedIndex(), c.checkedIndex) << c.selected.toStdString();
        EXPECT_TRUE(dialog.List()->ListItems(c.checkedIndex)->IsChecked());
        EXPECT_EQ(dialog.List()->ListItems(1)->Text(), "");
        // The code is carried in Detail; the row is recognised by its logo.
        EXPECT_EQ(dialog.List()->ListItems(1)->Detail(), "237");
        dialog.RemoveItems();
        EXPECT_EQ(dialog.List()->Count(), 0);
    }
}

TEST_F(DialogTest, OneBusyOverlayShowsTheLastTextAndOneHideRemovesIt) {
    HideInterminatedDialog(); // before any show: nothing happens
    ShowInterminatedDialog(host, "A");
    // The second call reuses the overlay that is already open and replaces its text.
    ShowInterminatedDialog(host, "Carregando...");
    TInterminatedDialog* overlay = InterminatedDialog();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Text(), "Carregando...");
    EXPECT_EQ(overlay->Form(), &form);
    EXPECT_TRUE(overlay->isOpen());
    EXPECT_TRUE(overlay->Bar()->Running());
    EXPECT_EQ(overlay->ModalLayer()->Opacity(), 0.8f);
    // Counts overlays among the form's direct children. The cast gives null for other classes,
    // which adds 0.
    int overlays = 0;
    for (QObject* child : form.children())
        overlays += qobject_cast<TInterminatedDialog*>(child) ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    // Centred in the form, as wide as its text and indicator.
    EXPECT_NEAR(overlay->BoundsRect().center().x(), 500, 0.5);
    // The host was passed in, yet the overlay centres on its 1000x700 form: 350 is half of 700,
    // while the host's own middle would be 250.
    EXPECT_NEAR(overlay->BoundsRect().center().y(), 350, 0.5);
    EXPECT_GT(overlay->Width(), 37 + 3);

    HideInterminatedDialog();
    // The pointer is still valid after hiding: overlay and modal layer are detached from the form,
    // not freed.
    EXPECT_FALSE(overlay->isOpen());
    EXPECT_EQ(overlay->parentWidget(), nullptr);
    EXPECT_EQ(overlay->ModalLayer()->parentWidget(), nullptr);
}

TEST_F(DialogTest, ToastStripSitsAboveTheBottomAndFadesInAndOut) {
    TRectangle parent(&form);
    parent.SetBounds(0, 0, 400, 300);
    Toast(&parent, "Pedido salvo", 2000);
    TLayout* strip = frmLayout()->CurrentToast();
    ASSERT_NE(strip, nullptr);
    auto* text = FindComponentByStyle<TText>(strip, "Text");
    // The strip is the measured text plus 20, so the expected bounds follow the font in use.
    const float width = float(text->MeasureText("Pedido salvo").width()) + 20;
    EXPECT_EQ(strip->parentWidget(), &parent);
    // Y 251 plus height 34 ends at 285, which leaves 15 below the strip in a parent 300 high.
    EXPECT_EQ(strip->BoundsRect(), QRectF((400 - width) / 2, 251, width, 34));
    // Read before events run, so the fade has not yet moved the opacity from its start.
    EXPECT_EQ(strip->Opacity(), 0.0f);
    QPropertyAnimation* fade = Ui::RunningAnimation(strip, "Opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 500);
    EXPECT_EQ(fade->endValue().toFloat(), 1.0f);
    EXPECT_EQ(frmLayout()->timerToast()->interval(), 2000);
    EXPECT_TRUE(frmLayout()->timerToast()->isActive());

    // Calls the timer's handler directly instead of waiting 2 seconds. It stops the timer and
    // starts the fade back to 0.
    frmLayout()->timerToastTimer();
    EXPECT_FALSE(frmLayout()->timerToast()->isActive());
    fade = Ui::RunningAnimation(strip, "Opacity");
    EXPECT_EQ(fade->duration(), 500);
    EXPECT_EQ(fade->endValue().toFloat(), 0.0f);

    // Wider than its parent: still centred, from a negative X.
    const QString wide(80, QChar('M'));
    // A second toast on the same parent reuses the strip, so the pointer taken above stays good.
    Toast(&parent, wide, 1000);
    EXPECT_GT(strip->Width(), 400);
    EXPECT_LT(strip->X(), 0);
    // A strip 1000 wide, for example, would sit at (400 - 1000) / 2 = -300.
    EXPECT_EQ(strip->X(), (400 - strip->Width()) / 2);
}

TEST_F(DialogTest, AToastStripFreedWithItsScreenIsMadeAgain) {
    // Held by a pointer so that it can be destroyed in the middle of the test.
    auto screen = std::make_unique<TRectangle>(&form);
    screen->SetBounds(0, 0, 300, 200);
    Toast(screen.get(), "Cliente salvo", 1000);
    // Frees the strip along with its parent. CurrentToast must then give null and not a dangling
    // pointer, and the next Toast builds a new strip.
    screen.reset();
    EXPECT_EQ(frmLayout()->CurrentToast(), nullptr);
    Toast(host, "Outra mensagem", 1000);
    ASSERT_NE(frmLayout()->CurrentToast(), nullptr);
    EXPECT_EQ(frmLayout()->CurrentToast()->parentWidget(), host);
}
