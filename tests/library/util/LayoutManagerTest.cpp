/*
 * Checks that a layout manager keeps named variants of control properties as text and writes them
 * back onto the controls of a form. A test builds a Screen, adds variants through it, then
 * selects, loads or saves one and compares the controls or the text. Controls are matched by
 * objectName, so the names set in Screen and the names in the text have to agree. The expected
 * strings pin the stored format, which Save writes and a selection reads: one bracketed block per
 * control, one property per line and an empty line after the block.
 */
#include "library/util/LayoutManager.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the form exists before the two layouts and the
// manager that take its address. The layouts are handed the form as their owner and are not
// deleted here.
struct Screen {
    TForm form;
    TLayout* layout = new TLayout(&form);
    TLayout* other = new TLayout(&form);
    TQKLayoutManager manager{&form};

    Screen() {
        form.SetSize(1360, 714);
        layout->setObjectName("layoutVisualizacao");
        other->setObjectName("layBotoes");
    }
    // Adds and fills the item without applying it. Callers apply it by index, which follows the
    // order of the calls; with data left empty the item waits for Save to fill it.
    TQKLayoutStyleItem* Variant(const QString& name, const QStringList& controls,
                                const QStringList& data = {}) {
        TQKLayoutStyleItem* item = manager.Layouts()->Add();
        item->SetName(name);
        item->SetControls(controls);
        item->SetStyleData(data);
        return item;
    }
};

} // namespace

TEST(LayoutManager, AppliesAVariantToTheNamedControls) {
    Screen s;
    // The closing bracket ends the last property line instead of standing alone, and the padded
    // False must still read as a boolean.
    s.Variant("Retrato", {"layoutVisualizacao"},
              {"[layoutVisualizacao", "Align:TAlignLayout = Client",
               "Anchors:TAnchors = akLeft,akTop,akRight,akBottom", "Visible:Boolean =   False  ",
               "Width:Single = 1360]", ""});
    s.manager.setSelectedLayout(0);
    EXPECT_EQ(s.manager.SelectedLayout(), 0);
    EXPECT_EQ(s.layout->Align(), TAlignLayout::Client);
    EXPECT_EQ(s.layout->Anchors(), Ui::AnchorAll);
    EXPECT_FALSE(s.layout->Visible());
    EXPECT_FLOAT_EQ(s.layout->Width(), 1360);
}

TEST(LayoutManager, SaveWritesTheStyleDataThatLoadRestores) {
    Screen s;
    s.layout->SetBounds(1068, 40.25f, 12.5f, 714);
    s.other->SetVisible(false);
    // No control is called naoExiste, so Save writes no block for it and does not fail.
    TQKLayoutStyleItem* item = s.Variant("Paisagem", {"layoutVisualizacao", "layBotoes", "naoExiste"});
    item->Save();
    // Properties come out in alphabetical order, and decimals take a comma: 40.25 becomes 40,25.
    // The second block shows a layout's defaults, 120 by 100 at 0,0, with just Visible changed.
    EXPECT_EQ(
        item->StyleData(),
        QStringList({"[layoutVisualizacao", "Align:TAlignLayout = None", "Anchors:TAnchors = akLeft,akTop",
                     "Height:Single = 714", "Position->X:Single = 1068", "Position->Y:Single = 40,25",
                     "Visible:Boolean = True", "Width:Single = 12,5]", "", "[layBotoes",
                     "Align:TAlignLayout = None", "Anchors:TAnchors = akLeft,akTop", "Height:Single = 100",
                     "Position->X:Single = 0", "Position->Y:Single = 0", "Visible:Boolean = False",
                     "Width:Single = 120]", ""}));
    EXPECT_TRUE(item->StyleDataText().endsWith("Width:Single = 120]\r\n\r\n"));

    // The saved values are overwritten first, so what is read after the selection must come from
    // the stored text.
    s.layout->SetBounds(1, 2, 3, 4);
    s.layout->SetAnchors(Ui::AnchorAll);
    s.other->SetVisible(true);
    s.manager.setSelectedLayout(0);
    EXPECT_EQ(s.layout->BoundsRect(), QRectF(1068, 40.25, 12.5, 714));
    EXPECT_EQ(s.layout->Anchors(), Ui::akLeft | Ui::akTop);
    EXPECT_FALSE(s.other->Visible());
}

TEST(LayoutManager, SelectionOutsideTheListAppliesNothing) {
    Screen s;
    s.Variant("Retrato", {"layoutVisualizacao"}, {"[layoutVisualizacao", "Width:Single = 10]", ""});
    s.Variant("Paisagem", {"layoutVisualizacao"}, {"[layoutVisualizacao", "Width:Single = 20]", ""});
    // Two variants give the indexes 0 and 1, so 2 is the first past the end.
    for (int index : {2, -1}) {
        s.manager.setSelectedLayout(index);
        EXPECT_EQ(s.manager.SelectedLayout(), -1);
        EXPECT_FLOAT_EQ(s.layout->Width(), 120);
    }
    // Applied on every assignment, also of the selection in force.
    s.manager.setSelectedLayout(1);
    // Only a second application of variant 1 can turn this 5 back into 20.
    s.layout->SetWidth(5);
    s.manager.setSelectedLayout(1);
    EXPECT_FLOAT_EQ(s.layout->Width(), 20);
}

TEST(LayoutManager, UnknownNamesAreSkippedAndBadValuesStopTheVariant) {
    Screen s;
    TQKLayoutStyleItem* item =
        s.Variant("Retrato", {"semControle", "layoutVisualizacao"},
                  {"[semControle", "Width:Single = 1]", "", "[layoutVisualizacao", "Cor:TAlphaColor = 5",
                   "Margins->Left:Single = 7", "Nada->X:Single = 3", "Height:Single = 33",
                   "Width:Single = largo", "Visible:Boolean = False]", ""});
    // Lines take effect one at a time with no rollback. Cor and Nada are skipped, Margins->Left
    // and Height are set, then largo fails to convert to a number and ends the load.
    EXPECT_THROW(item->Load(), EConvertError);
    EXPECT_FLOAT_EQ(s.layout->Margins()->Left(), 7);
    EXPECT_FLOAT_EQ(s.layout->Height(), 33);
    EXPECT_TRUE(s.layout->Visible()); // after the bad line: not applied

    s.Variant("Vazio", {})->Save();
    EXPECT_TRUE(s.manager.Layouts()->Items(1)->StyleData().isEmpty());
    EXPECT_EQ(s.manager.Layouts()->Items(1)->GetDisplayName(), "Vazio");
    EXPECT_EQ(TQKLayoutStyleItem(nullptr).GetDisplayName(), "Novo layout");
}

TEST(LayoutManager, SaveWithoutContainerReportsAndChangesNothing) {
    QString reported;
    Ui::SetExceptionHandler([&](const QString& m) { reported = m; });
    TQKLayoutStyleItem item(nullptr);
    item.SetStyleData({"[x", "Width:Single = 1]", ""});
    item.Save();
    // The handler refers to a local string, so it is removed before that string goes out of scope.
    Ui::SetExceptionHandler({});
    EXPECT_EQ(reported, "Container não encontrado");
    EXPECT_EQ(item.StyleData().size(), 3);
}
