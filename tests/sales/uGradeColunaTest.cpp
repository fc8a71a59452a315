/*
 * Checks one column of a size grid: a header, quick cells for 0 to 5 and a last cell for any other
 * number, typed on a keypad. A value reaches the column by setValue, by a tap on a quick cell or
 * from the keypad when it closes, and a real change is reported as a pair of old and new value.
 * The keypad is a single shared object, so it has to be closed between tests and moves from one
 * column to another.
 */
#include "sales/uGradeColuna.h"

#include "library/fmx/NumberEdit.h"
#include "library/fmx/QKLabel.h"
#include "library/fmx/VirtualNumPad.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Evento {
    int Antigo, Novo;
    bool operator==(const Evento&) const = default;
};

class GradeColuna : public ::testing::Test {
protected:
    void SetUp() override {
        FForm.SetDisplayScale(1);
        FForm.SetClientSize(400, 400);
        Ground(&FForm, Qt::white);
        FColuna = new TGradeColuna(&FForm);
        FColuna->SetBounds(20, 20, 60, TGradeColuna::ColumnHeight);
        FColuna->setNumber("36");
        FColuna->setColor(AlphaColor(0xFFA8CF45));
        FColuna->setBorderColor(AlphaColor(0xFF566C1C));
        FColuna->setFontColor(AlphaColor(0xFF2A350F));
        FColuna->SetOnValueChange([this](TGradeColuna*, int antigo, int novo) { FEventos.append({antigo, novo}); });
        FForm.show();
    }
    void TearDown() override {
        // The shared keypad outlives the test, while the form and its column are destroyed right
        // after this. Closing it here ends the entry while its target still exists.
        if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing())
            pad->Close();
    }
    // Types the number into the custom cell's entry through the keypad and closes it.
    void DigitarPersonalizado(const QString& texto) {
        FColuna->CustomValueClick();
        TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(pad->IsOpen());
        ASSERT_EQ(pad->Target(), FColuna->Edit());
        for (const QChar c : texto)
            pad->OnButtonClick()(nullptr, c.unicode());
        pad->Close();
    }
    // Index -1 is the header, 0 to 5 are the quick cells and 6 is the custom cell.
    QColor Fundo(int indice) const { return FColuna->Cell(indice)->Fill()->Color(); }

    TForm FForm;
    TGradeColuna* FColuna = nullptr;
    QList<Evento> FEventos;
};

} // namespace

TEST_F(GradeColuna, CellsShareTheirBordersAndTheChosenOneIsHighlighted) {
    for (int k = -1; k <= 6; ++k) {
        // Cells are 40 high but start 39 apart, so neighbours overlap by one border line: k = 0
        // gives 40, k = 1 gives 79 and the header, k = -1, gives 1.
        EXPECT_FLOAT_EQ(FColuna->Cell(k)->Y(), 40.f * (k + 1) - k) << k;
        EXPECT_FLOAT_EQ(FColuna->Cell(k)->Height(), 40.f);
        EXPECT_FLOAT_EQ(FColuna->Cell(k)->Width(), 60.f);
    }
    EXPECT_EQ(FColuna->HeaderLabel()->Text(), "36");
    EXPECT_EQ(FColuna->QuantityLabel(0)->Text(), "00");
    EXPECT_EQ(FColuna->QuantityLabel(5)->Text(), "05");
    EXPECT_EQ(FColuna->CustomValue()->Text(), "...");
    EXPECT_EQ(FColuna->Value(), 0);
    EXPECT_EQ(Fundo(0), AlphaColor(0xFFDDF3B9));
    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("grade-coluna@%1.png").arg(ratio)));
    }
}

TEST_F(GradeColuna, ValuesFireOldAndNewOnlyWhenTheyChange) {
    // 7 has no quick cell, so the custom cell shows it and takes the highlight.
    FColuna->setValue(7);
    EXPECT_EQ(FColuna->CustomValue()->Text(), "7");
    EXPECT_EQ(Fundo(6), AlphaColor(0xFFDDF3B9));
    EXPECT_EQ(Fundo(0), QColor(Qt::white));
    FColuna->setValue(2);
    EXPECT_EQ(FColuna->CustomValue()->Text(), "...");
    EXPECT_EQ(Fundo(2), AlphaColor(0xFFDDF3B9));
    EXPECT_EQ(Fundo(6), QColor(Qt::white));
    FColuna->setValue(2);
    FColuna->ClickEvent(2); // the cell already chosen
    FColuna->setValue(12);
    FColuna->setValue(3);
    // Six calls give four events, because setting 2 again and tapping the cell already chosen
    // change nothing.
    EXPECT_EQ(FEventos, (QList<Evento>{{0, 7}, {7, 2}, {2, 12}, {12, 3}}));
    EXPECT_EQ(FColuna->CustomValue()->Text(), "...");
    EXPECT_EQ(Fundo(3), AlphaColor(0xFFDDF3B9));
}

TEST_F(GradeColuna, ACustomValueComesThroughTheKeypadAndQuickCellsWaitForItToClose) {
    FColuna->setValue(2);
    FEventos.clear();
    DigitarPersonalizado("15");
    EXPECT_EQ(FEventos, (QList<Evento>{{2, 15}}));
    EXPECT_EQ(FColuna->CustomValue()->Text(), "15");
    EXPECT_TRUE(FColuna->CustomValue()->isVisibleTo(&FForm));
    EXPECT_FALSE(FColuna->Edit()->isVisibleTo(&FForm));
    EXPECT_EQ(Fundo(6), AlphaColor(0xFFDDF3B9));

    // The entry starts from the custom value; while the keypad is open a quick cell does nothing.
    FColuna->CustomValueClick();
    EXPECT_EQ(FColuna->Edit()->Text(), "15");
    FColuna->ClickEvent(4);
    EXPECT_EQ(FColuna->Value(), 15);
    TQKVirtualNumPad::Existing()->Close();
    FColuna->ClickEvent(4);
    EXPECT_EQ(FColuna->Value(), 4);

    // A number too large for a whole number is capped, never wrapped; Clear drops a pending entry.
    FEventos.clear();
    // The typed number is above 2147483647, the largest int, and ends at exactly that value.
    DigitarPersonalizado("99999999999");
    EXPECT_EQ(FColuna->Value(), std::numeric_limits<int>::max());
    FColuna->CustomValueClick();
    TQKVirtualNumPad::Existing()->OnButtonClick()(nullptr, '9');
    FColuna->Clear();
    EXPECT_FALSE(TQKVirtualNumPad::Existing()->IsOpen());
    EXPECT_EQ(FColuna->Value(), std::numeric_limits<int>::max());
    // The one event is the capped number; the 9 dropped by Clear reported nothing.
    EXPECT_EQ(FEventos.size(), 1);
}

TEST_F(GradeColuna, OpeningAnotherColumnsEntryAppliesThePendingOne) {
    auto* outra = new TGradeColuna(&FForm);
    outra->SetBounds(100, 20, 60, TGradeColuna::ColumnHeight);
    FColuna->CustomValueClick();
    // The 8 is still pending here, since the keypad has not been closed. Opening the other
    // column's entry has to apply it first.
    TQKVirtualNumPad::Existing()->OnButtonClick()(nullptr, '8');
    outra->CustomValueClick();
    EXPECT_EQ(FColuna->Value(), 8);
    EXPECT_EQ(TQKVirtualNumPad::Existing()->Target(), outra->Edit());
}
